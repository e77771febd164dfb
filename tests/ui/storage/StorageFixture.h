// The real shell over a mock core, with the fakes of its seams and of the desktop, for the
// storage screens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../ScreenFixture.h"
#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/storage/StorageScreens.h"

namespace norvex::ui::test {

// Gives the storage tests a mock core and a shell with the storage screens registered.
// TStorageCore mocks the calls these tests steer or check and leaves the rest to TNullAppCore;
// StorageTest hands it to TScreenTest as the core type. Tests set answers and expectations on
// Core, then act through Shell. A derived fixture with its own SetUp must call this one first.
class TStorageCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(int64_t, GetFreeSpace, (), (override));
  MOCK_METHOD(void, DoAddStorage, (const std::string&, int64_t), (override));
  MOCK_METHOD(void, DoChangeStorage, (int64_t), (override));
  MOCK_METHOD(void, DoAddFile,
              (const std::string&, const std::string&, const std::string&, const std::string&,
               queries::TFileCategory, std::string&),
              (override));
  MOCK_METHOD(std::vector<queries::TFileItem>, GetFiles, (), (override));
  MOCK_METHOD(void, ShowStorageFile, (int32_t), (override));
  MOCK_METHOD(void, DownloadFile, (int64_t, const std::string&), (override));
  MOCK_METHOD(void, CancelDownload, (int64_t), (override));
};

class StorageTest : public TScreenTest<TStorageCore> {
 protected:
  void SetUp() override {
    // The base set-up comes first because the registration below dereferences Shell.
    TScreenTest::SetUp();
    RegisterStorageScreens(*Shell);
    RecordOpened();
  }

  static std::string Text(QWidget* Form, const char* Name);

  // Lets queued rebuilds run.
  static void Settle() {
    QCoreApplication::processEvents();
    // The second pass handles events that were queued while the first one ran.
    QCoreApplication::processEvents();
  }
};

inline std::string StorageTest::Text(QWidget* Form, const char* Name) {
  auto* label = Form->findChild<QLabel*>(Name);
  // A missing label fails the test without ending it, so the null case still has to return an
  // empty string below.
  EXPECT_NE(label, nullptr) << Name;
  return label ? label->text().toStdString() : std::string();
}

inline queries::TFileItem MakeFile(int32_t ID, const std::string& Name, int64_t Size,
                                   queries::TFileCategory Category = queries::FILE_CATEGORY_NONE) {
  queries::TFileItem file;
  file.FileID = ID;
  file.FileName = Name;
  file.FileSize = Size;
  file.FileCategory = Category;
  // A constant rather than the current time keeps screens built from these items the same on every
  // run.
  file.CreationTime = 46000.5;
  return file;
}

}  // namespace norvex::ui::test
