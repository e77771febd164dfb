/*
 * Turns points into rectangles or polylines at layout and paints them, repeating the costly
 * derivation only when its inputs differ. Candles and bars become colored fills snapped to device
 * pixels, and their batch is kept until geometry, clip or pixel ratio changes. Lines and areas are
 * stroked by the painter while sparse; once points outnumber the pixel columns, they are reduced
 * to one height band per column and drawn from a kept image. CalculateCanvasPoints has to run
 * before Draw, and Draw writes these caches although it is const, so one series must not be
 * painted from two threads at once.
 */
#include "ui/chart/ChartSeriesKinds.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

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

// Low goes first because the first point collapses the range onto it: a first candle with Low 8
// and High 12 gives 8..8, then 8..12. A candle whose Low was refused must not widen the range by
// its High either.
void TxxChartCandleSeries::UpdateRangeWith(const TxxChartCandleDataPoint& APoint) {
  if (UpdateRange(APoint.Argument, APoint.Low) && std::isfinite(APoint.High))
    FValueRange.Max = std::max(FValueRange.Max, APoint.High);
}

void TxxChartCandleSeries::CalculateCanvasPoints() {
  const double w =
      FDataPoints.empty() ? 0 : AutomaticWidth(FDataPoints[0].Argument, SecondArgument());
  // The colors belong to the key because each candle stores its own color below.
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
    // Canvas y grows downwards, so the higher price has the smaller y. With lo at 100, equal
    // prices give hi = 99.5, while a price at 80 stays at 80.
    const double hi = std::min(y(std::max(point.Open, point.Close)), lo - kLeastBodyHeight);
    candle.Body = QRectF(QPointF(cx - w / 2, hi), QPointF(cx + w / 2, lo));
    // Equal open and close count as bearish.
    candle.Color = point.Close > point.Open ? BullishColor : BearishColor;
  }
}

void TxxChartCandleSeries::Draw(QPainter& Canvas) const {
  const TRectFiller filler(Canvas, ClipOf(Canvas));
  const TFillKey key{GeometryVersion(), filler.ClipPixels(), CanvasPixelRatio(Canvas)};
  // The batch depends on nothing but this key, so an unchanged key lets the paint go straight to
  // issuing it.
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
  // Even indexes are wicks and odd ones the bodies of the same candle, so a body lies over its own
  // wick. FShown holds the result because the backward pass finds the fills in the reverse of
  // drawing order.
  FShown.resize(fills);
  TLaterCover cover(filler.ClipPixels());
  for (size_t i = fills; i-- > 0;) {
    const TxxChartCandleStick& candle = FCanvasPoints[i / 2];
    const TPixels pixels = filler.Visible(i % 2 ? candle.Body : candle.Stick);
    const bool hidden = cover.Hides(pixels);
    // An empty entry keeps the indexes aligned; the batch leaves it out.
    FShown[i] = hidden ? TPixels{} : pixels;
    // Only full alpha hides what lies below. A hidden fill adds nothing, since the cover already
    // contains it.
    if (!hidden && (candle.Color >> 24) == 0xFF) cover.Add(pixels);
  }
  FFills.Reset(filler.ClipPixels());
  // The batch needs the fills in drawing order, hence a second pass forwards.
  for (size_t i = 0; i < fills; ++i) FFills.Add(FShown[i], FCanvasPoints[i / 2].Color);
}

void TxxChartLineSeries::CalculateCanvasPoints() {
  CalculateLinePoints();
}

// Returns false when the stored points still hold, which tells the area series that its polygon
// does too. Width and colors are passed as zeros because the points depend on neither.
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
  // Draw reads the color directly and a change of it does not move the geometry version, so a kept
  // picture has to compare it separately.
  Numbers.push_back(Color);
}

