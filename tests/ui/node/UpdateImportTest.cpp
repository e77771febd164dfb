// The node update screen, the import wizard and the bootstrap panel.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <nlohmann/json.hpp>

#include "NodeFixture.h"
#include "lib/NumberFormat.h"
#include "ui/bootstrap/BootstrapScreens.h"
#include "ui/bootstrap/NetworkInitForm.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/import/ImportForms.h"
#include "ui/import/ImportScreens.h"
#include "ui/node/NodeScreens.h"
#include "ui/node/NodeWidgets.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

// Drives the update screen, the import wizard and the bootstrap panel through the Shell, with a
// mocked Core behind them. A test opens a screen or presses a widget and expects an exact request
// on Core; the answer is then played by calling the Shell method that would deliver it, at once or
// after the user has moved on. The three fixtures differ in which screens they register and what
// is in front when the test starts. Time comes from clocks passed in at registration, so holds and
// dates are set by the test and nothing sleeps. Mock expectations are verified and cleared between
// rounds, so a call cannot be counted for the wrong case.
class UpdateTest : public NodeShellTest {
 protected:
  void SetUp() override {
    NodeShellTest::SetUp();
    // The first clock is a constant date. The second reads the Now member at each call, so a test
    // moves time for the screen by adding to Now.
    RegisterNodeScreens(
        *Shell, [] { return 46086.0; }, [this] { return Now; });
    ON_CALL(*Core, GetAppVersion()).WillByDefault(Return("2.4.1"));
    Shell->ShowUpdate();
    Form = dynamic_cast<TNodeUpdateForm*>(Shell->Screen(TScreen::NodeUpdate));
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use Form
    // without checking it.
    ASSERT_NE(Form, nullptr);
  }
  // Jumps a running panel animation to its end so that the height can be read at once. When no
  // animation is running it does nothing, so it can also be called after an update that must not
  // open the panel.
  void FinishPanel() {
    auto& animation = Form->PanelAnimation();
    if (animation.state() == QAbstractAnimation::Running)
      animation.setCurrentTime(animation.duration());
  }
  TNodeUpdateForm* Form = nullptr;
};

