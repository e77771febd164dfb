#include "ui/chart/ChartPaint.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace norvex::ui::chart {
namespace {

// Rows of one fill: below the raster engine's threshold for splitting a fill across threads.
constexpr double kBandRows = 64;

}  // namespace

double CanvasPixelRatio(const QPainter& Canvas) {
  const QPaintDevice* device = Canvas.device();
  return device ? device->devicePixelRatioF() : 1.0;
}

QRectF SnapRect(const QRectF& Rect, double PixelRatio) {
  const QRectF r = Rect.normalized();
  double left = std::round(r.left() * PixelRatio);
  double right = std::round(r.right() * PixelRatio);
  double top = std::round(r.top() * PixelRatio);
  double bottom = std::round(r.bottom() * PixelRatio);
  if (right <= left) right = left + 1;
  if (bottom <= top) bottom = top + 1;
  return QRectF(QPointF(left / PixelRatio, top / PixelRatio),
                QPointF(right / PixelRatio, bottom / PixelRatio));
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
    : FCanvas(Canvas),
      FPixelRatio(CanvasPixelRatio(Canvas)),
      FClip(Clip),
      FBand(kBandRows / FPixelRatio) {
  const QRectF clip = Clip.normalized();
  FClipPixels = {static_cast<int>(std::floor(clip.left() * FPixelRatio + 0.5)),
                 static_cast<int>(std::floor(clip.top() * FPixelRatio + 0.5)),
                 static_cast<int>(std::floor(clip.right() * FPixelRatio + 0.5)),
                 static_cast<int>(std::floor(clip.bottom() * FPixelRatio + 0.5))};
}

TRectFiller::TPixels TRectFiller::Visible(const QRectF& Rect) const {
  const QRectF r = SnapRect(Rect, FPixelRatio);
  const auto pixel = [&](double v) { return static_cast<int>(std::lround(v * FPixelRatio)); };
  return {std::max(pixel(r.left()), FClipPixels.Left), std::max(pixel(r.top()), FClipPixels.Top),
          std::min(pixel(r.right()), FClipPixels.Right),
          std::min(pixel(r.bottom()), FClipPixels.Bottom)};
}

TLaterCover::TLaterCover(const TRectFiller::TPixels& Clip)
    : FLeft(Clip.Left), FColumns(static_cast<size_t>(std::max(0, Clip.Right - Clip.Left))) {}

bool TLaterCover::Hides(const TRectFiller::TPixels& Pixels) const {
  if (Pixels.Empty()) return true;
  for (int x = Pixels.Left; x < Pixels.Right; ++x) {
    const TRun& run = FColumns[static_cast<size_t>(x - FLeft)];
    if (Pixels.Top < run.Top || Pixels.Bottom > run.Bottom) return false;
  }
  return true;
}

void TLaterCover::Add(const TRectFiller::TPixels& Pixels) {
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

void TRectFiller::Fill(const QRectF& Rect, TAlphaColor Color) {
  QRectF r = SnapRect(Rect, FPixelRatio);
  if (!r.intersects(FClip)) return;
  // Only rows inside the clip matter; the cut keeps the device-pixel edges.
  if (r.top() < FClip.top()) r.setTop(FClip.top());
  if (r.bottom() > FClip.bottom()) r.setBottom(FClip.bottom());
  const QColor color = QColor::fromRgba(Color);
  for (double top = r.top(); top < r.bottom(); top += FBand)
    FCanvas.fillRect(
        QRectF(QPointF(r.left(), top), QPointF(r.right(), std::min(top + FBand, r.bottom()))),
        color);
}

}  // namespace norvex::ui::chart
