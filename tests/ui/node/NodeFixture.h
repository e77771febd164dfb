// The shell with the node, import and bootstrap families registered, a core that records what
// the screens ask of it, and the shell as the process's UI.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../RecordingDesktop.h"
#include "../ShellFixture.h"
#include "text/TextTable.h"

namespace norvex::ui::test {

// Lets node screens run against a mocked core and a desktop that records instead of opening
// things. SetUp puts the mock, the shell and the recording desktop into process-wide slots, which
// is where code under test finds them. A test then sets expectations on Core, drives the shell's
// forms, and reads widgets by object name through Child and TextOf. A derived fixture with its own
// SetUp must call this one first.
class TNodeCore : public TMockCore {
 public:
  MOCK_METHOD(void, DoSetConnected, (bool), (override));
  MOCK_METHOD(std::string, GetExplorerURL, (const std::string&), (override));
  MOCK_METHOD(void, ShowUpdate, (), (override));
  MOCK_METHOD(queries::TLocalFiles, GetLocalFiles, (), (override));
  MOCK_METHOD(void, DoStartUpdate, (bool, bool), (override));
  MOCK_METHOD(void, DoCancelUpdate, (), (override));
  MOCK_METHOD(std::string, GetAppVersion, (), (override));
  MOCK_METHOD(void, ImportTokenAuth, (const std::string&, const std::string&, const std::string&),
              (override));
  MOCK_METHOD(void, ImportTokenAuth2fa, (const std::string&), (override));
  MOCK_METHOD(TImportTokenBalance, ImportTokenGetBalance, (), (override));
  MOCK_METHOD(void, ImportTokenStart, (), (override));
  MOCK_METHOD(long double, GetRate, (const std::string&, const std::string&), (override));
  MOCK_METHOD(std::string, FormatAmount, (const std::string&, bool, long double), (override));
  MOCK_METHOD(void, DoCrowdsale,
              (const std::string&, const std::string&, const std::string&, int32_t, int64_t,
               long double, TDateTime, TDateTime, long double, int32_t, int32_t),
              (override));
  MOCK_METHOD(void, DoMineCoin, (const std::string&, long double), (override));
  MOCK_METHOD(void, DoBurnToken, (const std::string&, long double), (override));
  MOCK_METHOD(void, DoAddContract, (const std::string&, const std::string&, const std::string&),
              (override));
  MOCK_METHOD(void, DoAddNote, (const std::string&, const std::string&, int32_t), (override));
  MOCK_METHOD(std::string, GetJOVSwapAPIToken, (), (override));
  MOCK_METHOD(void, DEXDisconnect, (), (override));
  MOCK_METHOD(void, DownloadSymbolImage, (const std::string&, int64_t), (override));
};

class NodeShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // NiceMock keeps calls without an expectation silent; they return defaults such as an empty
    // string or zero.
    Core = std::make_shared<::testing::NiceMock<TNodeCore>>();
    norvex::AppCore = Core;
    // The deleter does nothing because Shell keeps ownership; a normal one would destroy the shell
    // twice.
    norvex::UI = std::shared_ptr<IUI>(Shell.get(), [](IUI*) {});
    SetDesktop(std::make_unique<TRecordingDesktop>(Opened));
  }
  void TearDown() override {
    // The recorder was given Opened, a member of this fixture, so it is replaced before the
    // fixture goes away.
    SetDesktop(CreateXdgDesktop());
    // This pointer does not keep the shell alive, so it is cleared before the base class tears
    // down.
    norvex::UI.reset();
    Core.reset();
    ShellTest::TearDown();
  }

  template <class T>
  T* Child(QWidget* Form, const char* Name) {
    return Form->findChild<T*>(Name);
  }
  std::string TextOf(QWidget* Form, const char* Name) {
    auto* label = Form->findChild<QLabel*>(Name);
    // The marker tells a missing label from one whose text is empty.
    return label ? label->text().toStdString() : "<none>";
  }

  std::shared_ptr<::testing::NiceMock<TNodeCore>> Core;
  std::vector<std::string> Opened;
};

}  // namespace norvex::ui::test