TEST_F(UpdateTest, KeyboardUpdateIsNeverForced) {
  // Long after any mouse press, Enter or Space on the button is a plain update.
  for (int key : {Qt::Key_Return, Qt::Key_Space}) {
    // A minute is far beyond the three-second hold. If a key press were timed against an old or
    // unset mouse press, it would count as a long hold and the first argument would be true.
    Now += std::chrono::minutes(1);
    EXPECT_CALL(*Core, DoStartUpdate(false, false)).Times(1);
    QTest::keyClick(Form->UpdateButton(), static_cast<Qt::Key>(key));
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
}

TEST_F(UpdateTest, HoldLongerThanThreeSecondsForces) {
  struct {
    int HeldMs;
    // The limit itself is still a plain update: 3000 ms gives false and 3001 ms gives true, so the
    // comparison must stay strict.
    bool Force;
  } cases[] = {{0, false}, {3000, false}, {3001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HeldMs);
    EXPECT_CALL(*Core, DoStartUpdate(c.Force, false)).Times(1);
    QTest::mousePress(Form->UpdateButton(), Qt::LeftButton);
    // Now has to move between press and release, because the hold is the difference between the
    // two readings of the clock.
    Now += std::chrono::milliseconds(c.HeldMs);
    QTest::mouseRelease(Form->UpdateButton(), Qt::LeftButton);
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
}

TEST_F(UpdateTest, ShowsTheRunningVersion) {
  EXPECT_EQ(TextOf(Form, "Label3"), "2.4.1");
  EXPECT_EQ(TextOf(Form, "Text2"), "64bit");
  EXPECT_FALSE(Form->UseCoreHeader());
}

TEST_F(UpdateTest, PanelOpensOnlyForAVersionAndNeverShrinks) {
  // Text without a version must not open the panel: its height stays at the closed value of 1.
  Shell->SetAvailableUpdate("", "Fixes", 46086.0);
  FinishPanel();
  EXPECT_EQ(Form->Panel()->height(), 1);
  Shell->SetAvailableUpdate("2.5.0", "Faster sync.\nSmaller downloads.\nA new node screen.",
                            46086.0);
  FinishPanel();
  // The height reached with three lines of text is kept as the reference. The later one-line text
  // replaces the old one but must leave the panel exactly this high.
  const int open = Form->Panel()->height();
  EXPECT_GT(open, 1);
  EXPECT_EQ(TextOf(Form, "Label5"), "2.5.0");
  Shell->SetAvailableUpdate("2.5.1", "Fix", 46087.0);
  FinishPanel();
  EXPECT_EQ(Form->Panel()->height(), open);
  EXPECT_EQ(TextOf(Form, "Label1"), "Fix");
}

TEST_F(UpdateTest, DownloadProgressAndCancel) {
  Shell->DoBeginUpdate();
  TExecuteFrame* busy = Form->ExecuteFrame();
  EXPECT_TRUE(busy->IsOnForm());
  EXPECT_TRUE(busy->isVisible());
  struct {
    int64_t Length;
    int64_t Read;
    bool Spinner;
    // Expected angle in degrees: 500 of 2000 bytes is a quarter, so 90. A length of 0 or -1 gives
    // no total to divide by and must show the spinner instead.
    double Angle;
  } cases[] = {{0, 500, true, 0}, {-1, 500, true, 0}, {2000, 500, false, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Length);
    bool abort = false;
    Shell->DoReceiveUpdate(c.Length, c.Read, abort);
    EXPECT_FALSE(abort);
    EXPECT_EQ(busy->IsBusyLoop(), c.Spinner);
    if (!c.Spinner) {
      EXPECT_DOUBLE_EQ(busy->TargetAngle(), c.Angle);
    }
    // Checked in all rows, since the spinner rows skip the angle comparison above and are the ones
    // where a division by the length could go wrong.
    EXPECT_FALSE(std::isnan(busy->TargetAngle()));
  }
  // Back is the overlay's cancel.
  ASSERT_TRUE(busy->CanCancel());
  // The request goes to the core first, and the mock answers at once by telling the shell. The
  // whole round trip is therefore over when keyClick returns.
  EXPECT_CALL(*Core, DoCancelUpdate()).WillOnce([this] { Shell->DoCancelUpdate(); });
  QTest::keyClick(busy, Qt::Key_Escape);
  EXPECT_FALSE(busy->IsOnForm());
  bool abort = false;
  // The abort argument is how the shell tells the downloader to stop: the first block of data
  // arriving after the cancel sets it to true.
  Shell->DoReceiveUpdate(2000, 600, abort);
  EXPECT_TRUE(abort);
  // A new download starts without the old cancel.
  Shell->DoBeginUpdate();
  // Still true from the cancelled download, so it is reset. Otherwise a call that leaves the flag
  // alone would look like a second abort.
  abort = false;
  Shell->DoReceiveUpdate(2000, 700, abort);
  EXPECT_FALSE(abort);
}

class ImportTest : public NodeShellTest {
 protected:
  void SetUp() override {
    NodeShellTest::SetUp();
    RegisterImportScreens(*Shell);
    StandIn(TScreen::Products, "P");
    Shell->ShowForm(Shell->CreateFormOnce(TScreen::Products, false), false);
  }
  // Returns null while the shell has not created the screen. One test relies on this to show that
  // a late answer built nothing.
  QWidget* Step(TScreen Screen) { return Shell->Screen(Screen); }
  TPressRow* Row(TScreen Screen, const char* Name) { return Child<TPressRow>(Step(Screen), Name); }
  // Both agreements of the acceptance step ticked, then its start pressed.
  void AgreeAndStart() {
    // The step must already have been shown, since its widgets are looked up by name.
    QWidget* step = Step(TScreen::ImportPWZ4);
    Child<QCheckBox>(step, "IAgreeBox1")->setChecked(true);
    Child<QCheckBox>(step, "IAgreeBox2")->setChecked(true);
    Row(TScreen::ImportPWZ4, "StartWorkRectangle")->Click();
  }
};

TEST_F(ImportTest, BalanceWithoutARateShowsNoDollars) {
  TImportTokenBalance balance;
  balance.PersBalance = 10;
  balance.ParthBalance = 5;
  balance.TotalBalance = 15;
  ON_CALL(*Core, ImportTokenGetBalance()).WillByDefault(Return(balance));
  // The stub cuts the amount to an int, which loses nothing for the whole numbers used here: 15
  // becomes "15 KOB".
  ON_CALL(*Core, FormatAmount("KOB", true, _)).WillByDefault([](auto, auto, long double A) {
    return std::to_string(static_cast<int>(A)) + " KOB";
  });
  // The same screen is shown twice, first without a rate and then with 0.5, so the labels must be
  // filled again on each show. With the rate, the total of 15 gives 7.5 dollars and PersBalance of
  // 10 gives 5. A rate of 0 leaves both texts empty rather than showing zero dollars.
  for (long double rate : {0.0L, 0.5L}) {
    ON_CALL(*Core, GetRate("KOB", "USD")).WillByDefault(Return(rate));
    Shell->ShowImportPWZ3();
    QWidget* step = Step(TScreen::ImportPWZ3);
    EXPECT_EQ(TextOf(step, "Label7"), "15 KOB");
    EXPECT_EQ(TextOf(step, "Label8"), rate > 0 ? FormatDollars(7.5L) : "");
    EXPECT_EQ(TextOf(step, "Label5"), rate > 0 ? FormatDollars(5) : "");
  }
}

TEST_F(ImportTest, EnterSubmitsTheCodeOnceWhileTheAnswerIsPending) {
  Shell->ShowImportPWZ2fa();
  QWidget* step = Step(TScreen::ImportPWZ2fa);
  auto* code = Child<QLineEdit>(step, "TwoFactorCodeEdit");
  code->setText("123456");
  // The answer is slow: the core returns before it comes.
  EXPECT_CALL(*Core, ImportTokenAuth2fa("123456")).Times(1);
  // Three submits, two by Enter and one by the button, must make a single request. The mock
  // returns without an answer, so the step stays busy after the first.
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClick(code, Qt::Key_Return);
  Row(TScreen::ImportPWZ2fa, "CreateAccRectangle")->Click();
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  // An error frees the button for another try.
  Shell->ShowException("wrong code");
  // A fresh expectation, so this counts the new try alone. Key_Enter is the keypad key, which has
  // to work like Key_Return.
  EXPECT_CALL(*Core, ImportTokenAuth2fa("123456")).Times(1);
  QTest::keyClick(code, Qt::Key_Enter);
}

TEST_F(ImportTest, SignInSendsTheFieldsAndHidingEmptiesSecrets) {
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ2();
  QWidget* step = Step(TScreen::ImportPWZ2);
  Child<QLineEdit>(step, "AccNameEdit")->setText("web@mail.test");
  auto* password = Child<QLineEdit>(step, "PasswordEdit");
  password->setText("secret");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The second step opens from inside the request, so the password step is hidden before the key
  // press returns. The field must be empty by then, while the request still got the full password.
  EXPECT_CALL(*Core, ImportTokenAuth("web@mail.test", "secret", "")).WillOnce([this] {
    Shell->ShowImportPWZ2fa();
  });
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(password->text(), "");
  Child<QLineEdit>(Step(TScreen::ImportPWZ2fa), "TwoFactorCodeEdit")->setText("42");
  // This row leaves the wizard, which hides the step. The widget lives on, so its field can still
  // be read afterwards.
  Row(TScreen::ImportPWZ2fa, "Label3Row")->Click();
  EXPECT_EQ(Child<QLineEdit>(Step(TScreen::ImportPWZ2fa), "TwoFactorCodeEdit")->text(), "");
}

TEST_F(ImportTest, HiddenSecretsCannotBeUndoneBack) {
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ2();
  Shell->ShowImportPWZ2fa();
  // Both steps were created by the calls above. The loop then shows and hides each widget
  // directly, so the clearing must come from the hide itself and not from the shell's navigation.
  const std::pair<TScreen, const char*> fields[] = {{TScreen::ImportPWZ2, "PasswordEdit"},
                                                    {TScreen::ImportPWZ2fa, "TwoFactorCodeEdit"}};
  for (const auto& [screen, name] : fields) {
    SCOPED_TRACE(name);
    QWidget* step = Step(screen);
    step->show();
    auto* edit = Child<QLineEdit>(step, name);
    // Typed key by key on purpose: setText clears the undo history of a QLineEdit, which would
    // leave nothing for the undo to bring back.
    QTest::keyClicks(edit, "secret42");
    step->hide();
    step->show();
    // Revealed again, the field must not give the typed text back.
    edit->setEchoMode(QLineEdit::Normal);
    // QLineEdit replays its history in Normal echo mode; in a password mode undo just clears the
    // field, and the check would prove nothing.
    edit->undo();
    EXPECT_TRUE(edit->text().isEmpty());
    step->hide();
  }
}

TEST_F(ImportTest, HidingHidesARevealedPasswordAgain) {
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ2();
  QWidget* step = Step(TScreen::ImportPWZ2);
  auto* password = Child<QLineEdit>(step, "PasswordEdit");
  Child<QPushButton>(step, "ShowPasswordButton")->setChecked(true);
  // Makes sure the password really was revealed. If the button had no effect, the final check
  // would pass without testing the hide.
  ASSERT_EQ(password->echoMode(), QLineEdit::Normal);
  step->hide();
  step->show();
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(ImportTest, SignInAnswerAfterLeavingTheWizardOpensNothing) {
  QWidget* entry = Shell->Screen(TScreen::Products);
  // A refused balance step must not ask the core for the balance either, so the answer has to be
  // dropped before the screen is filled.
  EXPECT_CALL(*Core, ImportTokenGetBalance()).Times(0);
  // Both possible answers to a sign-in are tried, each in a new run of the wizard that the user
  // leaves before the answer comes.
  for (void (TUICore::*answer)() : {&TUICore::ShowImportPWZ3, &TUICore::ShowImportPWZ2fa}) {
    Shell->ShowImportPWZ();
    Row(TScreen::ImportPWZ, "CreateAccRectangle")->Click();
    ASSERT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ2));
    Shell->Cancel();
    ASSERT_EQ(Shell->CurrentForm(), entry);
    (Shell.get()->*answer)();
    EXPECT_EQ(Shell->CurrentForm(), entry);
  }
}

TEST_F(ImportTest, AcceptanceAnswerAfterLeavingTheWizardOpensNothing) {
  QWidget* entry = Shell->Screen(TScreen::Products);
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ4();
  // The core answers later, from its worker.
  EXPECT_CALL(*Core, ImportTokenStart()).Times(1);
  AgreeAndStart();
  Shell->Cancel();
  ASSERT_EQ(Shell->CurrentForm(), entry);
  // The late answer, delivered by hand after the user has left. It must neither change the front
  // screen nor create the done step, which is why Step returns null below.
  Shell->ShowImportPWZ5();
  EXPECT_EQ(Shell->CurrentForm(), entry);
  EXPECT_EQ(Step(TScreen::ImportPWZ5), nullptr);
}

TEST_F(ImportTest, SignInAnswerWhileLockedAppearsAfterTheUnlock) {
  StandIn(TScreen::LockScreen, "L");
  Shell->ShowImportPWZ();
  Row(TScreen::ImportPWZ, "CreateAccRectangle")->Click();
  ASSERT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ2));
  Shell->DoLockScreen();
  ASSERT_EQ(NameOf(Shell->CurrentForm()), "L");
  // The sign-in answers while the lock is up: the user never left the step that asked.
  Shell->ShowImportPWZ2fa();
  // The answer must not cover the lock. It is held back and shown by the unlock below.
  EXPECT_EQ(NameOf(Shell->CurrentForm()), "L");
  Shell->DoUnlockScreen();
  EXPECT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ2fa));
}

