// Ranges, steps, ticks and labels of the chart's axes, and scrolling and zooming, on the engine.
#include <gtest/gtest.h>

#include <QStaticText>
#include <cmath>
#include <limits>

#include "text/TextLanguage.h"
#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartSeriesKinds.h"

namespace norvex::ui::chart {
namespace {

using V = TxxChartRangeAssignedValue;

// Drives the chart engine directly, with no widget around it: a test assigns ranges, steps or
// data, or plays pointer and wheel input, then reads back the axis's range, ticks and label
// rectangles. The shared engine is 400 by 300 with a padding of 5, while tests that compare
// several setups build a fresh engine for each, so that assigned values do not carry over. Two
// free functions, for the automatic step and for decimal digits, are checked on plain numbers, and
// the later tick tests rest on the steps they give. Input is played in order, since a press, move
// or wheel step starts from the window the previous one left.
class ChartAxis : public ::testing::Test {
 protected:
  ChartAxis() {
    Chart.SetPadding(QMarginsF(5, 5, 5, 5));
    Chart.SetSize(QSizeF(400, 300));
  }
  // Whole range and margin of the horizontal axis, all assigned.
  void SetX(double Min, double Max, double Margin) {
    // Held until the function returns, so the three assignments below fall within one update.
    const auto bracket = Chart.UpdateBracket();
    Chart.AxisX().Range().SetSideMargin(Margin);
    // A bound set past the other drags it along, so the former range does not matter: with Min no
    // greater than Max, the second setter leaves exactly the pair asked for.
    Chart.AxisX().Range().SetWholeMax(Max);
    Chart.AxisX().Range().SetWholeMin(Min);
  }
  // The pointers are borrowed from the axis, in the order of its tick list, so they must not be
  // kept once that list changes.
  std::vector<const TxxChartAxisTick*> ShownLabels(const TxxChartCustomAxis& Axis) const {
    std::vector<const TxxChartAxisTick*> shown;
    for (const auto& tick : Axis.Ticks())
      if (tick->TextVisible) shown.push_back(tick.get());
    return shown;
  }
  TxxChartEngine Chart;
};

TEST_F(ChartAxis, WholeAndVisualSetters) {
  struct TCase {
    const char* Name;
    std::function<void(TxxChartRange&)> Act;
    double WholeMin, WholeMax, VisualMin, VisualMax;
    // Tells a bound that was set and kept from one that merely follows the edge of the whole
    // range; the values alone can be equal in both states.
    bool VisualMinAssigned, VisualMaxAssigned;
  };
  const std::vector<TCase> cases = {
      {"WholeMin above the maximum sets both",
       [](TxxChartRange& r) {
         r.SetWholeMax(5);
         r.SetWholeMin(7);
       },
       7, 7, 7, 7, false, false},
      {"WholeMax below the minimum sets both",
       [](TxxChartRange& r) {
         r.SetWholeMin(3);
         r.SetWholeMax(1);
       },
       1, 1, 1, 1, false, false},
      {"a visual minimum within tolerance of the edge is the default",
       [](TxxChartRange& r) { r.SetVisualMin(1e-14); }, 0, 10, 0, 10, false, false},
      {"a visual minimum inside is kept", [](TxxChartRange& r) { r.SetVisualMin(2); }, 0, 10, 2, 10,
       true, false},
      {"a visual minimum past the maximum stops at it",
       [](TxxChartRange& r) {
         r.SetVisualMax(6);
         // 8 lies past the visual maximum of 6, so the minimum stops at 6. Here the newcomer
         // yields, whereas a whole bound pushes the other one.
         r.SetVisualMin(8);
       },
       0, 10, 6, 6, true, true},
      {"a visual maximum within tolerance of the edge is the default",
       [](TxxChartRange& r) { r.SetVisualMax(10 - 1e-13); }, 0, 10, 0, 10, false, false},
      {"a visual maximum below the edge clears an assigned one",
       [](TxxChartRange& r) {
         r.SetVisualMax(4);
         // 12 is beyond the whole maximum of 10, so the visual maximum goes back to following the
         // edge and the assignment made by 4 is dropped.
         r.SetVisualMax(12);
       },
       0, 10, 0, 10, false, false},
      {"a shrinking whole range clamps the visual window",
       [](TxxChartRange& r) {
         r.SetVisualMin(8);
         // The window was 8 to 10. With the whole range now 0 to 5, its minimum is pulled down to
         // 5 but stays assigned, and its maximum follows the edge to 5.
         r.SetWholeMax(5);
       },
       0, 5, 5, 5, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TxxChartEngine chart;
    chart.SetSize(QSizeF(400, 300));
    TxxChartRange& range = chart.AxisX().Range();
    range.SetSideMargin(0);
    range.SetWholeMin(0);
    range.SetWholeMax(10);
    // The visual bounds are left out of this set, so a true flag checked below comes from the
    // case's own action.
    range.SetAssignedValues({V::WholeMin, V::WholeMax, V::SideMargin});
    c.Act(range);
    EXPECT_DOUBLE_EQ(range.WholeMin(), c.WholeMin);
    EXPECT_DOUBLE_EQ(range.WholeMax(), c.WholeMax);
    EXPECT_DOUBLE_EQ(range.VisualMin(), c.VisualMin);
    EXPECT_DOUBLE_EQ(range.VisualMax(), c.VisualMax);
    EXPECT_EQ(range.IsAssigned(V::VisualMin), c.VisualMinAssigned);
    EXPECT_EQ(range.IsAssigned(V::VisualMax), c.VisualMaxAssigned);
  }
}

TEST_F(ChartAxis, AutomaticStepAroundPowersOfTen) {
  // The expected steps are the smallest 1, 2 or 5 times a power of ten that cuts the width into at
  // most 11 intervals: 11 gives 1, 11.1 would need more than 11 and gives 2, and 33 skips 2 (16.5
  // intervals) for 5. Widths of exactly 11 steps, such as 0.55, sit on the boundary where a
  // rounding error could tip the choice. A zero width gives 1.
  const struct {
    double Width, Step;
  } cases[] = {{11, 1},     {10.9, 1},    {11.1, 2},      {110, 10},  {109, 10},
               {111, 20},   {1.1, 0.1},   {0.55, 0.05},   {5.5, 0.5}, {33, 5},
               {1100, 100}, {1e-3, 1e-4}, {0.011, 0.001}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    // The tolerance scales with the step, because the expected steps run from 0.0001 to 100.
    EXPECT_NEAR(AutomaticStep(c.Width), c.Step, c.Step * 1e-9);
  }
}

TEST_F(ChartAxis, DecimalDigits) {
  // Binary noise must not count as digits: 0.1 + 0.2 is slightly more than 0.3 and still has one.
  // A fraction that never ends stops at 10, and the sign has no effect.
  const struct {
    double Value;
    int Digits;
  } cases[] = {{0, 0},    {3, 0},        {0.25, 2},   {0.1, 1},    {0.1 + 0.2, 1},
               {0.29, 2}, {1.0 / 3, 10}, {-0.125, 3}, {1e-10, 10}, {12.5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(DecimalDigits(c.Value), c.Digits);
  }
}

TEST_F(ChartAxis, LabelDecimalsFollowStepAndLastTick) {
  Chart.AxisX().SetStep(0.25);
  SetX(0, 1, 0);
  ASSERT_GE(Chart.AxisX().TickCount(), 3);
  EXPECT_EQ(Chart.AxisX().Ticks()[1]->Text, "0.25");
  // 0.5 needs one decimal by itself; the second comes from the step of 0.25, so labels along the
  // axis line up.
  EXPECT_EQ(Chart.AxisX().Ticks()[2]->Text, "0.50");

  Chart.AxisX().SetStep(0.1);
  SetX(0, 0.3, 0);
  // Three times 0.1 comes out slightly above 0.3 in binary, yet the tick at the end of the range
  // must not be lost.
  ASSERT_EQ(Chart.AxisX().TickCount(), 4);
  EXPECT_EQ(Chart.AxisX().Ticks()[1]->Text, "0.1");
  EXPECT_EQ(Chart.AxisX().Ticks()[2]->Text, "0.2");
}

TEST_F(ChartAxis, EmptyAxisHasOneTickAtZero) {
  // With no data and nothing assigned the range is 0 to 0. A zero width gives the step 1 and half
  // of it is the margin, which leaves room for the single tick at 0.
  const TxxChartAxisY& axis = Chart.AxisY();
  EXPECT_EQ(axis.Range().WholeMin(), 0);
  EXPECT_EQ(axis.Range().WholeMax(), 0);
  EXPECT_EQ(axis.CalculatedStep(), 1);
  EXPECT_EQ(axis.Range().SideMargin(), 0.5);
  ASSERT_EQ(axis.TickCount(), 1);
  EXPECT_EQ(axis.Ticks()[0]->TickValue, 0);
  EXPECT_TRUE(axis.Ticks()[0]->TextVisible);
}

TEST_F(ChartAxis, HalfStepMarginKeepsDataOffTheAxes) {
  auto* series = Chart.AddSeries<TxxChartLineSeries>();
  for (int i = 0; i <= 10; ++i) series->AddPoint({double(i), double(i * i)});
  const TxxChartAxisX& x = Chart.AxisX();
  // The data span 0 to 10, so the step is 1 and the margin 0.5, which widens the visible window to
  // -0.5 to 10.5.
  EXPECT_EQ(x.CalculatedStep(), 1);
  EXPECT_EQ(x.Range().SideMargin(), 0.5);
  EXPECT_EQ(x.Range().VisualMin(), -0.5);
  EXPECT_EQ(x.Range().VisualMax(), 10.5);
  EXPECT_GT(series->CanvasPoints().front().x(), Chart.DiagramArea().left());
  EXPECT_LT(series->CanvasPoints().back().x(), Chart.DiagramArea().right());
}

TEST_F(ChartAxis, TinyExplicitStepFallsBackToTheAutomaticOne) {
  // A step of 1e-6 over a range of 10 would mean ten million ticks, and a negative one would never
  // reach the end. The fallback is the automatic step for a width of 10, which is 1, hence 11
  // ticks.
  for (const double step : {1e-6, 1e-300, -2.0}) {
    SCOPED_TRACE(step);
    Chart.AxisX().SetStep(step);
    SetX(0, 10, 0);
    EXPECT_EQ(Chart.AxisX().CalculatedStep(), 1);
    EXPECT_EQ(Chart.AxisX().TickCount(), 11);
  }
}

TEST_F(ChartAxis, ZoomedFarInMakesTicksOnlyForTheWindow) {
  Chart.AxisX().AllowScale = true;
  SetX(0, 1e6, 0);
  Chart.AxisX().Range().SetVisualMin(500000);
  // The window is 0.001 wide, so its automatic step is about 0.0001. Ticks at that step over the
  // whole million would number ten billion, so they must be made for the window alone.
  Chart.AxisX().Range().SetVisualMax(500000.001);
  EXPECT_LE(Chart.AxisX().TickCount(), 20);
  int shown = 0;
  for (const auto& tick : Chart.AxisX().Ticks()) shown += tick->TickInVisibleRange;
  EXPECT_GE(shown, 5);
}

TEST_F(ChartAxis, TicksAtTheVisualEdgesAreHidden) {
  Chart.AxisX().SetStep(1);
  SetX(0, 10, 0);
  const auto& ticks = Chart.AxisX().Ticks();
  ASSERT_EQ(ticks.size(), 11u);
  for (size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    // With no side margin the first and last ticks fall exactly on the ends of the axis.
    const bool inside = i != 0 && i != 10;
    EXPECT_EQ(ticks[i]->TickInVisibleRange, inside);
    EXPECT_EQ(ticks[i]->TickVisible, inside);
    EXPECT_EQ(ticks[i]->GridLineVisible, inside);
  }
}

TEST_F(ChartAxis, OverlappingLabelsAreThinnedFromTheLowestValue) {
  Chart.AxisX().SetStep(1);
  SetX(0, 100, 0);
  const auto shown = ShownLabels(Chart.AxisX());
  ASSERT_GE(shown.size(), 2u);
  // Of the 101 ticks the two at the ends are hidden, so fewer than 99 labels shows that some gave
  // way to their neighbours.
  EXPECT_LT(shown.size(), 99u);
  // The lowest label that fits the axis stays; labels after it give way.
  const TxxChartAxisTick* lowest = nullptr;
  for (const auto& tick : Chart.AxisX().Ticks())
    if (!lowest && tick->TickInVisibleRange && Chart.AxisX().BoundsRect().contains(tick->TextRect))
      lowest = tick.get();
  EXPECT_EQ(shown.front(), lowest);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(Chart.AxisX().BoundsRect().contains(shown[i]->TextRect));
    if (i > 0) {
      EXPECT_LT(shown[i - 1]->TickValue, shown[i]->TickValue);
      EXPECT_FALSE(shown[i - 1]->TextRect.intersects(shown[i]->TextRect));
    }
  }
}

TEST_F(ChartAxis, HotTrackingVerticalAxisReservesTheMinus) {
  const auto reserved = [&](double WholeMin) {
    TxxChartEngine chart;
    chart.SetSize(QSizeF(400, 300));
    chart.AxisY().HotTrack = true;
    chart.AxisY().SetStep(1);
    chart.AxisY().Range().SetSideMargin(0);
    chart.AxisY().Range().SetWholeMax(9);
    chart.AxisY().Range().SetWholeMin(WholeMin);
    return chart.AxisY().TickLabelMaxSize();
  };
  // Measures as plain text in the default font. The comparison below is nearly exact, so this must
  // stay in step with how the axis measures its labels.
  const auto width = [](const char* Text) {
    QStaticText text(QString::fromLatin1(Text));
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), QFont());
    return text.size().width();
  };
  EXPECT_DOUBLE_EQ(reserved(0.4), width("#"));
  // At step 1 a label has no decimals and one digit covers values up to 9. A whole minimum of -0.4
  // adds one more place for the minus.
  EXPECT_DOUBLE_EQ(reserved(-0.4), width("##"));
}

TEST_F(ChartAxis, CrosshairOnlyStrictlyInside) {
  Chart.AxisX().HotTrack = true;
  SetX(0, 10, 0);
  const TxxChartAxisX& x = Chart.AxisX();
  const double inside = x.DataValueToCanvasValue(4);
  Chart.PointerDown(QPointF(inside, 100));
  ASSERT_TRUE(x.IsHot());
  // The crosshair's tick is appended last and is not included in TickCount.
  ASSERT_EQ(x.Ticks().size(), static_cast<size_t>(x.TickCount()) + 1);
  // This reference ends with the press: releasing the pointer takes the crosshair's tick out of
  // the list.
  const TxxChartAxisTick& hot = *x.Ticks().back();
  EXPECT_EQ(hot.TickStyle, TxxTickStyle::Rect);
  EXPECT_TRUE(hot.GridLineVisible);
  EXPECT_TRUE(hot.TextVisible);
  EXPECT_EQ(hot.TickRect, hot.TextRect);
  EXPECT_NEAR(hot.TickValue, 4, 1e-9);
  Chart.PointerUp();

  // 10 is the end of the window, not inside it, so neither a grid line nor a mark may show there.
  Chart.PointerDown(QPointF(x.DataValueToCanvasValue(10), 100));
  EXPECT_FALSE(x.Ticks().back()->GridLineVisible);
  EXPECT_FALSE(x.Ticks().back()->TickVisible);
  Chart.PointerUp();
  EXPECT_EQ(x.Ticks().size(), static_cast<size_t>(x.TickCount()));
}

TEST_F(ChartAxis, ZoomNeverCrossesAndZoomingOutRestoresTheWholeRange) {
  Chart.AxisX().AllowScale = true;
  SetX(0, 10, 0);
  const TxxChartRange& range = Chart.AxisX().Range();
  for (int i = 0; i < 20; ++i) {
    // One notch moves both ends inwards by 0.5 here, so they meet at 5 after ten notches, and the
    // other ten must leave them there.
    Chart.Wheel(120);
    EXPECT_LE(range.VisualMin(), range.VisualMax());
  }
  EXPECT_EQ(range.VisualMin(), range.VisualMax());
  for (int i = 0; i < 25; ++i) Chart.Wheel(-120);
  EXPECT_EQ(range.VisualMin(), 0);
  EXPECT_EQ(range.VisualMax(), 10);
  // Back at the full range the window must follow its edges again, or a later change of the whole
  // range would not carry it along.
  EXPECT_FALSE(range.IsAssigned(V::VisualMin));
  EXPECT_FALSE(range.IsAssigned(V::VisualMax));
}

TEST_F(ChartAxis, DragMovesOnlyWhileZoomedAndStopsAtTheEdge) {
  Chart.AxisX().AllowScale = true;
  SetX(0, 10, 0);
  const TxxChartRange& range = Chart.AxisX().Range();
  Chart.PointerDown(QPointF(200, 100));
  // The window is still the whole range, so there is nowhere to move it.
  Chart.PointerMove(QPointF(100, 100));
  EXPECT_EQ(range.VisualMin(), 0);
  EXPECT_EQ(range.VisualMax(), 10);
  Chart.PointerUp();

  Chart.Wheel(120);
  Chart.Wheel(120);
  ASSERT_DOUBLE_EQ(range.VisualMin(), 1);
  ASSERT_DOUBLE_EQ(range.VisualMax(), 9);
  // Left shows higher values, up to the end of the whole range.
  Chart.PointerDown(QPointF(390, 100));
  // The pull is worth far more than the 1 unit left above 9. The window stops at 10 and keeps its
  // width of 8 instead of shrinking.
  Chart.PointerMove(QPointF(0, 100));
  EXPECT_NEAR(range.VisualMin(), 2, 1e-9);
  EXPECT_NEAR(range.VisualMax(), 10, 1e-9);
  Chart.PointerMove(QPointF(390, 100));
  Chart.PointerMove(QPointF(780, 100));
  EXPECT_NEAR(range.VisualMin(), 0, 1e-9);
  EXPECT_NEAR(range.VisualMax(), 8, 1e-9);
  Chart.PointerUp();
}

// A value with no date (NaN, infinite, far beyond any calendar) gets no label rather than a
// made-up one such as midnight.
TEST_F(ChartAxis, ValuesWithoutADateHaveNoLabel) {
  auto& axis = Chart.AxisX();
  for (const auto type :
       {TxxChartDataType::Date, TxxChartDataType::Time, TxxChartDataType::DateTime}) {
    axis.SetDataType(type);
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -1e300, 1e20}) {
      SCOPED_TRACE(value);
      EXPECT_EQ(axis.FormatTickLabel(0, value).toStdString(), "");
    }
    // An ordinary value must still give text under each type; otherwise a formatter that returned
    // nothing at all would pass.
    EXPECT_NE(axis.FormatTickLabel(0, 46000.5).toStdString(), "");
  }
}

