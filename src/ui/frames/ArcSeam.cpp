/*
 * Paints a ring segment whose start angle and sweep are moved by two separate glides. FSpin turns
 * the start angle a full circle at a time, while FEnd moves the sweep; EndAngle() reads FEnd as
 * long as it runs and FEndValue otherwise. Code that stops FEnd must therefore leave the right
 * value in FEndValue.
 */
#include "ui/frames/ArcSeam.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

constexpr double kTurnMs = 1400;
constexpr double kLoopMs = 2000;
constexpr double kLoopSweep = 340;
constexpr double kEndGlideMs = 200;

}  // namespace

TArcSeam::TArcSeam(QWidget* Parent) : QWidget(Parent) {
  FRing = QColor(QString::fromStdString(TokenValue(tok::color::accent)));
  FDisc = Qt::transparent;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The step value is not needed, as painting reads it through EndAngle().
  FEnd.OnStep([this](double) { update(); });
  FEnd.OnFinish([this] { FEndValue = FEnd.Value(); });
  FSpin.OnStep([this](double Value) {
    FStart = Value;
    update();
  });
  // Each finished turn starts the next from where it ended, so FStart keeps growing: -90, 270,
  // 630, all the same direction.
  FSpin.OnFinish([this] {
    if (FSpinning) FSpin.Start(FStart, FStart + 360, kTurnMs);
  });
}

// Puts the start back at the top and stops the turning; the sweep is left as it is.
void TArcSeam::Reset() {
  SetAnimateStartAngle(false);
  FStart = -90;
  update();
}

void TArcSeam::SetEndAngle(double Value) {
  FEnd.Stop();
  FEndValue = Value;
  FEndTarget = Value;
  update();
}

// Reads the angle before restarting the glide, so a new target in mid-move continues from what is
// on screen.
void TArcSeam::AnimateEndAngleTo(double Value) {
  FEndTarget = Value;
  FEndValue = EndAngle();
  FEnd.Start(FEndValue, Value, kEndGlideMs);
}

void TArcSeam::SetAnimateStartAngle(bool Value) {
  // A repeated true must not restart the turn in progress.
  if (Value == FSpinning) return;
  FSpinning = Value;
  if (Value)
    FSpin.Start(FStart, FStart + 360, kTurnMs);
  else
    FSpin.Stop();
}

void TArcSeam::SetAnimateLoop(bool Value) {
  if (Value == FLoop) return;
  FLoop = Value;
  SetAnimateStartAngle(Value);
  if (Value) {
    FEndTarget = kLoopSweep;
    FEnd.Start(0, kLoopSweep, kLoopMs);
  } else {
    // Read before Stop(), since afterwards EndAngle() would return the old FEndValue.
    FEndValue = EndAngle();
    FEnd.Stop();
  }
}

void TArcSeam::DoCancel() {
  if (FCanCancel && OnCancel) OnCancel();
}

void TArcSeam::SetRingColor(const QColor& Color) {
  FRing = Color;
  update();
}

void TArcSeam::SetDiscColor(const QColor& Color) {
  FDisc = Color;
  update();
}

void TArcSeam::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area(rect());
  const double outer = std::min(area.width(), area.height()) / 2;
  const QPointF center = area.center();
  painter.setPen(Qt::NoPen);
  if (FDisc.alpha() > 0) {
    painter.setBrush(FDisc);
    painter.drawEllipse(center, outer, outer);
  }
  const double sweep = std::clamp(EndAngle(), -360.0, 360.0);
  if (sweep == 0) return;
  const double inner = outer - FThickness;
  QPainterPath path;
  const QRectF outerBox(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer);
  const QRectF innerBox(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner);
  // Qt counts angles counter-clockwise; the ring runs clockwise from the start angle.
  path.arcMoveTo(outerBox, -FStart);
  path.arcTo(outerBox, -FStart, -sweep);
  // Runs back along the inner edge, opposite to the outer arc. With start -90 and sweep 90, the
  // outer arc goes in Qt's angles from 90 to 0 and this one from 0 to 90.
  path.arcTo(innerBox, -(FStart + sweep), sweep);
  path.closeSubpath();
  painter.setBrush(FRing);
  painter.drawPath(path);
}

}  // namespace norvex::ui
