/*
 * Collects the recipient, amount and fee of a transfer and shows a dialog to confirm one. In the
 * panel, setters and typing both pass through the text fields: a change is parsed into
 * FAmountValue or FCommissionValue and the headline amount is redrawn, while a field guard judges
 * the entries. SetSymbol comes first, because SetBalance and SetCommissionValue match their symbol
 * against those it stores. The panel sends nothing itself; it calls OnTransfer. The dialog keeps a
 * snapshot of what it was given, attaches itself to a form while open, and hands that snapshot to
 * OnConfirm.
 */
#include "ui/wallet/TransferFrames.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/base/BaseForm.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/FieldGuard.h"
#include "ui/wallet/WalletLogic.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// Only every 4th camera frame is copied and decoded, so the preview stays smooth.
constexpr int kScanEveryFrame = 4;

QLineEdit* NewEdit(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  return edit;
}

// The field's text stops short of the control at its right end.
void KeepClear(QLineEdit* Edit, QWidget* Control) {
  // The token is text, so it is parsed here; std::stoi reads the leading digits and throws if
  // there are none. The margin depends on the control's current size hint, so this has to be
  // called again whenever the control's text changes.
  const int gap = std::stoi(TokenValue(tok::space::xs));
  Edit->setTextMargins(0, 0, Control->sizeHint().width() + gap, 0);
}

// Control at the field's right end, the field's text kept clear of it.
void PutInside(QLineEdit* Edit, QWidget* Control) {
  // The layout belongs to the line edit itself, and its stretch pushes the control to the right
  // end. A layout does not move the edit's own text, which is why KeepClear must reserve the space
  // as well.
  auto* row = new QHBoxLayout(Edit);
  const int gap = std::stoi(TokenValue(tok::space::xs));
  row->setContentsMargins(0, 0, gap, 0);
  row->setSpacing(0);
  row->addStretch(1);
  row->addWidget(Control, 0, Qt::AlignVCenter);
  Control->setParent(Edit);
  KeepClear(Edit, Control);
}

}  // namespace

