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
      FBand(kBandRows / FPixelRatio) {}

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
