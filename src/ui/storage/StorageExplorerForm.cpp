/*
 * Turns lists of stored files into rows, totals and upload requests for the explorer and the
 * single-category folder screen. SetFiles copies the list into FFiles and queues CreateFilesItems
 * through TQueuedRebuild, which sorts, counts and fills the view later from the event loop. In the
 * explorer, ApplySearch then filters those rows, and the device tab, which hashes local files, is
 * filled only while it is open. An upload starts by opening a chooser with the screen's target
 * number, and DoSelectFile takes up only an answer that carries this number.
 */
#include "ui/storage/StorageExplorerForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "app/AppRefs.h"
#include "crypto/HashValues.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/storage/FileListView.h"
#include "ui/storage/StorageFrames.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

namespace {

// Bounds the arrays in TTotals. FFolders in the header has the same length, written there as a
// plain 5, so the two have to change together.
constexpr size_t kCategories = 5;
constexpr int kSearchClearSide = 40;

// The arrays are indexed by file category and the sizes are in bytes. The two overall totals also
// take in files whose category has no slot, so they can exceed the sum of the arrays.
struct TTotals {
  std::array<int32_t, kCategories> Count{};
  std::array<int64_t, kCategories> Size{};
  int32_t TotalCount = 0;
  int64_t TotalSize = 0;
};

QLabel* TotalLabel(QWidget* Parent, const char* Name) {
  auto* label = MakeLabel(Parent, Name);
  label->setAlignment(Qt::AlignHCenter);
  Style::set(label, "tone", "text2");
  return label;
}

// Takes bytes and converts them here, because FormatSizeKB expects kilobytes.
void ShowTotals(QLabel* Count, QLabel* Size, int64_t Files, int64_t Bytes) {
  Count->setText(Q(FormatFilesCount(Files)));
  Size->setText(Q(FormatSizeKB(BytesToKb(Bytes))));
}

TScrollViewFrame* MakeFilesView(QWidget* Parent, const char* Name) {
  auto* view = new TScrollViewFrame(Parent);
  view->setObjectName(Name);
  view->Content()->setAttribute(Qt::WA_StyledBackground);
  Style::set(view->Content(), "surface", "page");
  return view;
}

// A local copy counts when it is where the core put it and its content is the stored file's.
bool HasVerifiedCopy(const queries::TFileItem& File) {
  std::error_code error;
  // The error_code form returns false for a missing or unreadable path instead of throwing, and a
  // directory does not count either.
  if (File.LocalFilePath.empty() || !std::filesystem::is_regular_file(File.LocalFilePath, error))
    return false;
  // A standard exception from hashing the file or from parsing the stored hash counts as no copy,
  // so one bad entry does not stop FillDevice from going through the rest.
  try {
    return TFileHash::Create(File.LocalFilePath) == TFileHash::FromHex(File.FileHash);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void TQueuedRebuild::Request(QObject* Owner, std::function<void()> Rebuild) {
  // A second request drops its own callback. Nothing is lost, because both forms store the new
  // list in FFiles first and the waiting callback reads FFiles only when it runs.
  if (FPending) return;
  FPending = true;
  // Owner is the context of the call, so Qt discards it if Owner is destroyed first. The lambda
  // also holds this, so the TQueuedRebuild must live as long as Owner, as it does when it is a
  // member of it.
  QMetaObject::invokeMethod(
      Owner,
      [this, Rebuild = std::move(Rebuild)] {
        // Cleared before the rebuild runs, so that a request made during the rebuild queues
        // another one instead of being dropped.
        FPending = false;
        Rebuild();
      },
      Qt::QueuedConnection);
}

// Explorer.

TStorageExplorerForm::TStorageExplorerForm(QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, "StorageExplorerForm");
  setProperty("storageForm", true);
  auto* bar = new TStorageNavigationBarFrame(this);
  bar->setObjectName("NavigationBarFrame");
  bar->BackButton()->hide();
  layout->addWidget(bar);

  auto* page = new QWidget(this);
  page->setObjectName("VertScrollBox");
  auto* column = new QVBoxLayout(page);
  auto* title = MakeLabel(page, "lblApplications");
  title->setText(Q(GetText(Text::RaDerirud)));
  Style::set(title, "type", "title");
  column->addWidget(title);
  auto* searchRow = new QHBoxLayout;
  FSearch = MakeEdit(page, "edtSearch");
  FSearch->setPlaceholderText(Q(GetText(Text::Search)));
  auto* clear = new TToolButton(page);
  clear->setObjectName("ClearEditButton1");
  clear->SetImageName("close");
  clear->setFixedSize(kSearchClearSide, kSearchClearSide);
  // Clearing the field emits textChanged, which brings the full list back through ApplySearch.
  clear->OnClick = [this] { FSearch->clear(); };
  searchRow->addWidget(FSearch, 1);
  searchRow->addWidget(clear);
  column->addLayout(searchRow);
  connect(FSearch, &QLineEdit::textChanged, this, [this] { ApplySearch(); });

  FTabs = new QTabWidget(page);
  FTabs->setObjectName("TabControl");
  FTabs->setDocumentMode(true);
  auto* filesTab = new QWidget;
  filesTab->setObjectName("TabItem1");
  auto* filesColumn = new QVBoxLayout(filesTab);
  filesColumn->setContentsMargins(0, 0, 0, 0);
  FFilesView = MakeFilesView(filesTab, "FilesScrollView");
  filesColumn->addWidget(FFilesView);
  FFilesList = new TFileListView(FFilesView->Content());
  FFilesCount = TotalLabel(FFilesView->Content(), "FilesCountLabel");
  FFilesSize = TotalLabel(FFilesView->Content(), "FilesSizeLabel");
  FFilesList->OnRowClick = [](int32_t FileID) {
    WithCore([&](IAppCore& core) { core.ShowStorageFile(FileID); });
  };
  auto* foldersTab = new QWidget;
  foldersTab->setObjectName("TabItem2");
  auto* foldersColumn = new QVBoxLayout(foldersTab);
  foldersColumn->setContentsMargins(0, 0, 0, 0);
  FFoldersView = MakeFilesView(foldersTab, "FoldersScrollView");
  foldersColumn->addWidget(FFoldersView);
  struct TFolderRow {
    const char* Name;
    int Title;
    TFolderCategory Category;
  };
  // The order here is the order on screen. It is independent of the enum values, which index
  // FFolders further down, and Title is a text id.
  static constexpr TFolderRow kFolders[] = {{"ImagesFolder", 673, TFolderCategory::Images},
                                            {"MusicFolder", 677, TFolderCategory::Music},
                                            {"VideoFolder", 676, TFolderCategory::Video},
                                            {"DocsFolder", 674, TFolderCategory::Docs},
                                            {"NoneFolder", 675, TFolderCategory::Others}};
  std::vector<TFileItemFrame*> folderRows;
  for (size_t i = 0; i < std::size(kFolders); ++i) {
    auto* row = new TFileItemFrame(FFoldersView->Content());
    row->setObjectName(kFolders[i].Name);
    row->SetFolderData(GetText(kFolders[i].Title), "", kFolders[i].Category);
    row->Tag = static_cast<int64_t>(i);
    const TFolderCategory category = kFolders[i].Category;
    // The whole list goes along with the category, and FFiles is read at the time of the click, so
    // the folder gets the latest files.
    row->OnClick = [this, category] {
      CloseMultiView();
      if (auto ui = norvex::UI) ui->ShowStorageFolder(FFiles, FolderFileCategory(category));
    };
    // CreateFilesItems dereferences each slot of FFolders, so the table has to name every slot
    // once, with category values below the array length.
    FFolders[static_cast<size_t>(category)] = row;
    folderRows.push_back(row);
  }
  UpdateItemCorners(folderRows);
  FFoldersCount = TotalLabel(FFoldersView->Content(), "FoldersCountLabel");
  FFoldersSize = TotalLabel(FFoldersView->Content(), "FoldersSizeLabel");
  auto* deviceTab = new QWidget;
  deviceTab->setObjectName("TabItem3");
  auto* deviceColumn = new QVBoxLayout(deviceTab);
  deviceColumn->setContentsMargins(0, 0, 0, 0);
  FDevice = new QListWidget(deviceTab);
  FDevice->setObjectName("ListBox1");
  deviceColumn->addWidget(FDevice);
  // The order of these calls fixes the indexes 0 files, 1 folders and 2 device, which
  // GetControlledScrollBox, CreateFilesItems and the handler below use as plain numbers.
  FTabs->addTab(filesTab, Q(GetText(Text::AllFiles)));
  FTabs->addTab(foldersTab, Q(GetText(Text::Folders)));
  FTabs->addTab(deviceTab, Q(GetText(Text::Device)));
  FTabs->setCurrentIndex(0);
  // Connected after the tabs are in place, so the change signal that Qt sends for the first added
  // tab does not arrive here.
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int Index) {
    StopScrolling(FFilesView->ScrollBox());
    StopScrolling(FFoldersView->ScrollBox());
    // Hashing is put off until the tab is opened, and it is skipped when the list has not changed
    // since the last fill.
    if (Index == 2 && FDeviceStale) FillDevice();
  });
  column->addWidget(FTabs, 1);
  layout->addWidget(page, 1);

