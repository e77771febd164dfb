// The explorer and folder screens: rows, order, search, totals, folders and the queued rebuild.
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <fstream>

#include "StorageFixture.h"
#include "crypto/HashValues.h"
#include "support/TempDir.h"
#include "text/LocaleFormat.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/storage/FileListView.h"
#include "ui/storage/StorageExplorerForm.h"
#include "ui/storage/StorageFrames.h"

namespace norvex::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Return;

// Opens the explorer and folder screens on file lists answered by a mocked core and checks rows,
// totals and navigation. A new list clears the rows at once, but the new ones are built later from
// the event queue, so tests call Settle before they read them. Search narrows the visible rows and
// their totals, while the folder totals keep counting all files. The remaining tests cover file
// clicks, choosing a file for upload, folders and copies on the device.
std::vector<std::string> Names(const TFileListView* List) {
  std::vector<std::string> names;
  for (const TFileRow* row : List->VisibleRows()) names.push_back(row->FileName);
  return names;
}

class StorageExplorerTest : public StorageTest {
 protected:
  TStorageExplorerForm* Open(std::vector<queries::TFileItem> Files) {
    // The answer must be in place before the screen opens, because opening it is what fetches the
    // files. Settle then runs the queued rebuild, so the form is returned with its rows.
    ON_CALL(*Core, GetFiles()).WillByDefault(Return(Files));
    Shell->ShowStorageStart();
    Settle();
    return Screen<TStorageExplorerForm>(TScreen::StorageExplorer);
  }

  // The sizes are 1, 2048 and 4096 bytes, so sums show whether rounding comes before or after
  // adding. "rep" occurs in both document names, once at the start and once inside "prepare".
  static std::vector<queries::TFileItem> Sample() {
    return {MakeFile(1, "report.doc", 1, queries::FILE_CATEGORY_DOC),
            MakeFile(2, "prepare.txt", 2048, queries::FILE_CATEGORY_DOC),
            MakeFile(3, "photo.jpg", 4096, queries::FILE_CATEGORY_IMAGE)};
  }
};

TEST_F(StorageExplorerTest, RowsInOrdinalOrderWithIcons) {
  TStorageExplorerForm* form =
      Open({MakeFile(1, "b.Mp3", 1), MakeFile(2, "B", 1), MakeFile(3, "a", 1),
            MakeFile(4, "A.JPG", 1), MakeFile(5, "c.zip", 1)});
  ASSERT_NE(form, nullptr);
  // Names are ordered by character code, so capitals come before small letters: "B" stands ahead
  // of "a".
  EXPECT_THAT(Names(form->FilesList()), ElementsAre("A.JPG", "B", "a", "b.Mp3", "c.zip"));
  std::vector<std::string> icons;
  for (const TFileRow* row : form->FilesList()->VisibleRows()) icons.push_back(row->Icon);
  // The extension is matched without regard to case, so ".JPG" and ".Mp3" still get their icons. A
  // name with no extension falls back to the general one.
  EXPECT_THAT(icons, ElementsAre("imagefile", "otherfile", "otherfile", "musicfile", "otherfile"));
  const auto rows = form->FilesList()->VisibleRows();
  EXPECT_EQ(rows.front()->Corners, TRowCorners::Top);
  EXPECT_EQ(rows.back()->Corners, TRowCorners::Bottom);
  // The last row has nothing below it to be divided from, so it carries no line.
  EXPECT_FALSE(rows.back()->SeparatorVisible);
  EXPECT_TRUE(rows.front()->SeparatorVisible);
}

