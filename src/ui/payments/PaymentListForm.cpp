/*
 * Shows payments in three filtered lists and passes the user's choices on. CreateTransactionsItems
 * copies the payments into FPayments, and Refill builds each tab's rows from that copy. A row's
 * click handlers carry an index into FPayments, so that list must not be reordered or shortened
 * without refilling every tab. Pay and Open go out to the core and the shell, while
 * ShowPaymentWait and PaymentUpdate find their rows by payment ID. Header strips and rows share
 * the same column fractions and padding, which keeps captions above their values.
 */
#include "ui/payments/PaymentListForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/base/GlideGuard.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

namespace {

constexpr int kColumnPad = 8;  // the same inner padding on the header and the row cards
constexpr int kPayExtraWidth = 20;
// Height of the upper line with the four columns; in a row of 70 this leaves 26 for the date
// below.
constexpr int kTimeTop = 44;

// The shared fractions as the vector that DistributeHorizontally is given; they add up to 0.97, so
// they do not claim the full width.
std::vector<double> Fractions() {
  return {kPaymentColumns.begin(), kPaymentColumns.end()};
}

// Lays its four captions over the row columns whenever it is resized.
class TPaymentHeader : public QWidget {
 public:
  TPaymentHeader(const char* Name, bool Unpaid, QWidget* Parent) : QWidget(Parent) {
    setObjectName(Name);
    setAttribute(Qt::WA_StyledBackground);
    Style::set(this, "surface", "bar");
    setContentsMargins(kColumnPad, 0, kColumnPad, 0);
    setMinimumHeight(TCaptionButton::kMinHeight);
    // Zero stands for the literal "ID", the rest are text table numbers. The last caption depends
    // on whether the strip heads the unpaid list.
    const int captions[] = {0, 535, 171, Unpaid ? 522 : 523};
    for (int id : captions) {
      auto* label = MakeLabel(this, "", true);
      label->setText(id ? Q(GetText(id)) : QStringLiteral("ID"));
      Style::set(label, "tone", "text2");
      FCaptions.push_back(label);
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    DistributeHorizontally({FCaptions.begin(), FCaptions.end()}, Fractions(), this);
    // The x and width come from the call above; this adds the full height and a top of 0.
    for (QLabel* label : FCaptions) label->setGeometry(label->x(), 0, label->width(), height());
  }

 private:
  std::vector<QLabel*> FCaptions;
};

}  // namespace

TPaymentItemFrame::TPaymentItemFrame(QWidget* Header, int Index, QWidget* Parent)
    : QPushButton(Parent), FHeader(Header), FIndex(Index) {
  setFixedHeight(kHeight);
  setFlat(true);
  FCard = MakeCard(this, "MainRectangle");
  FCard->setContentsMargins(kColumnPad, 0, kColumnPad, 0);
  // In Qt this attribute also covers a widget's children, so with it set the Pay button inside the
  // card could not be clicked.
  FCard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  FID = MakeLabel(FCard, "lblID", false);
  FTitle = MakeLabel(FCard, "lblTitleDefi", false);
  FTitle->setProperty("elides", true);
  FAmount = MakeLabel(FCard, "lblAmount", true);
  FStatusLayout = new QWidget(FCard);
  FStatusLayout->setObjectName("StatusLayout");
  auto* statusRow = new QHBoxLayout(FStatusLayout);
  statusRow->setContentsMargins(0, 0, 0, 0);
  FStatus = MakeLabel(FStatusLayout, "lblStatus", true);
  FPay = new TCaptionButton("rctnglBackPay", "txtPay", FStatusLayout);
  FPay->Caption()->setWordWrap(false);
  Style::set(FPay, "variant", "primary");
  statusRow->addWidget(FStatus);
  statusRow->addWidget(FPay);
  statusRow->addStretch();
  FTime = MakeLabel(FCard, "TimeLabel", false);
  Style::set(FTime, "tone", "text2");
  // Text must not catch the mouse, or a click on it could miss the row button. FStatusLayout is
  // left out because it holds the Pay button.
  for (QWidget* label : {static_cast<QWidget*>(FID), static_cast<QWidget*>(FTitle),
                         static_cast<QWidget*>(FAmount), static_cast<QWidget*>(FTime)})
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaymentItemFrame::SetPayment(const TPayment& Payment) {
  FPaymentID = Payment.ID;
  FID->setText(QString::number(Payment.ID));
  FTitleText = Q(Payment.PaymentContractName + " " + Payment.Detail);
  FTitle->setToolTip(FTitleText);
  FAmount->setText(Q(CoreOr(std::string(), [&](IAppCore& core) {
    return core.FormatAmount(Payment.CurrencySymbol, true, Payment.Amount);
  })));
  FTime->setText(Q(FormatDateTimeLocal(Payment.PaymentDate)));
  const bool unpaid = Payment.Status == TPaymentStatus::UNPAID;
  // Status text and Pay button share one cell, and exactly one of them is visible.
  FStatus->setVisible(!unpaid);
  FPay->setVisible(unpaid);
  FPay->SetCaption(GetText(Text::Pay));
  switch (Payment.Status) {
    case TPaymentStatus::UNPAID:
      FStatus->clear();
      Style::set(FStatus, "payStatus", "pending");
      break;
    case TPaymentStatus::PAID:
      FStatus->setText(Q(GetText(Text::Paid)));
      Style::set(FStatus, "payStatus", "paid");
      break;
    case TPaymentStatus::DECLAIN:
      FStatus->setText(Q(GetText(Text::Declain)));
      Style::set(FStatus, "payStatus", "declined");
      break;
    case TPaymentStatus::ERROR:
      FStatus->setText(Q(GetText(Text::Error)));
      Style::set(FStatus, "payStatus", "error");
      break;
  }
  // Also lifts the lock set by ShowWait once the payment is no longer waiting.
  FPay->setEnabled(!Payment.Waiting);
  // New texts need a new layout even though the size is unchanged: the title label is filled there
  // and the Pay width measured. The handler ignores its argument, so null is fine.
  resizeEvent(nullptr);
}

void TPaymentItemFrame::ShowWait() {
  FPay->setEnabled(false);
}

void TPaymentItemFrame::resizeEvent(QResizeEvent*) {
  FCard->setGeometry(rect());
  // The header's own width and padding, so rows line up with its captions at any width.
  const int top = 0;
  const int lineHeight = kTimeTop;
  DistributeHorizontally({FID, FTitle, FAmount, FStatusLayout}, Fractions(), FCard);
  // Has to run before the title is elided below, since that measures the width the label has by
  // then.
  for (QWidget* w : {static_cast<QWidget*>(FID), static_cast<QWidget*>(FTitle),
                     static_cast<QWidget*>(FAmount), FStatusLayout})
    w->setGeometry(w->x(), top, w->width(), lineHeight);
  // Names elide at the end in rows.
  FTitle->setText(FTitle->fontMetrics().elidedText(FTitleText, Qt::ElideRight, FTitle->width()));
  const int payWidth = FPay->Caption()->sizeHint().width() + kPayExtraWidth;
  // The caption's width plus padding, but never beyond the cell: a caption of 30 asks for 50, and
  // in a cell of 40 the button gets 40.
  FPay->setFixedWidth(std::min(payWidth, FStatusLayout->width()));
  // The date spans the whole row between the paddings: a card 300 wide gives it 284.
  FTime->setGeometry(
      FCard->contentsMargins().left(), lineHeight,
      FCard->width() - FCard->contentsMargins().left() - FCard->contentsMargins().right(),
      height() - lineHeight);
  (void)FHeader;
}

TPaymentListForm::TPaymentListForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "PaymentListForm");
  MakeBar(this, layout, "NavigationBar", false);
  FTitle = MakeLabel(this, "lblApplications");
  Style::set(FTitle, "type", "title");
  FTitle->setText(Q(GetText(Text::Transactions)));
  auto* titleBox = new QWidget(this);
  auto* titleRow = new QVBoxLayout(titleBox);
  titleRow->addWidget(FTitle);
  layout->addWidget(titleBox);
  FTabs = new QTabWidget(this);
  FTabs->setObjectName("tbcTypeTransactions");
  FTabs->tabBar()->setExpanding(true);
  FTabs->tabBar()->setDocumentMode(true);
  FTabs->setDocumentMode(true);
  const char* tabNames[] = {"tbtmUnpaid", "tbtmPaid", "tbtmAll"};
  const char* headerNames[] = {"rctnglBackUnpaid", "rctnglBackPaid", "rctnglBackAllField"};
  const char* listNames[] = {"lstUnpaid", "lstPaid", "lstAll"};
  const int tabTexts[] = {521, 520, 133};
  // The loop counter doubles as TTab, so the name and text arrays must keep the order unpaid,
  // paid, all.
  for (int t = 0; t < 3; ++t) {
    auto* page = new QWidget;
    page->setObjectName(tabNames[t]);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FHeaders[t] = new TPaymentHeader(headerNames[t], t == Unpaid, page);
    FLists[t] = new TScrollViewFrame(page);
    FLists[t]->setObjectName(listNames[t]);
    column->addWidget(FHeaders[t]);
    column->addWidget(FLists[t], 1);
    FTabs->addTab(page, Q(GetText(tabTexts[t])));
  }
  layout->addWidget(FTabs, 1);
  // Set by hand for the first tab, because its currentChanged came while the tabs were being
  // added, before the connection below.
  SetControlledScrollBox(FLists[Unpaid]->ScrollBox());
  connect(FTabs, &QTabWidget::currentChanged, [this](int Index) {
    // The index is -1 when no tab is current, which must not reach the array.
    if (Index >= 0 && Index < 3) SetControlledScrollBox(FLists[Index]->ScrollBox());
    RefreshTitle();
  });
}

void TPaymentListForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  WithCore([](IAppCore& core) { core.DoUpdatePayments(); });
}

void TPaymentListForm::keyPressEvent(QKeyEvent* Event) {
  // Enter on a focused row opens it (the row is a button).
  if (IsEnter(Event))
    if (auto* row = dynamic_cast<TPaymentItemFrame*>(focusWidget())) return row->click();
  TBaseForm::keyPressEvent(Event);
}

void TPaymentListForm::CreateTransactionsItems(const TPayments& Payments) {
  // Stored first, because Refill reads FPayments and not the argument.
  FPayments = Payments;
  for (TTab tab : {Unpaid, Paid, All}) {
    FLists[tab]->ScrollBox()->verticalScrollBar()->setValue(0);
    Refill(tab);
  }
}

void TPaymentListForm::Refill(TTab Tab) {
  // Both counters restart, as Refill recounts the whole list. They differ once the row limit is
  // hit: 73 paid bills give 50 shown and 73 in total, and the title reads "(50/73)".
  FShown[Tab] = 0;
  FTotal[Tab] = 0;
  TStackViewFrame* stack = FLists[Tab]->Content();
  // Painting is off while rows are replaced, so the list does not redraw for each one; it must be
  // turned on again below.
  stack->setUpdatesEnabled(false);
  stack->Clear();
  for (size_t i = 0; i < FPayments.size(); ++i) {
    const TPayment& payment = FPayments[i];
    // The unpaid tab goes by CanPay, not by status, so an unpaid bill that cannot be paid is
    // listed under All alone.
    const bool belongs = Tab == All || (Tab == Unpaid && payment.CanPay) ||
                         (Tab == Paid && payment.Status == TPaymentStatus::PAID);
    if (!belongs) continue;
    ++FTotal[Tab];
    // Goes on instead of stopping, so that the total still counts the bills beyond the limit.
    if (FShown[Tab] >= kPaymentRowsMax) continue;
    ++FShown[Tab];
    // The position in FPayments, not the row number; the two differ as soon as a bill has been
    // filtered out.
    const int index = static_cast<int>(i);
    auto* row = new TPaymentItemFrame(FHeaders[Tab], index, stack);
    row->SetPayment(payment);
    connect(row->PayButton(), &QPushButton::clicked, [this, index] { Pay(index); });
    connect(row, &QPushButton::clicked, [this, index, Tab] { Open(index, Tab); });
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    row->show();
  }
  stack->DoRealign();
  stack->setUpdatesEnabled(true);
  // The title follows the current tab, so refilling another one leaves its counts as they were.
  RefreshTitle();
}

