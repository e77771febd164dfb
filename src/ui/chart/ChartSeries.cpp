/*
 * Keeps a series' data ranges in step with its points and decides when canvas geometry has to be
 * computed again. A change of points, axes or visibility raises the data version and notifies the
 * chart. At layout GeometryKey joins that version with the axes' mappings, and Reuse compares the
 * result with the last key. Only a differing key moves the geometry version, by which paints
 * notice that what they derived is stale.
 */
#include "ui/chart/ChartSeries.h"

#include <algorithm>
#include <cmath>

#include "ui/chart/ChartAxis.h"
#include "ui/chart/ChartEngine.h"

namespace norvex::ui::chart {

TxxChartCustomSeries::TxxChartCustomSeries(TxxChartEngine& Chart)
    : FChartControl(Chart), FAxisX(&Chart.AxisX()), FAxisY(&Chart.AxisY()) {}

void TxxChartCustomSeries::SetAxisX(TxxChartCustomAxisX* Axis) {
  TxxChartCustomAxisX* axis = Axis ? Axis : &FChartControl.AxisX();
  if (axis == FAxisX) return;
  FAxisX = axis;
  Changed();
}

void TxxChartCustomSeries::SetAxisY(TxxChartCustomAxisY* Axis) {
  TxxChartCustomAxisY* axis = Axis ? Axis : &FChartControl.AxisY();
  if (axis == FAxisY) return;
  FAxisY = axis;
  Changed();
}

void TxxChartCustomSeries::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  RecalculateRanges();
  Changed();
}

void TxxChartCustomSeries::DeletePoint(int AIndex) {
  DoDeletePoint(AIndex);
  RecalculateRanges();
  Changed();
}

void TxxChartCustomSeries::Clear() {
  DoClear();
  RecalculateRanges();
  Changed();
}

bool TxxChartCustomSeries::UpdateRange(double Argument, double Value) {
  if (!std::isfinite(Argument) || !std::isfinite(Value)) return false;
  if (!FRangeAssigned) {
    FArgumentRange = {Argument, Argument};
    FValueRange = {Value, Value};
    FRangeAssigned = true;
    return true;
  }
  FArgumentRange.Min = std::min(FArgumentRange.Min, Argument);
  FArgumentRange.Max = std::max(FArgumentRange.Max, Argument);
  FValueRange.Min = std::min(FValueRange.Min, Value);
  FValueRange.Max = std::max(FValueRange.Max, Value);
  return true;
}

// A range can only widen in UpdateRange, so removing a point means starting over. A hidden or
// empty series ends with no range assigned.
void TxxChartCustomSeries::RecalculateRanges() {
  FRangeAssigned = false;
  FArgumentRange.Empty();
  FValueRange.Empty();
  if (FVisible && GetPointCount() > 0) UpdateRanges();
}

void TxxChartCustomSeries::Changed() {
  // Raised before the chart is told, so a layout started by that call already sees a new key.
  ++FDataVersion;
  FChartControl.Changed();
}

TxxChartCustomSeries::TGeometryKey TxxChartCustomSeries::GeometryKey(double Width,
                                                                     TAlphaColor First,
                                                                     TAlphaColor Second) const {
  const auto x = FAxisX->CanvasMap();
  const auto y = FAxisY->CanvasMap();
  return {{x.Origin, x.Sign, x.Start, x.Scale},
          {y.Origin, y.Sign, y.Start, y.Scale},
          Width,
          {First, Second},
          FDataVersion};
}

bool TxxChartCustomSeries::Reuse(const TGeometryKey& Key) {
  // The flag makes the first layout compute even if its key equals the default one.
  if (FGeometryKept && Key == FGeometryKey) return true;
  FGeometryKey = Key;
  FGeometryKept = true;
  ++FGeometryVersion;
  return false;
}

double TxxChartCustomSeries::LeastWidth() const {
  return 1 / FChartControl.DevicePixelRatio();
}

double TxxChartCustomSeries::AutomaticWidth(double FirstArgument,
                                            const double* SecondArgument) const {
  double w = 0;
  if (SecondArgument && !SameValue(FirstArgument, *SecondArgument))
    w = (FAxisX->DataValueToCanvasValue(*SecondArgument) -
         FAxisX->DataValueToCanvasValue(FirstArgument)) /
        2;
  else
    w = FAxisX->DataValueToCanvasValue(FAxisX->CalculatedStep()) -
        FAxisX->DataValueToCanvasValue(0);
  // Written so that a NaN width also falls to the minimum; at pixel ratio 2 that is 0.5.
  return w >= LeastWidth() ? w : LeastWidth();
}

}  // namespace norvex::ui::chart
