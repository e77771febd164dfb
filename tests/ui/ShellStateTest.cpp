// The idle lock, the network header, exceptions, dialogs in the foreground and the background,
// the chain download's progress, the network state and the operations that reach no screen.
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "ui/shell/HeaderStrip.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;
using namespace std::chrono_literals;

// sendEvent delivers before it returns and takes no ownership, so the event can live on the stack.
// The tests send activation events themselves and so do not depend on the window system's real
// focus.
void SendToForm(QWidget* Form, QEvent::Type Type) {
  QEvent event(Type);
  QCoreApplication::sendEvent(Form, &event);
}

// Runs the idle lock on the fixture's clock Now, which the cases move by hand. Only the lock's own
// short timer runs in real time, so hours away cost a test a few timer periods.
class LockTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StandIn(TScreen::Start, "A");
    Shell->ShowStart();
    Main = Shell->Screen(TScreen::Start);
    // The first activation after start locks (the core shows the lock screen only when signed
    // in); settle it before each case.
    SendToForm(Main, QEvent::WindowActivate);
    ProcessEventsFor(3 * kLockTimerMs);
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }

  // Away for the given time, then back; answers the number of lock requests that followed.
  int AwayAndBack(std::chrono::seconds Away) {
    // The count comes from a default action rather than an expectation, so the helper can report
    // zero, one or more requests and each case judges the number itself.
    int locks = 0;
    ON_CALL(*Core, DoLockScreen()).WillByDefault([&locks] { ++locks; });
    SendToForm(Main, QEvent::WindowDeactivate);
    // The clock moves between the two events, so the shell sees the whole absence at the
    // activation. Moved before the deactivation, it would count as time spent in the program.
    Now += Away;
    SendToForm(Main, QEvent::WindowActivate);
    // The lock request comes from a timer, not from within the activation event. Without this wait
    // the count would be read too early and be 0 even after a long absence.
    ProcessEventsFor(3 * kLockTimerMs);
    return locks;
  }

  QWidget* Main = nullptr;
};

// Brackets the limit of 300 s from both sides: 299 s away gives no request, 301 s gives exactly
// one. The first absence must not add to the second.
TEST_F(LockTest, LocksOnlyAfterMoreThanFiveMinutesAway) {
  EXPECT_EQ(AwayAndBack(299s), 0);
  EXPECT_EQ(AwayAndBack(301s), 1);
}

// No deactivation is sent here, so the five-minute rule cannot be what locks. 23 h after the
// settled activation nothing happens; the next step does lock.
TEST_F(LockTest, LocksAtAnActivationAfterADayWithoutLeaving) {
  int locks = 0;
  ON_CALL(*Core, DoLockScreen()).WillByDefault([&locks] { ++locks; });
  Now += 23h;
  SendToForm(Main, QEvent::WindowActivate);
  ProcessEventsFor(3 * kLockTimerMs);
  EXPECT_EQ(locks, 0);
  // This step alone is longer than a day, so the lock is due whether the day is counted from the
  // activation just sent or from an earlier one.
  Now += 24h + 1s;
  SendToForm(Main, QEvent::WindowActivate);
  ProcessEventsFor(3 * kLockTimerMs);
  EXPECT_EQ(locks, 1);
}

// An hour is far beyond the five-minute limit, so the zero can only come from the install screen
// having been shown.
TEST_F(LockTest, NeverLocksAfterTheInstallScreen) {
  Shell->ShowInstall();
  EXPECT_EQ(AwayAndBack(3600s), 0);
}

TEST_F(LockTest, AppStateFollowsTheMainFormOnly) {
  StandIn(TScreen::Node, "N");
  QWidget* other = Form(TScreen::Node);
  SendToForm(other, QEvent::WindowDeactivate);
  EXPECT_TRUE(Shell->AppActive());
  SendToForm(Main, QEvent::WindowDeactivate);
  EXPECT_FALSE(Shell->AppActive());
}

// The strip's pixels: the dot sits 15 px from the right edge, centred vertically.
class HeaderTest : public ShellTest {
 protected:
  QImage ShowAndGrab(QWidget* Form) {
    Shell->ShowForm(Form, true);
    return Form->grab().toImage();
  }
  static bool RedDot(const QImage& Image) {
    // Samples one pixel, two columns right of the dot's left edge: in an image 375 px wide that is
    // x = 362, at half the strip's height. The loose colour limits allow for smoothing at the
    // edge. The offsets are image pixels, so they match the layout at a device pixel ratio of 1.
    const QColor c = Image.pixelColor(Image.width() - 15 + 2, kHeaderHeight / 2);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  }
  // Any light pixel in the address area, left of the dot.
  static bool AddressDrawn(const QImage& Image) {
    // For a width of 375 the scan covers x from 285 to 349 and so ends before the dot at 360,
    // which could otherwise pass for light text.
    for (int x = Image.width() - 90; x < Image.width() - 25; ++x)
      for (int y = 8; y < kHeaderHeight - 8; ++y)
        if (Image.pixelColor(x, y).lightness() > 100) return true;
    return false;
  }
};

