// Forging an NFT in three steps: the work (with a preview of a picture), its details, and the
// fee confirmation; the congratulations screen that follows a forge.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "app/NftViewTypes.h"
#include "lib/FileType.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QScrollArea;

namespace norvex::ui {

class TAddressLabel;
class TCaptionButton;
class TNFTConfirmDeleteFrame;
class TNFTNavigationBarFrame;
class TNftExecuteFrame;
class TNftPicture;
class TStyledSwitchFrame;

class TNFTCreateForm : public TBaseForm,
                       public INFTCreateScreen,
                       public ISelectFileScreen,
                       public IBusyScreen {
 public:
  explicit TNFTCreateForm(QWidget* Parent = nullptr);
  ~TNFTCreateForm() override;

  void Reset() override;
  void SetWallet(const std::string& Address, long double Amount,
                 const std::string& Symbol) override;
  void ShowForgeConfirmation(const std::string& CommissionSymbol, long double CommissionCreate,
                             long double CommissionDataFile, int32_t TargetID) override;
  void ShowGetAssetConfirmation(const std::string& CommissionSymbol, long double Commission,
                                int32_t TargetID) override;
  void DoSelectFile(const std::string& FileName, int32_t TargetID) override;
  // A failure the core reports while the forge is busy ends the wait.
  void ShowWait(bool Busy) override;

  void NextRectangleClick();
  // The forge took its copies of the files: the preview written for it goes once that is done.
  void ForgeSent();
  void CreatButtonRectangleClick();
  uint8_t Tab() const { return FTab; }
  const std::string& DataFileName() const { return FDataFileName; }
  const std::string& PreviewFileName() const { return FPreviewFileName; }
  const QImage& Preview() const { return FPreview; }
  TNftExecuteFrame* ExecuteFrame() const { return FExecuteFrame; }
  TNFTConfirmDeleteFrame* DeleteFrame() const { return FDeleteFrame; }
  int32_t ConfirmationGetAssetTargetID() const { return FConfirmationGetAssetTargetID; }

  // The chain keeps this many UTF-16 units of a name and of a description.
  static constexpr int kMaxName = 32;
  static constexpr int kMaxDescription = 60;
  static constexpr int64_t kMaxFileKb = 102399;
  static constexpr int kPreviewSide = 400;
  static constexpr int64_t kSmallFileBytes = 51200;  // copied as the preview whatever its size
  static constexpr int kMaxViewSide = 2048;          // a larger picture is read scaled
  static constexpr int32_t kForgeAction = 95;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void ShowTab(uint8_t Tab);
  void BackClick();
  void SwitchChanged();
  void DescriptionChanged();
  void NameChanged();
  void SetAddressTexts();
  void HideBusy();
  void ScrollAllToTop();
  void DropPreviewFile();
  void MakeStep1(QWidget* Page);
  void MakeStep2(QWidget* Page);
  void MakeStep3(QWidget* Page);

  std::string FDataFileName;
  std::string FPreviewFileName;
  std::string FWalletAdress;
  std::string FSymbol = "KOB";
  QString FMemoText;
  QString FNameText;
  std::string FPaySymbol;
  uint8_t FTab = 0;
  long double FAmount = 0;
  long double FCommission = 0;
  int32_t FConfirmationGetAssetTargetID = 0;
  TFileType FFileType = ftAny;
  QImage FPreview;

  TNFTNavigationBarFrame* FBar;
  QStackedWidget* FTabs;
  std::array<QScrollArea*, 3> FScrolls{};
  std::array<QWidget*, 3> FIndicators{};
  QWidget* FUploadPlaceholder;
  QWidget* FNftLayout;
  TNftPicture* FPicture;
  QLabel* FFileSize;
  QLabel* FFileNameLabel;
  TCaptionButton* FUpload;
  TCaptionButton* FNext0;
  TCaptionButton* FDelete;
  TAddressLabel* FPayHash;
  QLineEdit* FName;
  QLabel* FMemoCounter;
  QPlainTextEdit* FMemo;
  TStyledSwitchFrame* FLazySwitch;
  TStyledSwitchFrame* FMintSwitch;
  QLineEdit* FRoyalty;
  QWidget* FNumberLayout;
  QLineEdit* FTokenNumber;
  TCaptionButton* FNext1;
  TAddressLabel* FPayForMintingHash;
  QLabel* FPayForMintingAmount;
  TAddressLabel* FPayWithHash;
  QLabel* FPayWithWallet;
  QLabel* FAvailableAmount;
  QLabel* FMintingFeeAmount;
  QLabel* FFileFeeAmount;
  QLabel* FTotalAmount;
  TCaptionButton* FCreate;
  TNFTConfirmDeleteFrame* FDeleteFrame;
  TNftExecuteFrame* FExecuteFrame;
};

class TNFTCongratulationsForm : public TBaseForm,
                                public INFTCongratulationsScreen,
                                public IDownloadScreen,
                                public ISymbolImageScreen {
 public:
  explicit TNFTCongratulationsForm(QWidget* Parent = nullptr);

  void SetNft(const TNftCreated& Nft) override;
  void BeginDownload(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void EndDownload(const queries::TFileItem& FileItem) override;
  void UpdateSymbolImage(const std::string& Symbol) override;
  TNftPicture* Picture() const { return FPicture; }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void UpdateImage();

  std::string FImageName;
  std::string FFileName;
  int64_t FPreviewFileID = 0;
  bool FAsked = false;
  TNftPicture* FPicture;
  TCaptionButton* FContinue;
};

// The preview of a chosen picture: the picture itself when it is small or its file is, else
// its centre at most 400 × 400.
QImage MakeNftPreview(const QImage& Picture, int64_t FileBytes);

}  // namespace norvex::ui
