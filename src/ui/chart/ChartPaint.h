// How the chart puts its geometry on a canvas: rectangles and axis-parallel lines land on whole
// device pixels, so 1-unit lines and thin bars stay crisp at any scale and a fill covers the same
// pixels whichever way it is issued.
#pragma once

#include <QLineF>
#include <QRectF>

#include "ui/chart/ChartTypes.h"

class QPainter;

namespace norvex::ui::chart {

// Device pixels per unit of the canvas's surface.
double CanvasPixelRatio(const QPainter& Canvas);
// The rectangle with its edges on device pixels, normalised, at least one device pixel each way.
QRectF SnapRect(const QRectF& Rect, double PixelRatio);
// An axis-parallel line of the given thickness moved so its stroke covers whole device pixels.
QLineF SnapLine(const QLineF& Line, double Thickness, double PixelRatio);

// Fills rectangles one after the other as if each were filled on its own, skipping those
// outside the canvas's clip and cutting tall ones into bands (the raster engine hands tall
// fills to its thread pool, which costs far more than the fill itself for a bar one pixel wide).
class TRectFiller {
 public:
  TRectFiller(QPainter& Canvas, const QRectF& Clip);
  void Fill(const QRectF& Rect, TAlphaColor Color);

 private:
  QPainter& FCanvas;
  double FPixelRatio;
  QRectF FClip;
  double FBand;
};

}  // namespace norvex::ui::chart