TEST_F(HeaderTest, RedDotOnlyWhileOffline) {
  StandIn(TScreen::Start, "A");
  QWidget* a = Form(TScreen::Start);
  Shell->SetNetwork("testnet", nullptr);
  Shell->ShowConnected(false, "");
  EXPECT_TRUE(RedDot(ShowAndGrab(a)));
  Shell->ShowConnected(true, "");
  EXPECT_FALSE(RedDot(ShowAndGrab(a)));
  // Checked while connected: the strip keeps its height above the content even when the dot is not
  // drawn.
  EXPECT_EQ(a->contentsMargins().top(), kHeaderHeight);
}

TEST_F(HeaderTest, AddressOnlyWithTheNetworkFlag) {
  StandIn(TScreen::Start, "A");
  QWidget* a = Form(TScreen::Start);
  const auto flagged = nlohmann::ordered_json::parse(R"({"ui": {"show_server_address": true}})");
  // The address is sent once, before either network is set. The second SetNetwork must therefore
  // bring up an address the shell already holds.
  Shell->ShowConnected(true, "127.0.0.1:5577");
  Shell->SetNetwork("testnet", nullptr);
  EXPECT_FALSE(AddressDrawn(ShowAndGrab(a)));
  Shell->SetNetwork("testnet", &flagged);
  EXPECT_TRUE(AddressDrawn(ShowAndGrab(a)));
}

TEST_F(HeaderTest, NoStripWhenTheScreenDrawsItsOwn) {
  Shell->RegisterScreen(TScreen::Start,
                        [this] { return new THeaderStandIn("own", Journal, false); });
  Shell->RegisterScreen(TScreen::Wallet,
                        [this] { return new THeaderStandIn("core", Journal, true); });
  // Offline before the forms are made, so a strip would show its red dot. Its absence on the first
  // form then means there is no strip, which the findChild check confirms.
  Shell->ShowConnected(false, "");
  QWidget* own = Form(TScreen::Start);
  QWidget* core = Form(TScreen::Wallet);
  EXPECT_FALSE(RedDot(ShowAndGrab(own)));
  EXPECT_EQ(own->findChild<THeaderStrip*>(), nullptr);
  EXPECT_TRUE(RedDot(ShowAndGrab(core)));
}

TEST_F(ShellTest, ExceptionsFromATimerAndASlotReachTheCoreOnce) {
  // One call for the timer and one for the slot. Either exception reported twice, or lost, breaks
  // the count.
  EXPECT_CALL(*Core, HandleException(::testing::_)).Times(2);
  QTimer::singleShot(0, [] { throw std::runtime_error("timer"); });
  ProcessEventsFor(50);
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("slot"); });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
}

