/*
 * Draws what appears on top of the swap screens: an alert, an invoice with its buttons, and a help
 * window that times itself; the bar's small setup is here too. The alert and the invoice share one
 * panel builder and one life cycle: attach to a form, fade in, then fade out and detach once the
 * fade has ended. The help window is a separate top-level window driven by two glides, one for
 * opacity and one for the waiting time. Both of its glides have to be stopped before it is shown
 * again or closed.
 */
#include "ui/swap/SwapOverlays.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ToolButton.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapControls.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui::swap {
namespace {

// The dim layer under an overlay's panel, and the panel with the logo and the message.
QWidget* OverlayPanel(TOverlayFrame* Frame, QLabel*& Message, QVBoxLayout*& Column) {
  // Message and Column are outputs: the caller keeps the label for its text and adds its buttons
  // to the column, under the message. The returned panel is the parent for those buttons.
  auto* outer = new QVBoxLayout(Frame);
  auto* background = new QWidget(Frame);
  background->setObjectName("BackgroundRectangle");
  background->setAttribute(Qt::WA_StyledBackground);
  Style::set(background, "surface", "scrim");
  auto* dim = new QVBoxLayout(background);
  auto* panel = new QWidget(background);
  panel->setObjectName("FramePanelRectangle");
  panel->setAttribute(Qt::WA_StyledBackground);
  Style::set(panel, "surface", "dialog");
  Column = new QVBoxLayout(panel);
  auto* logo = new QWidget(panel);
  logo->setObjectName("JOVSwapPanel");
  auto* logoRow = new QHBoxLayout(logo);
  QLabel* logoImage = Label(logo, "ZaZaviImage", nullptr, false);
  logoImage->setPixmap(SymbolPicture("VORU", kIconSide));
  logoRow->addStretch(1);
  logoRow->addWidget(logoImage);
  logoRow->addStretch(1);
  Message = Label(panel, "MessageLabel");
  Message->setAlignment(Qt::AlignCenter);
  Column->addWidget(logo);
  Column->addWidget(Message, 1);
  // Equal stretches above and below centre the panel vertically on the dim layer.
  dim->addStretch(1);
  dim->addWidget(panel);
  dim->addStretch(1);
  // Without margins the dim layer reaches the edges of the frame and covers the form below
  // completely.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(background);
  MarkSwapFamily(Frame);
  return panel;
}

}  // namespace

TJOVSwapNavigationBarFrame::TJOVSwapNavigationBarFrame(QWidget* Parent)
    : TNavigationBarFrame(Parent) {
  setObjectName("JOVSwapNavigationBarFrame");
  Panel1()->setObjectName("ZaZaviPanel");
  ActionButton()->setObjectName("CloseButton");
  BackButton()->hide();
}

// Alert.

TJOVSwapMessageFrame::TJOVSwapMessageFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  setObjectName("JOVSwapMessageFrame");
  QVBoxLayout* column = nullptr;
  QWidget* panel = OverlayPanel(this, FMessage, column);
  FBack = PillButton(panel, "BackButtonRectangle", "BackButtonText");
  FBack->SetCaption(GetText(Text::Back));
  auto* backHolder = new QWidget(panel);
  backHolder->setObjectName("BackBackgroundRectangle");
  auto* h = new QHBoxLayout(backHolder);
  h->setContentsMargins(0, 0, 0, 0);
  FBack->setParent(backHolder);
  h->addWidget(FBack);
  column->addWidget(backHolder);
  connect(FBack, &QPushButton::clicked, this, [this] { Hide(); });
}

void TJOVSwapMessageFrame::StartMessage(QWidget* Form, const std::string& AMessage) {
  if (!Form) return;
  // The frame must be on the form before it can fade in or take focus. A null form leaves the
  // alert as it was.
  AttachTo(Form);
  FadeIn();
  FMessage->setText(QString::fromStdString(AMessage));
  FBack->setFocus(Qt::OtherFocusReason);
}

void TJOVSwapMessageFrame::Hide() {
  // A second call during the fade, such as a click followed by the back key, is ignored, so one
  // fade runs and Detach is called once.
  if (!IsOnForm() || IsFadingOut()) return;
  FadeOut([this] { Detach(); });
}

void TJOVSwapMessageFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // Labels pass mouse events on to their parents, so a release on the message or the dim layer
  // ends here and closes the alert too. Accepting it keeps it from going on to the form
  // underneath.
  Event->accept();
  Hide();
}

// Invoice.

TJOVSwapPayFrame::TJOVSwapPayFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  setObjectName("JOVSwapPayFrame");
  QVBoxLayout* column = nullptr;
  QWidget* panel = OverlayPanel(this, FMessage, column);
  auto* buttons = new QWidget(panel);
  buttons->setObjectName("PayDeclineLayout");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  // The helper wraps a button in a named cell without margins and gives the cells equal stretch,
  // so Pay and Refuse share the row's width evenly. It captures locals by reference and must not
  // be kept beyond the constructor.
  auto holder = [&](const char* Name, const char* Button, const char* Caption, int Text,
                    const char* Variant) {
    auto* cell = new QWidget(buttons);
    cell->setObjectName(Name);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    TCaptionButton* b = PillButton(cell, Button, Caption, Variant);
    b->SetCaption(GetText(Text));
    SetMediumFontWeight(b->Caption());
    h->addWidget(b);
    row->addWidget(cell, 1);
    return b;
  };
  FPay = holder("PayLayout", "PayRectangle", "PayText", Text::Pay, "primary");
  FDecline = holder("DeclineLayout", "DeclineRectangle", "DeclineText", Text::Refuse, "secondary");
  column->addWidget(buttons);
  FBackButton = PillButton(panel, "BackRectangle", "BackText", "secondary");
  FBackButton->SetCaption(GetText(Text::Back));
  SetMediumFontWeight(FBackButton->Caption());
  column->addWidget(FBackButton);
}

