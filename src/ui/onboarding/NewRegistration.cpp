/*
 * Builds the sign-up form and hands what was typed to the core. The constructor lays out the card
 * of fields, the agreement box and the create button; a click on that button, or Return or Enter,
 * runs Create. Create requires the agreement, calls the core and turns the wait state on once the
 * call has gone through. ShowWait is also the way back out of that state, and each show of the
 * form calls it with false. Hiding the form clears the e-mail, both passwords and the agreement.
 */
#include "ui/onboarding/NewRegistration.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/LinkText.h"
#include "ui/shell/CoreGuard.h"
#include "ui/util/FieldGuard.h"

namespace norvex::ui::onboarding {
namespace {

// The input hint steers an on-screen keyboard and checks nothing in the text, so the e-mail and
// the referrer can share this builder and still be watched as different kinds of field.
QLineEdit* EmailEdit(QWidget* Parent, const char* Name, int Prompt) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  edit->setPlaceholderText(Tx(Prompt));
  edit->setMinimumHeight(kButtonHeight);
  return edit;
}

}  // namespace

TNewRegistration::TNewRegistration() {
  QWidget* page = nullptr;
  FScroll = MakeFormPage(this, "NewRegistration", &page);
  // The shell pointer is tested on each use, so a press with no shell does nothing.
  AddBackButton(this, [] {
    if (auto ui = UI) ui->ShowStart();
  });

  auto* header = MakeLabel(page, "CreateAccHeaderLabel", Text::Create, "title");
  auto* text = MakeLabel(page, "CreateAccTextLabel", Text::CreateAUniqueUsername);
  text->setProperty("tone", "text2");
  FData = new QFrame(page);
  FData->setObjectName("DataRectangle");
  FData->setProperty("surface", "card");
  FData->setAttribute(Qt::WA_StyledBackground);
  FName = EmailEdit(FData, "AccNameEdit", Text::EnterYourEmail);
  FPassword = MakePasswordEdit(FData, "PasswordEdit");
  FPassword->setPlaceholderText(Tx(Text::EnterYourPassword));
  FRepeat = MakePasswordEdit(FData, "RepeatPasswordEdit");
  FRepeat->setPlaceholderText(Tx(Text::ConfirmYourPassword));
  FReferrer = EmailEdit(FData, "ReferrerAccountEdit", Text::IDOrAddress);
  auto* agreeLayout = new QWidget(FData);
  agreeLayout->setObjectName("IAgreeLayout");
  FAgree = new QCheckBox(agreeLayout);
  FAgree->setObjectName("IAgreeBox");
  FAgree->setMinimumSize(kHitMin, kHitMin);
  auto* agreeRow = new QHBoxLayout(agreeLayout);
  agreeRow->setContentsMargins(0, 0, 0, 0);
  // Top alignment keeps the box level with the first line of the agreement if that text wraps; the
  // stretch on the text gives it the rest of the row.
  agreeRow->addWidget(FAgree, 0, Qt::AlignTop);
  agreeRow->addWidget(MakeLinkText(agreeLayout, "TextFrame", Text::IConfirmThatIHave), 1);
  auto* data = new QVBoxLayout(FData);
  data->addWidget(MakeLabel(FData, "AccountNameLabel", Text::AccountEmail, "label"));
  data->addWidget(FName);
  data->addWidget(MakeLabel(FData, "PasswordLabel", Text::YourPassword, "label"));
  data->addWidget(FPassword);
  data->addWidget(MakeLabel(FData, "RepeatPasswordLabel", Text::RepeatYourPassword, "label"));
  data->addWidget(FRepeat);
  data->addWidget(MakeLabel(FData, "ReferrerAccountLabel", Text::ReferentID, "label"));
  data->addWidget(FReferrer);
  data->addWidget(agreeLayout);

  FCreate = new TCaptionButton(page, "CreateAccRectangle", "CreateAccButtonLabel", Text::Create);
  FCircle = AddBusyArc(FCreate);
  connect(FCreate, &QPushButton::clicked, this, [this] { Create(); });

  // Relies on MakeFormPage having given the page a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(header);
  layout->addWidget(text);
  layout->addWidget(FData);
  layout->addWidget(FCreate);
  auto* bottom = new QWidget(page);
  bottom->setObjectName("BottomLayout");
  layout->addWidget(bottom);
  layout->addStretch();
  // The e-mail and the referrer show what is wrong as they are typed; the create button keeps
  // its own checks and messages.
  auto* guard = new TFieldGuard(nullptr, this);
  guard->Watch(FName, TFieldKind::Email);
  guard->Watch(FReferrer, TFieldKind::Account);
  // Each call puts its second widget right after its first, so the calls go down the form in
  // order; a new field has to be linked in at its place here too.
  setTabOrder(FName, FPassword);
  setTabOrder(FPassword, FRepeat);
  setTabOrder(FRepeat, FReferrer);
  setTabOrder(FReferrer, FAgree);
  setTabOrder(FAgree, FCreate);
  AddPressRipple(FCreate);
}

// Disabling the card disables all the inputs in it, and the disabled button keeps a second
// registration from starting. The focus is dropped in both directions, so no field regains it when
// the wait ends.
void TNewRegistration::ShowWait(bool Busy) {
  ShowBusyArc(FCircle, Busy);
  FData->setEnabled(!Busy);
  FCreate->setEnabled(!Busy);
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// Clears a wait state left from the last time the form was open; without this the fields could
// come back disabled.
void TNewRegistration::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  ShowWait(false);
  FScroll->verticalScrollBar()->setValue(0);
}

void TNewRegistration::hideEvent(QHideEvent* Event) {
  TBaseForm::hideEvent(Event);
  // The referrer stays for the next attempt; nothing secret does.
  FName->clear();
  ForgetSecret(FPassword);
  ForgetSecret(FRepeat);
  FAgree->setChecked(false);
}

// Goes through the button, so the keyboard and the mouse share one path. While the form waits the
// button is disabled and the key goes on to the base form.
void TNewRegistration::keyPressEvent(QKeyEvent* Event) {
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && FCreate->isEnabled()) {
    FCreate->click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

// Dropping the focus first ends any editing before the fields are read.
void TNewRegistration::Create() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  if (!FAgree->isChecked()) {
    if (auto ui = UI) ui->ShowMessage(Tx(Text::ConfirmYourAgreementTo).toStdString());
    return;
  }
  // A refusal leaves the screen as it was; the core shows its message.
  if (!WithCore([&](IAppCore& core) {
        // The fields go as typed, with both passwords passed on and not compared here.
        core.DoRegistration(FName->text().toStdString(), FPassword->text().toStdString(),
                            FRepeat->text().toStdString(), "", FReferrer->text().toStdString());
      }))
    return;
  ShowWait(true);
}

}  // namespace norvex::ui::onboarding
