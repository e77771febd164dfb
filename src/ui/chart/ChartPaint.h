// How the chart puts its geometry on a canvas: rectangles and axis-parallel lines land on whole
// device pixels, so 1-unit lines and thin bars stay crisp at any scale and a fill covers the same
// pixels whichever way it is issued.
#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "ui/chart/ChartTypes.h"

class QPainter;

namespace norvex::ui::chart {

// Device pixels: [Left, Right) x [Top, Bottom).
struct TPixels {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
  bool operator==(const TPixels&) const = default;
};

// Device pixels per unit of the canvas's surface.
double CanvasPixelRatio(const QPainter& Canvas);
// The device pixels of a rectangle: edges rounded, normalised, at least one pixel each way.
TPixels SnapPixels(const QRectF& Rect, double PixelRatio);
// The same rectangle in the canvas's units.
QRectF SnapRect(const QRectF& Rect, double PixelRatio);
// An axis-parallel line of the given thickness moved so its stroke covers whole device pixels.
QLineF SnapLine(const QLineF& Line, double Thickness, double PixelRatio);

// Fills rectangles one after the other as if each were filled on its own, skipping those
// outside the canvas's clip and cutting tall ones into bands (the raster engine hands tall
// fills to its thread pool, which costs far more than the fill itself for a bar one pixel wide).
class TRectFiller {
 public:
  TRectFiller(QPainter& Canvas, const QRectF& Clip);
  void Fill(const QRectF& Rect, TAlphaColor Color) { FillVisible(Visible(Rect), Color); }
  // The device pixels a fill of the rectangle changes inside the clip.
  TPixels Visible(const QRectF& Rect) const;
  // Fills pixels that Visible gave.
  void FillVisible(const TPixels& Pixels, TAlphaColor Color);
  const TPixels& ClipPixels() const { return FClipPixels; }

 private:
  QPainter& FCanvas;
  double FPixelRatio;
  TPixels FClipPixels;
  TAlphaColor FLastColor = 0;
  QColor FColor;
};

// Fills kept in list order and issued in as few painter calls as the order allows. Fills that
// share no device pixel column cannot show their order, so a fill joins the first round after
// every earlier fill that shares a column with it, and each round goes out per color in one call.
// The pixels end as filling each in list order leaves them.
class TFillBatch {
 public:
  // Clip: the device pixels the fills are kept to (as TRectFiller::ClipPixels gives them).
  void Reset(const TPixels& Clip);
  // Pixels already inside the clip (TRectFiller::Visible); empty ones are left out.
  void Add(const TPixels& Pixels, TAlphaColor Color);
  void Paint(QPainter& Canvas) const;
  size_t Count() const { return FFills.size(); }

 private:
  struct TFill {
    TPixels Pixels;
    TAlphaColor Color = 0;
    int Round = 0;
  };
  int FLeft = 0;
  std::vector<int> FColumnRounds;  // per column, the last round that fills it
  std::vector<TFill> FFills;
  int FRounds = 0;
  // Built by Paint: the fills ordered by round, then color.
  mutable std::vector<const TFill*> FOrdered;
  mutable bool FOrderedValid = false;
};

// What a paint's fills were derived from: the series' geometry and the canvas's clip.
struct TFillKey {
  uint64_t Geometry = 0;
  TPixels Clip;
  double PixelRatio = 0;
  bool operator==(const TFillKey&) const = default;
};

// What opaque fills drawn later cover, one run of rows per device pixel column. The run is a part
// of the true cover (a gap keeps the longer side), so a fill inside it is hidden for sure: going
// backwards through a list of fills, those it hides can be skipped without changing a pixel.
class TLaterCover {
 public:
  explicit TLaterCover(const TPixels& Clip);
  bool Hides(const TPixels& Pixels) const;
  void Add(const TPixels& Pixels);

 private:
  struct TRun {
    int Top = 0, Bottom = 0;
  };
  int FLeft;
  std::vector<TRun> FColumns;
};

}  // namespace norvex::ui::chart
