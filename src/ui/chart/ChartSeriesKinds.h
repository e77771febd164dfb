// The four kinds of series: candles, a polyline, the area under a polyline and bars coloured by
// trend.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "ui/chart/ChartPaint.h"
#include "ui/chart/ChartSeries.h"

namespace norvex::ui::chart {

struct TxxChartCandleDataPoint {
  double Argument = 0;
  double Low = 0;
  double High = 0;
  double Open = 0;
  double Close = 0;
};

enum class TxxChartCandleStickTrend { Bearish, Bullish };

struct TxxChartTrendBarDataPoint {
  double Argument = 0;
  double Value = 0;
  TxxChartCandleStickTrend Trend = TxxChartCandleStickTrend::Bearish;
};

struct TxxChartCandleStick {
  QRectF Stick;  // the wick, one pixel wide
  QRectF Body;
  TAlphaColor Color = 0;
};

struct TxxChartBar {
  QRectF Rect;
  TAlphaColor Color = 0;
};

class TxxChartCandleSeries : public TxxChartSeriesOf<TxxChartCandleDataPoint> {
 public:
  using TxxChartSeriesOf::TxxChartSeriesOf;
  TAlphaColor BearishColor = 0;
  TAlphaColor BullishColor = 0;

  const std::vector<TxxChartCandleStick>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Draw(QPainter& Canvas) const override;

 protected:
  // The value range runs from the lowest Low to the highest High.
  void UpdateRangeWith(const TxxChartCandleDataPoint& APoint) override;

 private:
  void CollectFills(const TRectFiller& filler) const;
  std::vector<TxxChartCandleStick> FCanvasPoints;
  // The fills of the last paint, kept while the geometry and the clip stay.
  mutable TFillKey FFillKey;
  mutable TFillBatch FFills;
  mutable std::vector<TPixels> FShown;  // the working list, kept to spare allocations
};

class TxxChartLineSeries : public TxxChartSeriesOf<TxxChartDataPoint> {
 public:
  using TxxChartSeriesOf::TxxChartSeriesOf;
  TAlphaColor Color = 0;

  const std::vector<QPointF>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Draw(QPainter& Canvas) const override;
  void AppendPictureKey(std::vector<uint64_t>& Numbers) const override;

 protected:
  void DrawLine(QPainter& Canvas) const;
  // The polyline's points anew; false when the last layout's still hold.
  bool CalculateLinePoints();
  std::vector<QPointF> FCanvasPoints;
};

class TxxChatAreaSeries : public TxxChartLineSeries {
 public:
  using TxxChartLineSeries::TxxChartLineSeries;
  TAlphaColor AreaColor = 0;

  const QPolygonF& Poligon() const { return FPoligon; }
  void CalculateCanvasPoints() override;
  void Draw(QPainter& Canvas) const override;
  void AppendPictureKey(std::vector<uint64_t>& Numbers) const override;

 private:
  QPolygonF FPoligon;
};

class TxxChartTrendBarSeries : public TxxChartSeriesOf<TxxChartTrendBarDataPoint> {
 public:
  using TxxChartSeriesOf::TxxChartSeriesOf;
  TAlphaColor BearishColor = 0;
  TAlphaColor BullishColor = 0;
  double BarWidth = 0;  // 0: automatic

  const std::vector<TxxChartBar>& CanvasPoints() const { return FCanvasPoints; }
  void CalculateCanvasPoints() override;
  void Draw(QPainter& Canvas) const override;

 private:
  std::vector<TxxChartBar> FCanvasPoints;
  mutable TFillKey FFillKey;
  mutable TFillBatch FFills;
};

}  // namespace norvex::ui::chart
