/*
 * Paints a ring segment over a disc from two angles, the start and the sweep, and moves them with
 * three animations. One turns the start angle; the glide and the loop both write the sweep, so the
 * two share FEndAngle and the last write shows. Setters store a value and ask for a repaint, and
 * paintEvent works everything out from the stored values. Clicks reach the frame only while it can
 * be cancelled.
 */
#include "ui/widgets/ArcFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

constexpr QSize kDefaultSize(60, 57);
constexpr double kFullTurn = 360;

}  // namespace

TArcFrame::TArcFrame(QWidget* Parent)
    : QWidget(Parent),
      FRingColor(TokenColor(tok::color::arcRing)),
      FDiscColor(TokenColor(tok::color::arcDisc)) {
  setObjectName(QStringLiteral("ArcFrame"));
  resize(kDefaultSize);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  FStartAngleAnimation.setDuration(kTurnMs);
  // Repeats until stopped. A run spans a full turn, so the jump back to its start value is not
  // visible.
  FStartAngleAnimation.setLoopCount(-1);
  connect(&FStartAngleAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { SetStartAngle(V.toDouble()); });
  FEndAngleAnimation.setDuration(kGlideMs);
  connect(&FEndAngleAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { SetEndAngle(V.toDouble()); });
  FLoopAnimation.setDuration(kLoopMs);
  FLoopAnimation.setStartValue(0.0);
  FLoopAnimation.setEndValue(kLoopSweep);
  connect(&FLoopAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { SetEndAngle(V.toDouble()); });
  Reset();
}

void TArcFrame::SetStartAngle(double Value) {
  FStartAngle = Value;
  update();
}

void TArcFrame::SetEndAngle(double Value) {
  FEndAngle = Value;
  update();
}

bool TArcFrame::AnimateStartAngle() const {
  return FStartAngleAnimation.state() == QAbstractAnimation::Running;
}

// Starts from the present angle, so there is no jump: from -90 it runs to 270, the same place on
// the circle. Stopping leaves the angle where it was.
void TArcFrame::SetAnimateStartAngle(bool Value) {
  if (Value == AnimateStartAngle()) return;
  if (Value) {
    FStartAngleAnimation.setStartValue(FStartAngle);
    FStartAngleAnimation.setEndValue(FStartAngle + kFullTurn);
    FStartAngleAnimation.start();
  } else {
    FStartAngleAnimation.stop();
  }
}

void TArcFrame::SetAnimateLoop(bool Value) {
  // The spin's state stands for the whole busy state, so asking for the state already in force
  // does not restart the sweep. The loop animation runs once: the sweep stays at kLoopSweep while
  // the spin goes on.
  if (Value == AnimateStartAngle()) return;
  SetAnimateStartAngle(Value);
  if (Value)
    FLoopAnimation.start();
  else
    FLoopAnimation.stop();
}

void TArcFrame::SetCanCancel(bool Value) {
  FCanCancel = Value;
  // Only a cancellable frame takes clicks; otherwise presses reach what lies under it.
  setAttribute(Qt::WA_TransparentForMouseEvents, !Value);
  update();
}

void TArcFrame::SetCancelSide(int Side) {
  FCancelSide = Side;
  update();
}

void TArcFrame::Reset() {
  SetAnimateStartAngle(false);
  // With angles clockwise from three o'clock, -90 is twelve o'clock. The sweep is left as it is.
  SetStartAngle(-90);
}

void TArcFrame::DoCancel() {
  if (FCanCancel && FOnCancel) FOnCancel(*this);
}

// Starts from the sweep shown now, so a glide can be redirected midway: one from 90 to 180 caught
// at 120 goes on from 120.
void TArcFrame::AnimateEndAngleTo(double Value) {
  FEndAngleAnimation.stop();
  FEndAngleAnimation.setStartValue(FEndAngle);
  FEndAngleAnimation.setEndValue(Value);
  FEndAngleAnimation.start();
}

void TArcFrame::SetRingColor(const QColor& Color) {
  FRingColor = Color;
  update();
}

void TArcFrame::SetDiscColor(const QColor& Color) {
  FDiscColor = Color;
  update();
}

void TArcFrame::SetRingWidth(double Width) {
  FRingWidth = Width;
  update();
}

void TArcFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width(), height());
  QRectF disc(0, 0, side, side);
  disc.moveCenter(QRectF(rect()).center());
  if (FDiscColor.alpha() != 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(FDiscColor);
    painter.drawEllipse(disc);
  }
  // More than a full turn either way is drawn as one: 450 becomes 360.
  const double sweep = std::clamp(FEndAngle, -kFullTurn, kFullTurn);
  if (sweep != 0) {
    const double outer = side / 2;
    // A side of 60 and a ring width of 4 give radii 30 and 26. A width beyond the radius stops at
    // 0 and fills a wedge to the centre.
    const double inner = std::max(0.0, outer - FRingWidth);
    const QPointF c = disc.center();
    const QRectF outerBox(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    // Angles run clockwise from three o'clock, as on screen; Qt's run counter-clockwise.
    QPainterPath path;
    // The outline goes out along the outer arc and back along the inner one. For start -90 and
    // sweep 90, the outer arc runs from Qt's 90 (top) to 0 (right), arcTo adds the line to the
    // inner circle, and the inner arc returns from 0 to 90.
    path.arcMoveTo(outerBox, -FStartAngle);
    path.arcTo(outerBox, -FStartAngle, -sweep);
    path.arcTo(innerBox, -(FStartAngle + sweep), sweep);
    path.closeSubpath();
    painter.fillPath(path, FRingColor);
  }
  if (FCanCancel) {
    const QPixmap cancel = TResourcesForm::Instance().GetBitmap(
        "arc_cancel", QSize(FCancelSide, FCancelSide), devicePixelRatioF());
    QRectF box(0, 0, FCancelSide, FCancelSide);
    box.moveCenter(disc.center());
    // Set after the disc and ring are drawn, so only the image is translucent.
    painter.setOpacity(kCancelOpacity);
    painter.drawPixmap(box.toRect(), cancel);
  }
}

void TArcFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // The release has to fall inside the frame, so dragging off before letting go does not cancel.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) DoCancel();
}

}  // namespace norvex::ui
