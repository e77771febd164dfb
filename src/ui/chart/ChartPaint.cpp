#include "ui/chart/ChartPaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace norvex::ui::chart {
namespace {

// Rows of one fill: below the raster engine's threshold for splitting a fill across threads.
constexpr int kBandRows = 64;
// Coordinates beyond this are far off any canvas and are held there.
constexpr double kFarAway = 1e9;

// floor(Value + 0.5) without a library call: this runs for every candle and bar.
int RoundPixel(double Value) {
  // NaN (a price without a place) is held far away too: converting it to int is undefined.
  const double t = std::isnan(Value) ? -kFarAway : std::clamp(Value + 0.5, -kFarAway, kFarAway);
  const int i = static_cast<int>(t);
  return i > t ? i - 1 : i;
}

}  // namespace

double CanvasPixelRatio(const QPainter& Canvas) {
  const QPaintDevice* device = Canvas.device();
  return device ? device->devicePixelRatioF() : 1.0;
}

TPixels SnapPixels(const QRectF& Rect, double PixelRatio) {
  const double x1 = Rect.left() * PixelRatio;
  const double x2 = Rect.right() * PixelRatio;
  const double y1 = Rect.top() * PixelRatio;
  const double y2 = Rect.bottom() * PixelRatio;
  TPixels p{RoundPixel(std::min(x1, x2)), RoundPixel(std::min(y1, y2)),
            RoundPixel(std::max(x1, x2)), RoundPixel(std::max(y1, y2))};
  if (p.Right <= p.Left) p.Right = p.Left + 1;
  if (p.Bottom <= p.Top) p.Bottom = p.Top + 1;
  return p;
}

QRectF SnapRect(const QRectF& Rect, double PixelRatio) {
  const TPixels p = SnapPixels(Rect, PixelRatio);
  return QRectF(QPointF(p.Left / PixelRatio, p.Top / PixelRatio),
                QPointF(p.Right / PixelRatio, p.Bottom / PixelRatio));
}

QLineF SnapLine(const QLineF& Line, double Thickness, double PixelRatio) {
  // The stroke's width in whole device pixels; its centre falls on a pixel centre when odd.
  const double width = std::max(1.0, std::round(Thickness * PixelRatio));
  const double shift = std::fmod(width, 2.0) == 1.0 ? 0.5 : 0.0;
  const auto snap = [&](double v) { return (std::floor(v * PixelRatio) + shift) / PixelRatio; };
  QLineF out = Line;
  if (Line.x1() == Line.x2()) {
    out.setP1(QPointF(snap(Line.x1()), Line.y1()));
    out.setP2(QPointF(snap(Line.x2()), Line.y2()));
  } else if (Line.y1() == Line.y2()) {
    out.setP1(QPointF(Line.x1(), snap(Line.y1())));
    out.setP2(QPointF(Line.x2(), snap(Line.y2())));
  }
  return out;
}

TRectFiller::TRectFiller(QPainter& Canvas, const QRectF& Clip)
    : FCanvas(Canvas), FPixelRatio(CanvasPixelRatio(Canvas)) {
  const QRectF clip = Clip.normalized();
  FClipPixels = {RoundPixel(clip.left() * FPixelRatio), RoundPixel(clip.top() * FPixelRatio),
                 RoundPixel(clip.right() * FPixelRatio), RoundPixel(clip.bottom() * FPixelRatio)};
}

TPixels TRectFiller::Visible(const QRectF& Rect) const {
  // A candle or bar with a NaN edge has no place on the canvas: nothing of it is drawn.
  if (std::isnan(Rect.left() + Rect.top() + Rect.right() + Rect.bottom())) return {};
  const TPixels p = SnapPixels(Rect, FPixelRatio);
  return {std::max(p.Left, FClipPixels.Left), std::max(p.Top, FClipPixels.Top),
          std::min(p.Right, FClipPixels.Right), std::min(p.Bottom, FClipPixels.Bottom)};
}

void TRectFiller::FillVisible(const TPixels& Pixels, TAlphaColor Color) {
  if (Pixels.Empty()) return;
  if (Color != FLastColor || !FColor.isValid()) {
    FLastColor = Color;
    FColor = QColor::fromRgba(Color);
  }
  const int width = Pixels.Right - Pixels.Left;
  for (int top = Pixels.Top; top < Pixels.Bottom; top += kBandRows) {
    const int rows = std::min(kBandRows, Pixels.Bottom - top);
    if (FPixelRatio == 1)
      FCanvas.fillRect(QRect(Pixels.Left, top, width, rows), FColor);
    else
      FCanvas.fillRect(QRectF(Pixels.Left / FPixelRatio, top / FPixelRatio, width / FPixelRatio,
                              rows / FPixelRatio),
                       FColor);
  }
}

TLaterCover::TLaterCover(const TPixels& Clip)
    : FLeft(Clip.Left), FColumns(static_cast<size_t>(std::max(0, Clip.Right - Clip.Left))) {}

bool TLaterCover::Hides(const TPixels& Pixels) const {
  if (Pixels.Empty()) return true;
  for (int x = Pixels.Left; x < Pixels.Right; ++x) {
    const TRun& run = FColumns[static_cast<size_t>(x - FLeft)];
    if (Pixels.Top < run.Top || Pixels.Bottom > run.Bottom) return false;
  }
  return true;
}

void TLaterCover::Add(const TPixels& Pixels) {
  if (Pixels.Empty()) return;
  for (int x = Pixels.Left; x < Pixels.Right; ++x) {
    TRun& run = FColumns[static_cast<size_t>(x - FLeft)];
    if (run.Top >= run.Bottom) {
      run = {Pixels.Top, Pixels.Bottom};
    } else if (Pixels.Top <= run.Bottom && Pixels.Bottom >= run.Top) {
      run = {std::min(run.Top, Pixels.Top), std::max(run.Bottom, Pixels.Bottom)};
    } else if (Pixels.Bottom - Pixels.Top > run.Bottom - run.Top) {
      run = {Pixels.Top, Pixels.Bottom};
    }
  }
}

}  // namespace norvex::ui::chart
