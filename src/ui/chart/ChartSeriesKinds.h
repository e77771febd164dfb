// The four kinds of series: candles, a polyline, the area under a polyline and bars coloured by
// trend.
#pragma once

#include <QImage>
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

  // With more points than the device pixel columns they span, the polyline fills each column
  // from its highest to its lowest place there: it is drawn as that band per column, since the
  // painter would spend a full-height edge per point on it (a book of hundreds of lines).
  struct TColumnBand {
    double Top = 0, Bottom = 0;
  };
  struct TColumns {
    uint64_t Geometry = 0;
    double PixelRatio = 0;
    double Half = 0;    // the pen's half width the bands reach
    int64_t First = 0;  // the device pixel column of Bands[0]
    std::vector<TColumnBand> Bands;
    bool Dense = false;
    // The last picture of the bands and what it was drawn with.
    mutable QImage Image;
    mutable QPointF Origin;
    mutable double ImageHalf = 0, Base = 0;
    mutable TAlphaColor Line = 0, Area = 0;
  };
  // The bands at the canvas's ratio, or none with Dense false when the points are spread out.
  const TColumns& Columns(const QPainter& Canvas) const;
  // The bands in the line's colour, widened by Half, over the area from them to Base in Area's
  // colour (no area with Base NaN).
  void DrawColumns(QPainter& Canvas, const TColumns& Columns, double Half, TAlphaColor Area,
                   double Base) const;
  static double HalfPen(const QPainter& Canvas, double PixelRatio);

  std::vector<QPointF> FCanvasPoints;

 private:
  mutable TColumns FColumns;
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