// Reduces the polyline to the span of heights it passes through in each device pixel column. The
// result is kept for one combination of geometry, pixel ratio and pen width; replacing it also
// discards the image drawn from it. Dense stays false when the painter should stroke the points
// itself.
const TxxChartLineSeries::TColumns& TxxChartLineSeries::Columns(const QPainter& Canvas) const {
  const double ratio = CanvasPixelRatio(Canvas);
  const double half = ratio > 0 ? HalfPen(Canvas, ratio) : 0;
  if (FColumns.Geometry == GeometryVersion() && FColumns.PixelRatio == ratio &&
      FColumns.Half == half && ratio > 0)
    return FColumns;
  FColumns = TColumns{};
  FColumns.Geometry = GeometryVersion();
  FColumns.PixelRatio = ratio;
  FColumns.Half = half;
  if (FCanvasPoints.size() < 2 || !(ratio > 0)) return FColumns;
  const auto [low, high] =
      std::minmax_element(FCanvasPoints.begin(), FCanvasPoints.end(),
                          [](const QPointF& A, const QPointF& B) { return A.x() < B.x(); });
  // Bands pay off only with more points than columns: x from 0 to 499.5 at ratio 2 spans 1000
  // columns, so it takes at least 1001 points.
  if (!(std::floor(high->x() * ratio) - std::floor(low->x() * ratio) + 1 <
        static_cast<double>(FCanvasPoints.size())))
    return FColumns;
  FColumns.Dense = true;
  // The pen's half width reaches into the neighbouring columns: a steep segment's stroke covers
  // them too.
  const double first = std::floor((low->x() - half) * ratio);
  const double last = std::floor((high->x() + half) * ratio);
  FColumns.First = static_cast<int64_t>(first);
  // Inverted infinities let the first segment set both ends through plain min and max.
  FColumns.Bands.assign(static_cast<size_t>(last - first) + 1,
                        TColumnBand{std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity()});
  // Each segment adds the heights it passes through within each column its stroke reaches.
  for (size_t i = 0; i + 1 < FCanvasPoints.size(); ++i) {
    QPointF a = FCanvasPoints[i], b = FCanvasPoints[i + 1];
    // Ordered left to right, so the clamps below get valid bounds and the columns run upwards.
    if (b.x() < a.x()) std::swap(a, b);
    const double slope = b.x() > a.x() ? (b.y() - a.y()) / (b.x() - a.x()) : 0;
    const auto to = static_cast<int64_t>(std::floor((b.x() + half) * ratio));
    for (auto column = static_cast<int64_t>(std::floor((a.x() - half) * ratio)); column <= to;
         ++column) {
      // The column is widened by half a pen on both sides, then cut to the segment. At ratio 1 and
      // half 0.5, the segment (10,0)-(14,8) in column 12 runs from x 11.5 to 13.5, which gives
      // heights 3 to 7. A vertical segment has no slope and contributes both its end heights.
      const double left = std::clamp(static_cast<double>(column) / ratio - half, a.x(), b.x());
      const double right = std::clamp(static_cast<double>(column + 1) / ratio + half, a.x(), b.x());
      const double y1 = b.x() > a.x() ? a.y() + (left - a.x()) * slope : a.y();
      const double y2 = b.x() > a.x() ? a.y() + (right - a.x()) * slope : b.y();
      TColumnBand& band = FColumns.Bands[static_cast<size_t>(column - FColumns.First)];
      band.Top = std::min({band.Top, y1, y2});
      band.Bottom = std::max({band.Bottom, y1, y2});
    }
  }
  return FColumns;
}