// Builds the widgets top to bottom, then the guard, then the signal handlers. The guard needs the
// transfer button and the fields to exist, and the handlers use the guard, so this order has to
// stay.
TWalletsTransfer::TWalletsTransfer(QWidget* Parent) : TWalletPanel(Parent) {
  QWidget* main = Main;
  QVBoxLayout* column = Column;
  EmblemImage = new TSymbolPicture(main, "EmblemImage", tok::size::emblem);
  YouWillTransferLabel = NewLabel(main, "YouWillTransferLabel", Text(Text::YouWillTransfer));
  AmountToTransferLabel = NewLabel(main, "AmountToTransferLabel");
  auto* lblConverter = NewLabel(main, "lblConverter");
  lblConverter->hide();
  for (QWidget* w :
       {static_cast<QWidget*>(EmblemImage), static_cast<QWidget*>(YouWillTransferLabel),
        static_cast<QWidget*>(AmountToTransferLabel)})
    column->addWidget(w);

  auto* account = NewBox(main, "AccountRectangle", true);
  SetSurface(account, "card");
  SetCardPadding(account->layout());
  AddressLabel = NewLabel(account, "AddressLabel", Text(Text::Address));
  auto* addressRow = NewBox(account, "AddressRow", false);
  EnterAddressEdit = NewEdit(addressRow, "EnterAddressEdit");
  EnterAddressEdit->setPlaceholderText(Text(Text::EnterWalletAddress) + " " + Text(Text::Or33) +
                                       " " + Text(Text::AccountID));
  LabelQR = new QPushButton(addressRow);
  LabelQR->setObjectName("LabelQR");
  LabelQR->setText(QStringLiteral("QR"));
  // The camera has no counterpart here: the scanner's entry stays hidden.
  LabelQR->hide();
  addressRow->layout()->addWidget(EnterAddressEdit);
  addressRow->layout()->addWidget(LabelQR);
  AmountLabel = NewLabel(account, "AmountLabel", Text(Text::Amount382));
  auto* amountRow = NewBox(account, "AmountRow", false);
  AmountEdit = NewEdit(amountRow, "AmountEdit");
  AmountEdit->setPlaceholderText(Text(Text::EnterAmount));
  MaxLabel = new QPushButton(amountRow);
  MaxLabel->setObjectName("MaxLabel");
  MaxLabel->setText(QStringLiteral("MAX"));
  MaxLabel->setFlat(true);
  amountRow->layout()->addWidget(AmountEdit);
  // "MAX" and the fee's ticker sit inside their fields' right ends, so the three fields share
  // one width.
  PutInside(AmountEdit, MaxLabel);
  Label2 = NewLabel(account, "Label2");
  FeeLayout = NewBox(account, "FeeLayout", true);
  FeeLabel = NewLabel(FeeLayout, "FeeLabel", Text(Text::Fee));
  auto* feeRow = NewBox(FeeLayout, "FeeRow", false);
  FeeEdit = NewEdit(feeRow, "FeeEdit");
  Label1 = NewLabel(feeRow, "Label1");
  feeRow->layout()->addWidget(FeeEdit);
  PutInside(FeeEdit, Label1);
  Label3 = NewLabel(FeeLayout, "Label3");
  FeeLayout->layout()->addWidget(FeeLabel);
  FeeLayout->layout()->addWidget(feeRow);
  FeeLayout->layout()->addWidget(Label3);
  for (QWidget* w :
       {static_cast<QWidget*>(AddressLabel), addressRow, static_cast<QWidget*>(AmountLabel),
        amountRow, static_cast<QWidget*>(Label2), FeeLayout})
    account->layout()->addWidget(w);
  column->addWidget(account);

  auto* enter = NewBox(main, "EnterBackgroundRectangle", false);
  TransferRectangle =
      NewButton(enter, "TransferRectangle", "TransferLabel", Text(Text::Transfer), &TransferLabel);
  Style::set(TransferRectangle, "variant", "primary");
  // The wait sign shares the button's layout with the caption; ShowWait shows one of the two at a
  // time.
  Circle = NewLabel(TransferRectangle, "Circle", QStringLiteral("\u25CC"));
  Circle->setAlignment(Qt::AlignCenter);
  TransferRectangle->layout()->addWidget(Circle);
  enter->layout()->addWidget(TransferRectangle);
  column->addWidget(enter);

  // The scanner's layers, hidden until it is opened.
  CameraRectangle = NewBox(main, "CameraRectangle", true);
  StopCameraLabel = NewLabel(CameraRectangle, "StopCameraLabel", Text(Text::StopCamera));
  CameraRectangle->layout()->addWidget(StopCameraLabel);
  CameraRectangle->hide();
  SuccessPanelRectangle = NewBox(main, "SuccessPanelRectangle", true);
  AddressSuccessLabel = NewLabel(SuccessPanelRectangle, "AddressSuccessLabel");
  SuccessPanelRectangle->layout()->addWidget(AddressSuccessLabel);
  SuccessPanelRectangle->hide();
  column->addWidget(CameraRectangle);
  column->addWidget(SuccessPanelRectangle);
  column->addStretch();
  VertScrollBox->setWidget(main);

  // The checks as typed: the recipient's form, the amount against the token's decimals and the
  // balance, the fee a number; the transfer button waits for all three.
  FGuard = new TFieldGuard(TransferRectangle, this);
  FGuard->Watch(EnterAddressEdit, TFieldKind::Account, {}, addressRow);
  // The rules come from a function, not a fixed value, because decimals and balance change with
  // SetSymbol and SetBalance after this constructor has run. It reads the panel's members at the
  // time it is called.
  FGuard->Watch(
      AmountEdit, TFieldKind::Amount,
      [this] {
        TFieldRules rules;
        rules.Decimals = Decimals();
        // Until SetBalance has reported this token's balance no upper limit is set; using the
        // initial 0 would turn down every amount.
        if (FBalanceKnown) rules.Most = FBalance;
        return rules;
      },
      amountRow);
  FGuard->Watch(
      FeeEdit, TFieldKind::Amount,
      [this] {
        TFieldRules rules;
        rules.Decimals = Decimals();
        // A transfer may be free of charge, so unlike the amount, a fee of 0 has to pass.
        rules.ZeroAllowed = true;
        return rules;
      },
      feeRow);
  // Qt runs slots in the order they were connected. These come after the guard's watches, and
  // AmountEditChange asks the guard for its verdict on the new text.
  QObject::connect(AmountEdit, &QLineEdit::textChanged, [this] { AmountEditChange(); });
  QObject::connect(FeeEdit, &QLineEdit::textChanged, [this] { FeeEditChange(); });
  // Enter in the amount is the transfer button.
  QObject::connect(AmountEdit, &QLineEdit::returnPressed, [this] {
    // Enter does not go through the button, so its disabled state would not stop a wrong entry;
    // the check is made here instead.
    if (OnTransfer && EntriesRight()) OnTransfer();
  });
  QObject::connect(MaxLabel, &QPushButton::clicked, [this] {
    if (OnMax) OnMax();
  });
  QObject::connect(TransferRectangle, &QPushButton::clicked, [this] {
    if (OnTransfer) OnTransfer();
  });
  setTabOrder(EnterAddressEdit, AmountEdit);
  setTabOrder(AmountEdit, FeeEdit);
  setTabOrder(FeeEdit, TransferRectangle);
  ShowWait(false);
}