  FActions = new TStorageFileActionsFrame(this);
  FActions->hide();
  FActions->ClosedBar()->BackButton()->OnClick = [this] { CloseMultiView(); };
  FActions->ImageFrame()->OnClick = [this] { ChooseUpload(queries::FILE_CATEGORY_IMAGE); };
  FActions->FileFrame()->OnClick = [this] { ChooseUpload(queries::FILE_CATEGORY_NONE); };
  FActions->DocFrame()->OnClick = [this] { ChooseUpload(queries::FILE_CATEGORY_DOC); };
  FActions->VideoFrame()->OnClick = [this] { ChooseUpload(queries::FILE_CATEGORY_VIDEO); };
  FActions->MusicFrame()->OnClick = [this] { ChooseUpload(queries::FILE_CATEGORY_MUSIC); };
  FPicker = new TPickerViewFrame(this);
  FPicker->setObjectName("PickerFrame");

  FTabBar = new TStorageTabBarFrame(this);
  FTabBar->setObjectName("TabBarFrame");
  FTabBar->SetActiveTab(0);
  FTabBar->OnCreate = [this] { Image6Click(); };
  layout->addWidget(FTabBar);
  // Comes last because it touches the widgets made above. The empty list queues a rebuild that
  // gives the labels their zero totals; a real list set before the event loop runs shares that
  // same rebuild.
  SetFiles({});
}

