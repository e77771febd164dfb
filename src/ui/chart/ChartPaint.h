// How the chart puts its geometry on a canvas: rectangles and axis-parallel lines land on whole
// device pixels, so 1-unit lines and thin bars stay crisp at any scale and a fill covers the same
// pixels whichever way it is issued.
#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <vector>

#include "ui/chart/ChartTypes.h"

class QPainter;

namespace norvex::ui::chart {

// Device pixels: [Left, Right) x [Top, Bottom).
struct TPixels {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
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
