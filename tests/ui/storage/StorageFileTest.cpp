// The file screen: download with a password, open or delete the local copy, the progress.
#include <filesystem>
#include <fstream>

#include "StorageFixture.h"
#include "support/TempDir.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/storage/StorageFileForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Each test opens the file screen through the shell, presses its main button and judges the result
// by what was recorded: calls on the mock core, dialogs, opened paths and the file on disk. The
// default answer of GetFiles() has to be in place before the button is pressed, because the screen
// deletes only a copy that the core's list names. Hold times come from the fixture's clock, which
// Press moves forward itself, so a hold of several seconds costs no real time.
class StorageFileTest : public StorageTest {
 protected:
  TStorageFileForm* Open(const queries::TFileItem& Item) {
    Shell->ShowStorageFile(Item);
    return Screen<TStorageFileForm>(TScreen::StorageFile);
  }

  // A file whose copy lies where the core keeps downloads, and the core's list naming it.
  queries::TFileItem Downloaded() {
    queries::TFileItem item = MakeFile(5, "report.txt", 10, queries::FILE_CATEGORY_DOC);
    item.LocalFilePath = (Dir.Path() / "report.txt").string();
    // The ten bytes match the FileSize of 10. The stream is a temporary, so it is flushed and
    // closed at the end of this statement, before a screen looks at the file.
    std::ofstream(item.LocalFilePath) << "0123456789";
    ON_CALL(*Core, GetFiles()).WillByDefault(Return(std::vector<queries::TFileItem>{item}));
    return item;
  }

  // The clock moves between press and release, so the button sees exactly Held as the length of
  // the hold. Both events go to the centre of the same widget, which makes them one complete
  // press.
  void Press(TStorageFileForm* Form, std::chrono::milliseconds Held) {
    QWidget* button = Child<QWidget>(Form, "rctnglBackOpenWith");
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    Now += Held;
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  }

  norvex::test::TempDir Dir;
};

TEST_F(StorageFileTest, WithoutACopyTheButtonDownloadsWithThePassword) {
  TStorageFileForm* form = Open(MakeFile(5, "report.txt", 10, queries::FILE_CATEGORY_DOC));
  EXPECT_EQ(Text(form, "lblOpenWith"), GetText(251));
  EXPECT_TRUE(Child<QWidget>(form, "Panel2")->isHidden());
  EXPECT_EQ(Text(form, "Label3"), GetText(672) + "/" + GetText(674));
  Press(form, std::chrono::milliseconds(10));
  ASSERT_EQ(Dialogs.Queries.size(), 1u);
  EXPECT_TRUE(Dialogs.Queries[0].Masked);
  // The expectation has to stand before the answer is given, since Done("pw") is what leads to the
  // download. Up to here the press has only asked for the password.
  EXPECT_CALL(*Core, DownloadFile(5, "pw"));
  Dialogs.Queries[0].Done("pw");
}

// Checks both sides of the limit: a hold of exactly 5000 ms still opens the file, and 5001 ms
// deletes it.
TEST_F(StorageFileTest, HoldDecidesBetweenOpenAndDelete) {
  const queries::TFileItem item = Downloaded();
  struct TCase {
    int Held;
    bool Deleted;
  } cases[] = {{5000, false}, {5001, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Held);
    // Each case writes the copy again, so it starts with a file on disk whatever the case before
    // it did.
    std::ofstream(item.LocalFilePath) << "0123456789";
    Opened.clear();
    TStorageFileForm* form = Open(item);
    EXPECT_EQ(Text(form, "lblOpenWith"), GetText(252));
    Press(form, std::chrono::milliseconds(c.Held));
    EXPECT_EQ(std::filesystem::exists(item.LocalFilePath), !c.Deleted);
    EXPECT_EQ(Opened.empty(), c.Deleted);
    // This reads the form's own item, not the constant one passed in. After 5001 ms its path must
    // be empty, which goes with the button text returning from 252 to 251.
    EXPECT_EQ(form->FileItem().LocalFilePath.empty(), c.Deleted);
    EXPECT_EQ(Text(form, "lblOpenWith"), GetText(c.Deleted ? 251 : 252));
  }
}