TStorageExplorerForm::~TStorageExplorerForm() = default;

QAbstractScrollArea* TStorageExplorerForm::GetControlledScrollBox() const {
  // The scroll box depends on the open tab, so it is looked up on each call rather than fixed once
  // in the constructor.
  if (FTabs->currentIndex() == 1) return FFoldersView->ScrollBox();
  if (FTabs->currentIndex() == 2) return FDevice;
  return FFilesView->ScrollBox();
}

// The interface calls for this method, but nothing on this screen depends on the storage's size or
// use, so the argument is ignored.
void TStorageExplorerForm::SetStorageScope(const queries::TStorage&) {}

void TStorageExplorerForm::SetFiles(const std::vector<queries::TFileItem>& Files) {
  FFiles = Files;
  FDeviceStale = true;
  // The old rows go at once, so they do not stay up while the new ones wait for the queued
  // rebuild.
  FFilesList->Clear();
  FRebuild.Request(this, [this] { CreateFilesItems(); });
}

void TStorageExplorerForm::CreateFilesItems() {
  FFilesView->ScrollBox()->verticalScrollBar()->setValue(0);
  TTotals totals;
  std::vector<TFileRow> rows;
  rows.reserve(FFiles.size());
  // GetSortArray gives positions in FFiles, so the rows come out sorted while FFiles keeps its own
  // order.
  for (size_t position : GetSortArray(FFiles)) {
    const queries::TFileItem& file = FFiles[position];
    // Guards the array index. Files of categories 1, 1 and 9 with 100, 300 and 50 bytes give
    // Count[1] = 2 and Size[1] = 400, while TotalCount is 3 and TotalSize is 450.
    if (file.FileCategory < kCategories) {
      ++totals.Count[file.FileCategory];
      totals.Size[file.FileCategory] += file.FileSize;
    }
    ++totals.TotalCount;
    totals.TotalSize += file.FileSize;
    rows.push_back(MakeFileRow(file));
  }
  FFilesList->SetRows(std::move(rows));
  // Runs after SetRows because the filter works on the rows in the list. It applies a search text
  // that is still in the field to the new files.
  ApplySearch();
  ShowTotals(FFoldersCount, FFoldersSize, totals.TotalCount, totals.TotalSize);
  for (TFileItemFrame* folder : FFolders) {
    // Translates the folder's category into the file category that indexes the totals; the result
    // has to stay below kCategories.
    const queries::TFileCategory category = FolderFileCategory(folder->FolderCategory());
    folder->SetDescriptionFolderData(totals.Count[category], totals.Size[category]);
  }
  // With the device tab already open no tab change will come to trigger the fill, so it happens
  // here. Otherwise FDeviceStale stays set for the next visit.
  if (FTabs->currentIndex() == 2) FillDevice();
}

