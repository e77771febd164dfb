/*
 * Keeps the visible window of an axis inside its padded whole range. A visible end that is not
 * assigned is derived from the whole range and margin when read, so it follows them by itself. The
 * setters record which ends the user fixed, and an effective change is passed on to the axis
 * through Changed.
 */
#include "ui/chart/ChartRange.h"

#include <algorithm>
#include <cmath>

#include "ui/chart/ChartAxis.h"

namespace norvex::ui::chart {
namespace {

constexpr double kResolution = 1e-12;
using V = TxxChartRangeAssignedValue;

}  // namespace

// The tolerance scales with the smaller magnitude but never drops below 1e-12: 1000 and
// 1000.0000000005 are the same, since epsilon is 1e-9 there.
bool SameValue(double A, double B) {
  const double epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * kResolution, kResolution);
  return A > B ? A - B <= epsilon : B - A <= epsilon;
}

int CompareValue(double A, double B) {
  if (SameValue(A, B)) return 0;
  return A < B ? -1 : 1;
}

double TxxChartRange::VisualMin() const {
  return FAssignedValues.Has(V::VisualMin) ? FVisualRange.Min : FWholeRange.Min - FSideMargin;
}

double TxxChartRange::VisualMax() const {
  return FAssignedValues.Has(V::VisualMax) ? FVisualRange.Max : FWholeRange.Max + FSideMargin;
}

TxxChartDataRange TxxChartRange::ExtendedWholeRange() const {
  return {FWholeRange.Min - FSideMargin, FWholeRange.Max + FSideMargin};
}

void TxxChartRange::SetWholeMin(double Value) {
  FAssignedValues.Include(V::WholeMin);
  FWholeRange.Min = Value;
  // Pushing the other end along keeps Min <= Max: with 0..10, a new minimum of 15 gives 15..15 and
  // both ends count as assigned.
  if (Value > FWholeRange.Max) {
    FWholeRange.Max = Value;
    FAssignedValues.Include(V::WholeMax);
  }
  ClampVisualRange();
  Changed();
}

void TxxChartRange::SetWholeMax(double Value) {
  FAssignedValues.Include(V::WholeMax);
  FWholeRange.Max = Value;
  if (FWholeRange.Min > Value) {
    FWholeRange.Min = Value;
    FAssignedValues.Include(V::WholeMin);
  }
  ClampVisualRange();
  Changed();
}

void TxxChartRange::SetSideMargin(double Value) {
  if (FAssignedValues.Has(V::SideMargin) && FSideMargin == Value) return;
  FSideMargin = Value;
  FAssignedValues.Include(V::SideMargin);
  Changed();
}

void TxxChartRange::SetVisualMin(double Value) {
  // With a whole range of 0..100 and a margin of 5, a value of -5 or less drops the assignment, so
  // the window follows the data again. With VisualMax at 60, a value of 80 is stored as 60.
  if (CompareValue(Value, ExtendedWholeRange().Min) > 0) {
    const double value = std::min(Value, VisualMax());
    if (FAssignedValues.Has(V::VisualMin) && FVisualRange.Min == value) return;
    FVisualRange.Min = value;
    FAssignedValues.Include(V::VisualMin);
  } else {
    FAssignedValues.Exclude(V::VisualMin);
  }
  Changed();
}

void TxxChartRange::SetVisualMax(double Value) {
  if (CompareValue(Value, ExtendedWholeRange().Max) < 0) {
    const double value = std::max(Value, VisualMin());
    if (FAssignedValues.Has(V::VisualMax) && FVisualRange.Max == value) return;
    FVisualRange.Max = value;
    FAssignedValues.Include(V::VisualMax);
  } else {
    FAssignedValues.Exclude(V::VisualMax);
  }
  Changed();
}

void TxxChartRange::SetAssignedValues(TxxChartRangeAssignedValues Values) {
  if (Values == FAssignedValues) return;
  FAssignedValues = Values;
  Changed();
}

// Ends that are not assigned are overwritten with the padded range.
void TxxChartRange::ClampVisualRange() {
  const TxxChartDataRange extended = ExtendedWholeRange();
  const auto clamp = [&](double v) { return std::max(std::min(v, extended.Max), extended.Min); };
  FVisualRange.Min = FAssignedValues.Has(V::VisualMin) ? clamp(FVisualRange.Min) : extended.Min;
  FVisualRange.Max = FAssignedValues.Has(V::VisualMax) ? clamp(FVisualRange.Max) : extended.Max;
}

void TxxChartRange::Changed() {
  FAxis.Changed();
}

}  // namespace norvex::ui::chart
