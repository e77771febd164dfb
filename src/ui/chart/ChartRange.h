// The range of one axis: the whole data range, the side margin that pads it and the visible
// window. Each of the five values is assigned by the chart's user or computed by the layout.
#pragma once

#include "ui/chart/ChartTypes.h"

namespace norvex::ui::chart {

class TxxChartCustomAxis;

class TxxChartRange {
 public:
  explicit TxxChartRange(TxxChartCustomAxis& Axis) : FAxis(Axis) {}

  double WholeMin() const { return FWholeRange.Min; }
  double WholeMax() const { return FWholeRange.Max; }
  double SideMargin() const { return FSideMargin; }
  double VisualMin() const;
  double VisualMax() const;
  double VisualWidth() const { return VisualMax() - VisualMin(); }
  // (WholeMin - SideMargin, WholeMax + SideMargin).
  TxxChartDataRange ExtendedWholeRange() const;
  TxxChartRangeAssignedValues AssignedValues() const { return FAssignedValues; }

  void SetWholeMin(double Value);
  void SetWholeMax(double Value);
  void SetSideMargin(double Value);
  void SetVisualMin(double Value);
  void SetVisualMax(double Value);
  void SetAssignedValues(TxxChartRangeAssignedValues Values);

  bool IsAssigned(TxxChartRangeAssignedValue Value) const { return FAssignedValues.Has(Value); }
  void ClampVisualRange();

 private:
  friend class TxxChartCustomAxis;
  void Changed();

  TxxChartRangeAssignedValues FAssignedValues;
  TxxChartCustomAxis& FAxis;
  double FSideMargin = 0;
  TxxChartDataRange FVisualRange;
  TxxChartDataRange FWholeRange;
};

}  // namespace norvex::ui::chart
