/*
 * Builds the two payment screens and fills the bill screen from a payment record. The constructors
 * lay out the widgets and wire the buttons; setInfo then supplies the texts and decides which of
 * the status and button blocks are seen. A click travels through Answer to the core together with
 * the stored payment ID, so setInfo has to run before an answer can name a bill. The bill screen
 * reaches the core through CoreOr and WithCore, while the start screen only navigates.
 */
#include "ui/payments/PaymentScreens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

TPaymentStartForm::TPaymentStartForm(QWidget* Parent) : QWidget(Parent) {
  auto* layout = MakeFormLayout(this, "PaymentStartForm");
  const TScreenBody body = MakeScreenBody(this, layout, "MainRectangle");
  auto* picture = MakeLabel(body.Content, "RPLogoPath", false);
  picture->setAlignment(Qt::AlignCenter);
  // No size or pixel ratio is passed, so the picture comes at its own size and the application's
  // ratio; kDefaultEmblem steps in when "payment_start" is not registered.
  picture->setPixmap(TResourcesForm::Instance().GetBitmapDefault("payment_start", kDefaultEmblem));
  body.Column->addWidget(picture);
  auto* info = new QWidget(body.Content);
  info->setObjectName("HPayInfoLayout");
  auto* infoColumn = new QVBoxLayout(info);
  infoColumn->setContentsMargins(0, 0, 0, 0);
  // The head line has no text of its own.
  auto* head = MakeLabel(info, "HPayHeadLabel");
  head->hide();
  auto* text1 = MakeLabel(info, "HPayLabel1");
  text1->setText(Q(GetText(Text::YourSmartContracts)));
  Style::set(text1, "type", "title");
  auto* text2 = MakeLabel(info, "HPayLabel2");
  text2->setText(Q(GetText(Text::ManagePayAndControl)));
  infoColumn->addWidget(head);
  infoColumn->addWidget(text1);
  infoColumn->addWidget(text2);
  // This stretch and the one after the info block share the spare height, so the texts float
  // midway between the picture and the end of the column.
  body.Column->addStretch();
  body.Column->addWidget(info);
  body.Column->addStretch();
  const TStartButtons buttons = MakeStartButtons(this, layout, 518);
  FStart = buttons.Start;
  TCaptionButton* cancel = buttons.Cancel;
  connect(FStart, &QPushButton::clicked, [this] {
    norvex::UI->ShowPaymentList();
    close();
  });
  connect(cancel, &QPushButton::clicked, [] { norvex::UI->Backward(); });
}

void TPaymentStartForm::keyPressEvent(QKeyEvent* Event) {
  // Going through click() runs the same slot as the mouse and does nothing while the button is
  // disabled. The key is used up here; other keys go on to QWidget.
  if (IsEnter(Event)) return FStart->click();
  QWidget::keyPressEvent(Event);
}

TPaymentPaidForm::TPaymentPaidForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "PaymentPaidForm");
  auto* bar = MakeBar(this, layout, "NavigationBar", true);
  bar->ActionButton()->hide();
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  auto* title = MakeLabel(body.Content, "lblPaymentPaid");
  Style::set(title, "type", "title");
  FDate = MakeLabel(body.Content, "Label1");
  Style::set(FDate, "tone", "text2");
  body.Column->addWidget(title);
  body.Column->addWidget(FDate);

  auto* forPay = MakeCard(body.Content, "lytForPay");
  auto* forPayColumn = new QVBoxLayout(forPay);
  FForPay = MakeLabel(forPay, "lblForPay");
  Style::set(FForPay, "tone", "text2");
  FTitle = MakeLabel(forPay, "lblTitleDeFi");
  auto* price = MakeLabel(forPay, "lblPrice");
  price->hide();
  forPayColumn->addWidget(FForPay);
  forPayColumn->addWidget(FTitle);
  forPayColumn->addWidget(price);
  body.Column->addWidget(forPay);

  auto* details = MakeCard(body.Content, "lytSmartContractID");
  auto* detailColumn = new QVBoxLayout(details);
  auto* amount = MakeLabel(details, "lblAmount");
  amount->setText(Q(GetText(Text::Amount)));
  Style::set(amount, "tone", "text2");
  FAmountValue = MakeLabel(details, "lblAmountValue");
  Style::set(FAmountValue, "type", "amountL");
  detailColumn->addWidget(amount);
  detailColumn->addWidget(FAmountValue);
  // Part of the layout, with nothing to open yet.
  auto* explorer = new QWidget(details);
  explorer->setObjectName("rctnglBackGotToExplorer");
  explorer->hide();
  // Status and change date share one container, so setInfo can hide both with a single call.
  FStatusLayout = new QWidget(details);
  FStatusLayout->setObjectName("PayRectangleLayout");
  auto* statusColumn = new QVBoxLayout(FStatusLayout);
  statusColumn->setContentsMargins(0, 0, 0, 0);
  FStatus = MakeLabel(FStatusLayout, "lblStatus");
  FChangeDate = MakeLabel(FStatusLayout, "Label2");
  Style::set(FChangeDate, "tone", "text2");
  statusColumn->addWidget(FStatus);
  statusColumn->addWidget(FChangeDate);
  // The two buttons share a parent because disabling or hiding it acts on both at once.
  FButtons = new QWidget(details);
  FButtons->setObjectName("Layout1");
  auto* buttonColumn = new QVBoxLayout(FButtons);
  buttonColumn->setContentsMargins(0, 0, 0, 0);
  FPay = new TCaptionButton("rctnglBackPay", "txtPay", FButtons);
  Style::set(FPay, "variant", "primary");
  FDecline = new TCaptionButton("Rectangle1", "Text1", FButtons);
  Style::set(FDecline, "variant", "secondary");
  buttonColumn->addWidget(FPay);
  buttonColumn->addWidget(FDecline);
  // Status first, buttons second.
  detailColumn->addWidget(FStatusLayout);
  detailColumn->addWidget(FButtons);
  body.Column->addWidget(details);
  body.Column->addStretch();
  // The status passed here is the user's answer, not the new state of the screen: the shown status
  // changes only when setInfo is called again.
  connect(FPay, &QPushButton::clicked, [this] { Answer(TPaymentStatus::PAID); });
  connect(FDecline, &QPushButton::clicked, [this] { Answer(TPaymentStatus::DECLAIN); });
}

