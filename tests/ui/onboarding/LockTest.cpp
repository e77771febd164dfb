// The lock screen over the application, and the quick-access menu.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "OnboardingFixture.h"
#include "ui/base/BaseForm.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/EnterPass.h"
#include "ui/onboarding/LockScreen.h"
#include "ui/onboarding/NewRegistration.h"

namespace norvex::ui::test {
namespace {

using onboarding::TLockScreenForm;
using ::testing::_;

// Locks the shell over the start screen and checks how the lock is left. A password goes from the
// field to the mocked core, which either throws, so that the text lands in Failures, or calls the
// shell's DoUnlockScreen. The shell then brings back the screen below along with the screens asked
// for in the meantime. SetUp has to set the account and show the start screen before it locks. The
// tests on the plain fixture open the lock, the other password forms or the quick-access menu
// themselves.
class LockTest : public OnboardingTest {
 protected:
  void SetUp() override {
    OnboardingTest::SetUp();
    Shell->SetAccount("a@b.c");
    Shell->ShowStart();
    Shell->DoLockScreen();
    Lock = dynamic_cast<TLockScreenForm*>(Shell->Screen(TScreen::LockScreen));
    ASSERT_NE(Lock, nullptr);
    // The core accepts only "right" and then unlocks through the shell.
    ON_CALL(*Core, DoUnlockScreen(_)).WillByDefault([this](const std::string& Password) {
      // Require throws on anything but "right", so the unlock on the next line is not reached with
      // a wrong password.
      Require(Password == "right", "Wrong password");
      Shell->DoUnlockScreen();
    });
  }

  TLockScreenForm* Lock = nullptr;
};

TEST_F(LockTest, NamesTheAccountAndOnlyTheRightPasswordLeaves) {
  EXPECT_TRUE(Lock->isVisible());
  EXPECT_EQ(Lock->AccountLabel()->text(), "a@b.c");
  QTest::keyClicks(Lock->PasswordEdit(), "wrong");
  Click(Lock->StartWorkRectangle());
  EXPECT_EQ(Failures, std::vector<std::string>{"Wrong password"});
  EXPECT_TRUE(Lock->isVisible());
  // A refusal keeps the typed text, which can then be corrected.
  EXPECT_EQ(Lock->PasswordEdit()->text(), "wrong");

  Lock->PasswordEdit()->setText("right");
  // Return in the field has to do the same as the button did above.
  QTest::keyClick(Lock->PasswordEdit(), Qt::Key_Return);
  EXPECT_FALSE(Lock->isVisible());
  EXPECT_TRUE(Shell->Screen(TScreen::Start)->isVisible());
  // Nothing typed stays behind.
  EXPECT_TRUE(Lock->PasswordEdit()->text().isEmpty());
}

TEST_F(LockTest, BackDoesNotLeave) {
  QTest::keyClick(Lock, static_cast<Qt::Key>(kKeyBack));
  // Back is sent to the form and to the field, because the key goes to whichever of them has the
  // focus.
  QTest::keyClick(Lock->PasswordEdit(), static_cast<Qt::Key>(kKeyBack));
  EXPECT_TRUE(Lock->isVisible());
}

TEST_F(LockTest, ShowsThatCameWhileLockedAppearAfterTheUnlock) {
  Shell->ShowQuickAccess();
  Shell->ShowSelectAccount();
  EXPECT_TRUE(Lock->isVisible());
  EXPECT_FALSE(Shell->Screen(TScreen::QuickAccess)->isVisible());
  Lock->PasswordEdit()->setText("right");
  Click(Lock->StartWorkRectangle());
  // Both shows were held back and then carried out in order: the one asked for last is on top.
  EXPECT_TRUE(Shell->Screen(TScreen::NewAutorisation)->isVisible());
  std::vector<std::string> stack;
  for (QWidget* form : Shell->BackStack()) stack.push_back(form->objectName().toStdString());
  // Start and the quick access lie below the visible screen, oldest first, so Back has a way
  // through both.
  EXPECT_EQ(stack, (std::vector<std::string>{"StartForm", "FormQuickAccess"}));
}

TEST_F(OnboardingTest, AClearedPasswordCannotBeUndoneBack) {
  Shell->ShowStart();
  const struct {
    const char* Name;
    std::function<QLineEdit*()> Open;
  } cases[] = {
      {"lock",
       [this] {
         Shell->DoLockScreen();
         return Screen<TLockScreenForm>(TScreen::LockScreen)->PasswordEdit();
       }},
      {"sign-in",
       [this] {
         Shell->ShowEnterPassword();
         return Screen<onboarding::TEnterPassForm>(TScreen::EnterPass)->PasswordEdit();
       }},
      {"registration",
       [this] {
         Shell->ShowRegistration();
         return Screen<onboarding::TNewRegistration>(TScreen::NewRegistration)->PasswordEdit();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QLineEdit* edit = c.Open();
    // The button that reveals the password is a child of the edit itself, so it is found without a
    // name.
    auto* reveal = edit->findChild<QAbstractButton*>();
    ASSERT_NE(reveal, nullptr);
    QTest::keyClicks(edit, "secret");
    QWidget* form = edit->window();
    // Hiding is what clears the field; showing the form again puts it before the next user.
    form->hide();
    form->show();
    // Whoever comes to the screen next reveals the field and asks for the last edit back.
    reveal->setChecked(true);
    // The field must be revealed by now: while a QLineEdit masks its text, undo merely empties it,
    // and the check below would pass for the wrong reason.
    edit->undo();
    EXPECT_TRUE(edit->text().isEmpty());
    reveal->setChecked(false);
    // Leaves the form hidden so that it does not lie over the next case's screen.
    form->hide();
  }
}

TEST_F(LockTest, ForgottenPasswordIsOnlyUnderConstruction) {
  Click(Find(Lock, "Label4"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Under construction"});
  EXPECT_TRUE(Lock->isVisible());
}

TEST_F(OnboardingTest, QuickAccessShowsTheVersionAndActs) {
  Shell->ShowQuickAccess();
  QWidget* form = Shell->Screen(TScreen::QuickAccess);
  // This is the version the fixture's core is stubbed to return.
  EXPECT_EQ(Find<QLabel>(form, "lblVersion")->text(), "1.2.3");
  EXPECT_CALL(*Core, ShowUpdate());
  Click(Find(form, "Rectangle2"));
  Click(Find(form, "Rectangle1"));
  EXPECT_TRUE(Shell->Screen(TScreen::ExportPrivateKey)->isVisible());
}

}  // namespace
}  // namespace norvex::ui::test
