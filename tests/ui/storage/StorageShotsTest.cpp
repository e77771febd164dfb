// Every storage screen in the four languages at scale 1 and 2, with long names: no cut or
// clipped text, nothing past the edge, every named part there.
#include <QLineEdit>

#include "../ShotSupport.h"
#include "StorageFixture.h"
#include "ui/storage/StorageEditForms.h"
#include "ui/storage/StorageExplorerForm.h"
#include "ui/storage/StorageFileForm.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageSettingsForm.h"
#include "ui/storage/StorageUploadForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Return;

// Builds each storage screen with demanding content and passes it to ShotAllLanguages, which gets
// a function that makes the form, names for the shot and the widgets that must be present. Each
// check expects an empty result. The forms are filled directly through their setters, without
// going through the shell, and the sample data comes from the static helpers here.
class StorageShotsTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // A fixed amount of free space keeps the pictures independent of the machine the test runs on.
    ON_CALL(*Core, GetFreeSpace()).WillByDefault(Return(987654321));
  }

  // Used and engaged amounts differ, so the longer form of the usage text, with the engaged amount
  // in brackets, has to fit as well. The long name puts the heading under the same strain.
  static queries::TStorage Record() {
    queries::TStorage storage;
    storage.StorageID = 1;
    storage.StorageName = "My rather long storage name";
    storage.SizeKb = 987654;
    storage.UsedKb = 123456;
    storage.EngagedKb = 234567;
    return storage;
  }

  // Static, so the capture-free functions below can call it. The first name is too long for one
  // line, and the three items have different categories, which gives the lists mixed rows.
  static std::vector<queries::TFileItem> Files() {
    return {MakeFile(1, "a very long file name that needs more than one line.docx", 123456789,
                     queries::FILE_CATEGORY_DOC),
            MakeFile(2, "photo.jpg", 2048, queries::FILE_CATEGORY_IMAGE),
            MakeFile(3, "song.mp3", 4096000, queries::FILE_CATEGORY_MUSIC)};
  }
};

TEST_F(StorageShotsTest, CreateAndChange) {
  // The form is made inside the function, so each call yields a new one and no state carries over
  // between shots. A non-empty result fails the test but does not stop it, so the screens after it
  // are still checked.
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageCreateForm>();
                    form->SetAccount("a_rather_long_account_name");
                    // Filling the edit from code still emits textChanged, so whatever the form
                    // derives from the size is part of the picture too.
                    form->findChild<QLineEdit*>("Edit3")->setText("4096");
                    return form;
                  },
                  "storage", "StorageCreate", "typed",
                  {"lblApplications", "Label7", "Label8", "Rectangle8", "Edit1", "Edit3",
                   "StartRPayRectangle", "MenuLayout"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageChangeForm>();
                    form->SetStorageScope(Record());
                    return form;
                  },
                  "storage", "StorageChange", "record",
                  {"Label3", "Label7", "Edit3", "StartRPayRectangle"}),
              IsEmpty());
}

TEST_F(StorageShotsTest, Upload) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageUploadForm>();
                    // Nothing exists at this path. The screen has to lay itself out from the name
                    // and the category alone.
                    form->ShowAddFile("/nonexistent/a rather long document name.docx",
                                      queries::FILE_CATEGORY_DOC);
                    return form;
                  },
                  "storage", "StorageUpload", "document",
                  {"Circle3", "Label3", "Edit1", "Edit2", "Edit3", "StartRPayRectangle"}),
              IsEmpty());
}

TEST_F(StorageShotsTest, SettingsAndFile) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageSettings>();
                    form->SetStorageScope(Record());
                    return form;
                  },
                  "storage", "StorageSettings", "record",
                  {"Label3", "Label7", "Rectangle9", "CancelRectangle", "TabBarFrame"}),
              IsEmpty());
  // The same screen again with an empty record, under the shot name "none" to keep it apart from
  // "record". The list of required widgets is shorter because part of the screen is hidden when
  // there is no storage.
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageSettings>();
                    form->SetStorageScope({});
                    return form;
                  },
                  "storage", "StorageSettings", "none", {"Label3", "CancelRectangle"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageFileForm>();
                    // The item is copied out of a temporary vector that is gone after this
                    // statement, so a reference into it would dangle.
                    queries::TFileItem item = Files()[0];
                    // A path that is set puts the screen into its state for a local copy, even
                    // though no such file exists.
                    item.LocalFilePath = "/nonexistent/copy.docx";
                    form->RefreshInfo(item);
                    return form;
                  },
                  "storage", "StorageFile", "local",
                  {"lblFileName", "Label3", "rctnglBackOpenWith", "ShareRectangle"}),
              IsEmpty());
}

TEST_F(StorageShotsTest, ExplorerAndFolder) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageExplorerForm>();
                    form->SetFiles(Files());
                    return form;
                  },
                  "storage", "StorageExplorer", "three",
                  {"edtSearch", "TabControl", "FilesScrollView", "FilesCountLabel",
                   "ClearEditButton1", "TabBarFrame"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStorageFolderForm>();
                    // The folder screen takes the same three files plus a category, of which just
                    // the first file is a document; the explorer above takes the list alone.
                    form->SetFiles(Files(), queries::FILE_CATEGORY_DOC);
                    return form;
                  },
                  "storage", "StorageFolder", "docs",
                  {"FolderNameLabel", "Label3", "FilesCountLabel", "TabBarFrame"}),
              IsEmpty());
  // This is a frame rather than a whole screen and needs no data, so the function only constructs
  // it.
  EXPECT_THAT(
      ShotAllLanguages(
          [] { return std::make_unique<TStorageFileActionsFrame>(); }, "storage",
          "StorageFileActions", "default",
          {"ImageFrame", "MusicFrame", "FileFrame", "DocFrame", "VideoFrame", "ClosedBar"}, 400),
      IsEmpty());
}

}  // namespace
}  // namespace norvex::ui::test
