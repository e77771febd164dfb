// One NFT: a forged NFT of the account or one item, with open, share, send, burn and minting
// one more edition.
#pragma once

#include <cstdint>
#include <string>

#include "app/NftViewTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace norvex::ui {

// Forward declarations are enough, because this header uses these classes through pointers alone.
// Code that calls methods on what the accessors return must include the full headers.
class TCaptionButton;
class TNFTConfirmDeleteFrame;
class TNFTPickerViewFrame;
class TNftPicture;
class TToolButton;

// The send form in the drawer.
class TNFTSendFrame : public QWidget {
 public:
  explicit TNFTSendFrame(QWidget* Parent = nullptr);

  void SetNftItem(const TNftItem& Nft);
  // The same three steps as the form's own download methods, except that the end is reported with
  // the bare file ID instead of a file record.
  void BeginDownload(int64_t FileID);
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position);
  void EndDownload(int64_t FileID);

  TToolButton* CloseButton() const { return FClose; }
  TCaptionButton* SendButton() const { return FSend; }
  QLineEdit* WalletAddressEdit() const { return FAddress; }
  TNftPicture* Picture() const { return FPicture; }

 private:
  // These pointers have no default value, unlike FPreviewFileID, so the constructor has to set
  // each of them before an accessor can be used.
  TToolButton* FClose;
  TCaptionButton* FSend;
  QLineEdit* FAddress;
  QLabel* FName;
  TNftPicture* FPicture;
  QScrollArea* FBox;
  int64_t FPreviewFileID = 0;
};

class TNFTItemForm : public TBaseForm,
                     public INFTItemScreen,
                     public IDownloadScreen,
                     public ISymbolImageScreen {
 public:
  explicit TNFTItemForm(QWidget* Parent = nullptr);

  // Lets a caller tell which kind of NFT the form holds through INFTItemScreen, without knowing
  // this class.
  int32_t NftType() const override { return FNftType; }
  void SetNftCreated(const TNftCreated& Nft) override;
  void SetNftItem(const TNftItem& Nft) override;
  void UpdateNftCreated(const TNftCreated& Nft) override;
  void ShowBurnConfirmation(const std::string& Name, int32_t TargetID) override;

  void BeginDownload(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void EndDownload(const queries::TFileItem& FileItem) override;
  void UpdateSymbolImage(const std::string& Symbol) override;

  TNFTConfirmDeleteFrame* DeleteFrame() const { return FDeleteFrame; }
  TNFTSendFrame* SendFrame() const { return FSendFrame; }
  TNFTPickerViewFrame* PickerFrame() const { return FPicker; }
  TNftPicture* Picture() const { return FPicture; }

  // On a screen 800 high the send drawer is thus 711 high.
  static constexpr int kDrawerGap = 89;  // the send drawer leaves this much of the screen above
  // Starting at 1 leaves 0 free for FNftType's initial value, which matches neither kind.
  static constexpr int kNftCreated = 1;
  static constexpr int kNftItem = 2;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void SetWaiting(bool On);
  void UpdateImage();
  void FillCommon(int64_t NftID, int64_t ImageFileID, const std::string& DataFileName,
                  const std::string& Name, const std::string& Description);
  void ShowBadge(uint64_t Current, uint64_t Total);
  void OpenFetched(const queries::TFileItem& FileItem, const std::string& LedgerName);
  void Share();
  void Open();
  void MintOne();

  // Both records are held by value, so they exist from the start with default contents. That a
  // record is there doesn't show that an NFT has been set.
  TNftCreated FNftCreated;
  TNftItem FNftItem;
  int32_t FNftType = 0;
  int64_t FNftID = 0;
  int64_t FItemID = 0;
  int64_t FPreviewFileID = 0;
  int64_t FShareFileID = 0;
  int64_t FOpenFileID = 0;
  std::string FImageName;
  std::string FNFTName;
  std::string FFileName;
  int32_t FBurnConfirmationTargetID = 0;
  bool FAsked = false;

  QLabel* FNameLabel;
  QLabel* FAbout;
  TNftPicture* FPicture;
  TCaptionButton* FBadge;
  TCaptionButton* FOpen;
  TCaptionButton* FSend;
  TCaptionButton* FShare;
  QLabel* FTokenID;
  TCaptionButton* FDelete;
  TNFTConfirmDeleteFrame* FDeleteFrame;
  TNFTSendFrame* FSendFrame;
  TNFTPickerViewFrame* FPicker;
};

}  // namespace norvex::ui