// The form can be filled again for another bill. The lines before the switch therefore undo what
// an earlier call may have left behind (disabled buttons, a hidden status block, a visible change
// date, an old status style), and each case then changes only what differs.
void TPaymentPaidForm::setInfo(const TPayment& Payment) {
  FPaymentID = Payment.ID;
  FForPay->setText(Q(GetText(Text::ForPay)));
  // Contract name "Rent", detail "May" and invoice 12 give "Rent May No.12".
  FTitle->setText(Q(Payment.PaymentContractName + " " + Payment.Detail + " No." +
                    std::to_string(Payment.Invoice)));
  // With no core, or when formatting throws, the amount is left empty instead of showing the
  // previous bill's sum.
  FAmountValue->setText(Q(CoreOr(std::string(), [&](IAppCore& core) {
    return core.FormatAmount(Payment.CurrencySymbol, true, Payment.Amount);
  })));
  FPay->SetCaption(GetText(Text::Pay));
  FDecline->SetCaption(GetText(Text::Refuse));
  Style::set(FStatus, "payStatus", "pending");
  // Lifts the lock that ShowPaymentWait set; without this a reused form would keep its buttons
  // disabled.
  FButtons->setEnabled(true);
  FDate->setText(Q(FormatDateTimeLocal(Payment.PaymentDate)));
  // This label has no field, so it is looked up by the name given to it in the constructor; the
  // two names have to stay equal.
  findChild<QLabel*>("lblPaymentPaid")->setText(Q(GetText(Text::Payment)));
  FStatusLayout->show();
  // CanPay alone decides whether the buttons are seen; the status cases below don't touch them.
  FButtons->setVisible(Payment.CanPay);
  FChangeDate->hide();
  switch (Payment.Status) {
    case TPaymentStatus::UNPAID:
      // An unpaid bill has no status to tell, so the whole block goes and the pending style set
      // above stays out of sight.
      FStatusLayout->hide();
      break;
    case TPaymentStatus::PAID:
      FStatus->setText(Q(GetText(Text::Paid)));
      Style::set(FStatus, "payStatus", "paid");
      FChangeDate->setText(Q(FormatDateTimeLocal(Payment.ChangeDate)));
      FChangeDate->show();
      break;
    case TPaymentStatus::DECLAIN:
      FStatus->setText(Q(GetText(Text::Declain)));
      Style::set(FStatus, "payStatus", "declined");
      FChangeDate->setText(Q(FormatDateTimeLocal(Payment.ChangeDate)));
      FChangeDate->show();
      break;
    case TPaymentStatus::ERROR:
      // The text comes from the payment itself, not the text table, and the change date stays
      // hidden.
      FStatus->setText(Q(Payment.StatusText));
      Style::set(FStatus, "payStatus", "error");
      break;
  }
  // This must come after the buttons are enabled above, or the lock would be undone at once. A
  // waiting bill that can be paid shows its buttons greyed out.
  if (Payment.Waiting) ShowPaymentWait();
}

void TPaymentPaidForm::ShowPaymentWait() {
  FButtons->setEnabled(false);
}

// If DoPayment throws, WithCore stops the work there and reports the error, so the buttons are not
// locked and the user can try again. In node mode a request that went through locks both buttons,
// which prevents a second answer until setInfo runs.
void TPaymentPaidForm::Answer(TPaymentStatus Status) {
  WithCore([&](IAppCore& core) {
    core.DoPayment(FPaymentID, Status);
    if (core.GetNodeMode()) ShowPaymentWait();
  });
}

}  // namespace norvex::ui