TEST_F(ShellTest, ExceptionFromInitReachesTheCoreAndTheRunGoesOn) {
  EXPECT_CALL(*Core, Init()).WillOnce([] { throw std::runtime_error("init"); });
  EXPECT_CALL(*Core, HandleException(::testing::_)).WillOnce([](std::exception_ptr) {
    // exit does nothing while no event loop runs, and Init fails before the loop starts. Queued on
    // a timer, it takes effect only once Run has entered the loop, which proves that the run went
    // on; it is also what lets Run return.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  });
  EXPECT_CALL(*Core, Shutdown());
  Shell->Run();
}

TEST_F(ShellTest, ExceptionWithoutACoreIsDropped) {
  // With the global core gone there is nobody to report to. The test passes if the exception
  // neither escapes ProcessEventsFor nor ends the process.
  norvex::AppCore.reset();
  QTimer::singleShot(0, [] { throw std::runtime_error("nobody"); });
  ProcessEventsFor(50);
  SUCCEED();
}

// Dialog operations in the foreground and the background.
struct TDialogCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* Name;
  std::function<void(TUICore&, std::string&)> Call;  // records the procedure's answer
  TDialogKind Kind;
  TDialogButtons Buttons;
  std::string AnswerOK;    // after the user presses OK
  std::string AnswerAway;  // at once, in the background
};

class DialogTest : public ShellTest, public ::testing::WithParamInterface<TDialogCase> {};

TEST_P(DialogTest, ForegroundShowsAndAnswers) {
  std::string answer;
  GetParam().Call(*Shell, answer);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const auto& message = Dialogs.Messages[0];
  EXPECT_EQ(message.Kind, GetParam().Kind);
  EXPECT_EQ(message.Buttons, GetParam().Buttons);
  EXPECT_EQ(message.Text, "hello");
  // Still empty while the dialog is open: the procedure has to wait for the user's answer.
  EXPECT_EQ(answer, "");
  // Calling an empty Done would throw, so an operation that waits for no answer may leave it
  // unset.
  if (message.Done) message.Done(TDialogAnswer::OK);
  EXPECT_EQ(answer, GetParam().AnswerOK);
  EXPECT_TRUE(Notifications.Presented.empty());
}

TEST_P(DialogTest, BackgroundNotifiesAnswersAtOnceAndReplaysOnReturn) {
  StartRun();
  Shell->AppDeactivated();
  std::string answer;
  GetParam().Call(*Shell, answer);
  EXPECT_TRUE(Dialogs.Messages.empty());
  // Nobody can be asked in the background, so the procedure runs before the call returns. For
  // OKCancel that means "false": an unseen question counts as refused.
  EXPECT_EQ(answer, GetParam().AnswerAway);
  EXPECT_EQ(Notifications.Presented, std::vector<std::string>{"Norvex Node: hello"});
  Shell->ApplicationBecameActive();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // The replay is plain information whatever the case's own kind, Error and Warning included,
  // since the answer was already given.
  EXPECT_EQ(Dialogs.Messages[0].Kind, TDialogKind::Information);
  EXPECT_EQ(Dialogs.Messages[0].Text, "hello");
  EXPECT_EQ(Notifications.Withdrawn, 1);
  // A second activation finds nothing left to replay, so the count stays at 1.
  Shell->ApplicationBecameActive();
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DialogTest,
    ::testing::Values(
        TDialogCase{"Message", [](TUICore& S, std::string&) { S.ShowMessage("hello"); },
                    TDialogKind::Information, TDialogButtons::OK, "", ""},
        TDialogCase{
            "MessageOK",
            [](TUICore& S, std::string& A) { S.ShowMessageOK("hello", [&A] { A = "ran"; }); },
            TDialogKind::Information, TDialogButtons::OK, "ran", "ran"},
        TDialogCase{
            "Panic",
            [](TUICore& S, std::string& A) { S.ShowMessagePanic("hello", [&A] { A = "ran"; }); },
            TDialogKind::Error, TDialogButtons::OK, "ran", "ran"},
        TDialogCase{"OKCancel",
                    [](TUICore& S, std::string& A) {
                      S.ShowMessageOKCancel(
                          "hello", [&A](bool OK) { A = OK ? "true" : "false"; }, false);
                    },
                    TDialogKind::Warning, TDialogButtons::OKCancel, "true", "false"},
        TDialogCase{"Exception", [](TUICore& S, std::string&) { S.ShowException("hello"); },
                    TDialogKind::Error, TDialogButtons::OK, "", ""}),
    [](const ::testing::TestParamInfo<TDialogCase>& Info) { return Info.param.Name; });

}  // namespace
}  // namespace norvex::ui::test

namespace norvex::ui::test {
namespace {

TEST_F(ShellTest, ImmediateOKAnswersWithoutADialogOnlyWithAProcedure) {
  bool answer = false;
  Shell->ShowMessageOKCancel(
      "sure?", [&answer](bool OK) { answer = OK; }, true);
  EXPECT_TRUE(answer);
  EXPECT_TRUE(Dialogs.Messages.empty());
  // Without a procedure the immediate OK has nobody to go to, so the question is shown despite the
  // true.
  Shell->ShowMessageOKCancel("sure?", nullptr, true);
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(ShellTest, NotificationInTheForegroundIsShownAgainOnReturn) {
  StartRun();
  Shell->ShowNotification("block 5");
  EXPECT_EQ(Notifications.Presented, std::vector<std::string>{"Norvex Node: block 5"});
  EXPECT_TRUE(Dialogs.Messages.empty());
  // No deactivation came before, yet the text returns as a dialog: a notification is kept for
  // replay even when sent in the foreground.
  Shell->ApplicationBecameActive();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "block 5");
}

TEST_F(ShellTest, MessageWithLinksIsDroppedInTheBackground) {
  Shell->ShowMessageWithLinks("see <a href=\"x\">x</a>", nullptr);
  Shell->AppDeactivated();
  Shell->ShowMessageWithLinks("later", nullptr);
  // Comparing the whole list also proves that "later" was not shown, and the next check that it
  // did not become a notification either.
  EXPECT_EQ(Dialogs.LinkMessages, std::vector<std::string>{"see <a href=\"x\">x</a>"});
  EXPECT_TRUE(Notifications.Presented.empty());
}

TEST_F(ShellTest, NotificationsAreNotPresentedWithoutPermission) {
  // Set before StartRun, so the whole run goes without permission. The message is still kept and
  // shown on return; only the notification is left out.
  Notifications.Grant = false;
  StartRun();
  Shell->AppDeactivated();
  Shell->ShowMessage("quiet");
  EXPECT_TRUE(Notifications.Presented.empty());
  Shell->ApplicationBecameActive();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // Nothing was presented, so nothing is withdrawn, unlike the 1 counted when permission is there.
  EXPECT_EQ(Notifications.Withdrawn, 0);
}

}  // namespace
}  // namespace norvex::ui::test
