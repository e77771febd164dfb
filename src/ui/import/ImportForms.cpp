/*
 * Builds the six screens of the import and turns their buttons into core requests or moves to
 * another screen. The sign-in, second-factor and agreement steps send through Submit, which marks
 * the step busy first and undoes that when the request is refused; the other steps go straight to
 * the UI object. Enter is routed to FButton, so each constructor has to set it. The two steps that
 * take credentials blank them when hidden and then let the base class end the busy state.
 */
#include "ui/import/ImportForms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/node/NodeWidgets.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

// The token whose rate and amounts the balance step shows; TImportPWZ3Form keeps it as FSymbol.
constexpr const char* kImportSymbol = "KOB";
constexpr const char* kDollar = "USD";

QVBoxLayout* PageLayout(TBaseForm* Form, const char* Name) {
  Form->setObjectName(Name);
  // Qt paints a style-sheet background on a plain QWidget subclass only with this attribute set.
  Form->setAttribute(Qt::WA_StyledBackground);
  Style::set(Form, "surface", "page");
  // Passing the form installs the layout on it, so this helper may run once per form: Qt refuses a
  // second layout on the same widget.
  return new QVBoxLayout(Form);
}

QLabel* TextLabel(QWidget* Parent, const char* Name, int TextId) {
  QLabel* label = NamedLabel(Parent, Name);
  SetText(label, TextId);
  return label;
}

// A text with a link that opens in the browser (web addresses only).
QLabel* LinkText(QWidget* Parent, const char* Name, int TextId) {
  QLabel* label = TextLabel(Parent, Name, TextId);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // QLabel emits linkActivated only while it does not open links itself, so this has to stay off
  // for OpenURL to be reached.
  label->setOpenExternalLinks(false);
  QObject::connect(label, &QLabel::linkActivated,
                   [](const QString& Link) { OpenURL(Link.toStdString()); });
  return label;
}

// The caption is a child label with its own object name, and the caller still has to put the
// returned row into a layout. Click also runs for the Enter key when the row is stored in FButton.
TPressRow* Button(QWidget* Parent, const char* Name, const char* CaptionName, int TextId,
                  std::function<void()> Click) {
  auto* row = new TPressRow(Parent, Name);
  Style::set(row, "variant", "primary");
  auto* layout = new QHBoxLayout(row);
  QLabel* caption = TextLabel(row, CaptionName, TextId);
  caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption);
  row->OnClick = std::move(Click);
  return row;
}

QWidget* BackButton(QWidget* Parent) {
  auto* back = new TBackButton(Parent);
  back->setObjectName("BackButton");
  return back;
}

// Does nothing when there is no UI. It is a plain function so that several steps can hand it to
// OnClick as it is.
void Cancel() {
  if (auto ui = UI) ui->Cancel();
}

// The prompt is only a placeholder: text() stays empty until the user types.
QLineEdit* Field(QWidget* Parent, const char* Name, int PromptId) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setPlaceholderText(QString::fromStdString(GetText(PromptId)));
  return edit;
}

}  // namespace

// The busy step button.

void TImportStepForm::ShowWait(bool Busy) {
  // The flag is what makes Submit drop a press; the style only shows it, and the button itself is
  // not disabled.
  FBusy = Busy;
  // FButton is null until the derived constructor has built it.
  if (FButton) Style::set(FButton, "busy", Busy ? "true" : "false");
}

// Busy is set before the request runs, so a core that reports back during the call has the last
// word; set afterwards, it would overwrite that release and leave the button stuck. After an
// accepted request the step stays busy until ShowWait(false) or hideEvent.
void TImportStepForm::Submit(const std::function<void(IAppCore&)>& Request) {
  if (FBusy) return;
  ShowWait(true);
  // A refused request frees the button; its message is shown.
  if (!WithCore(Request)) ShowWait(false);
}

void TImportStepForm::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  // Qt has two codes, Return for the main key and Enter for the keypad. QLineEdit passes the key
  // on to its parent, so this also works while a field has the focus. Going through Click keeps
  // the busy check of Submit in force.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FButton) {
    FButton->Click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

void TImportStepForm::showEvent(QShowEvent* Event) {
  EnsureNodeHitAreas(this);
  TBaseForm::showEvent(Event);
}

// Hiding does not cancel a request already sent; it only makes the step ready for a new press when
// it is shown again.
void TImportStepForm::hideEvent(QHideEvent* Event) {
  ShowWait(false);
  TBaseForm::hideEvent(Event);
}