TEST_F(ChartAxis, LabelsFitOrHideInEveryLanguage) {
  for (const int language : {0, 1, 2, 3}) {
    SCOPED_TRACE(language);
    // Set before the chart is built, so its labels are made under this language from the start.
    SetLanguage(language);
    TxxChartEngine chart;
    chart.SetPadding(QMarginsF(5, 5, 5, 5));
    chart.SetSize(QSizeF(346, 160));
    {
      // The inner block releases the bracket before the pointer goes down, so the press meets a
      // chart whose settings are complete.
      const auto bracket = chart.UpdateBracket();
      chart.AxisX().SetDataType(TxxChartDataType::DateTime);
      chart.AxisX().Range().SetWholeMin(46000.25);
      chart.AxisX().Range().SetWholeMax(46030.75);
      chart.AxisY().HotTrack = true;
      chart.AxisY().SetAlignment(TxxChartAxisAlignment::Far);
      chart.AxisY().Range().SetWholeMin(-1234.5);
      chart.AxisY().Range().SetWholeMax(98765.25);
      chart.SecondaryAxisY().SetVisible(true);
      chart.SecondaryAxisY().SetStep(0.25);
      chart.SecondaryAxisY().Range().SetWholeMin(0);
      chart.SecondaryAxisY().Range().SetWholeMax(1);
    }
    chart.PointerDown(QPointF(90, 60));
    for (const TxxChartCustomAxis* axis : std::initializer_list<const TxxChartCustomAxis*>{
             &chart.AxisX(), &chart.AxisY(), &chart.SecondaryAxisY()}) {
      int shown = 0;
      for (const auto& tick : axis->Ticks()) {
        if (!tick->TextVisible) continue;
        ++shown;
        EXPECT_LE(tick->TextSize.width(), tick->TextRect.width() + 1e-9)
            << tick->Text.toStdString();
        EXPECT_GE(tick->TextOrigin.x(), tick->TextRect.left() - 1e-9);
        // On a hot axis the last tick is the crosshair's, whose label goes with the pointer and
        // may leave the axis's bounds. The other labels must fit or be hidden.
        if (tick.get() != axis->Ticks().back().get() || !axis->IsHot()) {
          EXPECT_TRUE(axis->BoundsRect().contains(tick->TextRect)) << tick->Text.toStdString();
        }
      }
      // Without at least one label shown, the checks above would have passed on nothing.
      EXPECT_GT(shown, 0) << (axis == &chart.AxisX() ? "X" : "Y");
    }
    // Stays empty if no tick stands at 0.25, and the comparison then fails. Exact equality works
    // because 0.25 has an exact binary form.
    QString quarter;
    for (const auto& tick : chart.SecondaryAxisY().Ticks())
      if (tick->TickValue == 0.25) quarter = tick->Text;
    EXPECT_EQ(quarter, language == 0 ? "0.25" : "0,25");
  }
  // The language is global and would leak into later tests. The checks above are all EXPECT, which
  // do not return early, so this line is reached after a failure too.
  SetLanguage(0);
}

}  // namespace
}  // namespace norvex::ui::chart