void TStorageExplorerForm::ApplySearch() {
  // isHidden is true only when the field itself was hidden, not when it merely sits on a screen
  // not yet shown, so a text entered earlier still counts then.
  const std::string search = FSearch->isHidden() ? std::string() : FSearch->text().toStdString();
  FFilesList->ApplyFilter([&](const TFileRow& Row) { return MatchesSearch(Row.FileName, search); });
  int64_t count = 0;
  int64_t size = 0;
  // These totals follow the filter, unlike the figures on the folders tab, which cover all files.
  for (const TFileRow* row : FFilesList->VisibleRows()) {
    ++count;
    size += row->FileSize;
  }
  ShowTotals(FFilesCount, FFilesSize, count, size);
}

void TStorageExplorerForm::FillDevice() {
  // The list is built from the present FFiles, so it stays valid until SetFiles raises the flag
  // again. Each local copy is hashed during this call, which therefore takes longer with more or
  // larger files.
  FDeviceStale = false;
  FDevice->clear();
  for (size_t position : GetSortArray(FFiles))
    if (HasVerifiedCopy(FFiles[position])) FDevice->addItem(Q(FFiles[position].FileName));
}

void TStorageExplorerForm::DoSelectFile(const std::string& FileName, int32_t TargetID) {
  // The folder screen uses another target number, 210 against 200 here, so an answer meant for one
  // is ignored by the other.
  if (TargetID != kUploadTarget) return;
  if (auto ui = norvex::UI) ui->ShowAddStorageFile(FileName, FOpenFileCategory);
}

void TStorageExplorerForm::Image6Click() {
  FPicker->ShowFrame(this, FActions, false);
}

void TStorageExplorerForm::CloseMultiView() {
  FPicker->Close();
}

void TStorageExplorerForm::ChooseUpload(queries::TFileCategory Category) {
  CloseMultiView();
  // Stored before the chooser opens, because the answer in DoSelectFile brings only a file name
  // and the target, not the category.
  FOpenFileCategory = Category;
  auto ui = norvex::UI;
  if (!ui) return;
  if (Category == queries::FILE_CATEGORY_IMAGE)
    ui->ShowOpenPhoto(kUploadTarget);
  else
    ui->ShowOpenFile(Category, kUploadTarget);
}

