// The onboarding screens on the real shell: a mock core, the shell's fakes (clock, dialogs,
// notifier) and a desktop that records what it is asked to open.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "../RecordingDesktop.h"
#include "../ShellFixture.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/frames/ListFrame.h"
#include "ui/frames/PickerFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/OnboardingScreens.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui::test {

// Gives the onboarding tests a mocked core inside the real shell and records what both do to the
// outside. Calls go from a screen through the shell to this mock; its failures come back through
// HandleException into the fixture's Failures, while dialog texts, opened links and quits land in
// logs of their own. The fixture publishes the core and the shell through the globals AppCore and
// UI, and TearDown has to empty them so that the next test starts fresh.
class TOnboardingCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(std::string, GetAppVersion, (), (override));
  MOCK_METHOD(TStringArray, GetNetworks, (), (override));
  MOCK_METHOD(void, DoSwitchNetwork, (const std::string&), (override));
  MOCK_METHOD(void, SetDeleteBlockChain, (bool), (override));
  MOCK_METHOD(bool, GetDeleteBlockChain, (), (override));
  MOCK_METHOD(void, SetNodeMode, (bool), (override));
  MOCK_METHOD(bool, GetNodeMode, (), (override));
  MOCK_METHOD(void, DoStartNode, (const std::string&), (override));
  MOCK_METHOD(void, DoDownload, (), (override));
  MOCK_METHOD(void, ShowUpdate, (), (override));
  MOCK_METHOD(void, DoGetUpdates, (bool), (override));
  MOCK_METHOD(void, SetAccount, (const std::string&), (override));
  MOCK_METHOD(void, DoRegistration,
              (const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&),
              (override));
  MOCK_METHOD(void, DoSignInto, (const std::string&, const std::string&), (override));
  MOCK_METHOD(void, DoUnlockScreen, (const std::string&), (override));
  MOCK_METHOD(std::string, ExportPrivateKey, (const std::string&), (override));
  MOCK_METHOD(TBytes, GetPrivateKeyFileData, (const std::string&), (override));
  MOCK_METHOD(void, ImportPrivateKey, (const std::string&, const std::string&), (override));
  MOCK_METHOD(void, ImportPrivateKeyLight, (const std::string&, const std::string&), (override));
  MOCK_METHOD(std::string, LoadPrivateKeyFile, (const std::string&), (override));
  MOCK_METHOD(std::string, DoMoveApp, (const std::string&), (override));
  MOCK_METHOD(std::string, GetInstallPath, (), (override));
  MOCK_METHOD(void, Terminate, (), (override));
  MOCK_METHOD(void, ShowBlockchainStatus, (), (override));
  MOCK_METHOD(void, ShowRegistration, (), (override));
  MOCK_METHOD(void, ShowImportPrivateKey, (), (override));
  MOCK_METHOD(bool, IsScreenLocked, (), (override));
};

// The ring's sweep it is heading to (the glide runs on the animation driver).
inline double ArcTarget(TArcFrame* Arc) {
  return Arc->EndAngleAnimation().endValue().toDouble();
}

// Chooses Row of a list the way the keyboard does.
inline void ChooseRow(TListFrame* List, int Row) {
  // Setting the index only marks the row; the Return key is what chooses it.
  List->SetItemIndex(Row);
  QTest::keyClick(List, Qt::Key_Return);
}

// Closes the picker and waits for its fade.
inline bool ClosePicker(TPickerFrame* Picker) {
  Picker->Hide();
  // The picker stays on its form while it fades, so the result says whether it has really gone,
  // and callers can assert on it.
  return WaitFor([Picker] { return !Picker->IsOnForm(); });
}

// Sets up the shell afresh for each test. Screens are created on demand through Screen, and
// widgets are reached by object name through Find.
class OnboardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests compare captions and messages word for word, so the language is fixed.
    SetLanguage(TTextLanguage::English);
    // NiceMock keeps quiet about calls without an expectation, so a test names just the calls it
    // cares about.
    Core = std::make_shared<::testing::NiceMock<TOnboardingCore>>();
    ON_CALL(*Core, GetAppVersion()).WillByDefault(::testing::Return("1.2.3"));
    ON_CALL(*Core, GetNetworks())
        .WillByDefault(::testing::Return(TStringArray{"mainnet", "testnet"}));
    // The core's exception handling shows the failure's message.
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([this](std::exception_ptr E) {
      try {
        // Rethrowing is how the exception behind an exception_ptr can be caught by type and its
        // text read.
        std::rethrow_exception(E);
      } catch (const std::exception& Error) {
        Failures.push_back(Error.what());
      }
    });
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    // Counts the request instead of ending the test program.
    seams.Quit = [this] { ++QuitCount; };
    // The seams hold unique_ptrs and can only be moved; the local struct is spent after this line.
    Shell = std::make_shared<TUICore>(std::move(seams));
    norvex::UI = Shell;
    // Has to come before any test shows a screen, as the shell makes its forms from what is
    // registered here.
    RegisterOnboardingScreens(*Shell);
    SetDesktop(std::make_unique<TRecordingDesktop>(Opened));
  }

  void TearDown() override {
    SetDesktop(nullptr);
    // The global and the member share ownership, so the shell goes only when both are reset. The
    // core's global is emptied after it, and the Core member still holds the mock until the
    // fixture is destroyed.
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    // No event loop runs between tests, so objects passed to deleteLater are deleted here and not
    // during the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class TForm>
  TForm* Screen(TScreen Slot) {
    // Gives null when the slot holds a form of another type than the one asked for.
    return dynamic_cast<TForm*>(Shell->CreateFormOnce(Slot, false));
  }

  template <class TWidget = QWidget>
  static TWidget* Find(QWidget* Form, const char* Name) {
    auto* found = Form->findChild<TWidget*>(Name);
    // A fatal assertion cannot be used in a function that returns a value, so a missing widget is
    // reported by name and null is returned.
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  static void Click(QWidget* Widget) { QTest::mouseClick(Widget, Qt::LeftButton); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& message : Dialogs.Messages) out.push_back(message.Text);
    return out;
  }

  // A fixed time well past the clock's epoch, so the screens' timing does not depend on when the
  // tests run.
  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  int QuitCount = 0;
  std::vector<std::string> Failures;
  std::vector<std::string> Opened;
  std::shared_ptr<::testing::NiceMock<TOnboardingCore>> Core;
  std::shared_ptr<TUICore> Shell;
};

}  // namespace norvex::ui::test