// Cloud balances have their own formatter in the core, chosen by the flag from SetSymbol. The
// empty string is the fallback when the core gives no text, and Decimals depends on being able to
// recognise it.
std::string TWalletsTransfer::Format(long double Value, bool WithSymbol,
                                     const std::string& Symbol) const {
  return CoreOr(std::string(), [&](IAppCore& core) {
    return FIsCloud ? core.FormatCloudAmount(Symbol, WithSymbol, Value)
                    : core.FormatAmount(Symbol, WithSymbol, Value);
  });
}

// Switches the panel to another token. The typed amount and address stay, so they are checked
// again under the new token's rules.
void TWalletsTransfer::SetSymbol(const std::string& Symbol, const std::string& CommissionSymbol,
                                 bool IsCloud) {
  FSymbol = Symbol;
  FCommissionSymbol = CommissionSymbol;
  FIsCloud = IsCloud;
  Label1->setText(Qs(CommissionSymbol));
  // The new ticker may be wider or narrower than the last, so the field's text margin is measured
  // again.
  KeepClear(FeeEdit, Label1);
  FeeLayout->setVisible(!CommissionSymbol.empty());
  // If the fee is paid in the token being sent, Label2 already shows that balance and a second
  // line would repeat it.
  Label3->setVisible(Symbol != CommissionSymbol);
  TransferLabel->setText(Text(Text::Transfer) + " " + Qs(Symbol));
  // The stored balance belongs to the previous token and must not limit amounts of the new one.
  // Cleared before Recheck, which would otherwise still apply it.
  FBalanceKnown = false;
  UpdateAmountLabel();
  FGuard->Recheck();
}

void TWalletsTransfer::SetCommissionValue(const std::string& Symbol, long double Value) {
  // A fee reported for a token other than the current fee token is dropped.
  if (Symbol != FCommissionSymbol) return;
  FCommissionValue = Value;
  // Setting the text runs FeeEditChange at once, which stores the parsed text. If formatting
  // shortened 0.123456789 to 0.12345678, the shorter number would be kept without the assignment
  // that follows.
  FeeEdit->setText(Qs(Format(Value, false, FCommissionSymbol)));
  // The text's own parse must not replace the exact value just set.
  FCommissionValue = Value;
  Label1->setText(Qs(FCommissionSymbol));
  FeeEdit->end(false);
  UpdateAmountLabel();
}

// One call can fill both balance lines, when the fee is paid in the token being sent. Only the
// balance of the sent token limits the amount; that of the fee token is just displayed.
void TWalletsTransfer::SetBalance(const std::string& Symbol, long double Amount) {
  const QString line = Text(Text::Balance) + " " + Qs(Format(Amount, true, Symbol));
  if (Symbol == FSymbol) {
    Label2->setText(line);
    FBalance = Amount;
    FBalanceKnown = true;
    // An amount typed before the balance was known may now be too high, so the entries are judged
    // again.
    FGuard->Recheck();
  }
  if (!FCommissionSymbol.empty() && Symbol == FCommissionSymbol) Label3->setText(line);
}

int TWalletsTransfer::Decimals() const {
  // A ninth shows as many ones as the token has decimals.
  constexpr long double kProbe = 1.0L / 9;
  const std::string text = Format(kProbe, false, FSymbol);
  // Counts from the first 1 to the end of the text: "0.11111111" has it at index 2 of 10
  // characters, giving 8, and "0.11" gives 2. Formatting without the symbol is essential, as a
  // ticker at the end would be counted too.
  const size_t one = text.find('1');
  // No text means the core could not be asked, so 8 is assumed. A text without a 1, such as "0",
  // is a token with no decimals.
  if (text.empty()) return 8;
  return one == std::string::npos ? 0 : static_cast<int>(text.size() - one);
}