TEST_F(StorageFileTest, APathOutsideTheDownloadFolderIsNotDeleted) {
  // Called for its side effect only: the core now lists file 5 under the download folder. The item
  // shown below has the same ID but a path elsewhere, so a matching ID alone must not be enough to
  // delete.
  Downloaded();
  norvex::test::TempDir elsewhere;
  queries::TFileItem item = MakeFile(5, "report.txt", 10, queries::FILE_CATEGORY_DOC);
  item.LocalFilePath = (elsewhere.Path() / "precious.txt").string();
  std::ofstream(item.LocalFilePath) << "keep";
  TStorageFileForm* form = Open(item);
  Press(form, std::chrono::milliseconds(6000));
  EXPECT_TRUE(std::filesystem::exists(item.LocalFilePath));
}

// A link in the download folder must not make the file it points at count as the copy.
TEST_F(StorageFileTest, AFileALinkInTheDownloadFolderPointsAtIsNotDeleted) {
  norvex::test::TempDir elsewhere;
  const std::filesystem::path precious = elsewhere.Path() / "precious.txt";
  std::ofstream(precious) << "keep";
  queries::TFileItem listed = MakeFile(5, "report.txt", 10, queries::FILE_CATEGORY_DOC);
  // The list names the link while the shown item names its target. Resolving links before
  // comparing would make the two paths equal, and the 6000 ms hold would then delete the target.
  listed.LocalFilePath = (Dir.Path() / "report.txt").string();
  std::filesystem::create_symlink(precious, listed.LocalFilePath);
  ON_CALL(*Core, GetFiles()).WillByDefault(Return(std::vector<queries::TFileItem>{listed}));
  queries::TFileItem item = listed;
  item.LocalFilePath = precious.string();
  TStorageFileForm* form = Open(item);
  Press(form, std::chrono::milliseconds(6000));
  EXPECT_TRUE(std::filesystem::exists(precious));
}

TEST_F(StorageFileTest, AVanishedCopyIsReported) {
  queries::TFileItem item = Downloaded();
  // Only the file goes; the item and the core's list still name its path. The screen therefore
  // finds the loss when pressed, shows one toast and opens nothing.
  std::filesystem::remove(item.LocalFilePath);
  TStorageFileForm* form = Open(item);
  Press(form, std::chrono::milliseconds(10));
  EXPECT_EQ(Dialogs.Toasts, std::vector<std::string>{GetText(254)});
  EXPECT_TRUE(Opened.empty());
}

TEST_F(StorageFileTest, ProgressOfTheShownFileOnly) {
  TStorageFileForm* form = Open(MakeFile(5, "report.txt", 10));
  Shell->DoBeginDownloadFile(6);
  EXPECT_FALSE(form->Waiting());
  Shell->DoBeginDownloadFile(5);
  EXPECT_TRUE(form->Waiting());
  // Position 0 of 100 is shown as 10, because the bar starts at a tenth of the size. The report
  // for file 6 that follows must leave that 10 unchanged.
  Shell->DoProcessDownloadFile(5, 100, 0);
  EXPECT_EQ(form->ProgressPosition(), 10);
  Shell->DoProcessDownloadFile(6, 100, 70);
  EXPECT_EQ(form->ProgressPosition(), 10);
  queries::TFileItem done = MakeFile(5, "report.txt", 10);
  // This path does not exist. The button text follows from the path being set, not from a look at
  // the disk.
  done.LocalFilePath = "/somewhere/report.txt";
  Shell->DoEndDownloadFile(done);
  EXPECT_FALSE(form->Waiting());
  EXPECT_EQ(Text(form, "lblOpenWith"), GetText(252));
  EXPECT_EQ(Messages(), std::vector<std::string>{GetText(693)});
}

TEST_F(StorageFileTest, CancelStopsOnlyTheShownFile) {
  TStorageFileForm* form = Open(MakeFile(5, "report.txt", 10));
  // The download has to begin first, since it is what puts the form into the waiting state that
  // Escape then ends.
  Shell->DoBeginDownloadFile(5);
  EXPECT_CALL(*Core, CancelDownload(5));
  EXPECT_CALL(*Core, CancelDownload(::testing::Ne(5))).Times(0);
  QTest::keyClick(form->ExecuteFrame(), Qt::Key_Escape);
  EXPECT_FALSE(form->Waiting());
}

}  // namespace
}  // namespace norvex::ui::test
