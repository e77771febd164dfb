#include "ui/chart/ChartEngine.h"

#include <QPainter>
#include <algorithm>
#include <cassert>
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
  Layout();
}

void TxxChartEngine::SetPadding(const QMarginsF& Padding) {
  if (FPadding == Padding) return;
  FPadding = Padding;
  Changed();
}

void TxxChartEngine::SetDevicePixelRatio(double Ratio) {
  if (!(Ratio > 0) || FDevicePixelRatio == Ratio) return;
  FDevicePixelRatio = Ratio;
  Changed();
}

void TxxChartEngine::EndUpdate() {
  assert(FUpdateCount > 0);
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
  for (int i = 0; i < 4; ++i) Axes(i)->CalculateRange(Axes(i)->GetLength(area.size()));
  for (int i = 0; i < 4; ++i) Axes(i)->CalculateTickLabelSizes();
  FDiagramArea = area;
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

void TxxChartEngine::Paint(QPainter& Canvas) const {
  PaintAxes(Canvas);
  if (!FDiagramArea.isValid()) return;
  Canvas.save();
  Canvas.setClipRect(SnapRect(FDiagramArea, CanvasPixelRatio(Canvas)), Qt::IntersectClip);
  for (const auto& series : FSeries)
    if (series->Visible()) series->Draw(Canvas);
  Canvas.restore();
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
