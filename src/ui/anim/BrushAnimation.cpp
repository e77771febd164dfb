/*
 * Renders the press and release feedback of a shape into a bitmap that the shape then paints as
 * its fill. StartAnimation picks the two end colours, refills the bitmap and starts the clock;
 * OnTick turns the clock into a normalized time and hands it to Process, where the ripple or the
 * plain colour shift draws the frame. SetInverse has to come before StartAnimation, because the
 * direction decides the colours and the duration and is read again on each tick. FProcessColor
 * carries the colour reached, so that an interrupted run can continue from it.
 */
#include "ui/anim/BrushAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/anim/TouchAnimation.h"

namespace norvex::ui {
namespace {

constexpr int kPressMs = 900;
constexpr int kReleaseMs = 200;
constexpr int kColorPressMs = 100;
const QColor kDefaultSelected(0x80, 0x80, 0x80);

}  // namespace

// C is measured from B's top left corner, and B has to start at 0,0 for the circle and the
// distances to agree. The radius is T times the way to the farthest edge: in a 100 by 40 area with
// C at 30,10 that way is 70, so T = 0.5 gives 35.
QColor DrawRipple(QPainter& Painter, const QRectF& B, QPointF C, const QColor& F, const QColor& S,
                  double T) {
  const double radius = T * std::max({B.width() - C.x(), C.x(), B.height() - C.y(), C.y()});
  const QRectF circle(C.x() - radius, C.y() - radius, 2 * radius, 2 * radius);
  Painter.setRenderHint(QPainter::Antialiasing);
  if (S.alpha() != 0) {
    const QColor result = InterpolateColor(F, S, T);
    // Source mode replaces the previous frame instead of blending with it; a translucent result is
    // then laid over a cleared area.
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(B, result.alpha() == 255 ? result : QColor(Qt::transparent));
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (result.alpha() != 255) Painter.fillRect(B, result);
    QPainterPath disc;
    disc.addEllipse(circle);
    Painter.fillPath(disc, S);
    return result;
  }
  QColor result = F;
  result.setAlphaF(float(F.alphaF() * (1 - T)));
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  Painter.fillRect(B, S);
  Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QPainterPath ring;
  // Under the odd-even rule the part of the circle inside B counts twice and stays open. Parts
  // beyond B count once, so the edge of the image or a clip has to cut them off.
  ring.setFillRule(Qt::OddEvenFill);
  ring.addRect(B);
  ring.addEllipse(circle);
  Painter.fillPath(ring, result);
  return result;
}

TBrushAnimation::TBrushAnimation(QWidget* Shape, const QColor& BrushColor)
    : TBrushAnimation(Shape, BrushColor, kPressMs, kReleaseMs) {}

TBrushAnimation::TBrushAnimation(QWidget* Shape, const QColor& BrushColor, int DurationMs,
                                 int InverseDurationMs)
    : QObject(Shape),
      FShape(Shape),
      FBrushColor(BrushColor),
      FSelectedColor(kDefaultSelected),
      FDurationMs(DurationMs),
      FInverseDurationMs(InverseDurationMs) {
  FAnimation.setStartValue(0.0);
  FAnimation.setEndValue(1.0);
  connect(&FAnimation, &QVariantAnimation::valueChanged, this, [this] { OnTick(); });
}

void TBrushAnimation::UpdateColors() {
  // StartAnimation calls this before it stops the old run, so a running state here means an
  // interruption.
  const bool running = FAnimation.state() == QAbstractAnimation::Running;
  if (!FInverse) {
    FFromColor = running ? FProcessColor : FBrushColor;
    FToColor = FSelectedColor;
  } else {
    FFromColor = FBrushColor;
    FToColor = running ? FProcessColor : FSelectedColor;
  }
}

void TBrushAnimation::StartAnimation(QPointF Point) {
  if (!FShape) return;
  UpdateColors();
  const QSize size(std::max(1, int(std::ceil(FShape->width()))),
                   std::max(1, int(std::ceil(FShape->height()))));
  FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
  FillWith(FFromColor);
  FPoint = Point;
  FProcessColor = FFromColor;
  FAnimation.stop();
  // The delay leads the press inside the same run; the release has none.
  FAnimation.setDuration(FInverse ? FInverseDurationMs : FNotInverseDelayMs + FDurationMs);
  FAnimation.start();
}

void TBrushAnimation::OnTick() {
  if (FBitmap.isNull()) return;
  const double now = FAnimation.currentTime();
  const double delay = FInverse ? 0 : FNotInverseDelayMs;
  if (now < delay) return;
  const double length = FInverse ? FInverseDurationMs : FDurationMs;
  const double elapsed = now - delay;
  // With a press of 900 ms after a delay of 100, time 325 gives elapsed 225 and t = 0.25. A length
  // of zero goes straight to the end.
  const double t = length > 0 ? std::min(1.0, elapsed / length) : 1.0;
  // A release runs backwards: from the colour reached towards the shape's own.
  Process(FInverse ? 1 - t : t, elapsed);
  if (FShape) FShape->update();
  emit Changed();
}

void TBrushAnimation::FillWith(const QColor& Color) {
  FBitmap.fill(Color);
}

TRippleAnimation::TRippleAnimation(QWidget* Shape, const QColor& BrushColor)
    : TBrushAnimation(Shape, BrushColor) {}

void TRippleAnimation::Process(double T, double ElapsedMs) {
  if (FInverse) {
    FillWith(InterpolateColor(FFromColor, FToColor, T));
    return;
  }
  // The press follows its own eased curve instead of T: 90 of 900 ms already give 0.5. At the end
  // 2^-10 would still be missing, hence the fixed 1.0, which also avoids dividing by a zero
  // duration.
  const double progress =
      ElapsedMs >= FDurationMs ? 1.0 : 1 - std::pow(2.0, -10 * ElapsedMs / FDurationMs);
  QPainter painter(&FBitmap);
  FProcessColor = DrawRipple(painter, QRectF(FBitmap.rect()), QPointF(FPoint.x(), FPoint.y()),
                             FFromColor, FToColor, progress);
}

TColorAnimation::TColorAnimation(QWidget* Shape, const QColor& BrushColor)
    : TBrushAnimation(Shape, BrushColor, kColorPressMs, kReleaseMs) {}

void TColorAnimation::Process(double T, double) {
  FProcessColor = InterpolateColor(FFromColor, FToColor, T);
  FillWith(FProcessColor);
}

// Kinds other than Ripple get the plain colour shift.
TBrushAnimation* CreateBrushAnimation(QWidget* Shape, const QColor& BrushColor,
                                      TBrushAnimationKind Kind, const QColor& Color) {
  TBrushAnimation* animation = nullptr;
  if (Kind == TBrushAnimationKind::Ripple)
    animation = new TRippleAnimation(Shape, BrushColor);
  else
    animation = new TColorAnimation(Shape, BrushColor);
  animation->SetSelectedColor(Color);
  return animation;
}

}  // namespace norvex::ui