// Base is the canvas height the area reaches to, and NaN means a line without an area. The
// finished image stays in Columns together with the values it was made from.
void TxxChartLineSeries::DrawColumns(QPainter& Canvas, const TColumns& Columns, double Half,
                                     TAlphaColor Area, double Base) const {
  // The bands go pixel by pixel into an image put down in one call: the painter's own
  // rasterisers cost a sorted insert per edge and row on a comb of hundreds of columns.
  const double ratio = Columns.PixelRatio;
  const bool area = !std::isnan(Base);
  // NaN never equals itself, so a kept image without an area needs its own test for Base.
  if (!Columns.Image.isNull() && Columns.ImageHalf == Half && Columns.Line == Color &&
      Columns.Area == Area && (Columns.Base == Base || (!area && std::isnan(Columns.Base)))) {
    Canvas.drawImage(Columns.Origin, Columns.Image);
    return;
  }
  double top = std::numeric_limits<double>::infinity(), bottom = -top;
  for (const TColumnBand& band : Columns.Bands) {
    top = std::min(top, band.Top - Half);
    bottom = std::max(bottom, band.Bottom + Half);
  }
  if (area) {
    top = std::min(top, Base);
    bottom = std::max(bottom, Base);
  }
  // Only what the chart shows: a band far off it costs nothing.
  const QRectF clip = FChartControl.DiagramArea();
  top = std::max(top, clip.top());
  bottom = std::min(bottom, clip.bottom());
  // Starting on a whole device row keeps the image's pixels aligned with those of the device.
  const double firstRow = std::floor(top * ratio);
  const double rows = std::ceil(bottom * ratio) - firstRow;
  Columns.ImageHalf = Half;
  Columns.Line = Color;
  Columns.Area = Area;
  Columns.Base = Base;
  Columns.Image = QImage();
  // The negated test also catches NaN. In these cases the image stays null and nothing is drawn.
  if (!(rows > 0) || rows > 1e5 || Columns.Bands.empty()) return;
  QImage image(static_cast<int>(Columns.Bands.size()), static_cast<int>(rows),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QColor lineColor = QColor::fromRgba(Color), areaColor = QColor::fromRgba(Area);
  const double line[4] = {lineColor.redF(), lineColor.greenF(), lineColor.blueF(),
                          lineColor.alphaF()};
  const double fill[4] = {areaColor.redF(), areaColor.greenF(), areaColor.blueF(),
                          areaColor.alphaF()};
  // The share of a pixel row that lies between From and To: row 3 with a span from 3.25 to 10
  // gives 0.75.
  const auto cover = [](double Row, double From, double To) {
    return std::clamp(std::min(Row + 1, To) - std::max(Row, From), 0.0, 1.0);
  };
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (size_t column = 0; column < Columns.Bands.size(); ++column) {
    const TColumnBand& band = Columns.Bands[column];
    const double lineFrom = (band.Top - Half) * ratio - firstRow;
    const double lineTo = (band.Bottom + Half) * ratio - firstRow;
    // Without an area its ends coincide with the line's start, so they add no further breaks.
    double areaFrom = lineFrom, areaTo = lineFrom;
    if (area) {
      areaFrom = std::min(band.Top, Base) * ratio - firstRow;
      areaTo = std::max(band.Bottom, Base) * ratio - firstRow;
    }
    // Limited to the image's rows, because the loop below writes to its memory without further
    // checks.
    const double from = std::max(0.0, std::floor(std::min(lineFrom, areaFrom)));
    const double to = std::min(rows, std::ceil(std::max(lineTo, areaTo)));
    // The pixel changes only at the rows the band's and the area's ends fall in: between those
    // rows it is worked out once.
    double breaks[] = {from,
                       to,
                       std::floor(lineFrom),
                       std::ceil(lineFrom),
                       std::floor(lineTo),
                       std::ceil(lineTo),
                       std::floor(areaFrom),
                       std::ceil(areaFrom),
                       std::floor(areaTo),
                       std::ceil(areaTo)};
    std::sort(std::begin(breaks), std::end(breaks));
    // A line from 2.3 to 5.6 gives breaks at 2, 3, 5 and 6: row 2 is covered 0.7, rows 3 and 4
    // fully, row 5 by 0.6. Repeated breaks give empty runs, which are skipped.
    for (size_t k = 0; k + 1 < std::size(breaks); ++k) {
      const double start = std::max(breaks[k], from), end = std::min(breaks[k + 1], to);
      if (!(start < end)) continue;
      const double l = cover(start, lineFrom, lineTo) * line[3];
      // The area shows only through what the line leaves open. An opaque line covering 0.25 of a
      // pixel over a full opaque area gives weights 0.25 and 0.75, so alpha comes to 255.
      const double a = area ? cover(start, areaFrom, areaTo) * fill[3] * (1 - l) : 0;
      const auto channel = [&](int Index) {
        // The weights already contain alpha, which yields the premultiplied channels this image
        // format expects.
        return static_cast<int>(std::lround((line[Index] * l + fill[Index] * a) * 255));
      };
      const QRgb value =
          qRgba(channel(0), channel(1), channel(2), static_cast<int>(std::lround((l + a) * 255)));
      for (auto row = static_cast<qsizetype>(start); row < static_cast<qsizetype>(end); ++row)
        reinterpret_cast<QRgb*>(bits + row * stride)[column] = value;
    }
  }
  // Makes one image pixel one device pixel: at ratio 2 an image 1000 pixels wide takes up 500
  // canvas units.
  image.setDevicePixelRatio(ratio);
  Columns.Image = std::move(image);
  Columns.Origin = QPointF(static_cast<double>(Columns.First) / ratio, firstRow / ratio);
  Canvas.drawImage(Columns.Origin, Columns.Image);
}

// A pen of width 0 is drawn one device pixel wide, so at ratio 2 its half is 0.25 units. The ratio
// must be above zero, which Columns checks before calling.
double TxxChartLineSeries::HalfPen(const QPainter& Canvas, double PixelRatio) {
  const double width = Canvas.pen().widthF();
  return (width > 0 ? width : 1 / PixelRatio) / 2;
}

void TxxChartLineSeries::DrawLine(QPainter& Canvas) const {
  if (FCanvasPoints.size() < 2) return;
  // The thickness is the canvas's current one: the grid lines' of the last axis drawn.
  if (const TColumns& columns = Columns(Canvas); columns.Dense) {
    DrawColumns(Canvas, columns, HalfPen(Canvas, columns.PixelRatio), 0,
                std::numeric_limits<double>::quiet_NaN());
    return;
  }
  // Only color and style are replaced, so the width stays. The changed pen is left on the canvas,
  // and the callers restore it.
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

// Closes the line's points down to the axis's start point. The polygon is rebuilt only along with
// the points.
void TxxChatAreaSeries::CalculateCanvasPoints() {
  if (!CalculateLinePoints()) return;
  FPoligon.clear();
  if (FCanvasPoints.empty()) return;
  const double base = FAxisY->DataValueToCanvasValue(FAxisY->StartPoint());
  // Without a finite base the polygon stays empty, and Draw then shows the line alone.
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
  // The polygon's first point lies on the base, so its y is the height the bands are filled to.
  if (const TColumns& columns = Columns(Canvas); columns.Dense && !FPoligon.isEmpty()) {
    // The line goes over the area, both one band per column.
    DrawColumns(Canvas, columns, HalfPen(Canvas, columns.PixelRatio), AreaColor,
                FPoligon.front().y());
    return;
  }
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing);
  const QPen pen = Canvas.pen();
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(QColor::fromRgba(AreaColor));
  Canvas.drawPolygon(FPoligon);
  // DrawLine takes its thickness from the canvas's pen, so the pen must be back before it runs.
  Canvas.setPen(pen);
  DrawLine(Canvas);
  Canvas.restore();
}

void TxxChartTrendBarSeries::CalculateCanvasPoints() {
  // A fixed width below a device pixel (a screen's width / count - 4 goes negative for many
  // bars) draws one device pixel wide instead of vanishing or turning inside out.
  double w = 0;
  if (!FDataPoints.empty()) {
    // A BarWidth of zero selects the automatic width.
    w = SameValue(BarWidth, 0) ? AutomaticWidth(FDataPoints[0].Argument, SecondArgument())
                               : BarWidth;
    if (!(w >= LeastWidth())) w = LeastWidth();
  }
  // The key takes the width after it was raised to the minimum, so two settings that end at one
  // device pixel share the same geometry.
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
    // A value on the far side of the base gives a rectangle with negative height; snapping to
    // pixels puts its edges in order.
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
    // Bars go in by list order, so where two share a pixel column the later one lies on top.
    for (const TxxChartBar& bar : FCanvasPoints) FFills.Add(filler.Visible(bar.Rect), bar.Color);
  }
  FFills.Paint(Canvas);
}

}  // namespace norvex::ui::chart
