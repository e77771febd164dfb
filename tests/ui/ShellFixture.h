// Fakes of the shell's seams, a mock core and stand-in screens, and a fixture that wires them.
#pragma once

#include <gmock/gmock.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../app/NullAppCore.h"
#include "app/AppRefs.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/Clock.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/IShowFormHandler.h"
#include "ui/shell/Notifier.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/shell/UICore.h"

namespace norvex::ui::test {

class TMockCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, Init, (), (override));
  MOCK_METHOD(void, Shutdown, (), (override));
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(void, DoLockScreen, (), (override));
  MOCK_METHOD(bool, IsScreenLocked, (), (override));
  MOCK_METHOD(void, DoSetAccountAddress, (const std::string&), (override));
  MOCK_METHOD(void, GetNews, (bool), (override));
  MOCK_METHOD(void, DoGetUpdates, (bool), (override));
  MOCK_METHOD(void, DoDownload, (), (override));
};

// Time stands still until a test changes the variable behind the reference, here ShellTest::Now;
// the next call then returns the new value.
class TFakeClock : public IMonotonicClock {
 public:
  explicit TFakeClock(std::chrono::steady_clock::time_point& Now) : FNow(Now) {}
  std::chrono::steady_clock::time_point Now() override { return FNow; }

 private:
  std::chrono::steady_clock::time_point& FNow;
};

// Works both ways: the vectors record what the shell asked, while the optionals and HasClipboard
// are answers a test sets before the call.
struct TDialogLog {
  struct TMessage {
    TDialogKind Kind;
    TDialogButtons Buttons;
    std::string Text;
    // Kept rather than called, so the question stays open until the test invokes it with an
    // answer.
    std::function<void(TDialogAnswer)> Done;
  };
  std::vector<TMessage> Messages;
  std::vector<std::string> LinkMessages;
  struct TQuery {
    std::string Caption;
    bool Masked;
    std::function<void(const std::string&)> Done;
  };
  std::vector<TQuery> Queries;
  std::vector<std::string> Toasts;
  std::vector<std::string> Clipboard;
  std::vector<std::string> Shared;
  // An empty optional stands for a cancelled picker; a set one answers each call until the test
  // changes it.
  std::optional<std::string> ChosenFile;
  std::optional<std::string> SavePath;
  std::optional<std::string> ChosenFolder;
  bool HasClipboard = true;
};

class TFakeDialogs : public IDialogs {
 public:
  explicit TFakeDialogs(TDialogLog& Log) : FLog(Log) {}
  void Message(QWidget*, TDialogKind Kind, TDialogButtons Buttons, const std::string& Text,
               std::function<void(TDialogAnswer)> Done) override {
    FLog.Messages.push_back({Kind, Buttons, Text, std::move(Done)});
  }
  // Keeps the text alone. The link callback is dropped, so a link can't be followed through this
  // fake.
  void MessageWithLinks(QWidget*, const std::string& Text,
                        std::function<void(const std::string&)>) override {
    FLog.LinkMessages.push_back(Text);
  }
  void QueryText(QWidget*, const std::string& Caption, bool Masked,
                 std::function<void(const std::string&)> Done) override {
    FLog.Queries.push_back({Caption, Masked, std::move(Done)});
  }
  std::optional<std::string> OpenFile(QWidget*) override { return FLog.ChosenFile; }
  std::optional<std::string> SaveFile(QWidget*, const std::string&, const std::string&) override {
    return FLog.SavePath;
  }
  std::optional<std::string> SelectFolder(QWidget*, const std::string&,
                                          const std::string&) override {
    return FLog.ChosenFolder;
  }
  void ShareText(const std::string& Text) override { FLog.Shared.push_back(Text); }
  // With HasClipboard false nothing is recorded, so Clipboard holds successful copies alone.
  bool CopyToClipboard(const std::string& Text) override {
    if (!FLog.HasClipboard) return false;
    FLog.Clipboard.push_back(Text);
    return true;
  }
  void Toast(QWidget*, const std::string& Text) override { FLog.Toasts.push_back(Text); }

 private:
  TDialogLog& FLog;
};

struct TNotifierLog {
  bool Grant = true;
  std::vector<std::string> Presented;
  int Withdrawn = 0;
};

class TFakeNotifier : public INotifier {
 public:
  explicit TFakeNotifier(TNotifierLog& Log) : FLog(Log) {}
  // Answers before returning, so the caller's callback runs inside its own request.
  void RequestPermission(std::function<void(bool)> Answer) override { Answer(FLog.Grant); }
  void Present(const std::string& Title, const std::string& Body) override {
    FLog.Presented.push_back(Title + ": " + Body);
  }
  void WithdrawAll() override { ++FLog.Withdrawn; }

 private:
  TNotifierLog& FLog;
};

