// The payment list's tabs and rows, and the payment details.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTabWidget>

#include "TokensFixture.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/payments/PaymentListForm.h"
#include "ui/payments/PaymentScreens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Checks the payment list, the payment details and the start screen by feeding bills to the shell
// and reading the widgets back. The list sorts the bills over three tabs and keeps the full set
// behind a limited number of rows, while the details follow one payment by its ID. Presses go out
// to the mocked core through DoPayment, and its progress comes back through the shell as an
// update, a wait or a whole new list. The bills built here use their ID as the invoice number too,
// so texts and IDs can be compared directly.
TPayment Bill(int64_t ID, TPaymentStatus Status, bool CanPay) {
  TPayment payment;
  payment.ID = ID;
  payment.Status = Status;
  payment.CanPay = CanPay;
  payment.PaymentContractName = "shop";
  payment.Detail = "order";
  payment.Invoice = static_cast<int32_t>(ID);
  payment.Amount = 5;
  payment.CurrencySymbol = "HVN";
  payment.PaymentDate = 46000.5;
  payment.ChangeDate = 46001.25;
  return payment;
}

// IDs run from 1 to Count, so the bill with ID n sits at index n - 1; the tests rely on this when
// they pick rows by index.
TPayments Unpaid(int Count) {
  TPayments payments;
  for (int i = 1; i <= Count; ++i) payments.push_back(Bill(i, TPaymentStatus::UNPAID, true));
  return payments;
}

class PaymentScreensTest : public ScreensTest {
 protected:
  // The screen has to exist before the payments are delivered, because the shell passes them to
  // the open form.
  TPaymentListForm* OpenList(const TPayments& Payments) {
    Shell->ShowPaymentList();
    auto* form = dynamic_cast<TPaymentListForm*>(Shell->Screen(TScreen::PaymentList));
    Shell->DoContractPayments(Payments);
    return form;
  }

  static std::vector<int64_t> IDs(TPaymentListForm* Form, TPaymentListForm::TTab Tab) {
    std::vector<int64_t> ids;
    for (auto* row : Form->Rows(Tab)) ids.push_back(row->PaymentID());
    return ids;
  }

  // Builds the expected caption from the rows shown and the bills that belong to the tab:
  // Title(50, 120) ends in " (50/120)".
  std::string Title(int Shown, int Total) const {
    return GetText(519) + " (" + std::to_string(Shown) + "/" + std::to_string(Total) + ")";
  }
};

TEST_F(PaymentScreensTest, ShowingTheListAsksTheCore) {
  // Set before the screen opens, since the call is made while showing it. With no Times given, it
  // must happen exactly once.
  EXPECT_CALL(*Core, DoUpdatePayments());
  Shell->ShowPaymentList();
}

// A tab builds at most 50 rows, but its title still counts all the bills that belong there, so 120
// bills read 50/120. The Paid tab has none and reads 0/0.
TEST_F(PaymentScreensTest, OneHundredTwentyPayableBillsGiveFiftyRowsAndTheTitleFollowsTheTab) {
  TPaymentListForm* form = OpenList(Unpaid(120));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Rows(TPaymentListForm::Unpaid).size(), 50u);
  EXPECT_EQ(form->Title(), Title(50, 120));
  form->Tabs()->setCurrentIndex(TPaymentListForm::Paid);
  EXPECT_EQ(form->Title(), Title(0, 0));
  form->Tabs()->setCurrentIndex(TPaymentListForm::All);
  EXPECT_EQ(form->Title(), Title(50, 120));
  // The title describes the current tab, so Unpaid has to be in front again before its count is
  // checked after the update.
  form->Tabs()->setCurrentIndex(TPaymentListForm::Unpaid);

  // The 100th, beyond the rows shown, is paid: the stored list follows it.
  TPayment paid = Bill(100, TPaymentStatus::PAID, false);
  Shell->ShowPaymentUpdate(paid);
  // Bill 100 has no row, yet the total drops from 120 to 119 while the 50 rows stay full. The
  // stored entry at index 99 changes in place and the bill turns up on the Paid tab.
  EXPECT_EQ(form->Title(), Title(50, 119));
  EXPECT_EQ(form->Payments()[99].Status, TPaymentStatus::PAID);
  form->Tabs()->setCurrentIndex(TPaymentListForm::Paid);
  EXPECT_EQ(form->Title(), Title(1, 1));
  EXPECT_EQ(IDs(form, TPaymentListForm::Paid), std::vector<int64_t>{100});
}

