#include "ui/chart/ChartSeriesKinds.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/chart/ChartAxis.h"
#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartPaint.h"

namespace norvex::ui::chart {
namespace {

// Where the series draws: the canvas's clip, or everything without one.
QRectF ClipOf(const QPainter& Canvas) {
  return Canvas.hasClipping() ? Canvas.clipBoundingRect() : QRectF(-1e9, -1e9, 2e9, 2e9);
}

// The half-pixel floor of a candle body, so equal prices still show.
constexpr double kLeastBodyHeight = 0.5;

}  // namespace

void TxxChartCandleSeries::UpdateRangeWith(const TxxChartCandleDataPoint& APoint) {
  if (UpdateRange(APoint.Argument, APoint.Low) && std::isfinite(APoint.High))
    FValueRange.Max = std::max(FValueRange.Max, APoint.High);
}

void TxxChartCandleSeries::CalculateCanvasPoints() {
  const double w =
      FDataPoints.empty() ? 0 : AutomaticWidth(FDataPoints[0].Argument, SecondArgument());
  if (Reuse(GeometryKey(w, BullishColor, BearishColor))) return;
  FCanvasPoints.clear();
  FCanvasPoints.resize(FDataPoints.size());
  if (FDataPoints.empty()) return;
  const auto x = FAxisX->CanvasMap();
  const auto y = FAxisY->CanvasMap();
  for (size_t i = 0; i < FDataPoints.size(); ++i) {
    const TxxChartCandleDataPoint& point = FDataPoints[i];
    TxxChartCandleStick& candle = FCanvasPoints[i];
    const double cx = x(point.Argument);
    candle.Stick = QRectF(QPointF(cx - 0.5, y(point.High)), QPointF(cx + 0.5, y(point.Low)));
    const double lo = y(std::min(point.Open, point.Close));
    const double hi = std::min(y(std::max(point.Open, point.Close)), lo - kLeastBodyHeight);
    candle.Body = QRectF(QPointF(cx - w / 2, hi), QPointF(cx + w / 2, lo));
    candle.Color = point.Close > point.Open ? BullishColor : BearishColor;
  }
}

void TxxChartCandleSeries::Draw(QPainter& Canvas) const {
  const TRectFiller filler(Canvas, ClipOf(Canvas));
  const TFillKey key{GeometryVersion(), filler.ClipPixels(), CanvasPixelRatio(Canvas)};
  if (!(key == FFillKey)) {
    FFillKey = key;
    CollectFills(filler);
  }
  FFills.Paint(Canvas);
}

void TxxChartCandleSeries::CollectFills(const TRectFiller& filler) const {
  // Many candles share a pixel column: going backwards, a wick or body that later opaque
  // candles cover completely is not drawn at all.
  const size_t fills = 2 * FCanvasPoints.size();
  FShown.resize(fills);
  TLaterCover cover(filler.ClipPixels());
  for (size_t i = fills; i-- > 0;) {
    const TxxChartCandleStick& candle = FCanvasPoints[i / 2];
    const TPixels pixels = filler.Visible(i % 2 ? candle.Body : candle.Stick);
    const bool hidden = cover.Hides(pixels);
    FShown[i] = hidden ? TPixels{} : pixels;
    if (!hidden && (candle.Color >> 24) == 0xFF) cover.Add(pixels);
  }
  FFills.Reset(filler.ClipPixels());
  for (size_t i = 0; i < fills; ++i) FFills.Add(FShown[i], FCanvasPoints[i / 2].Color);
}

void TxxChartLineSeries::CalculateCanvasPoints() {
  CalculateLinePoints();
}

bool TxxChartLineSeries::CalculateLinePoints() {
  if (Reuse(GeometryKey(0, 0, 0))) return false;
  FCanvasPoints.clear();
  FCanvasPoints.reserve(FDataPoints.size());
  // A point without a place (a scale wider than a number holds) is left out: the painter
  // would spend seconds on a polygon through NaN.
  for (const TxxChartDataPoint& point : FDataPoints) {
    const QPointF canvas(FAxisX->DataValueToCanvasValue(point.Argument),
                         FAxisY->DataValueToCanvasValue(point.Value));
    if (std::isfinite(canvas.x()) && std::isfinite(canvas.y())) FCanvasPoints.push_back(canvas);
  }
  return true;
}

void TxxChartLineSeries::AppendPictureKey(std::vector<uint64_t>& Numbers) const {
  TxxChartCustomSeries::AppendPictureKey(Numbers);
  Numbers.push_back(Color);
}

void TxxChartLineSeries::DrawLine(QPainter& Canvas) const {
  if (FCanvasPoints.size() < 2) return;
  // The thickness is the canvas's current one: the grid lines' of the last axis drawn.
  QPen pen = Canvas.pen();
  pen.setColor(QColor::fromRgba(Color));
  pen.setStyle(Qt::SolidLine);
  Canvas.setPen(pen);
  Canvas.drawPolyline(FCanvasPoints.data(), static_cast<int>(FCanvasPoints.size()));
}

void TxxChartLineSeries::Draw(QPainter& Canvas) const {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing);
  DrawLine(Canvas);
  Canvas.restore();
}