// Step 1: introduction.

TImportPWZForm::TImportPWZForm(QWidget* Parent) : TImportStepForm(Parent) {
  QVBoxLayout* column = PageLayout(this, "TImportPWZForm");
  column->addWidget(TextLabel(this, "Label2", Text::ImportKOB359));
  column->addWidget(TextLabel(this, "TextLabel1", Text::VerifyYourKOBRights));
  column->addWidget(TextLabel(this, "TextLabel2", Text::InitiateTheTransferProcedure));
  column->addStretch();
  // No request is sent here, so the button bypasses Submit: it opens the sign-in step and then
  // closes this form.
  FButton = Button(this, "CreateAccRectangle", "CreateAccButtonLabel", Text::ImportKOBNow, [this] {
    if (auto ui = UI) ui->ShowImportPWZ2();
    close();
  });
  column->addWidget(FButton);
  // This step goes one screen back, while the cancel rows of the later steps call the UI's Cancel.
  column->addWidget(Button(this, "CancelRectangle", "CancelLabel", Text::Cancel, [] {
    if (auto ui = UI) ui->Backward();
  }));
}

// Step 2: sign-in.

TImportPWZ2Form::TImportPWZ2Form(QWidget* Parent) : TImportStepForm(Parent) {
  QVBoxLayout* outer = PageLayout(this, "TImportPWZ2Form");
  // Placed in the outer layout, so the back button stays put while the fields below it scroll.
  outer->addWidget(BackButton(this));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("VertScrollBox1");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  SetControlledScrollBox(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->addWidget(TextLabel(content, "EnterLabel", Text::Authorization));
  column->addWidget(TextLabel(content, "Label2", Text::StartInitiatingTheKOB));
  column->addWidget(TextLabel(content, "AccountNameLabel", Text::AccountName));
  FAccNameEdit = Field(content, "AccNameEdit", Text::AccountName);
  column->addWidget(FAccNameEdit);
  column->addWidget(TextLabel(content, "PasswordLabel", Text::YourPassword));
  FPasswordEdit = Field(content, "PasswordEdit", Text::YourPassword);
  FPasswordEdit->setEchoMode(QLineEdit::Password);
  // Shows the typed password while checked; its icon comes with the shared images.
  auto* reveal = new QPushButton(content);
  FShowPassword = reveal;
  reveal->setObjectName("ShowPasswordButton");
  reveal->setCheckable(true);
  reveal->setFlat(true);
  // toggled is emitted for setChecked as well as for clicks; hideEvent relies on this to mask the
  // field again.
  QObject::connect(reveal, &QPushButton::toggled, [this](bool Shown) {
    FPasswordEdit->setEchoMode(Shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  auto* passwordRow = new QHBoxLayout;
  passwordRow->addWidget(FPasswordEdit, 1);
  passwordRow->addWidget(reveal);
  column->addLayout(passwordRow);
  FButton = Button(content, "CreateAccRectangle", "CreateAccButtonLabel", Text::Authorization,
                   [this] { CreateAccRectangleClick(); });
  column->addWidget(FButton);
  auto* bottom = new QWidget(content);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
}

// The fields are read inside the request, so a press dropped by the busy check never touches them.
// An empty field goes to the core as an empty string.
void TImportPWZ2Form::CreateAccRectangleClick() {
  Submit([this](IAppCore& core) {
    core.ImportTokenAuth(FAccNameEdit->text().toStdString(), FPasswordEdit->text().toStdString(),
                         "");
  });
}

// The account name is left in place, so a user who comes back retypes only the password.
void TImportPWZ2Form::hideEvent(QHideEvent* Event) {
  // The web password is not kept on a screen nobody looks at; setText, unlike clear(), also
  // drops the undo step that would bring it back.
  FPasswordEdit->setText(QString());
  // Nor is a revealed password typed next time in the clear.
  FShowPassword->setChecked(false);
  TImportStepForm::hideEvent(Event);
}

// Step 2fa: the second factor.

TImportPWZ2faForm::TImportPWZ2faForm(QWidget* Parent) : TImportStepForm(Parent) {
  QVBoxLayout* column = PageLayout(this, "TImportPWZ2faForm");
  column->addWidget(TextLabel(this, "EnterLabel", Text::Enter2FACode));
  column->addWidget(TextLabel(this, "Label2", Text::TwoFactorAuthenticationIs));
  auto* layout1 = new QWidget(this);
  layout1->setObjectName("Layout1");
  auto* fieldRow = new QVBoxLayout(layout1);
  fieldRow->setContentsMargins(0, 0, 0, 0);
  FTwoFactorCodeEdit = new QLineEdit(layout1);
  FTwoFactorCodeEdit->setObjectName("TwoFactorCodeEdit");
  fieldRow->addWidget(FTwoFactorCodeEdit);
  column->addWidget(layout1);
  FButton = Button(this, "CreateAccRectangle", "CreateAccButtonLabel", Text::Authentication,
                   [this] { CreateAccRectangleClick(); });
  column->addWidget(FButton);
  auto* cancel = new TPressRow(this, "Label3Row");
  auto* cancelLayout = new QHBoxLayout(cancel);
  QLabel* cancelLabel = TextLabel(cancel, "Label3", Text::Cancel);
  cancelLabel->setAlignment(Qt::AlignCenter);
  cancelLayout->addWidget(cancelLabel);
  cancel->OnClick = Cancel;
  column->addWidget(cancel);
  auto* bottom = new QWidget(this);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();
}

// The code travels as text, so leading zeros survive: 012345 stays six characters long.
void TImportPWZ2faForm::CreateAccRectangleClick() {
  Submit([this](IAppCore& core) {
    core.ImportTokenAuth2fa(FTwoFactorCodeEdit->text().toStdString());
  });
}

// Whatever hid the step, coming back to it needs the code typed again.
void TImportPWZ2faForm::hideEvent(QHideEvent* Event) {
  FTwoFactorCodeEdit->setText(QString());
  TImportStepForm::hideEvent(Event);
}

// Step 3: the balance.

TImportPWZ3Form::TImportPWZ3Form(QWidget* Parent)
    : TImportStepForm(Parent), FSymbol(kImportSymbol) {
  QVBoxLayout* column = PageLayout(this, "TImportPWZ3Form");
  column->addWidget(TextLabel(this, "EnterLabel", Text::ImportKOBTokens));
  // Builds one amount card and hands its two labels back through the reference parameters. A null
  // Caption leaves out the caption line, and TextId is then unused, as with the total card's 0.
  const auto panel = [this](const char* Name, const char* Caption, int TextId, QLabel*& Amount,
                            const char* AmountName, QLabel*& Dollars, const char* DollarsName) {
    auto* rect = new TPressRow(this, Name);
    Style::set(rect, "surface", "card");
    auto* layout = new QVBoxLayout(rect);
    if (Caption) layout->addWidget(TextLabel(rect, Caption, TextId));
    Amount = NamedLabel(rect, AmountName);
    Dollars = NamedLabel(rect, DollarsName);
    layout->addWidget(Amount);
    layout->addWidget(Dollars);
    return rect;
  };
  // Only the total is shown; the parts stay for the layout's sake.
  TPressRow* referral = panel("Rectangle2", "Label1", Text::AccruedTokensForThe, FLabel4, "Label4",
                              FLabel5, "Label5");
  TPressRow* bounty = panel("Rectangle5", "Label2", Text::AccruedTokensUnderThe, FLabel9, "Label9",
                            FLabel10, "Label10");
  // Hidden, not left out: SetBalances writes to the labels of all three cards, so they have to
  // exist.
  referral->hide();
  bounty->hide();
  TPressRow* total = panel("Rectangle4", nullptr, 0, FLabel7, "Label7", FLabel8, "Label8");
  const auto next = [] {
    if (auto ui = UI) ui->ShowImportPWZ4();
  };
  // A press anywhere on the total card does the same as the button inside it. The balance is
  // already known, so moving on sends no request.
  total->OnClick = next;
  FButton = Button(total, "CreateAccRectangle", "CreateAccButtonLabel", Text::ImportKOB369, next);
  total->layout()->addWidget(FButton);
  column->addWidget(referral);
  column->addWidget(bounty);
  column->addWidget(total);
  auto* cancel = new TPressRow(this, "Label3Row");
  auto* cancelLayout = new QHBoxLayout(cancel);
  QLabel* cancelLabel = TextLabel(cancel, "Label3", Text::Cancel);
  cancelLabel->setAlignment(Qt::AlignCenter);
  cancelLayout->addWidget(cancelLabel);
  cancel->OnClick = Cancel;
  column->addWidget(cancel);
  column->addStretch();
}

// Fills the three cards, the hidden ones too. If the core cannot be reached, the labels keep what
// they had.
void TImportPWZ3Form::SetBalances(const TImportTokenBalance& Balances) {
  WithCore([&](IAppCore& core) {
    // Read once, so that all rows use the same rate. With a total of 200 and a rate of 0.05,
    // FormatDollars gets 10; with a rate of 0 the token amount still shows and the dollar label is
    // blanked.
    const long double rate = core.GetRate(FSymbol, kDollar);
    const struct {
      long double Value;
      QLabel* Amount;
      QLabel* Dollars;
    } rows[] = {{Balances.PersBalance, FLabel4, FLabel5},
                {Balances.ParthBalance, FLabel9, FLabel10},
                {Balances.TotalBalance, FLabel7, FLabel8}};
    for (const auto& row : rows) {
      row.Amount->setText(QString::fromStdString(core.FormatAmount(FSymbol, true, row.Value)));
      // Without a rate there is no dollar value to show.
      row.Dollars->setText(rate > 0 ? QString::fromStdString(FormatDollars(row.Value * rate))
                                    : QString());
    }
  });
}

// Step 4: the agreement.

TImportPWZ4Form::TImportPWZ4Form(QWidget* Parent) : TImportStepForm(Parent) {
  QVBoxLayout* column = PageLayout(this, "TImportPWZ4Form");
  column->addWidget(TextLabel(this, "TextHeaderLabel5", Text::ConfirmImport));
  column->addWidget(TextLabel(this, "MainTextLabel7", Text::WeNeedToMake));
  // The box has no text of its own and the label beside it is not tied to it, so a click on the
  // words or on a link does not tick the box. Box returns the new checkbox to the caller's member.
  const auto agreeRow = [this](QCheckBox*& Box, const char* BoxName, QLabel* Text) {
    auto* row = new QHBoxLayout;
    Box = new QCheckBox(this);
    Box->setObjectName(BoxName);
    row->addWidget(Box, 0, Qt::AlignTop);
    row->addWidget(Text, 1);
    return row;
  };
  column->addLayout(
      agreeRow(FIAgreeBox1, "IAgreeBox1", TextLabel(this, "IAgreeLabel1", Text::IAcceptTheRules)));
  column->addLayout(agreeRow(FIAgreeBox2, "IAgreeBox2",
                             LinkText(this, "TextFrame1", Text::IHaveReadAndAgreeWith)));
  FButton = Button(this, "StartWorkRectangle", "StartWorkLabel", Text::IConfirmTheConsent,
                   [this] { StartWorkLabelClick(); });
  column->addWidget(FButton);
  auto* cancel = new TPressRow(this, "Label3Row");
  auto* cancelLayout = new QHBoxLayout(cancel);
  QLabel* cancelLabel = TextLabel(cancel, "Label3", Text::Cancel);
  cancelLabel->setAlignment(Qt::AlignCenter);
  cancelLayout->addWidget(cancelLabel);
  cancel->OnClick = Cancel;
  column->addWidget(cancel);
  column->addStretch();
}

void TImportPWZ4Form::StartWorkLabelClick() {
  // focusWidget is null when no child of the form has had the focus.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Both boxes are needed. The check comes before Submit, so a refusal here never makes the button
  // busy.
  if (!FIAgreeBox1->isChecked() || !FIAgreeBox2->isChecked()) {
    if (auto ui = UI) ui->ShowMessage(GetText(Text::ConfirmYourAgreementTo));
    return;
  }
  Submit([](IAppCore& core) { core.ImportTokenStart(); });
}

// Step 5: done.

TImportPWZ5Form::TImportPWZ5Form(QWidget* Parent) : TImportStepForm(Parent) {
  QVBoxLayout* column = PageLayout(this, "TImportPWZ5Form");
  column->addWidget(TextLabel(this, "CongratsLabel", Text::Congratulations43));
  column->addWidget(TextLabel(this, "SuccessLabel1", Text::YourTokensHaveBeen));
  column->addWidget(LinkText(this, "TextFrame1", Text::YouCanFindOut));
  column->addStretch();
  // The import is over, so Continue leaves the wizard by the same UI call as the earlier cancel
  // rows.
  FButton = Button(this, "CreateAccRectangle", "CreateAccButtonLabel", Text::Continue, Cancel);
  column->addWidget(FButton);
}

}  // namespace norvex::ui