// Bill 2 is PAID but still has CanPay set, so it belongs to both Unpaid and Paid. Bills 1 and 4,
// declined and failed, can't be paid and appear only under All. Each tab keeps the order in which
// the bills arrived.
TEST_F(PaymentScreensTest, EachStatusLandsOnItsTabs) {
  TPaymentListForm* form =
      OpenList({Bill(1, TPaymentStatus::DECLAIN, false), Bill(2, TPaymentStatus::PAID, true),
                Bill(3, TPaymentStatus::UNPAID, true), Bill(4, TPaymentStatus::ERROR, false)});
  EXPECT_EQ(IDs(form, TPaymentListForm::Unpaid), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(IDs(form, TPaymentListForm::Paid), (std::vector<int64_t>{2}));
  EXPECT_EQ(IDs(form, TPaymentListForm::All), (std::vector<int64_t>{1, 2, 3, 4}));
  const auto all = form->Rows(TPaymentListForm::All);
  EXPECT_EQ(all[0]->Status()->text().toStdString(), GetText(586));
  EXPECT_EQ(all[0]->Status()->property("payStatus").toString(), "declined");
  EXPECT_TRUE(all[0]->PayButton()->isHidden());
  EXPECT_EQ(all[3]->Status()->property("payStatus").toString(), "error");
  // A row shows either its status or its pay button: the unpaid bill has the button and the
  // declined one has the status.
  EXPECT_TRUE(all[2]->Status()->isHidden());
  EXPECT_FALSE(all[2]->PayButton()->isHidden());
}

// The same payment has a separate row on Unpaid and on All. A wait notice must disable both
// buttons, or the bill could be paid again from the other tab, and bill 3 must stay payable.
TEST_F(PaymentScreensTest, PayingDisablesTheButtonOnEveryTab) {
  TPayment both = Bill(2, TPaymentStatus::UNPAID, true);
  TPaymentListForm* form = OpenList({both, Bill(3, TPaymentStatus::UNPAID, true)});
  EXPECT_CALL(*Core, DoPayment(2, TPaymentStatus::PAID));
  Click(form->Rows(TPaymentListForm::Unpaid)[0]->PayButton());
  // The mocked core does nothing on DoPayment, so the wait is reported by hand, as a copy of the
  // bill with the flag set.
  both.Waiting = true;
  Shell->ShowPaymentWait(both);
  for (auto tab : {TPaymentListForm::Unpaid, TPaymentListForm::All}) {
    const auto rows = form->Rows(tab);
    EXPECT_FALSE(rows[0]->PayButton()->isEnabled()) << tab;
    EXPECT_TRUE(rows[1]->PayButton()->isEnabled()) << tab;
  }
}

TEST_F(PaymentScreensTest, AClickOpensTheDetailsButNotAtTheEndOfAFling) {
  TPaymentListForm* form = OpenList(Unpaid(50));
  form->resize(346, 600);
  form->show();
  // Lets the layout run so that the 50 rows overflow the 600 pixel form; without a scroll range
  // the scroller would have nowhere to go.
  QCoreApplication::processEvents();
  QScroller* scroller =
      QScroller::scroller(form->List(TPaymentListForm::Unpaid)->ScrollBox()->viewport());
  // Two seconds is long enough for the scroller to be still moving when the row is clicked.
  scroller->scrollTo(QPointF(0, 2000), 2000);
  ASSERT_EQ(scroller->state(), QScroller::Scrolling);
  form->Rows(TPaymentListForm::Unpaid)[3]->click();
  EXPECT_EQ(Shell->Screen(TScreen::PaymentPaid), nullptr);
  scroller->stop();
  // The same row clicked again once the scroller is at rest: index 3 is payment 4, and now the
  // details open.
  form->Rows(TPaymentListForm::Unpaid)[3]->click();
  auto* details = dynamic_cast<TPaymentPaidForm*>(Shell->Screen(TScreen::PaymentPaid));
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->PaymentID(), 4);
}

// Compares every cell with the caption above it at three widths, both for its left edge and for
// its width, allowing one pixel for rounding.
TEST_F(PaymentScreensTest, RowsKeepTheHeaderColumnsAtAnyWidth) {
  TPaymentListForm* form = OpenList(Unpaid(1));
  for (int width : {320, 346, 600}) {
    form->resize(width, 600);
    form->show();
    QCoreApplication::processEvents();
    // Delivers events still queued after the resize, so positions are read from a settled layout.
    QCoreApplication::sendPostedEvents();
    auto* row = form->Rows(TPaymentListForm::Unpaid)[0];
    auto* header = form->findChild<QWidget*>("rctnglBackUnpaid");
    // Only direct children count, so labels nested deeper can't shift the pairing. The captions
    // are matched by index to the cell names below and must come in that order.
    const auto captions = header->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(captions.size(), 4);
    const char* cells[] = {"lblID", "lblTitleDefi", "lblAmount", "StatusLayout"};
    for (int i = 0; i < 4; ++i) {
      auto* cell = row->findChild<QWidget*>(cells[i]);
      // Row and header have different parents, so both positions are mapped to the form before
      // they are compared.
      const int x = cell->mapTo(form, QPoint(0, 0)).x();
      EXPECT_NEAR(x, captions[i]->mapTo(form, QPoint(0, 0)).x(), 1) << width << cells[i];
      EXPECT_NEAR(cell->width(), captions[i]->width(), 1) << width << cells[i];
    }
  }
}