// The acceptance steps are skipped by the back stack, yet the unlock must come back to them: the
// answer held while locked is judged against the step that asked.
TEST_F(ImportTest, UnlockReturnsToTheAcceptanceStepWithItsAnswer) {
  StandIn(TScreen::LockScreen, "L");
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ4();
  // The mock gives no answer of its own, so the test can lock the screen between the request and
  // the answer.
  EXPECT_CALL(*Core, ImportTokenStart()).Times(1);
  AgreeAndStart();
  Shell->DoLockScreen();
  ASSERT_EQ(NameOf(Shell->CurrentForm()), "L");
  Shell->ShowImportPWZ5();
  EXPECT_EQ(NameOf(Shell->CurrentForm()), "L");
  Shell->DoUnlockScreen();
  // Checked first, because the comparison below would also hold if both sides were null.
  ASSERT_NE(Step(TScreen::ImportPWZ5), nullptr);
  EXPECT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ5));
  // Locked again over the done step, the unlock shows it once more.
  Shell->DoLockScreen();
  Shell->DoUnlockScreen();
  EXPECT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ5));
}

// With nothing held back, the unlock returns to the agreement step itself, and the lock must not
// change where Cancel leads.
TEST_F(ImportTest, UnlockOverTheAgreementWithoutAnAnswerStaysThere) {
  StandIn(TScreen::LockScreen, "L");
  Shell->ShowImportPWZ();
  Shell->ShowImportPWZ4();
  Shell->DoLockScreen();
  Shell->DoUnlockScreen();
  EXPECT_EQ(Shell->CurrentForm(), Step(TScreen::ImportPWZ4));
  // Leaving it afterwards still goes back to where the wizard began.
  Shell->Cancel();
  EXPECT_EQ(NameOf(Shell->CurrentForm()), "P");
}

