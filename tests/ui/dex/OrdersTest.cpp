// The orders screen: side and date filters, the cancel links and cancel all, answers for one
// pair, the row texts and the separators.
#include <QImage>
#include <QPainter>
#include <limits>

#include "DexFixture.h"
#include "ui/dex/OrdersForm.h"
#include "ui/dex/OrdersList.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

// Midnight of "today" on the fake clock, as a date-time value.
constexpr double kToday = 46373;
// Date-time values count days, with the time of day as the fraction, so one second is 1/86400 of a
// day.
constexpr double kSecond = 1.0 / 86400;

// Keeps one orders screen per test on a frozen clock. Tests hand answers straight to the form and
// then read back the rows of its list model, so no server is involved.
class OrdersTest : public DexTest {
 protected:
  // Collects the IDs in row order, so comparing the result checks which orders were filtered out
  // and also how the rest are arranged.
  static std::vector<int32_t> Ids(TDEXOrdersForm& Form) {
    std::vector<int32_t> ids;
    for (const TOrderRow& row : Form.List()->Model().Rows()) ids.push_back(row.Order.ID);
    return ids;
  }
  // The clock stands at noon of kToday, which leaves both edges of the day half a day away from
  // "now".
  TDEXOrdersForm Form{[] { return kToday + 0.5; }};
};

// Orders 1 and 3 are buys and stay. Order 4 is a buy too, but its pair "bad" has no slash to split
// it into two symbols, so it gets no row.
TEST_F(OrdersTest, SideFilterListsOneSide) {
  Form.SetDEXActiveOrders("", {MakeOrder(1, "b", "A/K"), MakeOrder(2, "s", "A/K"),
                               MakeOrder(3, "b", "B/K"), MakeOrder(4, "b", "bad")});
  EXPECT_EQ(Ids(Form), (std::vector<int32_t>{1, 3}));
  // No new answer is delivered here: the form has to keep the sells it hid earlier in order to
  // list order 2 now.
  Form.SetOrdersTypes(false);
  EXPECT_EQ(Ids(Form), std::vector<int32_t>{2});
  EXPECT_EQ(Child<QLabel>(&Form, "BuySellOrdersText")->text().toStdString(), "Sell");
}

// The range runs from kToday to kToday + 1 with both ends included. Order 4 sits on the first edge
// and order 2 on the last, while orders 5 and 3 miss them by one second. Order 2 is a sell, so
// this list is not narrowed to buys the way the open one is.
TEST_F(OrdersTest, ClosedRangeTakesTheEndDayAndItsNextMidnight) {
  Form.ClosedTextClick();
  Form.SetDEXTradingHistory(
      "",
      {MakeOrder(1, "b", "A/K", 2, kToday + 1 - kSecond), MakeOrder(2, "s", "A/K", 2, kToday + 1),
       MakeOrder(3, "b", "A/K", 2, kToday + 1 + kSecond), MakeOrder(4, "b", "A/K", 2, kToday),
       MakeOrder(5, "b", "A/K", 2, kToday - kSecond)});
  EXPECT_EQ(Ids(Form), (std::vector<int32_t>{1, 2, 4}));
  // The open list is not the closed one.
  Form.OpenTextClick();
  // Only the history was delivered, so switching to the open side must leave no rows and bring up
  // the hint for an empty list.
  EXPECT_TRUE(Ids(Form).empty());
  EXPECT_TRUE(Child<QWidget>(&Form, "NoOpenOrdersText")->isVisibleTo(&Form));
}

TEST_F(OrdersTest, AnswerForOnePairIsIgnored) {
  Form.SetDEXActiveOrders("", {MakeOrder(1, "b", "A/K")});
  // The empty pair in the first call stands for all pairs. An answer for a single pair must not
  // replace that list, otherwise order 1 would vanish from the screen.
  Form.SetDEXActiveOrders("A/K", {MakeOrder(2, "b", "A/K")});
  EXPECT_EQ(Ids(Form), std::vector<int32_t>{1});
}

