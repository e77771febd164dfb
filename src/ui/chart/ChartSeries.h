// The data layers of the chart: each keeps its points, tells the axes its ranges, turns its
// points into canvas geometry at layout and draws that geometry at paint.
#pragma once

#include <QPainter>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/chart/ChartTypes.h"

namespace norvex::ui::chart {

class TxxChartEngine;
class TxxChartCustomAxisX;
class TxxChartCustomAxisY;

class TxxChartCustomSeries {
 public:
  explicit TxxChartCustomSeries(TxxChartEngine& Chart);
  virtual ~TxxChartCustomSeries() = default;
  TxxChartCustomSeries(const TxxChartCustomSeries&) = delete;
  TxxChartCustomSeries& operator=(const TxxChartCustomSeries&) = delete;

  TxxChartEngine& Chart() const { return FChartControl; }
  TxxChartCustomAxisX& AxisX() const { return *FAxisX; }
  TxxChartCustomAxisY& AxisY() const { return *FAxisY; }
  // No axis means the chart's primary axis of that direction.
  void SetAxisX(TxxChartCustomAxisX* Axis);
  void SetAxisY(TxxChartCustomAxisY* Axis);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool RangeAssigned() const { return FRangeAssigned; }
  const TxxChartDataRange& ArgumentRange() const { return FArgumentRange; }
  const TxxChartDataRange& ValueRange() const { return FValueRange; }

  virtual int GetPointCount() const = 0;
  // Raises std::out_of_range for an index outside the list; nothing changes then.
  void DeletePoint(int AIndex);
  // Removes every point: the ranges are emptied once and the chart lays out once.
  void Clear();

  // Called by the chart's layout once the axes are calculated.
  virtual void CalculateCanvasPoints() = 0;
  virtual void Draw(QPainter& Canvas) const = 0;
  // What Draw reads beyond the canvas, for the chart's kept picture: the geometry's version and
  // the plain fields a paint takes as they are.
  virtual void AppendPictureKey(std::vector<uint64_t>& Numbers) const {
    Numbers.push_back(FGeometryVersion);
  }

 protected:
  virtual void DoDeletePoint(int AIndex) = 0;
  virtual void DoClear() = 0;
  // Runs UpdateRange for every point in list order.
  virtual void UpdateRanges() = 0;
  // The ranges collapse to the first point, then widen by every further one. A point without a
  // finite place (a NaN or infinite price) is left out and false returned: NaN would otherwise
  // stick to the ranges when it came first and empty the whole chart.
  bool UpdateRange(double Argument, double Value);
  void RecalculateRanges();
  void Changed();
  // The canvas width of a bar or candle body: half the distance of the first two arguments, else
  // one step of the horizontal axis; never less than one device pixel, so it is neither lost nor
  // inverted.
  double AutomaticWidth(double FirstArgument, const double* SecondArgument) const;
  double LeastWidth() const;

  // The inputs of the canvas geometry. A layout whose inputs are those of the last one keeps the
  // geometry it has (Reuse answers true); otherwise the key is kept and the geometry version
  // moves on, so what a paint derived from the old geometry is derived again.
  struct TGeometryKey {
    double X[4] = {}, Y[4] = {};
    double Width = 0;
    TAlphaColor Colors[2] = {};
    uint64_t Data = 0;
    bool operator==(const TGeometryKey&) const = default;
  };
  TGeometryKey GeometryKey(double Width, TAlphaColor First, TAlphaColor Second) const;
  bool Reuse(const TGeometryKey& Key);
  uint64_t GeometryVersion() const { return FGeometryVersion; }

  TxxChartEngine& FChartControl;
  TxxChartCustomAxisX* FAxisX;
  TxxChartCustomAxisY* FAxisY;
  bool FVisible = true;
  bool FRangeAssigned = false;
  TxxChartDataRange FArgumentRange;
  TxxChartDataRange FValueRange;
  // Moves on with every change of the points, their visibility or their axes.
  uint64_t FDataVersion = 0;

 private:
  TGeometryKey FGeometryKey;
  bool FGeometryKept = false;
  uint64_t FGeometryVersion = 0;
};

// A series over a list of point records of one type.
template <class TPoint>
class TxxChartSeriesOf : public TxxChartCustomSeries {
 public:
  using TxxChartCustomSeries::TxxChartCustomSeries;
  using TDataPoint = TPoint;

  void AddPoint(const TPoint& APoint) {
    FDataPoints.push_back(APoint);
    UpdateRangeWith(APoint);
    Changed();
  }
  // Replaces every point: the same as clearing and adding them one by one, with one layout.
  void SetPoints(std::span<const TPoint> Points) {
    FDataPoints.assign(Points.begin(), Points.end());
    RecalculateRanges();
    Changed();
  }
  const TPoint& GetDataPoint(int AIndex) const {
    CheckIndex(AIndex);
    return FDataPoints[static_cast<size_t>(AIndex)];
  }
  int GetPointCount() const override { return static_cast<int>(FDataPoints.size()); }
  const std::vector<TPoint>& DataPoints() const { return FDataPoints; }

 protected:
  virtual void UpdateRangeWith(const TPoint& APoint) {
    if constexpr (requires { APoint.Value; }) UpdateRange(APoint.Argument, APoint.Value);
  }
  void DoDeletePoint(int AIndex) override {
    CheckIndex(AIndex);
    FDataPoints.erase(FDataPoints.begin() + AIndex);
  }
  void DoClear() override { FDataPoints.clear(); }
  void UpdateRanges() override {
    for (const TPoint& point : FDataPoints) UpdateRangeWith(point);
  }
  const double* SecondArgument() const {
    return FDataPoints.size() >= 2 ? &FDataPoints[1].Argument : nullptr;
  }
  void CheckIndex(int AIndex) const {
    if (AIndex < 0 || static_cast<size_t>(AIndex) >= FDataPoints.size())
      throw std::out_of_range("List index out of bounds (" + std::to_string(AIndex) + ")");
  }

  std::vector<TPoint> FDataPoints;
};

}  // namespace norvex::ui::chart
