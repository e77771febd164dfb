// Account list, registration and password entry.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include "OnboardingFixture.h"
#include "ui/base/GlideGuard.h"
#include "ui/onboarding/AccountItemFrame.h"
#include "ui/onboarding/EnterPass.h"
#include "ui/onboarding/NewAutorisation.h"
#include "ui/onboarding/NewRegistration.h"
#include "ui/onboarding/Rules.h"

namespace norvex::ui::test {
namespace {

using onboarding::kAccountRowHeight;
using onboarding::TAccItemFrame;
using onboarding::TEnterPassForm;
using onboarding::TNewAutorisation;
using onboarding::TNewRegistration;
using ::testing::_;

// Checks the account list, the registration form and password entry through the Shell, with Core
// mocked. Tests give the Shell its accounts, fetch the real screen, act on it by clicks and typed
// keys, and then look at the request sent to Core or the state left in the widgets. A request with
// no answer leaves a form busy until WaitCancel is called, so tests that submit twice need that
// call in between. This helper makes numbered account names, and a count of 0 gives an empty list.
std::vector<std::string> Accounts(int Count) {
  std::vector<std::string> out;
  for (int i = 0; i < Count; ++i) out.push_back("user" + std::to_string(i) + "@mail.com");
  return out;
}

TEST_F(OnboardingTest, AccountListSizesForOneToFiftyRows) {
  struct TCase {
    int Count;
    bool NoAccounts;
    int SizedRows;
  };
  // An empty list still takes the height of one row, and 60 accounts are sized as 50 rows although
  // all 60 are in the list.
  for (const TCase& c : {TCase{0, true, 1}, TCase{1, false, 1}, TCase{60, false, 50}}) {
    Shell->SetAccounts(Accounts(c.Count));
    auto* list = Screen<TNewAutorisation>(TScreen::NewAutorisation);
    EXPECT_EQ(list->AccountsListBox()->count(), c.Count);
    // isHidden reads the widget's own flag, so it gives the right answer even when the screen
    // around it is not shown; isVisible would be false for both layouts then.
    EXPECT_EQ(Find(list, "NoAccLayout")->isHidden(), !c.NoAccounts);
    EXPECT_EQ(Find(list, "YesAccLayout")->isHidden(), c.NoAccounts);
    EXPECT_EQ(list->ListAreaHeight(), c.SizedRows * kAccountRowHeight) << c.Count;
  }
}

TEST_F(OnboardingTest, AccountTapChoosesItUnlessThePageGlides) {
  Shell->SetAccounts({"a@b.c", "d@e.f"});
  auto* list = Screen<TNewAutorisation>(TScreen::NewAutorisation);
  Shell->ShowSelectAccount();
  // A height of 300 is meant to leave the content taller than the view, so there is something to
  // scroll.
  list->resize(346, 300);
  // Five seconds is long enough for the glide to be still running when the account is clicked. The
  // assertion below confirms it has begun.
  QScroller::scroller(list->VertScrollBox()->viewport())->scrollTo(QPointF(0, 800), 5000);
  ASSERT_TRUE(IsScrolling(list->VertScrollBox()));
  EXPECT_CALL(*Core, SetAccount(_)).Times(0);
  list->ClickAccount(1);
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // With the glide stopped, the very same click must choose the account and open password entry.
  QScroller::scroller(list->VertScrollBox()->viewport())->stop();
  EXPECT_CALL(*Core, SetAccount("d@e.f"));
  list->ClickAccount(1);
  EXPECT_TRUE(Shell->Screen(TScreen::EnterPass)->isVisible());
}

TEST_F(OnboardingTest, AccountRowsShowTheLogoOfTheirName) {
  Shell->SetAccounts({"alice@mail.com"});
  auto* list = Screen<TNewAutorisation>(TScreen::NewAutorisation);
  auto* row = dynamic_cast<TAccItemFrame*>(
      list->AccountsListBox()->itemWidget(list->AccountsListBox()->item(0)));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->AccName(), "alice@mail.com");
  // The bundled logo the name picks, drawn: a row without its picture showed an empty square.
  EXPECT_EQ(row->LogoName(), onboarding::AccountLogoName("alice@mail.com"));
  auto* emblem = Find<QLabel>(row, "EmblemImage");
  ASSERT_NE(emblem, nullptr);
  EXPECT_FALSE(emblem->pixmap().isNull());
  EXPECT_EQ(row->height(), kAccountRowHeight);
}

TEST_F(OnboardingTest, SignInScreensGoBackToAFixedScreen) {
  struct TCase {
    TScreen From;
    TScreen To;
  };
  Shell->SetAccounts({"alice@mail.com"});
  // Each screen is opened directly, not by way of its target, so going back must follow a fixed
  // rule and not the history: EnterPass leads to NewAutorisation although that was not the screen
  // before it.
  for (const TCase& c : {TCase{TScreen::NewRegistration, TScreen::Start},
                         TCase{TScreen::NewAutorisation, TScreen::Start},
                         TCase{TScreen::EnterPass, TScreen::NewAutorisation}}) {
    QWidget* form = Shell->CreateAndShowForm(c.From, false);
    auto* back = Find(form, "BackButton");
    ASSERT_NE(back, nullptr);
    Click(back);
    // The change of screen may take a while, so it is polled. The target may not exist yet, hence
    // the null check.
    EXPECT_TRUE(WaitFor([&] {
      QWidget* shown = Shell->Screen(c.To);
      return shown != nullptr && shown->isVisible();
    })) << static_cast<int>(c.From);
  }
}

TEST_F(OnboardingTest, RegistrationNeedsTheAgreementFirst) {
  Shell->ShowRegistration();
  auto* form = Screen<TNewRegistration>(TScreen::NewRegistration);
  // Without the tick a click must stop at the message, before anything is sent.
  EXPECT_CALL(*Core, DoRegistration(_, _, _, _, _)).Times(0);
  Click(form->CreateAccRectangle());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Confirm your agreement to continue"});
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  QTest::keyClicks(form->AccNameEdit(), "a@b.c");
  QTest::keyClicks(form->PasswordEdit(), "secret");
  QTest::keyClicks(form->RepeatPasswordEdit(), "secret");
  QTest::keyClicks(form->ReferrerAccountEdit(), "ref");
  form->IAgreeBox()->setChecked(true);
  // The password and its repeat are passed on separately, and the referrer comes last.
  EXPECT_CALL(*Core, DoRegistration("a@b.c", "secret", "secret", "", "ref"));
  Click(form->CreateAccRectangle());
  EXPECT_TRUE(form->Circle()->isVisible());
  EXPECT_FALSE(form->CreateAccRectangle()->isEnabled());
  // Nothing has answered the request, so the button is still disabled; WaitCancel ends the wait
  // and gives it back.
  Shell->WaitCancel();
  EXPECT_TRUE(form->CreateAccRectangle()->isEnabled());
}

TEST_F(OnboardingTest, RegistrationRefusedKeepsTheScreenAndForgetsSecretsOnHide) {
  Shell->ShowRegistration();
  auto* form = Screen<TNewRegistration>(TScreen::NewRegistration);
  QTest::keyClicks(form->AccNameEdit(), "bad mail");
  QTest::keyClicks(form->PasswordEdit(), "pw");
  QTest::keyClicks(form->ReferrerAccountEdit(), "ref");
  form->IAgreeBox()->setChecked(true);
  // The generic lambda takes whatever arguments the call has and throws through Require, as a
  // refusal by the core would.
  EXPECT_CALL(*Core, DoRegistration(_, _, _, _, _)).WillOnce([](auto&&...) {
    Require(false, "Wrong email");
  });
  Click(form->CreateAccRectangle());
  EXPECT_EQ(Failures, std::vector<std::string>{"Wrong email"});
  EXPECT_FALSE(form->Circle()->isVisible());
  // A refusal keeps what was typed, so the user can correct it. Leaving the screen is what clears
  // it.
  EXPECT_EQ(form->PasswordEdit()->text(), "pw");

  Shell->ShowStart();
  EXPECT_TRUE(form->AccNameEdit()->text().isEmpty());
  EXPECT_TRUE(form->PasswordEdit()->text().isEmpty());
  EXPECT_FALSE(form->IAgreeBox()->isChecked());
  // The referrer is the exception: it survives the hide that empties the name, the password and
  // the tick.
  EXPECT_EQ(form->ReferrerAccountEdit()->text(), "ref");
}

TEST_F(OnboardingTest, PasswordsTakeThirtyTwoCharactersAtMost) {
  Shell->ShowRegistration();
  auto* form = Screen<TNewRegistration>(TScreen::NewRegistration);
  // One character over the limit: of the 33 typed, the last must be dropped, leaving 32.
  const QString typed(33, QChar('x'));
  for (QLineEdit* edit : {form->PasswordEdit(), form->RepeatPasswordEdit()}) {
    QTest::keyClicks(edit, typed);
    EXPECT_EQ(edit->text().size(), 32);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  }
}

TEST_F(OnboardingTest, EnterKeepsThePasswordTheButtonClearsIt) {
  Shell->SetAccount("a@b.c");
  Shell->ShowEnterPassword();
  auto* form = Screen<TEnterPassForm>(TScreen::EnterPass);
  EXPECT_EQ(form->Acc()->AccName(), "a@b.c");
  QTest::keyClicks(form->PasswordEdit(), "pw1");
  EXPECT_CALL(*Core, DoSignInto("a@b.c", "pw1"));
  QTest::keyClick(form->PasswordEdit(), Qt::Key_Return);
  // Enter submits without clearing the field, but the button is disabled as long as the request is
  // open.
  EXPECT_EQ(form->PasswordEdit()->text(), "pw1");
  EXPECT_FALSE(form->EnterRectangle()->isEnabled());

  // Ends the first wait. Without it the button would still be disabled and the click below would
  // send nothing.
  Shell->WaitCancel();
  EXPECT_CALL(*Core, DoSignInto("a@b.c", "pw1"));
  Click(form->EnterRectangle());
  // The button does clear the field, but the request above still expects "pw1", so the text has to
  // be read before it is emptied.
  EXPECT_TRUE(form->PasswordEdit()->text().isEmpty());
}

TEST_F(OnboardingTest, RevealShowsThePasswordAndHidesItAgain) {
  Shell->ShowRegistration();
  auto* form = Screen<TNewRegistration>(TScreen::NewRegistration);
  // The reveal button is a child of the line edit itself, so it is searched for there. This keeps
  // it apart from the one a repeat field may have.
  auto* reveal = form->PasswordEdit()->findChild<QAbstractButton*>();
  ASSERT_NE(reveal, nullptr);
  reveal->click();
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Normal);
  reveal->click();
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace norvex::ui::test