// The order with ID 0 has a row but nothing the core could cancel by, so no request is expected
// for it. The others must go out as listed, 7, 3, 5, and not sorted by ID.
TEST_F(OrdersTest, CancelAllRequestsEachListedOrderInOrder) {
  Form.SetDEXActiveOrders("", {MakeOrder(7, "b", "A/K"), MakeOrder(3, "b", "B/K"),
                               MakeOrder(0, "b", "C/K"), MakeOrder(5, "b", "C/K")});
  {
    InSequence order;
    EXPECT_CALL(*Core, DEXRequestOrderCancel(7));
    EXPECT_CALL(*Core, DEXRequestOrderCancel(3));
    EXPECT_CALL(*Core, DEXRequestOrderCancel(5));
  }
  Form.CancelAllRectangleClick();
  // The rows change as soon as the requests are sent, without waiting for a new answer. Losing the
  // link also keeps the same order from being cancelled twice.
  for (const TOrderRow& row : Form.List()->Model().Rows()) {
    if (row.Order.ID == 0) continue;
    EXPECT_EQ(row.Status.toStdString(), "Closing");
    EXPECT_FALSE(row.CanCancel);
  }
}

// The percentage is the filled share, (Amount - Balance) / Amount: 10 with 7.5 left gives 25%. An
// Amount of 0 must give 0% instead of dividing by zero. The link needs both a nonzero ID and
// status 0 or 1.
TEST_F(OrdersTest, RowStatusAndCancelLink) {
  struct TCase {
    int32_t ID, Status;
    long double Amount, Balance;
    std::string Text;
    bool Link;
  };
  const std::vector<TCase> cases = {
      {1, 1, 10, 7.5, "25% completed", true},
      {1, 1, 10, 8.75, "12% completed", true},  // 12.5 goes to the even neighbour
      {1, 1, 0, 0, "0% completed", true},
      // A server's balance outside 0..Amount keeps the share within 0..100.
      {1, 1, 1, -1e30L, "100% completed", true},
      {1, 1, 1, 1e30L, "0% completed", true},
      {1, 0, 10, 10, "Waiting", true},
      {0, 1, 10, 5, "50% completed", false},
      {1, 2, 10, 0, "Completed", false},
      {1, 3, 10, 0, "Canceled", false},
      {1, 10, 10, 0, "Closing", false},
      {1, 7, 10, 0, "Canceled", false},
  };
  for (const TCase& c : cases) {
    TDexInfoOrder order = MakeOrder(c.ID, "b", "A/K", c.Status);
    order.Amount = c.Amount;
    order.Balance = c.Balance;
    // The row is built without a form or list, so a failure here points at the text and link rules
    // and not at the filters.
    const TOrderRow row = MakeOrderRow(order, "A", "K");
    EXPECT_EQ(row.Status.toStdString(), c.Text)
        << c.Status << " " << static_cast<double>(c.Balance);
    EXPECT_EQ(row.CanCancel, c.Link) << c.Text;
  }
}

// Row 0 is active and has a link, row 1 is completed. The same point is tapped twice, and only the
// readiness of the exchange differs between the taps.
TEST_F(OrdersTest, CancelLinkTapCancelsOnlyWhenReady) {
  Form.resize(346, 600);
  Form.show();
  Form.SetDEXActiveOrders("", {MakeOrder(9, "b", "A/K"), MakeOrder(8, "b", "A/K", 2)});
  TOrdersView* list = Form.List();
  // The list has to be laid out before visualRect gives usable row positions, hence the pending
  // events are run first.
  QApplication::processEvents();
  const QRect first = list->visualRect(list->Model().index(0));
  const QPoint link = TOrdersView::CancelRect(first).center();
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(false));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link);
  EXPECT_TRUE(Ui->Canceled.empty());
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, link);
  EXPECT_EQ(Ui->Canceled, std::vector<int32_t>{9});
  // -1 means that no press is pending. A row left here could pair up with a later, unrelated
  // release.
  EXPECT_EQ(list->PressedCancelRow(), -1);
  // Elsewhere on the row opens the detail, not a cancel.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(5, 5));
  EXPECT_EQ(Ui->Canceled.size(), 1u);
  EXPECT_TRUE(Ui->Called("ShowDEXOrderInfo"));
}