class PaymentDetailsTest : public PaymentScreensTest {
 protected:
  TPaymentPaidForm* Open(const TPayment& Payment) {
    Shell->ShowPaymentPaid(Payment);
    return dynamic_cast<TPaymentPaidForm*>(Shell->Screen(TScreen::PaymentPaid));
  }
};

// One form goes through three states, so each setInfo must also undo the last. The title joins
// contract name, detail and invoice, giving "shop order No.1".
TEST_F(PaymentDetailsTest, EachStatusShowsItsLineAndButtons) {
  TPaymentPaidForm* form = Open(Bill(1, TPaymentStatus::UNPAID, true));
  EXPECT_FALSE(Child<QWidget>(form, "Layout1")->isHidden());
  EXPECT_TRUE(Child<QWidget>(form, "PayRectangleLayout")->isHidden());
  EXPECT_EQ(Child<QLabel>(form, "lblTitleDeFi")->text(), "shop order No.1");

  form->setInfo(Bill(1, TPaymentStatus::PAID, false));
  EXPECT_TRUE(Child<QWidget>(form, "Layout1")->isHidden());
  EXPECT_EQ(Child<QLabel>(form, "lblStatus")->text().toStdString(), GetText(520));
  EXPECT_FALSE(Child<QLabel>(form, "Label2")->isHidden());
  EXPECT_FALSE(Child<QLabel>(form, "Label2")->text().isEmpty());

  TPayment failed = Bill(1, TPaymentStatus::ERROR, false);
  failed.StatusText = "Service says no";
  form->setInfo(failed);
  // The text that came with the failed payment takes the place of a stock status line, and Label2,
  // filled for a paid bill, is hidden again.
  EXPECT_EQ(Child<QLabel>(form, "lblStatus")->text(), "Service says no");
  EXPECT_EQ(Child<QLabel>(form, "lblStatus")->property("payStatus").toString(), "error");
  EXPECT_TRUE(Child<QLabel>(form, "Label2")->isHidden());
}

// News of payment 2 arrives in the three ways the shell has: an update, a list and a wait. The
// form holds payment 1, so its ID must stay, and its buttons must remain both shown and enabled.
TEST_F(PaymentDetailsTest, UpdatesOfAnotherPaymentAreIgnored) {
  TPaymentPaidForm* form = Open(Bill(1, TPaymentStatus::UNPAID, true));
  Shell->ShowPaymentUpdate(Bill(2, TPaymentStatus::PAID, false));
  Shell->DoContractPayments({Bill(2, TPaymentStatus::PAID, false)});
  TPayment other = Bill(2, TPaymentStatus::UNPAID, true);
  other.Waiting = true;
  Shell->ShowPaymentWait(other);
  EXPECT_EQ(form->PaymentID(), 1);
  EXPECT_FALSE(Child<QWidget>(form, "Layout1")->isHidden());
  EXPECT_TRUE(Child<QWidget>(form, "Layout1")->isEnabled());
}

// With GetNodeMode returning true, a press that the core accepts leaves the buttons disabled until
// news of the payment arrives.
TEST_F(PaymentDetailsTest, PayAndDeclineAnswerTheCoreAndWaitInLightMode) {
  TPaymentPaidForm* form = Open(Bill(7, TPaymentStatus::UNPAID, true));
  ON_CALL(*Core, GetNodeMode()).WillByDefault(Return(true));
  EXPECT_CALL(*Core, DoPayment(7, TPaymentStatus::DECLAIN));
  Click(Child<QPushButton>(form, "Rectangle1"));
  EXPECT_FALSE(Child<QWidget>(form, "Layout1")->isEnabled());

  // Fresh data for the same payment ends the wait, which is needed before the other button can be
  // pressed.
  form->setInfo(Bill(7, TPaymentStatus::UNPAID, true));
  // When the core throws, no answer will follow, so the form has to show the message and enable
  // the buttons again itself.
  EXPECT_CALL(*Core, DoPayment(7, TPaymentStatus::PAID)).WillOnce([](auto&&...) {
    throw std::runtime_error("forbidden payment status");
  });
  Click(Child<QPushButton>(form, "rctnglBackPay"));
  EXPECT_EQ(Shown, std::vector<std::string>{"forbidden payment status"});
  EXPECT_TRUE(Child<QWidget>(form, "Layout1")->isEnabled());
}

// The first visit shows the start screen, and its button creates the list. From then on
// ShowPaymentStart goes to the existing list.
TEST_F(PaymentScreensTest, StartGoesStraightToTheListOnceTheListExists) {
  Shell->ShowPaymentStart();
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::PaymentStart));
  Click(Child<QPushButton>(Shell->Screen(TScreen::PaymentStart), "StartHPayRectangle"));
  ASSERT_NE(Shell->Screen(TScreen::PaymentList), nullptr);
  Shell->ShowPaymentStart();
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::PaymentList));
}

}  // namespace
}  // namespace norvex::ui::test