// A screen that records what the shell hands it.
class TStandIn : public TBaseForm,
                 public IWaitingScreen,
                 public ISelectFileScreen,
                 public INetworkScreen,
                 public IAccountScreen,
                 public IBusyScreen {
 public:
  TStandIn(std::string Name, std::vector<std::string>& Journal)
      : FName(std::move(Name)), FJournal(Journal) {
    // NameOf reads this name back from a plain QWidget pointer.
    setObjectName(QString::fromStdString(FName));
  }
  const std::string& Name() const { return FName; }

  void ShowWait(const std::string& Text, QWidget*) override { Log("ShowWait(" + Text + ")"); }
  void HideWait() override { Log("HideWait"); }
  void ShowStatus(const std::string& Status) override { Log("ShowStatus(" + Status + ")"); }
  void ShowText(const std::string& Text) override { Log("ShowText(" + Text + ")"); }
  void DoProcess(int64_t Received, int64_t Total) override {
    Log("DoProcess(" + std::to_string(Received) + "," + std::to_string(Total) + ")");
  }
  void ShowButton(const std::string& Caption) override { Log("ShowButton(" + Caption + ")"); }
  void DoSelectFile(const std::string& FileName, int32_t TargetID) override {
    Log("DoSelectFile(" + FileName + "," + std::to_string(TargetID) + ")");
  }
  void SetNetwork(const std::string& NetworkName) override {
    Log("SetNetwork(" + NetworkName + ")");
  }
  void SetAccounts(const std::vector<std::string>& Accounts) override {
    // Logs the count, not the names: two accounts give SetAccounts(2).
    Log("SetAccounts(" + std::to_string(Accounts.size()) + ")");
  }
  void SetAccount(const std::string& AccountName) override {
    Log("SetAccount(" + AccountName + ")");
  }
  void ShowWait(bool Busy) override {
    // The parentheses are needed because + binds tighter than the conditional operator.
    Log(std::string("ShowWait(") + (Busy ? "true" : "false") + ")");
  }

 private:
  void Log(const std::string& Entry) { FJournal.push_back(FName + "." + Entry); }

  std::string FName;
  std::vector<std::string>& FJournal;
};

// A stand-in that draws its own header or lets the shell draw it.
class THeaderStandIn : public TStandIn, public IShowFormHandler {
 public:
  THeaderStandIn(std::string Name, std::vector<std::string>& Journal, bool UseCore)
      : TStandIn(std::move(Name), Journal), FUseCore(UseCore) {}
  void SetHeaderArea(float, float) override {}
  void SetHeaderColors(uint32_t, uint32_t) override {}
  bool UseCoreHeader() override { return FUseCore; }

 private:
  bool FUseCore;
};

// Handles events for at least Ms milliseconds. Each pass is capped at about 10 ms, so the time is
// checked again even when events keep coming.
inline void ProcessEventsFor(int Ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A NiceMock lets calls without an expectation pass silently; IsScreenLocked then returns
    // false.
    Core = std::make_shared<::testing::NiceMock<TMockCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [this] { ++QuitCount; };
    Shell = std::make_unique<TUICore>(std::move(seams));
  }

  void TearDown() override {
    // The shell goes first, while the core and the records its fakes refer to still exist.
    Shell.reset();
    // Releases the global share of the mock. Its expectations are verified when the last share
    // goes, which is then the fixture's own.
    norvex::AppCore.reset();
    // No event loop runs here, so widgets released with deleteLater are deleted by hand, before
    // the Journal they refer to is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Registers a stand-in for the screen under a short name.
  void StandIn(TScreen Screen, const std::string& Name) {
    Names[Screen] = Name;
    // The factory runs when the shell creates the screen, not at registration, so Created counts
    // real creations.
    Shell->RegisterScreen(Screen, [this, Name] {
      ++Created;
      return new TStandIn(Name, Journal);
    });
  }

  // One pass of the run: the core's start, the notification permission, then the loop ends.
  void StartRun() {
    EXPECT_CALL(*Core, Init()).WillOnce([] {
      // The exit is queued because QCoreApplication::exit does nothing before the loop has
      // started; the zero timer fires in its first pass.
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
    Shell->Run();
  }

  QWidget* Form(TScreen Screen) { return Shell->CreateFormOnce(Screen, false); }

  // A null form reads as "-", so it would stay noticeable in the text from Stack.
  std::string NameOf(const QWidget* Form) const {
    return Form ? Form->objectName().toStdString() : "-";
  }

  // Visible and Stack are defined in ShellNavigationTest.cpp, so a program that calls them must
  // link that file too.
  std::vector<std::string> Visible() const;
  std::string Stack() const;

  // Starts 1000 hours past the epoch, so it differs from a default time_point.
  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  int QuitCount = 0;
  int Created = 0;
  std::vector<std::string> Journal;
  std::map<TScreen, std::string> Names;
  std::shared_ptr<::testing::NiceMock<TMockCore>> Core;
  std::unique_ptr<TUICore> Shell;
};

}  // namespace norvex::ui::test
