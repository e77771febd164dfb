/*
 * Shows the signed-in account's name and asks for its password. The button, Enter in the field and
 * Enter reaching the form all lead to DoUnlock, which passes the password to the core. This code
 * does not close the screen itself; that is left to what follows the core call. The password field
 * is wiped on both show and hide.
 */
#include "ui/onboarding/LockScreen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/base/BaseForm.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {

// The forgotten-password link keeps its stored caption in every language.
const char* const kForgotten =
    "\u0417\u0430\u0431\u044B\u043B\u0438 \u043F\u0430\u0440\u043E\u043B\u044C?";

}  // namespace

TLockScreenForm::TLockScreenForm() {
  setObjectName("LockScreenForm");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  setAttribute(Qt::WA_StyledBackground);
  auto* panel = new QFrame(this);
  panel->setObjectName("Rectangle2");
  panel->setProperty("surface", "card");
  panel->setAttribute(Qt::WA_StyledBackground);
  auto* title = MakeLabel(panel, "AddressLabel", Text::LockScreen, "title");
  FAccount = MakeLabel(panel, "Label2");
  FAccount->setProperty("tone", "text2");
  FPassword = MakePasswordEdit(panel, "PasswordEdit", "PasswordEditButton1");
  FPassword->setPlaceholderText(Tx(Text::Password));
  connect(FPassword, &QLineEdit::returnPressed, this, [this] { DoUnlock(); });
  auto* forgotten = new QPushButton(QString::fromUtf8(kForgotten), panel);
  forgotten->setObjectName("Label4");
  forgotten->setProperty("variant", "ghost");
  forgotten->setMinimumHeight(kHitMin);
  // The link does not touch the lock: it just asks the shell for its under-construction notice.
  connect(forgotten, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowUnderConstruction();
  });
  FUnlock = new TCaptionButton(panel, "StartWorkRectangle", "StartWorkLabel", Text::Unlock);
  AddPressRipple(FUnlock);
  connect(FUnlock, &QPushButton::clicked, this, [this] { DoUnlock(); });
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(title);
  layout->addWidget(FAccount);
  layout->addWidget(FPassword);
  layout->addWidget(forgotten, 0, Qt::AlignRight);
  layout->addWidget(FUnlock);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kScreenSide, kScreenSide, kScreenSide, kScreenSide);
  // Equal stretches above and below keep the card vertically centred.
  outer->addStretch();
  outer->addWidget(panel);
  outer->addStretch();
  setTabOrder(FPassword, forgotten);
  setTabOrder(forgotten, FUnlock);
}

void TLockScreenForm::SetAccount(const std::string& AccountName) {
  FAccount->setText(QString::fromStdString(AccountName));
}

void TLockScreenForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The field starts empty each time and takes the focus, so the user can type at once.
  ForgetSecret(FPassword);
  FPassword->setFocus();
}

void TLockScreenForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  ForgetSecret(FPassword);
}

void TLockScreenForm::keyPressEvent(QKeyEvent* Event) {
  // Back cannot leave the lock screen.
  if (Event->key() == kKeyBack) {
    // Accepting the event keeps it from travelling on to a parent widget, which might act on Back.
    Event->accept();
    return;
  }
  // Covers Enter when the focus is not in the password field, for example after DoUnlock has
  // cleared it.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    DoUnlock();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TLockScreenForm::DoUnlock() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Copied before the call, so the wipe in hideEvent cannot change the password while the core is
  // using it.
  const std::string password = FPassword->text().toStdString();
  // A wrong password raises in the core, which shows the message; the screen stays as it is.
  WithCore([&](IAppCore& core) { core.DoUnlockScreen(password); });
}

}  // namespace norvex::ui::onboarding
