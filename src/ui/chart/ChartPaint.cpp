/*
 * Puts rectangles and lines on whole device pixels and draws many fills cheaply. Rectangles in
 * chart units become TPixels, whose right and bottom edges are exclusive, and are divided by the
 * pixel ratio again for drawing. TRectFiller draws each fill at once; TFillBatch gathers fills
 * between Reset and Paint and reorders them by color without changing what covers what;
 * TLaterCover tells whether the fills added to it already cover a rectangle.
 */
#include "ui/chart/ChartPaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace norvex::ui::chart {
namespace {

// Rows of one fill: below the raster engine's threshold for splitting a fill across threads.
constexpr int kBandRows = 24;
// Coordinates beyond this are far off any canvas and are held there.
constexpr double kFarAway = 1e9;

// floor(Value + 0.5) without a library call: this runs for every candle and bar.
int RoundPixel(double Value) {
  // NaN (a price without a place) is held far away too: converting it to int is undefined.
  const double t = std::isnan(Value) ? -kFarAway : std::clamp(Value + 0.5, -kFarAway, kFarAway);
  // The cast cuts toward zero, so negatives with a fraction need one less: -2.3 becomes -1.8, is
  // cut to -1 and ends at -2.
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
  // Edges are rounded one by one, so neighbours that share an edge meet without a gap. From 10.2
  // to 10.4 at ratio 1 both edges give 10, and the right one is then moved to 11 to keep one
  // pixel.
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
  // Only the coordinate across the line is snapped; a slanted line comes back unchanged. At ratio
  // 1, position 10.7 gives 10.5 for thickness 1 and 10 for thickness 2.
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
  // Not through SnapPixels, which would widen an empty clip to one pixel and let fills through.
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

void TFillBatch::Reset(const TPixels& Clip) {
  FLeft = Clip.Left;
  FColumnRounds.assign(static_cast<size_t>(std::max(0, Clip.Right - Clip.Left)), 0);
  FFills.clear();
  FRounds = 0;
  FOrdered.clear();
  FOrderedValid = false;
}

void TFillBatch::Add(const TPixels& Pixels, TAlphaColor Color) {
  if (Pixels.Empty()) return;
  const auto first = static_cast<size_t>(std::max(0, Pixels.Left - FLeft));
  const auto last =
      std::min(FColumnRounds.size(), static_cast<size_t>(std::max(0, Pixels.Right - FLeft)));
  if (first >= last) return;
  // A fill goes one round above the highest in its columns, so fills of one round share no column
  // and may be drawn in any order, while a later fill over an earlier one stays on top. Red on
  // columns 0 to 3 gets round 1, blue on 2 to 5 round 2, red on 6 to 8 round 1, and both reds go
  // out together.
  int round = 0;
  for (size_t x = first; x < last; ++x) round = std::max(round, FColumnRounds[x]);
  ++round;
  for (size_t x = first; x < last; ++x) FColumnRounds[x] = round;
  FRounds = std::max(FRounds, round);
  FFills.push_back({Pixels, Color, round});
  // FOrdered points into FFills, whose storage may have moved with the push.
  FOrderedValid = false;
}

void TFillBatch::Paint(QPainter& Canvas) const {
  if (FFills.empty()) return;
  if (!FOrderedValid) {
    // Counting sort by round; inside a round by color, so each color goes out in one call.
    std::vector<size_t> starts(static_cast<size_t>(FRounds) + 2, 0);
    // Counting one slot higher makes the sums below the start of each round: rounds 1, 2, 1 give
    // 0, 0, 2, 1 and then 0, 0, 2, 3, so round 1 starts at 0 and round 2 at 2.
    for (const TFill& fill : FFills) ++starts[static_cast<size_t>(fill.Round) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    FOrdered.assign(FFills.size(), nullptr);
    for (const TFill& fill : FFills) FOrdered[starts[static_cast<size_t>(fill.Round)]++] = &fill;
    size_t begin = 0;
    while (begin < FOrdered.size()) {
      size_t end = begin;
      while (end < FOrdered.size() && FOrdered[end]->Round == FOrdered[begin]->Round) ++end;
      std::stable_sort(FOrdered.begin() + static_cast<std::ptrdiff_t>(begin),
                       FOrdered.begin() + static_cast<std::ptrdiff_t>(end),
                       [](const TFill* a, const TFill* b) { return a->Color < b->Color; });
      begin = end;
    }
    FOrderedValid = true;
  }
  const double ratio = CanvasPixelRatio(Canvas);
  Canvas.save();
  Canvas.setPen(Qt::NoPen);
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  std::vector<QRect> rects;
  std::vector<QRectF> scaled;
  const auto flush = [&](TAlphaColor Color) {
    if (rects.empty()) return;
    Canvas.setBrush(QColor::fromRgba(Color));
    if (ratio == 1) {
      Canvas.drawRects(rects.data(), static_cast<int>(rects.size()));
    } else {
      scaled.clear();
      for (const QRect& r : rects)
        scaled.emplace_back(r.left() / ratio, r.top() / ratio, r.width() / ratio,
                            r.height() / ratio);
      Canvas.drawRects(scaled.data(), static_cast<int>(scaled.size()));
    }
    rects.clear();
  };
  const TFill* group = nullptr;
  for (const TFill* fill : FOrdered) {
    // The waiting bands belong to the group before, so they go out in its color. Rounds are not
    // mixed, or a fill could land under one it should cover.
    if (group && (fill->Round != group->Round || fill->Color != group->Color)) flush(group->Color);
    group = fill;
    const TPixels& p = fill->Pixels;
    // Bands, as TRectFiller cuts them: tall fills cost the raster engine far more.
    for (int top = p.Top; top < p.Bottom; top += kBandRows)
      rects.emplace_back(p.Left, top, p.Right - p.Left, std::min(kBandRows, p.Bottom - top));
  }
  if (group) flush(group->Color);
  Canvas.restore();
}

TLaterCover::TLaterCover(const TPixels& Clip)
    : FLeft(Clip.Left), FColumns(static_cast<size_t>(std::max(0, Clip.Right - Clip.Left))) {}

bool TLaterCover::Hides(const TPixels& Pixels) const {
  if (Pixels.Empty()) return true;
  // Pixels must lie within the clip's columns, since x - FLeft is used as the index.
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
    // Each column keeps a single run. With 10 to 20 held, adding 20 to 30 touches it and gives 10
    // to 30; then 40 to 45 is dropped as shorter, while 50 to 80 takes its place. Forgetting cover
    // only makes Hides answer false more often; joining runs across a gap would hide something
    // visible.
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