bool TWalletsTransfer::EntriesRight() const {
  return FGuard->AllRight();
}

// Without a fee token the fee field is hidden, so whatever value is left in FCommissionValue must
// not count.
long double TWalletsTransfer::GetCommission() const {
  return FCommissionSymbol.empty() ? 0 : FCommissionValue;
}

void TWalletsTransfer::SetAmountValue(long double Value) {
  AmountEdit->setText(Qs(Format(Value, false, FSymbol)));
  // Set after the text for the same reason as the fee: the change handler has just stored the
  // parsed, possibly shortened or zeroed, value. The label is then redrawn from the exact one.
  FAmountValue = Value;
  AmountEdit->end(false);
  UpdateAmountLabel();
}

void TWalletsTransfer::UpdateAmountLabel() {
  // A wrong amount (negative, too long, over the balance) is not what will be sent: it shows 0.
  const bool right = FGuard ? FGuard->Verdict(AmountEdit).Ok : FAmountValue > 0;
  AmountToTransferLabel->setText(Breakable(Format(right ? FAmountValue : 0, true, FSymbol)));
}

void TWalletsTransfer::AmountEditChange() {
  FAmountValue = ParseFloatDef(Ss(AmountEdit->text()), 0);
  // An amount the guard turns down is stored as 0, so AmountValue() does not report it. With a
  // balance of 5, typing 7 leaves 0 here and in the headline.
  if (FGuard && !FGuard->Verdict(AmountEdit).Ok) FAmountValue = 0;
  UpdateAmountLabel();
}

void TWalletsTransfer::FeeEditChange() {
  // Unreadable: -1, which the core rejects.
  FCommissionValue = ParseFloatDef(Ss(FeeEdit->text()), -1);
  UpdateAmountLabel();
}

std::string TWalletsTransfer::Address() const {
  return Trimmed(Ss(EnterAddressEdit->text()));
}

// The fee stays. Clearing a filled amount fires its change handler, which also brings FAmountValue
// and the headline back to 0.
void TWalletsTransfer::ClearEntries() {
  AmountEdit->clear();
  EnterAddressEdit->clear();
}

void TWalletsTransfer::ShowWait(bool Value) {
  FWaiting = Value;
  TransferLabel->setVisible(!Value);
  Circle->setVisible(Value);
}

void TWalletsTransfer::OpenScanner() {
  FFrameTake = 0;
  FScannerOpen = true;
  SuccessPanelRectangle->hide();
  CameraRectangle->show();
}

void TWalletsTransfer::TakeFrame(const QImage& Frame) {
  // Tested before counting, so frames that arrive during a decode are not counted. If decoding is
  // quick, frames 4, 8 and 12 are scanned; if it is slow, the gaps grow but frames do not queue
  // up.
  if (!FScannerOpen || FScanner.InProgress()) return;
  if (++FFrameTake % kScanEveryFrame != 0) return;
  FScanner.Scan(Frame, [this](const std::string& Text_) {
    // StopCamera may have been called while the frame was being decoded; a late result must not
    // overwrite the address then.
    if (!FScannerOpen) return;
    EnterAddressEdit->setText(Qs(Text_));
    AddressSuccessLabel->setText(Qs(Text_));
    CameraRectangle->hide();
    SuccessPanelRectangle->show();
    // The first code found ends the session, so later frames are ignored until OpenScanner runs
    // again.
    FScannerOpen = false;
  });
}

void TWalletsTransfer::StopCamera() {
  FScannerOpen = false;
  CameraRectangle->hide();
  SuccessPanelRectangle->hide();
}

