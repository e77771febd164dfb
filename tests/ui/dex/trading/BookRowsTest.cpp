// The order book's rows: step-rounded texts, depth bars from the book's middle, the shortened
// volume, and a tap or Enter taking a line.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <limits>

#include "../DexFixture.h"
#include "ui/dex/trading/BookRows.h"

namespace norvex::ui::test {
namespace {

class BookRowsTest : public DexTest {
 protected:
  static TOrderBookItemFrame Row(bool Buy, TDexLineBook Line, long double Largest,
                                 const TDexPairConfig& Config = MakePairSteps(0.01L, 0.001L)) {
    TOrderBookModel model(Buy, nullptr);
    model.Fill(MakePair("A", "K"), Config, {Line}, Largest);
    return model.Row(0);
  }
};

TEST_F(BookRowsTest, TextsRoundUpToTheSteps) {
  struct Case {
    long double amount, price, minBase, minCounter;
    const char *volume, *priceText;
  };
  const Case cases[] = {
      {2.345L, 1.23456L, 0.01L, 0.001L, "2.35", "1.235"},
      {2.344L, 1.2344L, 0.01L, 0.001L, "2.34", "1.234"},
      {9.96L, 5, 0.1L, 0.1L, "10.", "5"},  // the carry may leave the separator last
  };
  for (const Case& c : cases) {
    const TOrderBookItemFrame row =
        Row(false, {c.amount, c.price}, 10, MakePairSteps(c.minBase, c.minCounter));
    EXPECT_EQ(row.VolumeText().toStdString(), c.volume);
    EXPECT_EQ(row.PriceText().toStdString(), c.priceText);
  }
}

// Asks grow from their column's left edge, bids from their right edge: both from the middle.
TEST_F(BookRowsTest, DepthBarsGrowFromTheMiddle) {
  struct Case {
    bool buy;
    long double amount, largest;
    double left, width;
  };
  const Case cases[] = {
      {false, 4, 4, 0, 200}, {false, 2, 4, 0, 100}, {false, 1, 4, 0, 50},
      {false, 0, 4, 0, 0},   {true, 4, 4, 0, 200},  {true, 2, 4, 100, 100},
      {true, 1, 4, 150, 50}, {true, 0, 4, 200, 0},  {false, 3, 0, 0, 0},    // largest 0: no bar
      {true, 3, 0, 200, 0},  {true, 3, -1, 200, 0}, {false, 8, 4, 0, 200},  // kept in the row
  };
  const QRectF row(0, 0, 200, 20);
  for (const Case& c : cases) {
    const QRectF bar = Row(c.buy, {c.amount, 1}, c.largest).VolumeRectangle(row);
    EXPECT_DOUBLE_EQ(bar.left(), c.left) << c.buy << " " << static_cast<double>(c.amount);
    EXPECT_DOUBLE_EQ(bar.width(), c.width) << c.buy << " " << static_cast<double>(c.amount);
    EXPECT_DOUBLE_EQ(bar.height(), 20);
  }
}

// Figures the server should never send still leave an empty bar, not one of no size at all.
TEST_F(BookRowsTest, DepthBarOfUnusableFiguresIsEmpty) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    bool buy;
    long double amount, largest;
  };
  const Case cases[] = {{false, nan, 4}, {true, nan, 4}, {false, inf, inf}, {true, inf, inf}};
  const QRectF row(0, 0, 200, 20);
  for (const Case& c : cases) {
    const QRectF bar = Row(c.buy, {c.amount, 1}, c.largest).VolumeRectangle(row);
    EXPECT_DOUBLE_EQ(bar.width(), 0) << c.buy << " " << static_cast<double>(c.amount);
    EXPECT_DOUBLE_EQ(bar.left(), c.buy ? 200 : 0) << c.buy << " " << static_cast<double>(c.amount);
  }
}

TEST_F(BookRowsTest, VolumeShortensOnlyWhenItDoesNotFit) {
  const QFontMetricsF metrics(QFont{});
  struct Case {
    long double amount;
    double width;
    const char* want;
  };
  const Case cases[] = {
      {1500, 30, "1K"},
      {2500000, 30, "2M"},
      {999.123456L, 30, "999.1"},
      {1500, 1000, "1500"},  // room enough: untouched
  };
  for (const Case& c : cases) {
    TOrderBookItemFrame row = Row(false, {c.amount, 1}, 1, MakePairSteps(0.000001L, 1));
    row.FitVolumeText(c.width, metrics);
    EXPECT_EQ(row.VolumeText().toStdString(), c.want);
  }
}

TEST_F(BookRowsTest, TapAndEnterTakeTheLine) {
  TOrderBookView view(true, "BuyOrderBookVertScrollBox");
  view.resize(200, 100);
  view.Model().Fill(MakePair("A", "K"), MakePairSteps(0.01L, 0.01L), {{1, 2}, {3, 4}, {5, 6}}, 5);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QPoint second = view.visualRect(view.Model().index(1)).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
  view.setCurrentIndex(view.Model().index(2));
  QTest::keyClick(&view, Qt::Key_Return);
  ASSERT_EQ(Ui->OrderData.size(), 2u);
  EXPECT_EQ(Ui->OrderData[0].Amount, 3);
  EXPECT_EQ(Ui->OrderData[1].Price, 6);
  EXPECT_EQ(view.Model().rowCount(), 3);
  view.Model().Clear();
  EXPECT_EQ(view.Model().rowCount(), 0);
}

// A book that changes between press and release must not hand on a line the user never saw.
TEST_F(BookRowsTest, BookChangedUnderThePressTakesNothing) {
  TOrderBookView view(true, "BuyOrderBookVertScrollBox");
  view.resize(200, 100);
  view.Model().Fill(MakePair("A", "K"), MakePairSteps(0.01L, 0.01L), {{1, 2}, {3, 4}}, 3);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QPoint second = view.visualRect(view.Model().index(1)).center();
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, second);
  view.Model().Fill(MakePair("A", "K"), MakePairSteps(0.01L, 0.01L), {{1, 2}, {7, 9}}, 7);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, second);
  EXPECT_TRUE(Ui->OrderData.empty());
  // The same line after a refill of the book is still the one pressed.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, second);
  view.Model().Fill(MakePair("A", "K"), MakePairSteps(0.01L, 0.01L), {{1, 2}, {7, 9}}, 7);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, second);
  ASSERT_EQ(Ui->OrderData.size(), 1u);
  EXPECT_EQ(Ui->OrderData[0].Price, 9);
}

// Counts the rows it is asked to paint.
class TCountingBookDelegate : public TOrderBookDelegate {
 public:
  using TOrderBookDelegate::TOrderBookDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    ++Painted;
    TOrderBookDelegate::paint(Painter, Option, Index);
  }
  mutable int Painted = 0;
};

// A deep book costs a paint of what shows, not of every line.
TEST_F(BookRowsTest, PaintsOnlyTheVisibleRows) {
  TOrderBookView view(false, "SellOrderBookVertScrollBox");
  auto* delegate = new TCountingBookDelegate(&view);
  view.setItemDelegate(delegate);
  view.resize(200, 5 * TOrderBookView::kRowHeight);
  std::vector<TDexLineBook> lines(10000, TDexLineBook{1, 2});
  view.Model().Fill(MakePair("A", "K"), MakePairSteps(0.01L, 0.01L), std::move(lines), 1);
  QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  view.render(&painter);
  EXPECT_GT(delegate->Painted, 0);
  EXPECT_LE(delegate->Painted, 6);
}

}  // namespace
}  // namespace norvex::ui::test