std::string TPaymentListForm::Title() const {
  return FTitle->text().toStdString();
}

void TPaymentListForm::RefreshTitle() {
  const int tab = FTabs->currentIndex();
  if (tab < 0 || tab > 2) return;
  FTitle->setText(Q(GetText(Text::Transactions) + " (" + std::to_string(FShown[tab]) + "/" +
                    std::to_string(FTotal[tab]) + ")"));
}

std::vector<TPaymentItemFrame*> TPaymentListForm::Rows(TTab Tab) const {
  std::vector<TPaymentItemFrame*> rows;
  for (QWidget* widget : FLists[Tab]->Content()->Rows())
    if (auto* row = dynamic_cast<TPaymentItemFrame*>(widget)) rows.push_back(row);
  return rows;
}

void TPaymentListForm::Pay(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FPayments.size())) return;
  WithCore([&](IAppCore& core) {
    core.DoPayment(FPayments[Index].ID, TPaymentStatus::PAID);
    // In node mode the bill is marked in the stored copy, and it drops out of the unpaid tab at
    // the next Refill. The status stays as it is until PaymentUpdate or a new list brings another.
    if (core.GetNodeMode()) FPayments[Index].CanPay = false;
  });
}

void TPaymentListForm::Open(int Index, TTab Tab) {
  // A release at the end of a fling only stops the list.
  if (IsScrolling(FLists[Tab]->ScrollBox())) return;
  if (Index < 0 || Index >= static_cast<int>(FPayments.size())) return;
  norvex::UI->ShowPaymentPaid(FPayments[Index]);
}

void TPaymentListForm::ShowPaymentWait(const TPayment& Payment) {
  // One bill can have a row on two tabs, for instance Unpaid and All, so each list is searched. A
  // bill past the row limit has no row and is passed over.
  for (TTab tab : {Unpaid, Paid, All})
    for (TPaymentItemFrame* row : Rows(tab))
      if (row->PaymentID() == Payment.ID) row->ShowWait();
}

void TPaymentListForm::PaymentUpdate(const TPayment& Payment) {
  // Stored by ID, so a payment past the rows shown is not lost either.
  for (auto& stored : FPayments)
    if (stored.ID == Payment.ID) stored = Payment;
  // On All a bill never changes place, so its row is updated where it stands. The other two tabs
  // are rebuilt, because a new status can move the bill from one to the other. An unknown ID adds
  // nothing.
  for (TPaymentItemFrame* row : Rows(All))
    if (row->PaymentID() == Payment.ID) row->SetPayment(Payment);
  Refill(Paid);
  Refill(Unpaid);
}

}  // namespace norvex::ui