// Each of the three presses starts on the link of order 9 and ends differently. None may cancel
// anything, so the recorder is checked once after all of them.
TEST_F(OrdersTest, CancelLinkFiresOnlyWhenReleasedOnTheSameLink) {
  Form.resize(346, 600);
  Form.show();
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
  Form.SetDEXActiveOrders("", {MakeOrder(9, "b", "A/K"), MakeOrder(8, "b", "A/K")});
  TOrdersView* list = Form.List();
  QApplication::processEvents();
  const QRect first = list->visualRect(list->Model().index(0));
  const QRect second = list->visualRect(list->Model().index(1));
  const QPoint link = TOrdersView::CancelRect(first).center();
  // Dragged off the link onto the next row: the press is abandoned.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, link);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(5, 5));
  // Still on the row but off the link.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, link);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(5, 5));
  // The rows were rebuilt under the press: another order now sits there.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, link);
  // The release lands on the same pixel and on a link again, but that link now belongs to order 4.
  // Comparing only the row number would cancel the wrong order.
  Form.SetDEXActiveOrders("", {MakeOrder(4, "b", "A/K")});
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, link);
  EXPECT_TRUE(Ui->Canceled.empty());
  EXPECT_EQ(list->PressedCancelRow(), -1);
}

TEST_F(OrdersTest, NoSeparatorUnderTheLastRow) {
  Form.SetDEXActiveOrders("", {MakeOrder(1, "b", "A/K"), MakeOrder(2, "b", "A/K")});
  TOrdersView* list = Form.List();
  // The line gets a colour found nowhere else in the picture, so a single pixel tells whether it
  // was drawn.
  list->setProperty("lineColor", QColor(Qt::red));
  QImage image(346, TOrdersView::kRowHeight, QImage::Format_ARGB32);
  // Paints one row onto a cleared black image and samples the middle of its bottom pixel line, x =
  // 173 of 346. Clearing matters because both calls share the image.
  auto lineAt = [&](int Row) {
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 346, TOrdersView::kRowHeight);
    QPainter painter(&image);
    list->itemDelegate()->paint(&painter, option, list->Model().index(Row));
    painter.end();
    return image.pixelColor(173, TOrdersView::kRowHeight - 1) == QColor(Qt::red);
  };
  EXPECT_TRUE(lineAt(0));
  EXPECT_FALSE(lineAt(1));
}

// The order requests are expected exactly once, so the second show, with the exchange not ready,
// must not send them again.
TEST_F(OrdersTest, ShowAsksForAllPairsWhenReady) {
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
  EXPECT_CALL(*Core, DEXRequestHistoryOrders(""));
  EXPECT_CALL(*Core, DEXRequestActiveOrders(""));
  EXPECT_CALL(*Core, SetDEXReady(_)).Times(0);
  Form.show();
  Form.hide();
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(false));
  // gmock tries the newest matching expectation first, so this one takes the "Error" call before
  // the Times(0) above can reject it.
  EXPECT_CALL(*Core, SetDEXReady("Error"));
  Form.show();
}

TEST_F(OrdersTest, DateUsesTheLocaleSeparators) {
  TOrderTexts texts;
  texts.DateSeparator = '.';
  texts.TimeSeparator = ':';
  // 1999-12-31 is day 36525 of the date-time values.
  EXPECT_EQ(FormatOrderDate(36525 + 0.5 + kSecond, texts).toStdString(), "31.12.1999 12:00:01");
  // A quarter of a second before midnight is cut to 23:59:59. Rounding to the nearest second would
  // move the text into the next day and year.
  EXPECT_EQ(FormatOrderDate(36525 + 1 - kSecond / 4, texts).toStdString(), "31.12.1999 23:59:59");
}

// The first and last accepted days are 1 January 0001 and 31 December 9999; one day further on
// either side gives an empty text.
TEST_F(OrdersTest, DateOutsideTheCalendarShowsNothing) {
  TOrderTexts texts;
  texts.DateSeparator = '.';
  texts.TimeSeparator = ':';
  EXPECT_EQ(FormatOrderDate(-693593, texts).toStdString(), "01.01.0001 00:00:00");
  EXPECT_EQ(FormatOrderDate(2958465.5, texts).toStdString(), "31.12.9999 12:00:00");
  // Converting NaN, an infinity or 1e300 to an integer is undefined in C++, so the range has to be
  // settled before any such conversion.
  for (double outside :
       {-693594.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()})
    EXPECT_EQ(FormatOrderDate(outside, texts).toStdString(), "") << outside;
}

}  // namespace
}  // namespace norvex::ui::test
