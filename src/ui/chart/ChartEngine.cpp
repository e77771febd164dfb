/*
 * Lays out four axes and the series inside the padded size, then paints them, from a kept picture
 * where it can. A property change or scroll usually ends in Changed, which runs Layout and then
 * OnRepaint; while an update bracket is open both wait for its end. Layout has to run before
 * Paint, which uses the diagram area it leaves behind. Pointer calls go from PointerDown through
 * PointerMove to PointerUp and share the last drag point.
 */
#include "ui/chart/ChartEngine.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ui/chart/ChartPaint.h"
#include "ui/chart/ChartSeries.h"

namespace norvex::ui::chart {
namespace {

// The axes' bounds settle in two passes; a cap guards against rounding that never settles.
constexpr int kMaxBoundPasses = 8;

}  // namespace

TxxChartEngine::TxxChartEngine()
    : FAxisX(std::make_unique<TxxChartAxisX>(*this)),
      FAxisY(std::make_unique<TxxChartAxisY>(*this)),
      FSecondaryAxisX(std::make_unique<TxxChartSecondaryAxisX>(*this)),
      FSecondaryAxisY(std::make_unique<TxxChartSecondaryAxisY>(*this)) {}

TxxChartEngine::~TxxChartEngine() {
  // Set first, so that a Changed call made while the series are freed returns without a layout.
  // The series go before the axes, which are members and still exist here.
  FDestroying = true;
  FSeries.clear();
}

TxxChartCustomAxis* TxxChartEngine::Axes(int Index) const {
  switch (Index) {
    case 0:
      return FAxisX.get();
    case 1:
      return FAxisY.get();
    case 2:
      return FSecondaryAxisX.get();
    default:
      return FSecondaryAxisY.get();
  }
}

void TxxChartEngine::AdoptSeries(std::unique_ptr<TxxChartCustomSeries> Series) {
  FSeries.push_back(std::move(Series));
  Changed();
}

TxxChartCustomSeries& TxxChartEngine::GetSeries(int AIndex) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FSeries.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(AIndex) + ")");
  return *FSeries[static_cast<size_t>(AIndex)];
}

void TxxChartEngine::DeleteSeries(TxxChartCustomSeries* Series) {
  const auto found = std::find_if(FSeries.begin(), FSeries.end(),
                                  [&](const auto& owned) { return owned.get() == Series; });
  if (found == FSeries.end()) return;
  FSeries.erase(found);
  Changed();
}

void TxxChartEngine::SetSize(const QSizeF& Size) {
  FSize = Size;
  // No repaint is asked for here. In an update bracket Layout returns at once and the stored size
  // is used when the bracket ends.
  Layout();
}

void TxxChartEngine::SetPadding(const QMarginsF& Padding) {
  if (FPadding == Padding) return;
  FPadding = Padding;
  Changed();
}

void TxxChartEngine::SetDevicePixelRatio(double Ratio) {
  // Written as a negation so that NaN is turned away along with zero and negative ratios.
  if (!(Ratio > 0) || FDevicePixelRatio == Ratio) return;
  FDevicePixelRatio = Ratio;
  Changed();
}

void TxxChartEngine::SetBackground(TAlphaColor Color) {
  if (FBackground == Color) return;
  FBackground = Color;
  if (OnRepaint && FUpdateCount == 0 && !FDestroying) OnRepaint();
}

void TxxChartEngine::EndUpdate() {
  assert(FUpdateCount > 0);
  // Brackets nest: from depth 2 the count falls to 1 and nothing happens; from 1 to 0 one layout
  // covers all the changes.
  if (--FUpdateCount == 0) Changed();
}

void TxxChartEngine::Changed() {
  if (FUpdateCount > 0 || FDestroying) return;
  Layout();
  if (OnRepaint) OnRepaint();
}