void TJOVSwapPayFrame::DoInvoice(QWidget* Form, const TPayment& APayment) {
  if (!Form) return;
  // The invoice is stored before the frame appears, so Payment() already matches the message when
  // a button can be pressed.
  FPayment = APayment;
  AttachTo(Form);
  FadeIn();
  FMessage->setText(QString::fromStdString(GetTextFmt(
      Text::PleasePayOrDeclain,
      {APayment.PaymentContractName, APayment.Detail, std::to_string(APayment.Invoice)})));
  FShown = true;
  FPay->setFocus(Qt::OtherFocusReason);
}

void TJOVSwapPayFrame::Hide() {
  // The flag drops at once, before the fade and even when the frame is on no form. Shown()
  // therefore tells whether an invoice is on offer, not whether the frame can still be seen.
  FShown = false;
  if (!IsOnForm() || IsFadingOut()) return;
  FadeOut([this] { Detach(); });
}

// Help pop-up.

TJOVSwapHelpWindowsForm::TJOVSwapHelpWindowsForm(std::function<QWidget*()> Owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), FOwner(std::move(Owner)) {
  setObjectName("JOVSwapHelpWindowsForm");
  setAttribute(Qt::WA_TranslucentBackground);
  // Showing the help must not take the keyboard focus from the form the user is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kWidth, kHeight);
  MarkSwapFamily(this);
  FRectangle = new QWidget(this);
  FRectangle->setObjectName("JOVSwapHelpWindowsRectangle");
  FRectangle->setAttribute(Qt::WA_StyledBackground);
  // Presses pass through the rectangle and its text to the window itself, where mousePressEvent
  // starts the fade.
  FRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FRectangle->setGeometry(0, 0, kWidth, kHeight);
  auto* row = new QHBoxLayout(FRectangle);
  FText = Label(FRectangle, "HelpText");
  row->addWidget(FText);
  FEffect = new QGraphicsOpacityEffect(FRectangle);
  FEffect->setOpacity(0);
  FRectangle->setGraphicsEffect(FEffect);
  FFade.OnStep([this](double Value) { FEffect->setOpacity(Value); });
  FTimer.OnFinish([this] { FadeOut(); });
}

double TJOVSwapHelpWindowsForm::Opacity() const {
  return FEffect->opacity();
}

void TJOVSwapHelpWindowsForm::ShowHelp(const std::string& Text) {
  // Help may be asked for while an earlier one is waiting or fading. Stopping both glides first
  // keeps the old run from closing the window under the new text.
  FFade.Stop();
  FTimer.Stop();
  FText->setText(QString::fromStdString(Text));
  QWidget* owner = FOwner ? FOwner() : nullptr;
  if (!owner) return;
  const QRect bounds(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  // Centred near the bottom of the owner; the halving truncates towards zero.
  const int left = bounds.left() - (kWidth - bounds.width()) / 2;
  // The top lies 72 above the owner's bottom edge and the window is 52 high, which leaves a gap of
  // 20 below it.
  setGeometry(left, bounds.top() + bounds.height() - kAboveBottom, kWidth, kHeight);
  FFadingOut = false;
  FFadedOut = false;
  FEffect->setOpacity(0);
  show();
  raise();
  // An earlier FadeOut left a handler that closes the window. It has to be cleared, or the end of
  // this fade-in would close the help at once.
  FFade.OnFinish({});
  FFade.Start(0, 1, kFadeMs);
  // The waiting time starts together with the fade-in, so of the 4000 ms the text is fully opaque
  // for about 3500. The fade-out then adds another 500.
  FTimer.Start(0, 1, kShowMs);
}

void TJOVSwapHelpWindowsForm::FadeOut() {
  if (FFadingOut) return;
  FTimer.Stop();
  FFadingOut = true;
  // close() runs inside the glide's own finish handler, and closeEvent then calls Stop on that
  // same glide, so TGlide has to allow a Stop from there.
  FFade.OnFinish([this] {
    FFadedOut = true;
    close();
  });
  // The fade starts from the present opacity: a press at 0.4 during the fade-in goes from 0.4 to 0
  // without a jump to full.
  FFade.Start(FEffect->opacity(), 0, kFadeMs);
}

void TJOVSwapHelpWindowsForm::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  FadeOut();
}

void TJOVSwapHelpWindowsForm::closeEvent(QCloseEvent* Event) {
  // Only the user's own close waits for the fade; the application closing its windows (quitting)
  // must never be refused, or the quit is cancelled.
  if (Event->spontaneous() && !FFadedOut && isVisible()) {
    Event->ignore();
    FadeOut();
    return;
  }
  // A close that comes from the application can arrive in the middle of a run. Both glides are
  // stopped so that neither calls back into a closed window.
  FTimer.Stop();
  FFade.Stop();
  FFadingOut = false;
  Event->accept();
}

}  // namespace norvex::ui::swap