void TStorageExplorerForm::keyPressEvent(QKeyEvent* Event) {
  // The first press of the back key only clears a search; with an empty field the key goes to the
  // base class.
  if (Event->key() == kKeyBack && !FSearch->text().isEmpty()) {
    FSearch->clear();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

void TStorageExplorerForm::hideEvent(QHideEvent* Event) {
  // Closes the sheet with the screen, so it is not still open when the screen is shown again.
  CloseMultiView();
  TBaseForm::hideEvent(Event);
}

// Folder.

TStorageFolderForm::TStorageFolderForm(QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, "StorageFolderForm");
  setProperty("storageForm", true);
  auto* bar = new TStorageNavigationBarFrame(this);
  bar->setObjectName("NavigationBarFrame");
  layout->addWidget(bar);
  auto* page = new QWidget(this);
  page->setObjectName("VertScrollBox");
  auto* column = new QVBoxLayout(page);
  FPath = MakeLabel(page, "Label3");
  Style::set(FPath, "tone", "text2");
  FTitle = MakeLabel(page, "FolderNameLabel");
  Style::set(FTitle, "type", "title");
  column->addWidget(FPath);
  column->addWidget(FTitle);
  FFilesView = MakeFilesView(page, "FilesScrollView");
  column->addWidget(FFilesView, 1);
  FFilesList = new TFileListView(FFilesView->Content());
  FFilesCount = TotalLabel(FFilesView->Content(), "FilesCountLabel");
  FFilesSize = TotalLabel(FFilesView->Content(), "FilesSizeLabel");
  FFilesList->OnRowClick = [](int32_t FileID) {
    WithCore([&](IAppCore& core) { core.ShowStorageFile(FileID); });
  };
  // There is a single list here, so the scroll box can be fixed once, where the explorer has to
  // choose by tab.
  SetControlledScrollBox(FFilesView->ScrollBox());
  layout->addWidget(page, 1);
  auto* tabBar = new TStorageTabBarFrame(this);
  tabBar->setObjectName("TabBarFrame");
  tabBar->SetActiveTab(0);
  tabBar->OnCreate = [this] { CreateClick(); };
  layout->addWidget(tabBar);
  SetFiles({}, queries::FILE_CATEGORY_NONE);
}

void TStorageFolderForm::SetFiles(const std::vector<queries::TFileItem>& Files,
                                  queries::TFileCategory Category) {
  // The category is set before the list is handed on, since the queued rebuild filters by it.
  FCategory = Category;
  const std::string title = GetText(FolderTitleText(Category));
  FPath->setText(Q(GetText(Text::Storage) + "/" + title));
  FTitle->setText(Q(title));
  SetFiles(Files);
}

// Replaces the files and keeps the category and titles, which suits a refresh of the folder
// already shown.
void TStorageFolderForm::SetFiles(const std::vector<queries::TFileItem>& Files) {
  FFiles = Files;
  FFilesList->Clear();
  FRebuild.Request(this, [this] { CreateFilesItems(); });
}

void TStorageFolderForm::CreateFilesItems() {
  FFilesView->ScrollBox()->verticalScrollBar()->setValue(0);
  std::vector<TFileRow> rows;
  int64_t count = 0;
  int64_t size = 0;
  for (size_t position : GetSortArray(FFiles)) {
    const queries::TFileItem& file = FFiles[position];
    // The form may be given files of all categories. Skipping here, ahead of the sums, keeps the
    // totals to the rows listed: of three files with 10, 20 and 40 bytes where the second is of
    // another category, it shows 2 files and 50 bytes.
    if (file.FileCategory != FCategory) continue;
    ++count;
    size += file.FileSize;
    rows.push_back(MakeFileRow(file));
  }
  FFilesList->SetRows(std::move(rows));
  ShowTotals(FFilesCount, FFilesSize, count, size);
}

void TStorageFolderForm::DoSelectFile(const std::string& FileName, int32_t TargetID) {
  if (TargetID != kUploadTarget) return;
  // The folder's own category serves for the upload, so no separate choice has to be remembered as
  // in the explorer.
  if (auto ui = norvex::UI) ui->ShowAddStorageFile(FileName, FCategory);
}

void TStorageFolderForm::CreateClick() {
  auto ui = norvex::UI;
  if (!ui) return;
  if (FCategory == queries::FILE_CATEGORY_IMAGE)
    ui->ShowOpenPhoto(kUploadTarget);
  else
    ui->ShowOpenFile(FCategory, kUploadTarget);
}

}  // namespace norvex::ui