void TxxChartEngine::Layout() {
  if (FUpdateCount > 0) return;
  ++FLayoutCount;
  const QRectF area = QRectF(QPointF(0, 0), FSize).marginsRemoved(FPadding);
  // Ranges are worked out on the whole padded area, before the axes take their share of it; label
  // sizes follow once all four ranges are set.
  for (int i = 0; i < 4; ++i) Axes(i)->CalculateRange(Axes(i)->GetLength(area.size()));
  for (int i = 0; i < 4; ++i) Axes(i)->CalculateTickLabelSizes();
  FDiagramArea = area;
  // X axes need the width the Y axes leave and Y axes the height the X axes leave, so each side is
  // placed by the other's latest bounds until a whole pass changes nothing. FDiagramArea stays the
  // full area meanwhile; cutting it inside the loop would take the axes' share off again in each
  // pass.
  for (int pass = 0; pass < kMaxBoundPasses; ++pass) {
    bool changed = false;
    const QRectF forX = FSecondaryAxisY->AdjustDiagramArea(FAxisY->AdjustDiagramArea(FDiagramArea));
    FAxisX->UpdateBounds(forX, changed);
    FSecondaryAxisX->UpdateBounds(forX, changed);
    const QRectF forY = FSecondaryAxisX->AdjustDiagramArea(FAxisX->AdjustDiagramArea(FDiagramArea));
    FAxisY->UpdateBounds(forY, changed);
    FSecondaryAxisY->UpdateBounds(forY, changed);
    if (!changed) break;
  }
  FDiagramArea = FSecondaryAxisX->AdjustDiagramArea(FAxisX->AdjustDiagramArea(
      FSecondaryAxisY->AdjustDiagramArea(FAxisY->AdjustDiagramArea(FDiagramArea))));
  for (int i = 0; i < 4; ++i) Axes(i)->Calculate(FDiagramArea);
  for (const auto& series : FSeries) series->CalculateCanvasPoints();
}

void TxxChartEngine::PaintAxes(QPainter& Canvas) const {
  for (int i = 0; i < 4; ++i) Axes(i)->Draw(Canvas);
}

void TxxChartEngine::PaintLayers(QPainter& Canvas) const {
  // Only full alpha counts as a background: 0x80FFFFFF gives 0x80 and fills nothing.
  if ((FBackground >> 24) == 0xFF)
    Canvas.fillRect(QRectF(QPointF(0, 0), FSize), QColor::fromRgba(FBackground));
  PaintAxes(Canvas);
  if (!FDiagramArea.isValid()) return;
  Canvas.save();
  // Intersecting keeps a clip the caller has set; the restore below drops the chart's own.
  Canvas.setClipRect(SnapRect(FDiagramArea, CanvasPixelRatio(Canvas)), Qt::IntersectClip);
  for (const auto& series : FSeries)
    if (series->Visible()) series->Draw(Canvas);
  Canvas.restore();
}

TxxChartEngine::TPictureKey TxxChartEngine::PictureKey(const QPainter& Canvas,
                                                       double PixelRatio) const {
  TPictureKey key;
  auto& n = key.Numbers;
  // Bit patterns compare equal for the same NaN, where a comparison of doubles would fail and
  // force a new picture at each paint.
  const auto number = [&](double Value) { n.push_back(std::bit_cast<uint64_t>(Value)); };
  const auto rect = [&](const QRectF& Rect) {
    number(Rect.left());
    number(Rect.top());
    number(Rect.width());
    number(Rect.height());
  };
  n.push_back(FBackground);
  n.push_back(static_cast<uint64_t>(Canvas.renderHints().toInt()));
  number(PixelRatio);
  number(FSize.width());
  number(FSize.height());
  rect(FDiagramArea);
  for (int i = 0; i < 4; ++i) Axes(i)->AppendPictureKey(key.Numbers, key.Texts);
  for (const auto& series : FSeries) {
    n.push_back(reinterpret_cast<uintptr_t>(series.get()));
    n.push_back(series->Visible());
    if (series->Visible()) series->AppendPictureKey(key.Numbers);
  }
  return key;
}

