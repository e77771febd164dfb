// The upload screen: the chosen file, its preview, and the upload followed to its end.
#include <QImage>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "StorageFixture.h"
#include "support/TempDir.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/frames/IconPanel.h"
#include "ui/storage/StorageUploadForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::SetArgReferee;

// Follows an upload from the chosen file to its final message. Open shows the settings before the
// upload screen, so there is a screen to return to. Started plays the core's part up to the point
// where the file has its ledger ID; after that the tests report begin, progress and end by that
// number through the shell. A report with a different number must change nothing on the form.
class StorageUploadTest : public StorageTest {
 protected:
  TStorageUploadForm* Open(const std::string& Path, queries::TFileCategory Category) {
    Shell->ShowStorageSettings();
    Shell->ShowAddStorageFile(Path, Category);
    return Screen<TStorageUploadForm>(TScreen::StorageUpload);
  }

  // Sends the file; the core names it "id-1" and reports, after the charge is confirmed, its
  // ledger ID 42.
  TStorageUploadForm* Started() {
    const std::string path = (Dir.Path() / "notes.txt").string();
    std::ofstream(path) << "notes";
    TStorageUploadForm* form = Open(path, queries::FILE_CATEGORY_DOC);
    // The core returns the upload's name through its last parameter; index 5 counts from zero. The
    // expectation must be set before the click that sends the file.
    EXPECT_CALL(*Core, DoAddFile(path, "", "", "secret", queries::FILE_CATEGORY_DOC, _))
        .WillOnce(SetArgReferee<5>(std::string("id-1")));
    Child<QLineEdit>(form, "Edit2")->setText("secret");
    Click(form->findChild<QWidget*>("StartRPayRectangle"));
    Shell->DoAddUploadFile("id-1");
    // Links the name "id-1" to 42. Without this step the form could not tell that later reports,
    // which carry only the number, belong to its file.
    Shell->DoUploadFileIdentity("id-1", 42);
    return form;
  }

  norvex::test::TempDir Dir;
};

TEST_F(StorageUploadTest, ThePasswordIsNotKeptOnceTheScreenIsHidden) {
  TStorageUploadForm* form = Open((Dir.Path() / "notes.txt").string(), queries::FILE_CATEGORY_DOC);
  form->show();
  // Hiding a form that was never visible would not deliver a hide event, so the test first makes
  // sure that it is on screen.
  ASSERT_TRUE(form->isVisible());
  Child<QLineEdit>(form, "Edit2")->setText("secret");
  form->hide();
  EXPECT_EQ(Child<QLineEdit>(form, "Edit2")->text(), "");
}

TEST_F(StorageUploadTest, ReportsOfOtherFilesAreIgnored) {
  TStorageUploadForm* form = Started();
  EXPECT_TRUE(form->Waiting());
  // A different upload name comes with a different number; the form must keep 42.
  Shell->DoUploadFileIdentity("id-2", 43);
  EXPECT_EQ(form->FileID(), 42);
  Shell->DoBeginUploadFile(43);
  EXPECT_FALSE(form->Uploading());
  Shell->DoBeginUploadFile(42);
  EXPECT_TRUE(form->Uploading());
  EXPECT_FALSE(form->Waiting());
  // The size is 100 before any progress report has come, so the bar has a range from the start.
  EXPECT_EQ(form->ProgressSize(), 100);
  Shell->DoProcessUploadFile(43, 100, 90);
  EXPECT_EQ(form->ProgressPosition(), 0);
  Shell->DoEndUploadFile(43, true);
  EXPECT_TRUE(form->Uploading());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The smallest shown position is a tenth of the size: 3 of 100 becomes 10, 55 stays 55, and 0 of
// 1000 becomes 100. Each report is judged alone, so the shown value may also fall.
TEST_F(StorageUploadTest, ProgressShowsAtLeastATenth) {
  TStorageUploadForm* form = Started();
  Shell->DoBeginUploadFile(42);
  struct TCase {
    int64_t Size, Position, Shown;
  } cases[] = {{100, 3, 10}, {100, 55, 55}, {1000, 0, 100}};
  for (const TCase& c : cases) {
    Shell->DoProcessUploadFile(42, c.Size, c.Position);
    EXPECT_EQ(form->ProgressSize(), c.Size);
    EXPECT_EQ(form->ProgressPosition(), c.Shown);
  }
}

TEST_F(StorageUploadTest, EndTextsThenBackwardAfterOK) {
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success);
    Dialogs.Messages.clear();
    // Started sets its expectation anew in each round. The newest matching one is used first, so
    // the second upload does not run into the used-up expectation of the first.
    TStorageUploadForm* form = Started();
    Shell->DoBeginUploadFile(42);
    Shell->DoEndUploadFile(42, success);
    EXPECT_FALSE(form->Uploading());
    ASSERT_EQ(Messages(), std::vector<std::string>{GetText(success ? 694 : 695)});
    EXPECT_EQ(Shell->CurrentForm(), form);
    // The form stays in front until the message is answered; only OK leads back to the settings.
    // This holds for a failed upload as well as a successful one.
    Dialogs.Messages.back().Done(TDialogAnswer::OK);
    EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::StorageSettings));
  }
}

