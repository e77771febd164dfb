// The user's stored files: every file in one searchable list, the five category folders, the
// files with a verified copy on this device, and the action sheet that starts an upload. The
// folder screen lists the files of one category.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/storage/StorageLogic.h"
#include "ui/storage/StoragePorts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace norvex::ui {

class TFileItemFrame;
class TFileListView;
class TPickerViewFrame;
class TScrollViewFrame;
class TStorageFileActionsFrame;
class TStorageNavigationBarFrame;
class TStorageTabBarFrame;

// The file lists' rebuild runs after the current event, so a screen being shown is not held up;
// any number of new lists in one event make one rebuild, of the last.
class TQueuedRebuild {
 public:
  void Request(QObject* Owner, std::function<void()> Rebuild);
  bool Pending() const { return FPending; }

 private:
  bool FPending = false;
};

class TStorageExplorerForm : public TBaseForm,
                             public ISelectFileScreen,
                             public IStorageScopeScreen,
                             public IStorageFilesScreen {
 public:
  explicit TStorageExplorerForm(QWidget* Parent = nullptr);
  ~TStorageExplorerForm() override;

  void SetStorageScope(const queries::TStorage& Storage) override;
  void SetFiles(const std::vector<queries::TFileItem>& Files) override;
  void DoSelectFile(const std::string& FileName, int32_t TargetID) override;
  QAbstractScrollArea* GetControlledScrollBox() const override;

  void ApplySearch();
  void Image6Click();
  void CloseMultiView();
  // The upload kinds of the action sheet: 0 image, 1 file, 2 document, 3 video, 4 music.
  void ChooseUpload(queries::TFileCategory Category);

  TFileListView* FilesList() const { return FFilesList; }
  TFileItemFrame* Folder(TFolderCategory Category) const {
    return FFolders.at(static_cast<size_t>(Category));
  }
  TStorageFileActionsFrame* ActionsFrame() const { return FActions; }
  TPickerViewFrame* PickerFrame() const { return FPicker; }
  QListWidget* DeviceList() const { return FDevice; }
  bool RebuildPending() const { return FRebuild.Pending(); }
  queries::TFileCategory OpenFileCategory() const { return FOpenFileCategory; }

  static constexpr int kUploadTarget = 200;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void CreateFilesItems();
  void FillDevice();

  std::vector<queries::TFileItem> FFiles;
  queries::TFileCategory FOpenFileCategory = queries::FILE_CATEGORY_NONE;
  TQueuedRebuild FRebuild;
  bool FDeviceStale = true;

  QLineEdit* FSearch;
  QTabWidget* FTabs;
  TScrollViewFrame* FFilesView;
  TScrollViewFrame* FFoldersView;
  TFileListView* FFilesList;
  QLabel* FFilesCount;
  QLabel* FFilesSize;
  QLabel* FFoldersCount;
  QLabel* FFoldersSize;
  QListWidget* FDevice;
  std::array<TFileItemFrame*, 5> FFolders{};
  TStorageFileActionsFrame* FActions;
  TPickerViewFrame* FPicker;
  TStorageTabBarFrame* FTabBar;
};

class TStorageFolderForm : public TBaseForm, public ISelectFileScreen, public IStorageFilesScreen {
 public:
  explicit TStorageFolderForm(QWidget* Parent = nullptr);

  void SetFiles(const std::vector<queries::TFileItem>& Files, queries::TFileCategory Category);
  void SetFiles(const std::vector<queries::TFileItem>& Files) override;
  void DoSelectFile(const std::string& FileName, int32_t TargetID) override;
  void CreateClick();

  TFileListView* FilesList() const { return FFilesList; }
  queries::TFileCategory Category() const { return FCategory; }
  bool RebuildPending() const { return FRebuild.Pending(); }

  static constexpr int kUploadTarget = 210;

 private:
  void CreateFilesItems();

  std::vector<queries::TFileItem> FFiles;
  queries::TFileCategory FCategory = queries::FILE_CATEGORY_NONE;
  TQueuedRebuild FRebuild;
  QLabel* FTitle;
  QLabel* FPath;
  TScrollViewFrame* FFilesView;
  TFileListView* FFilesList;
  QLabel* FFilesCount;
  QLabel* FFilesSize;
};

}  // namespace norvex::ui