TEST_F(ImportTest, EnterPressesEachStepsButton) {
  Shell->ShowImportPWZ();
  // The key goes to the step widget rather than to a button or a field, so the step itself has to
  // turn Enter into its button's press.
  QTest::keyClick(Step(TScreen::ImportPWZ), Qt::Key_Return);
  EXPECT_TRUE(Step(TScreen::ImportPWZ2)->isVisible());
  Shell->ShowImportPWZ3();
  QTest::keyClick(Step(TScreen::ImportPWZ3), Qt::Key_Enter);
  EXPECT_TRUE(Step(TScreen::ImportPWZ4)->isVisible());
  QTest::keyClick(Step(TScreen::ImportPWZ4), Qt::Key_Return);
  // No box is ticked, so Enter here must lead to the same message as a click on the button, and
  // the wizard stays on this step.
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  Shell->ShowImportPWZ5();
  QTest::keyClick(Step(TScreen::ImportPWZ5), Qt::Key_Return);
  EXPECT_EQ(NameOf(Shell->CurrentForm()), "P");
}

TEST_F(ImportTest, RefusedRequestFreesTheButton) {
  Shell->ShowImportPWZ2fa();
  auto* step = dynamic_cast<TImportPWZ2faForm*>(Step(TScreen::ImportPWZ2fa));
  // The mock throws inside the request, before any answer could free the button. The empty string
  // is the untouched code field, passed on as it is.
  EXPECT_CALL(*Core, ImportTokenAuth2fa("")).WillOnce([] {
    throw ERequireException("empty code");
  });
  // The refusal stops at the screen: shown, and the button free for another try.
  EXPECT_CALL(*Core, HandleException(::testing::_));
  // Called directly, so an exception that got out of the handler would reach the test and fail it.
  step->CreateAccRectangleClick();
  EXPECT_FALSE(step->Busy());
}

