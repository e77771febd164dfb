/*
 * Shows one account with a password field and asks the core to sign in to it. The account frame
 * holds the name: SetAccount writes it there and SignIn reads it back along with the typed
 * password. An accepted request makes the page busy until ShowWait(false), which showEvent also
 * calls, so a page left busy is usable when shown again. The password field is emptied on show and
 * on hide.
 */
#include "ui/onboarding/EnterPass.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/onboarding/AccountItemFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {}  // namespace

TEnterPassForm::TEnterPassForm() {
  QWidget* page = nullptr;
  FScroll = MakeFormPage(this, "EnterPassForm", &page);
  AddBackButton(this, [] {
    if (auto ui = UI) ui->ShowSelectAccount();
  });

  auto* header = MakeLabel(page, "EnterPassHeaderLabel", Text::LogIn78, "title");
  auto* text = MakeLabel(page, "EnterPassLabel", Text::EnterYourPasswordOf);
  text->setProperty("tone", "text2");
  auto* account = new QFrame(page);
  account->setObjectName("AccountRectangle");
  account->setProperty("surface", "card");
  account->setAttribute(Qt::WA_StyledBackground);
  auto* current = MakeLabel(account, "CurrentAccountLabel", Text::CurrentAccount, "label");
  FAcc = new TAccItemFrame(account);
  FAcc->LogInRectangle()->hide();
  FPassword = MakePasswordEdit(account, "PasswordEdit");
  FPassword->setPlaceholderText(Tx(Text::EnterYourPassword));
  // Enter submits and keeps what was typed; the button submits and empties the field.
  connect(FPassword, &QLineEdit::returnPressed, this, [this] { SignIn(false); });
  auto* accountLayout = new QVBoxLayout(account);
  accountLayout->addWidget(current);
  accountLayout->addWidget(FAcc);
  accountLayout->addWidget(MakeLabel(account, "PasswordLabel", Text::EnterYourPassword, "label"));
  accountLayout->addWidget(FPassword);

  FEnter = new TCaptionButton(page, "EnterRectangle", "EnterLabel", Text::LogIn78);
  FCircle = AddBusyArc(FEnter);
  connect(FEnter, &QPushButton::clicked, this, [this] { SignIn(true); });

  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(header);
  layout->addWidget(text);
  layout->addWidget(account);
  layout->addWidget(FEnter);
  auto* bottom = new QWidget(page);
  bottom->setObjectName("BottomLayout");
  layout->addWidget(bottom);
  layout->addStretch();
  setTabOrder(FPassword, FEnter);
  AddPressRipple(FEnter);
}

void TEnterPassForm::SetAccount(const std::string& AccountName) {
  FAcc->SetAccName(AccountName);
}

void TEnterPassForm::ShowWait(bool Busy) {
  ShowBusyArc(FCircle, Busy);
  // Disables everything inside the scroll area, the password field included. The back button lies
  // outside it, in the form's own layout, so the user can still leave during a wait.
  FScroll->setEnabled(!Busy);
  FEnter->setEnabled(!Busy);
}

void TEnterPassForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  FScroll->verticalScrollBar()->setValue(0);
  // Must come before setFocus: a page left busy still has its field disabled, and Qt gives no
  // focus to a disabled widget.
  ShowWait(false);
  ForgetSecret(FPassword);
  FPassword->setFocus();
}

void TEnterPassForm::hideEvent(QHideEvent* Event) {
  TBaseForm::hideEvent(Event);
  ForgetSecret(FPassword);
}

void TEnterPassForm::SignIn(bool ClearAfter) {
  // Copied before the call, so emptying the field below can't change what the core is given.
  const std::string password = FPassword->text().toStdString();
  const std::string name = FAcc->AccName();
  const bool accepted = WithCore([&](IAppCore& core) { core.DoSignInto(name, password); });
  if (accepted) ShowWait(true);
  // Runs after a refused request as well; by Enter the text stays for another try.
  if (ClearAfter) ForgetSecret(FPassword);
}

}  // namespace norvex::ui::onboarding
