// Putting one of the user's files into the storage: the chosen file with its preview, the
// optional name, description and password, then the upload followed to its end.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

#include "queries/StorageTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/storage/StoragePorts.h"

class QLabel;
class QLineEdit;

namespace norvex::ui {

class TArcFrame;
class TCaptionButton;
class TExecuteFrame;
class TIconPanel;
class TStorageNavigationBarFrame;

// The round preview: the picture cut to the circle, or a solid circle under the category icon.
class TPreviewCircle : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ FillColor WRITE SetFillColor)

 public:
  explicit TPreviewCircle(QWidget* Parent = nullptr);
  void SetPicture(const QImage& Picture);
  bool HasPicture() const { return !FPicture.isNull(); }
  QColor FillColor() const { return FFill; }
  void SetFillColor(const QColor& Color);
  std::function<void()> OnClick;

  static constexpr double kPictureOpacity = 0.9;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QImage FPicture;
  QColor FFill;
};

class TStorageUploadForm : public TBaseForm, public IBusyScreen, public IStorageUploadScreen {
 public:
  // Before the ledger gives the file its ID no report is this screen's.
  static constexpr int64_t kNoFileID = -1;
  explicit TStorageUploadForm(QWidget* Parent = nullptr);
  ~TStorageUploadForm() override;

  void ShowAddFile(const std::string& FilePath, queries::TFileCategory FileCategory);
  void ShowWait(bool Value) override;
  void DoAddUploadFile(const std::string& FileIdentity) override;
  void SetFileIdentity(const std::string& FileIdentity, int64_t FileID) override;
  void BeginUpload(int64_t FileID) override;
  void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void EndUpload(int64_t FileID, bool Success) override;

  void Circle1Click();
  void Rectangle5Click();

  const std::string& FileName() const { return FFileName; }
  const std::string& FileIdentity() const { return FFileIdentity; }
  int64_t FileID() const { return FFileID; }
  bool Waiting() const { return FWaiting; }
  TExecuteFrame* ExecuteFrame() const { return FExecute; }
  bool Uploading() const { return FUploading; }
  // The overlay's figure: Position of Size.
  int64_t ProgressSize() const { return FProgressSize; }
  int64_t ProgressPosition() const { return FProgressPosition; }
  TPreviewCircle* Preview() const { return FCircle; }
  const std::string& CategoryIcon() const { return FCategoryIcon; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void SetProgress(int64_t Size, int64_t Position);

  std::string FFileName;
  queries::TFileCategory FFileCategory = queries::FILE_CATEGORY_NONE;
  std::string FFileIdentity;
  int64_t FFileID = kNoFileID;
  TExecuteFrame* FExecute;
  bool FWaiting = false;
  bool FUploading = false;
  int64_t FProgressSize = 0;
  int64_t FProgressPosition = 0;
  std::string FCategoryIcon;

  QLabel* FName;
  QLabel* FSize;
  QLabel* FHeading;
  TPreviewCircle* FCircle;
  TIconPanel* FIcon;
  QLineEdit* FStorageName;
  QLineEdit* FDescription;
  QLineEdit* FPassword;
  TCaptionButton* FButton;
  TArcFrame* FSpinner;
};

}  // namespace norvex::ui