TEST_F(StorageUploadTest, TheOverlayCannotCancel) {
  TStorageUploadForm* form = Started();
  Shell->DoBeginUploadFile(42);
  QTest::keyClick(form->ExecuteFrame(), Qt::Key_Escape);
  // Escape brings a toast instead of ending the upload, unlike on the download screen, where the
  // same key cancels.
  EXPECT_EQ(Dialogs.Toasts, std::vector<std::string>{"can't cancel"});
  EXPECT_TRUE(form->Uploading());
}

TEST_F(StorageUploadTest, PicturePreviewOrCategoryIcon) {
  const std::string picture = (Dir.Path() / "photo.png").string();
  QImage small(40, 20, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is filled before being saved.
  small.fill(Qt::red);
  ASSERT_TRUE(small.save(QString::fromStdString(picture)));
  // The name says PNG but the content is plain text. The preview therefore has to depend on
  // whether the file decodes, not on its extension.
  const std::string text = (Dir.Path() / "notes.png").string();
  std::ofstream(text) << "not a picture";
  // Too large to decode safely: the loader refuses it before decoding.
  const std::string huge = (Dir.Path() / "huge.png").string();
  {
    // One bit per pixel and a single row keep this file small on disk, although it is 20000 pixels
    // wide.
    QImage big(20000, 1, QImage::Format_Mono);
    big.fill(0);
    ASSERT_TRUE(big.save(QString::fromStdString(huge)));
  }
  struct TCase {
    std::string Path;
    queries::TFileCategory Category;
    bool Picture;
    int Heading;
    const char* Icon;
  } cases[] = {{picture, queries::FILE_CATEGORY_IMAGE, true, 678, "imagefilelarge"},
               {text, queries::FILE_CATEGORY_IMAGE, false, 678, "imagefilelarge"},
               {huge, queries::FILE_CATEGORY_IMAGE, false, 678, "imagefilelarge"},
               {text, queries::FILE_CATEGORY_MUSIC, false, 682, "musicfilelarge"},
               {text, queries::FILE_CATEGORY_NONE, false, 680, "otherfilelarge"}};
  // Preview and icon exclude each other: the icon is hidden exactly when a picture was loaded.
  // Heading and icon style follow the category passed in, so the same notes.png appears as
  // picture, music or other file.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    TStorageUploadForm* form = Open(c.Path, c.Category);
    EXPECT_EQ(form->Preview()->HasPicture(), c.Picture);
    EXPECT_EQ(Child<QWidget>(form, "imgFile")->isHidden(), c.Picture);
    EXPECT_EQ(form->CategoryIcon(), c.Icon);
    EXPECT_EQ(Text(form, "Label3"), GetText(c.Heading));
    EXPECT_EQ(Text(form, "lblFileName"), std::filesystem::path(c.Path).filename().string());
  }
}

TEST_F(StorageUploadTest, TapOnThePreviewOpensTheFile) {
  const std::string path = (Dir.Path() / "a.txt").string();
  std::ofstream(path) << "a";
  TStorageUploadForm* form = Open(path, queries::FILE_CATEGORY_DOC);
  Click(Child<QWidget>(form, "Circle3"));
  EXPECT_EQ(Opened, std::vector<std::string>{path});
}

}  // namespace
}  // namespace norvex::ui::test