TEST_F(ImportTest, AgreementNeedsBothBoxes) {
  Shell->ShowImportPWZ4();
  QWidget* step = Step(TScreen::ImportPWZ4);
  Child<QCheckBox>(step, "IAgreeBox1")->setChecked(true);
  EXPECT_CALL(*Core, ImportTokenStart()).Times(0);
  Row(TScreen::ImportPWZ4, "StartWorkRectangle")->Click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // Compared with the text table rather than a literal, so the check holds in whatever language is
  // active.
  EXPECT_EQ(Dialogs.Messages[0].Text, GetText(302));
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  Child<QCheckBox>(step, "IAgreeBox2")->setChecked(true);
  EXPECT_CALL(*Core, ImportTokenStart()).Times(1);
  Row(TScreen::ImportPWZ4, "StartWorkRectangle")->Click();
  // The second press falls while the first request is still unanswered, and Times(1) requires it
  // to be ignored.
  Row(TScreen::ImportPWZ4, "StartWorkRectangle")->Click();
}

// Each round enters the wizard anew from the same screen, jumps to a later step and presses the
// row that leaves it. Every one of these exits must lead back to the entry screen, however many
// steps lie between.
TEST_F(ImportTest, CancelAndContinueReturnToTheSavepoint) {
  QWidget* entry = Shell->Screen(TScreen::Products);
  const struct {
    std::function<void()> Open;
    TScreen Screen;
    const char* Row;
  } cases[] = {{[this] { Shell->ShowImportPWZ2fa(); }, TScreen::ImportPWZ2fa, "Label3Row"},
               {[this] { Shell->ShowImportPWZ3(); }, TScreen::ImportPWZ3, "Label3Row"},
               {[this] { Shell->ShowImportPWZ4(); }, TScreen::ImportPWZ4, "Label3Row"},
               {[this] {
                  // The acceptance answers while its step is in front.
                  Shell->ShowImportPWZ4();
                  Shell->ShowImportPWZ5();
                },
                TScreen::ImportPWZ5, "CreateAccRectangle"}};
  for (const auto& c : cases) {
    Shell->ShowImportPWZ();
    Row(TScreen::ImportPWZ, "CreateAccRectangle")->Click();
    EXPECT_TRUE(Step(TScreen::ImportPWZ2)->isVisible());
    c.Open();
    Row(c.Screen, c.Row)->Click();
    EXPECT_EQ(Shell->CurrentForm(), entry);
    // The step must really be hidden, not just covered by the entry screen, because the secret
    // fields are emptied on hide.
    EXPECT_FALSE(Step(c.Screen)->isVisible());
  }
}