TEST_F(StorageExplorerTest, SearchCountsFollowTheVisibleRowsFolderTotalsDoNot) {
  TStorageExplorerForm* form = Open(Sample());
  // Matches inside a name too, not just at its start, so "prepare.txt" is found.
  Child<QLineEdit>(form, "edtSearch")->setText("rep");
  EXPECT_THAT(Names(form->FilesList()), ElementsAre("prepare.txt", "report.doc"));
  const std::string description = RowDescription(*form->FilesList()->VisibleRows()[0]);
  // Row 0 is "prepare.txt" with 2048 bytes. Only the start of the description is compared, so what
  // follows the size is left open.
  EXPECT_TRUE(description.starts_with(FormatSizeKB(2) + "  ")) << description;
  EXPECT_EQ(Text(form, "FilesCountLabel"), FormatFilesCount(2));
  // Sizes sum in bytes before they turn into KiB.
  EXPECT_EQ(Text(form, "FilesSizeLabel"), FormatSizeKB(2));
  EXPECT_EQ(Text(form, "FoldersCountLabel"), FormatFilesCount(3));
  // Still all three files, 6145 bytes together, although the search hides the photo.
  EXPECT_EQ(Text(form, "FoldersSizeLabel"), FormatSizeKB(6));
  EXPECT_EQ(form->Folder(TFolderCategory::Docs)->Label2()->text().toStdString(),
            FormatFilesCount(2) + "  " + FormatSizeKB(2));
  // A folder without files shows a text of its own in place of a zero count and size.
  EXPECT_EQ(form->Folder(TFolderCategory::Music)->Label2()->text().toStdString(), GetText(658));
  // Escape empties the search.
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_EQ(Names(form->FilesList()).size(), 3u);
  Child<QLineEdit>(form, "edtSearch")->setText("zzz");
  EXPECT_TRUE(Names(form->FilesList()).empty());
  EXPECT_EQ(Text(form, "FilesCountLabel"), FormatFilesCount(0));
}

TEST_F(StorageExplorerTest, NoFilesEveryFolderIsEmpty) {
  TStorageExplorerForm* form = Open({});
  for (TFolderCategory category :
       {TFolderCategory::Images, TFolderCategory::Music, TFolderCategory::Video,
        TFolderCategory::Docs, TFolderCategory::Others})
    EXPECT_EQ(form->Folder(category)->Label2()->text().toStdString(), GetText(658));
  EXPECT_EQ(Text(form, "FoldersCountLabel"), FormatFilesCount(0));
  EXPECT_EQ(Text(form, "FoldersSizeLabel"), FormatSizeKB(0));
}

TEST_F(StorageExplorerTest, TwoListsInOneEventMakeOneSetOfRows) {
  TStorageExplorerForm* form = Open(Sample());
  // The old rows go at once, so a click cannot hit a file that is no longer in the list.
  form->SetFiles(Sample());
  EXPECT_TRUE(form->FilesList()->Rows().empty());
  // The second list arrives before the queued rebuild has run. That one rebuild must use the
  // newest list, leaving neither rows of the first nor doubles.
  form->SetFiles({MakeFile(9, "only.txt", 1)});
  EXPECT_TRUE(form->RebuildPending());
  Settle();
  EXPECT_THAT(Names(form->FilesList()), ElementsAre("only.txt"));
  EXPECT_FALSE(form->RebuildPending());
}

TEST_F(StorageExplorerTest, ARowClickOpensTheFile) {
  TStorageExplorerForm* form = Open(Sample());
  TFileListView* list = form->FilesList();
  // The width is set so that the click at x = 20 falls inside the list.
  list->resize(300, list->height());
  EXPECT_CALL(*Core, ShowStorageFile(1));
  // Sorted, the sample is photo.jpg, prepare.txt, report.doc. Two row heights plus 5 lands in the
  // third row, which is file 1.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, TFileListView::kRowHeight * 2 + 5));
}

TEST_F(StorageExplorerTest, OnlyTheScreensOwnTargetsOpenTheUpload) {
  TStorageExplorerForm* form = Open(Sample());
  form->ChooseUpload(queries::FILE_CATEGORY_MUSIC);
  // The explorer answers to target 200 and the folder screen to 210. A chosen file with any other
  // target tested here must leave the upload screen unbuilt.
  form->DoSelectFile("/tmp/x.mp3", 210);
  form->DoSelectFile("/tmp/x.mp3", 0);
  EXPECT_EQ(Shell->Screen(TScreen::StorageUpload), nullptr);
  form->DoSelectFile("/tmp/x.mp3", 200);
  EXPECT_NE(Shell->Screen(TScreen::StorageUpload), nullptr);

  Shell->ShowStorageFolder(Sample(), queries::FILE_CATEGORY_IMAGE);
  auto* folder = Screen<TStorageFolderForm>(TScreen::StorageFolder);
  // The upload screen from the first half has to be dropped, or the next null check would find it.
  Shell->DropForm(TScreen::StorageUpload, true);
  folder->DoSelectFile("/tmp/y.png", 200);
  EXPECT_EQ(Shell->Screen(TScreen::StorageUpload), nullptr);
  folder->DoSelectFile("/tmp/y.png", 210);
  EXPECT_NE(Shell->Screen(TScreen::StorageUpload), nullptr);
}

