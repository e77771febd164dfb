/*
 * Checks small helpers for controls and dates: locale dates, evenly spread cells, scrolling a
 * control into view, clicks made from code, the bounds of children and a change of font weight.
 * The layout tests use real widgets with fixed sizes, so the expected positions follow from plain
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/util/Controls.h"
#include "ui/util/DateText.h"

namespace norvex::ui {
namespace {

// Order, separators and zero padding stay those of the locale, as in Turkish 5.03.2026, where the
// month is padded and the day is not.
TEST(ShortDate, YearInFourDigitsInTheLocalesOwnOrder) {
  const QDate date(2026, 3, 5);
  const struct {
    const char* Locale;
    const char* Shown;
  } cases[] = {{"en_US", "3/5/2026"},
               {"ru_RU", "05.03.2026"},
               {"es_ES", "5/3/2026"},
               {"tr_TR", "5.03.2026"},
               {"de_DE", "05.03.2026"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShortDate(date, QLocale(c.Locale)).toStdString(), c.Shown) << c.Locale;
    // Only the beginning is compared, because the way the time is written differs between locales
    // too.
    EXPECT_TRUE(
        FormatShortDateTime(QDateTime(date, QTime(9, 7)), QLocale(c.Locale)).startsWith(c.Shown))
        << c.Locale;
  }
}

TEST(DistributeHorizontally, LeavesEqualGapsBetweenFractions) {
  QWidget parent;
  parent.resize(346, 70);
  parent.setContentsMargins(10, 0, 10, 0);
  std::vector<QWidget*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(new QWidget(&parent));
  cells[2] = nullptr;  // a missing cell keeps its place
  DistributeHorizontally(cells, std::vector<double>(5, 0.174), &parent);
  // The width of 346 less 10 of padding on either side. Five cells of 0.174 take 0.87 of it, and
  // the remaining 0.13 is shared by four gaps, 0.0325 each.
  const double area = 326;
  const double gap = 0.0325 * area;
  const std::vector<int> xs = {0, 1, 3, 4};
  for (int i : xs) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->width(), qRound(0.174 * area));
    // Positions are cut to whole pixels, not rounded: cell 1 starts at 10 + int(67.319) = 77. The
    // tiny addend keeps a floating-point error from pulling a whole number down by one.
    EXPECT_EQ(cells[i]->x(), 10 + int(i * (0.174 * area + gap) + 1e-9));
  }
  EXPECT_NEAR(cells[4]->x() + cells[4]->width(), 336, 1.0) << "the row ends at the padding";
}

class ScrollToControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(200, 300);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Twenty rows of 100 pixels without spacing or margins, so row i starts at i * 100.
    for (int i = 0; i < 20; ++i) {
      auto* row = new QWidget;
      row->setFixedHeight(100);
      layout->addWidget(row);
      rows.push_back(row);
    }
    box.setWidget(content);
    box.setWidgetResizable(true);
    box.show();
    // A scroll bar clamps values to its range, so the content has to be in place and shown before
    // 500 can be set.
    box.verticalScrollBar()->setValue(500);
  }
  int Y() const { return box.verticalScrollBar()->value(); }

  QScrollArea box;
  std::vector<QWidget*> rows;
  const QMargins margins{0, 40, 0, 60};
};

TEST_F(ScrollToControlTest, MovesOnlyWhenTheControlIsOutsideTheMargins) {
  const int viewport = box.viewport()->height();
  ScrollToControl(rows[6], &box, margins, false);  // 600..700, inside 540..(500+viewport-60)
  EXPECT_EQ(Y(), 500);
  ScrollToControl(rows[5], &box, margins, false);  // 500..600: above the top margin
  // The row's top at 500 less the top margin of 40. The next call starts from this position.
  EXPECT_EQ(Y(), 460);
  ScrollToControl(rows[10], &box, margins, false);  // 1000..1100: below
  // The row's bottom at 1100 plus the bottom margin of 60 is aligned with the lower edge of the
  // viewport.
  EXPECT_EQ(Y(), 1100 + 60 - viewport);
}

TEST(ClickControl, ClicksAButton) {
  QPushButton button;
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  ClickControl(&button);
  // A null control is ignored, so the count stays at one.
  ClickControl(nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST(Controls, ChildrenBoundsAndWeight) {
  QWidget parent;
  parent.setContentsMargins(0, 0, 0, 7);
  auto* a = new QWidget(&parent);
  a->setGeometry(10, 10, 20, 20);
  auto* b = new QWidget(&parent);
  b->setGeometry(50, 40, 10, 10);
  auto* hidden = new QWidget(&parent);
  hidden->setGeometry(0, 0, 500, 500);
  hidden->hide();
  // The two boxes together span 10 to 60 across and 10 to 50 down; the bottom margin of 7 is added
  // to the height. The hidden child would have stretched this to 500, while the others count
  // although the parent is not shown.
  EXPECT_EQ(GetChildrenBounds(&parent), QRect(10, 10, 50, 40 + 7));

  QFont italic = a->font();
  italic.setItalic(true);
  a->setFont(italic);
  // The null entry is skipped, so callers may pass optional controls.
  ApplyMediumFontWeight({a, b, nullptr});
  EXPECT_EQ(a->font().weight(), QFont::Medium);
  EXPECT_TRUE(a->font().italic()) << "only the weight changes";
  EXPECT_FALSE(IsScrolling(nullptr));
}

}  // namespace
}  // namespace norvex::ui