TConfirmTransferFrame::TConfirmTransferFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("FrameRectangle");
  SetWalletFamily(this);
  SetSurface(this, "scrim");
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = VBox(this);
  SetScreenSides(outer);
  outer->addStretch();
  BackGroundRectangle = NewBox(this, "BackGroundRectangle", true);
  SetSurface(BackGroundRectangle, "dialog");
  SetCardPadding(BackGroundRectangle->layout());
  auto* up = NewBox(BackGroundRectangle, "UpLayout", false);
  EmblemImage = new TSymbolPicture(up, "EmblemImage", tok::size::cardEmblem);
  CloseImage = new QPushButton(up);
  CloseImage->setObjectName("CloseImage");
  CloseImage->setFlat(true);
  CloseImage->setText(QStringLiteral("\u2715"));
  up->layout()->addWidget(EmblemImage);
  up->layout()->addWidget(CloseImage);
  // Not selectable: the address wraps at invisible breaks that must not reach a copy.
  ConfirmationLabel = NewLabel(BackGroundRectangle, "ConfirmationLabel");
  ConfirmRectangle =
      NewButton(BackGroundRectangle, "ConfirmRectangle", "ConfirmText", Text(Text::Confirm));
  Style::set(ConfirmRectangle, "variant", "primary");
  CancelRectangle =
      NewButton(BackGroundRectangle, "CancelRectangle", "CancelText", Text(Text::Cancel));
  Style::set(CancelRectangle, "variant", "secondary");
  for (QWidget* w :
       {up, static_cast<QWidget*>(ConfirmationLabel), static_cast<QWidget*>(ConfirmRectangle),
        static_cast<QWidget*>(CancelRectangle)})
    BackGroundRectangle->layout()->addWidget(w);
  outer->addWidget(BackGroundRectangle);
  outer->addStretch();
  QObject::connect(ConfirmRectangle, &QPushButton::clicked, [this] { Confirm(); });
  QObject::connect(CancelRectangle, &QPushButton::clicked, [this] { Hide(); });
  QObject::connect(CloseImage, &QPushButton::clicked, [this] { Hide(); });
  hide();
}

// Stores the values before building the text, so Confirm passes on the original numbers and
// address, not the formatted ones with their line breaks. Can be called again after Hide, which
// leaves the frame without a parent.
void TConfirmTransferFrame::StartConfirm(QWidget* Form, const std::string& Symbol,
                                         const std::string& Address, long double Amount,
                                         long double Commission) {
  if (!Form) return;
  FConfirmed = {Symbol, Address, Amount, Commission};
  if (parentWidget() != Form) {
    // Changing the parent hides a widget in Qt, so show() has to come later. The form now owns the
    // frame and would delete it along with itself; the filter lets the frame follow the form's
    // size.
    setParent(Form);
    Form->installEventFilter(this);
  }
  setGeometry(Form->rect());
  const std::string amount = CoreOr(
      std::string(), [&](IAppCore& core) { return core.FormatAmount(Symbol, false, Amount); });
  ConfirmationLabel->setText(Qs(GetTextFmt(
      Text::PleaseConfirmYourTransfer, {Ss(Breakable(amount)), Symbol, Ss(Breakable(Address))})));
  // Confirm disabled the button the last time, so each new confirmation has to enable it again.
  ConfirmRectangle->setEnabled(true);
  show();
  raise();
  // Key events go to the focused widget; without this the back key would not reach
  // keyReleaseEvent.
  setFocus();
}

void TConfirmTransferFrame::Confirm() {
  if (!ConfirmRectangle->isEnabled()) return;
  ConfirmRectangle->setEnabled(false);
  // A copy, because the handler may start another confirmation, which overwrites FConfirmed while
  // the handler still reads its argument. The frame does not close itself here; that is up to the
  // handler.
  const TConfirmedTransfer confirmed = FConfirmed;
  if (OnConfirm) OnConfirm(confirmed);
}

// Undoes StartConfirm: the filter goes first, while the form is still known. Without a parent the
// frame is no longer deleted with the form. A second call finds no parent and changes nothing.
void TConfirmTransferFrame::Hide() {
  if (QWidget* form = parentWidget()) {
    form->removeEventFilter(this);
    if (QWidget* focus = form->focusWidget()) focus->clearFocus();
  }
  hide();
  setParent(nullptr);
}

void TConfirmTransferFrame::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    Event->accept();
    Hide();
    // Returns without the base class, which would ignore the event and let it travel on to the
    // form, so one key press would act twice.
    return;
  }
  QWidget::keyReleaseEvent(Event);
}

void TConfirmTransferFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // A press on the dimmed background closes the confirmation.
  if (!BackGroundRectangle->geometry().contains(Event->position().toPoint())) Hide();
  QWidget::mouseReleaseEvent(Event);
}

bool TConfirmTransferFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the current parent's resize matters. The event is not consumed, so the form still handles
  // it as usual.
  if (Watched == parentWidget() && Event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace norvex::ui