// Opens the panel the way a user does, through the password query, so each test starts with it
// unlocked. The fixed kNow is the panel's clock and lets the tests expect exact dates in its
// requests.
class BootstrapTest : public NodeShellTest {
 protected:
  void SetUp() override {
    NodeShellTest::SetUp();
    RegisterBootstrapScreen(*Shell, [] { return kNow; });
    // The config holds the SHA-256 of the password as lower-case hex, not the password itself. It
    // is a local, but lives until SetUp ends and so outlasts the password check below.
    const nlohmann::ordered_json config = {
        {"ui",
         {{"network_init_sha256",
           QCryptographicHash::hash("open sesame", QCryptographicHash::Sha256)
               .toHex()
               .toStdString()}}}};
    Shell->SetNetwork("devnet", &config);
    Shell->ShowNetworkInit();
    EXPECT_TRUE(Dialogs.Queries.back().Masked);
    // Plays the user's answer to the query. The panel must exist as soon as this returns, since
    // the next statement looks it up.
    Dialogs.Queries.back().Done("open sesame");
    Panel = dynamic_cast<TNetworkInitForm*>(Shell->Screen(TScreen::NetworkInit));
    ASSERT_NE(Panel, nullptr);
  }
  static constexpr TDateTime kNow = 46086.5;
  TNetworkInitForm* Panel = nullptr;
};

TEST_F(BootstrapTest, EachButtonSendsItsOneRequest) {
  struct TContract {
    const char* Button;
    const char* Name;
    const char* URI;
  };
  const TContract contracts[] = {{"Button4", "payments", "system://payments"},
                                 {"Button9", "Treasury", "system://treasury"},
                                 {"Button8", "referral", "system://magic.referral"},
                                 {"Button2", "Lotto 6/49", "system://magic.lotto649"},
                                 {"Button5", "Free Tessaro", "system://magic.freetessaro"},
                                 {"Button6", "Tessaro", "system://magic.tessaro"},
                                 {"Button7", "Dorvita", "system://magic.dorvita"},
                                 {"Button11", "coin", "system://coin.games"},
                                 {"Button14", "CoinTev", "system://coin.tev"},
                                 {"Button15", "CoinCommissionTev", "system://coin.commission.tev"},
                                 {"Button12", "RizuziDirev", "system://payments/rizuzidirev"},
                                 {"Button13", "DevPayment", "system://payments/devpayment"}};
  for (const auto& c : contracts) {
    SCOPED_TRACE(c.Button);
    // Two clicks must make two requests: unlike the wizard steps, these buttons do not wait for an
    // answer.
    EXPECT_CALL(*Core, DoAddContract(c.Name, c.URI, "")).Times(2);
    Panel->Button(c.Button)->click();
    Panel->Button(c.Button)->click();
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
  {
    // Expectations made in this scope must be met in the order written, even though the clicks
    // come after it closes. The buttons below are listed in that order: Button1 makes the first
    // request and Button3 the last one.
    InSequence order;
    EXPECT_CALL(*Core, DoCrowdsale("Norvex token", "Norvex token", "KOB", 4, 0, 0.0L, kNow, kNow,
                                   0.01L, 1, 0));
    EXPECT_CALL(*Core, DoMineCoin("KOB", 2718281828.0L));
    EXPECT_CALL(*Core, DoBurnToken("KOB", 109616978.0L));
    EXPECT_CALL(*Core, DoCrowdsale("Norvex Stable Token", "Norvex Stable Token", "VORU", 6, 0, 0.0L,
                                   kNow, kNow, 1.0L, 1, 0));
    EXPECT_CALL(*Core, DoMineCoin("VORU", 50000.0L));
    EXPECT_CALL(*Core, DoBurnToken("VORU", 1000.0L));
    EXPECT_CALL(*Core, DoAddNote("", "#system", 0));
  }
  for (const char* button :
       {"Button1", "Button10", "Button16", "Button17", "Button18", "Button19", "Button3"})
    Panel->Button(button)->click();
  EXPECT_EQ(Panel->Button("Button1")->text(), "Create token KOB");
}

}  // namespace
}  // namespace norvex::ui::test
