// One stored file: downloads it (asking for its password) or opens the verified local copy; a
// press held long enough on "Open with..." deletes that copy instead.
#pragma once

#include <chrono>
#include <functional>

#include "queries/StorageTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;

namespace norvex::ui {

class TCaptionButton;
class TExecuteFrame;
class TIconPanel;

using TStorageTicks = std::function<std::chrono::steady_clock::time_point()>;

class TStorageFileForm : public TBaseForm, public IBusyScreen, public IDownloadScreen {
 public:
  explicit TStorageFileForm(TStorageTicks Ticks = std::chrono::steady_clock::now,
                            QWidget* Parent = nullptr);
  ~TStorageFileForm() override;

  void RefreshInfo(const queries::TFileItem& FileItem);
  void BeginDownload(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void EndDownload(const queries::TFileItem& FileItem) override;
  void ShowWait(bool Wait) override;

  // The button's press and click, as the mouse gives them.
  void Circle3MouseDown();
  void ButtonClick();
  void Image4Click();

  const queries::TFileItem& FileItem() const { return FFileItem; }
  bool Waiting() const { return FWaiting; }
  TExecuteFrame* ExecuteFrame() const { return FExecute; }
  int64_t ProgressSize() const { return FProgressSize; }
  int64_t ProgressPosition() const { return FProgressPosition; }
  const std::string& CategoryIcon() const { return FCategoryIcon; }

  // A press shorter than this opens the copy; one this long or longer deletes it.
  static constexpr auto kDeleteHold = std::chrono::milliseconds(5001);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void OpenClick(std::chrono::milliseconds Held);
  void DownloadClick();
  void SetProgress(int64_t Size, int64_t Position);

  TStorageTicks FTicks;
  std::chrono::steady_clock::time_point FPressedTick{};
  bool FPressKnown = false;
  queries::TFileItem FFileItem;
  TExecuteFrame* FExecute;
  bool FWaiting = false;
  int64_t FProgressSize = 0;
  int64_t FProgressPosition = 0;
  std::string FCategoryIcon;

  QLabel* FName;
  QLabel* FSize;
  QLabel* FCategory;
  QLabel* FPlace;
  TIconPanel* FIcon;
  TIconPanel* FOnline;
  TCaptionButton* FButton;
};

}  // namespace norvex::ui