void TxxChartEngine::Paint(QPainter& Canvas) const {
  const double ratio = CanvasPixelRatio(Canvas);
  // The kept picture is put back pixel for pixel only where drawing it anew would land on the
  // same device pixels from the same opaque start: whole device pixels per unit, no transform,
  // clip, opacity or blending of the caller's.
  const bool keep = (FBackground >> 24) == 0xFF && ratio == std::floor(ratio) && ratio >= 1 &&
                    Canvas.worldTransform().isIdentity() && !Canvas.hasClipping() &&
                    Canvas.opacity() == 1 &&
                    Canvas.compositionMode() == QPainter::CompositionMode_SourceOver &&
                    FSize.width() > 0 && FSize.height() > 0;
  if (!keep) {
    PaintLayers(Canvas);
    return;
  }
  TPictureKey key = PictureKey(Canvas, ratio);
  if (FPicture.isNull() || !(key == FPictureKey)) {
    // Rounded up so that a part pixel at the edge has room: a width of 100.5 at ratio 1 gives 101
    // pixels.
    const QSize pixels(static_cast<int>(std::ceil(FSize.width() * ratio)),
                       static_cast<int>(std::ceil(FSize.height() * ratio)));
    if (FPicture.size() != pixels || FPicture.devicePixelRatio() != ratio) {
      FPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      FPicture.setDevicePixelRatio(ratio);
    }
    // Whatever the size leaves past its last whole pixel keeps the canvas's own colour.
    FPicture.fill(Qt::transparent);
    {
      QPainter picture(&FPicture);
      // A new painter starts with its own defaults, so the canvas's state is copied for the axes
      // and series to find here.
      picture.setRenderHints(Canvas.renderHints());
      picture.setFont(Canvas.font());
      picture.setPen(Canvas.pen());
      picture.setBrush(Canvas.brush());
      PaintLayers(picture);
    }
    FPictureKey = std::move(key);
    ++FPictureCount;
  }
  Canvas.drawImage(QPointF(0, 0), FPicture);
}

bool TxxChartEngine::HotTracking() const {
  return FAxisX->HotTrack || FAxisY->HotTrack;
}

bool TxxChartEngine::PointerDown(const QPointF& Point) {
  FLastDragPoint = Point;
  FIsDragging = true;
  if (!HotTracking()) return false;
  FAxisX->FIsHot = FAxisX->HotTrack;
  FAxisX->FHotTrackDataValue = FAxisX->CanvasValueToDataValue(Point.x());
  FAxisY->FIsHot = FAxisY->HotTrack;
  FAxisY->FHotTrackDataValue = FAxisY->CanvasValueToDataValue(Point.y());
  Changed();
  return true;
}

void TxxChartEngine::PointerMove(const QPointF& Point) {
  if (!FIsDragging) return;
  const auto bracket = UpdateBracket();
  // Content follows the pointer: a move from x 100 to 90 scrolls by 10. The bracket turns both
  // scrolls and the new hot values into one layout.
  FAxisX->Scroll(FLastDragPoint.x() - Point.x());
  FAxisY->Scroll(FLastDragPoint.y() - Point.y());
  FLastDragPoint = Point;
  if (FAxisX->HotTrack) FAxisX->FHotTrackDataValue = FAxisX->CanvasValueToDataValue(Point.x());
  if (FAxisY->HotTrack) FAxisY->FHotTrackDataValue = FAxisY->CanvasValueToDataValue(Point.y());
}

void TxxChartEngine::PointerUp() {
  FIsDragging = false;
  if (!HotTracking()) return;
  FAxisX->FIsHot = false;
  FAxisY->FIsHot = false;
  Changed();
}

void TxxChartEngine::Wheel(int Delta) {
  // A delta of 120 or 15 gives 1, -120 gives -1 and 0 gives 0, so the size of the turn does not
  // matter.
  const int sign = (Delta > 0) - (Delta < 0);
  // The two visual setters of each axis make one layout.
  const auto bracket = UpdateBracket();
  if (FAxisX->AllowScale) FAxisX->Zoom(sign);
  if (FAxisY->AllowScale) FAxisY->Zoom(sign);
}

void TxxChartEngine::ScrollBy(double Dx, double Dy) {
  const auto bracket = UpdateBracket();
  FAxisX->Scroll(Dx);
  FAxisY->Scroll(Dy);
}

}  // namespace norvex::ui::chart