void TxxChatAreaSeries::CalculateCanvasPoints() {
  if (!CalculateLinePoints()) return;
  FPoligon.clear();
  if (FCanvasPoints.empty()) return;
  const double base = FAxisY->DataValueToCanvasValue(FAxisY->StartPoint());
  if (!std::isfinite(base)) return;
  FPoligon.reserve(static_cast<qsizetype>(FCanvasPoints.size()) + 2);
  FPoligon.append(QPointF(FCanvasPoints.front().x(), base));
  for (const QPointF& point : FCanvasPoints) FPoligon.append(point);
  FPoligon.append(QPointF(FCanvasPoints.back().x(), base));
}

void TxxChatAreaSeries::AppendPictureKey(std::vector<uint64_t>& Numbers) const {
  TxxChartLineSeries::AppendPictureKey(Numbers);
  Numbers.push_back(AreaColor);
}

void TxxChatAreaSeries::Draw(QPainter& Canvas) const {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing);
  const QPen pen = Canvas.pen();
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(QColor::fromRgba(AreaColor));
  Canvas.drawPolygon(FPoligon);
  Canvas.setPen(pen);
  DrawLine(Canvas);
  Canvas.restore();
}

void TxxChartTrendBarSeries::CalculateCanvasPoints() {
  // A fixed width below a device pixel (a screen's width / count - 4 goes negative for many
  // bars) draws one device pixel wide instead of vanishing or turning inside out.
  double w = 0;
  if (!FDataPoints.empty()) {
    w = SameValue(BarWidth, 0) ? AutomaticWidth(FDataPoints[0].Argument, SecondArgument())
                               : BarWidth;
    if (!(w >= LeastWidth())) w = LeastWidth();
  }
  if (Reuse(GeometryKey(w, BullishColor, BearishColor))) return;
  FCanvasPoints.clear();
  FCanvasPoints.resize(FDataPoints.size());
  if (FDataPoints.empty()) return;
  const auto x = FAxisX->CanvasMap();
  const auto y = FAxisY->CanvasMap();
  const double base = y(FAxisY->StartPoint());
  for (size_t i = 0; i < FDataPoints.size(); ++i) {
    const TxxChartTrendBarDataPoint& point = FDataPoints[i];
    const double left = x(point.Argument) - w / 2;
    FCanvasPoints[i].Rect = QRectF(QPointF(left, y(point.Value)), QPointF(left + w, base));
    FCanvasPoints[i].Color =
        point.Trend == TxxChartCandleStickTrend::Bullish ? BullishColor : BearishColor;
  }
}

void TxxChartTrendBarSeries::Draw(QPainter& Canvas) const {
  const TRectFiller filler(Canvas, ClipOf(Canvas));
  const TFillKey key{GeometryVersion(), filler.ClipPixels(), CanvasPixelRatio(Canvas)};
  if (!(key == FFillKey)) {
    FFillKey = key;
    FFills.Reset(filler.ClipPixels());
    for (const TxxChartBar& bar : FCanvasPoints) FFills.Add(filler.Visible(bar.Rect), bar.Color);
  }
  FFills.Paint(Canvas);
}

}  // namespace norvex::ui::chart
