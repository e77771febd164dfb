// The real shell over a mock core, with the fakes of its seams and of the desktop, for the
// storage screens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../ShellFixture.h"
#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/storage/StorageScreens.h"

namespace norvex::ui::test {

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

// Records the addresses and paths the desktop is asked to open.
class TFakeDesktop : public IDesktop {
 public:
  explicit TFakeDesktop(std::vector<std::string>& Opened) : FOpened(Opened) {}
  bool OpenPath(const std::string& Path) override {
    FOpened.push_back(Path);
    return true;
  }
  bool OpenAddress(const std::string& Url) override {
    FOpened.push_back(Url);
    return true;
  }

 private:
  std::vector<std::string>& FOpened;
};

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    Core = std::make_shared<::testing::NiceMock<TStorageCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [] {};
    Shell = std::make_shared<TUICore>(std::move(seams));
    norvex::UI = Shell;
    RegisterStorageScreens(*Shell);
    SetDesktop(std::make_unique<TFakeDesktop>(Opened));
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([this](std::exception_ptr E) {
      try {
        std::rethrow_exception(E);
      } catch (const std::exception& Error) {
        Shown.push_back(Error.what());
      }
    });
  }

  void TearDown() override {
    SetDesktop(CreateXdgDesktop());
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetLanguage(TTextLanguage::English);
  }

  template <class T>
  T* Screen(TScreen Slot) {
    return dynamic_cast<T*>(Shell->Screen(Slot));
  }

  template <class T>
  static T* Child(QWidget* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  static std::string Text(QWidget* Form, const char* Name);

  static void Click(QWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
  }

  // Lets queued rebuilds run.
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& message : Dialogs.Messages) texts.push_back(message.Text);
    return texts;
  }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::vector<std::string> Shown;
  std::vector<std::string> Opened;
  std::shared_ptr<::testing::NiceMock<TStorageCore>> Core;
  std::shared_ptr<TUICore> Shell;
};

inline std::string StorageTest::Text(QWidget* Form, const char* Name) {
  auto* label = Form->findChild<QLabel*>(Name);
  EXPECT_NE(label, nullptr) << Name;
  return label ? label->text().toStdString() : std::string();
}

inline queries::TFileItem MakeFile(int32_t ID, const std::string& Name, int64_t Size,
                                   queries::TFileCategory Category = FILE_CATEGORY_NONE) {
  queries::TFileItem file;
  file.FileID = ID;
  file.FileName = Name;
  file.FileSize = Size;
  file.FileCategory = Category;
  file.CreationTime = 46000.5;
  return file;
}

}  // namespace norvex::ui::test