TEST_F(StorageExplorerTest, FolderListsItsCategoryAndFolderClickOpensIt) {
  TStorageExplorerForm* form = Open(Sample());
  // Calls the handler directly, so this tests where the folder leads and not the mouse handling.
  form->Folder(TFolderCategory::Docs)->OnClick();
  auto* folder = Screen<TStorageFolderForm>(TScreen::StorageFolder);
  ASSERT_NE(folder, nullptr);
  Settle();
  EXPECT_EQ(folder->Category(), queries::FILE_CATEGORY_DOC);
  // The folder gets the whole list but shows only its category, so the photo is absent.
  EXPECT_THAT(Names(folder->FilesList()), ElementsAre("prepare.txt", "report.doc"));
  EXPECT_EQ(Text(folder, "Label3"), GetText(672) + "/" + GetText(674));
  EXPECT_EQ(Text(folder, "FilesCountLabel"), FormatFilesCount(2));
  EXPECT_EQ(folder->FilesList()->VisibleRows().back()->Corners, TRowCorners::Bottom);
}

TEST_F(StorageExplorerTest, EndOfAnUploadRefreshesTheLists) {
  TStorageExplorerForm* form = Open(Sample());
  // Changes only what the core will answer next. The screen keeps its old rows until the end of
  // the upload makes it ask again.
  ON_CALL(*Core, GetFiles())
      .WillByDefault(Return(std::vector<queries::TFileItem>{MakeFile(7, "new.txt", 1)}));
  Shell->DoEndUploadFile(7, true);
  Settle();
  EXPECT_THAT(Names(form->FilesList()), ElementsAre("new.txt"));
}

TEST_F(StorageExplorerTest, DeviceTabListsVerifiedCopies) {
  norvex::test::TempDir dir;
  queries::TFileItem good = MakeFile(1, "good.txt", 4);
  good.LocalFilePath = (dir.Path() / "good.txt").string();
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the hash is taken from it.
  std::ofstream(good.LocalFilePath) << "good";
  good.FileHash = TFileHash::Create(good.LocalFilePath).ToString();
  // The copy keeps the hash of "good" while its file holds "edited", so the comparison has to
  // fail.
  queries::TFileItem changed = good;
  changed.FileID = 2;
  changed.FileName = "changed.txt";
  changed.LocalFilePath = (dir.Path() / "changed.txt").string();
  std::ofstream(changed.LocalFilePath) << "edited";
  // This path is never written to, so the entry stands for a copy that is no longer on the device.
  queries::TFileItem missing = good;
  missing.FileID = 3;
  missing.FileName = "missing.txt";
  missing.LocalFilePath = (dir.Path() / "missing.txt").string();
  TStorageExplorerForm* form = Open({good, changed, missing});
  Child<QTabWidget>(form, "TabControl")->setCurrentIndex(2);
  // Of the three entries only the one whose file exists and matches its hash is listed.
  ASSERT_EQ(form->DeviceList()->count(), 1);
  EXPECT_EQ(form->DeviceList()->item(0)->text(), "good.txt");
}

TEST_F(StorageExplorerTest, CreateTabOpensTheActionSheet) {
  TStorageExplorerForm* form = Open({});
  form->resize(346, 720);
  form->Image6Click();
  EXPECT_TRUE(form->PickerFrame()->DrawerShown());
  form->CloseMultiView();
  // Checked without waiting, so the drawer must count as closed as soon as closing begins.
  EXPECT_FALSE(form->PickerFrame()->DrawerShown());
}

}  // namespace
}  // namespace norvex::ui::test
