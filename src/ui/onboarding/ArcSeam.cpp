/*
 * Paints a progress arc over a full circle and turns it by a timer. Waiting and spinning are
 * separate flags that share the timer, which runs while either is set. The arc's length is set
 * apart from its rotation, so progress can change while the ring turns.
 */
#include "ui/onboarding/ArcSeam.h"

#include <QPainter>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui::onboarding {
namespace {

// One turn takes 1.4 s; the ring moves on every frame tick.
constexpr int kTickMs = 16;
// 360 * 16 / 1400 is about 4.11 degrees a tick, or 87.5 ticks a turn.
constexpr double kDegreesPerTick = 360.0 * kTickMs / 1400.0;
constexpr double kRingWidth = 3;

}  // namespace

TArcSeam::TArcSeam(QWidget* Parent, const char* Name, int Size) : QWidget(Parent) {
  setObjectName(Name);
  setFixedSize(Size, Size);
  FRing = QColor(QString::fromStdString(TokenValue(tok::color::accent)));
  FDisc = QColor(QString::fromStdString(TokenValue(tok::color::field)));
  FTimer.setInterval(kTickMs);
  connect(&FTimer, &QTimer::timeout, this, &TArcSeam::Turn);
}

void TArcSeam::SetWaiting(bool Value) {
  FWaiting = Value;
  if (FWaiting || FSpinning)
    FTimer.start();
  else
    FTimer.stop();
  update();
}

void TArcSeam::SetSpinning(bool Value) {
  FSpinning = Value;
  // Passing the waiting flag back unchanged makes SetWaiting decide again whether the timer runs.
  SetWaiting(FWaiting);
}

void TArcSeam::AnimateEndAngleTo(double Angle) {
  FEndAngle = Angle;
  update();
}

void TArcSeam::Turn() {
  if (!isVisible()) return;
  FStart += kDegreesPerTick;
  // Subtracting keeps the overshoot, so the motion stays even: 358 + 4.11 = 362.11 becomes 2.11.
  if (FStart >= 360) FStart -= 360;
  update();
}

void TArcSeam::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the outline, so without this inset its outer half would be cut off at
  // the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
  painter.setPen(QPen(FDisc, kRingWidth));
  painter.drawEllipse(box);
  painter.setPen(QPen(FRing, kRingWidth, Qt::SolidLine, Qt::RoundCap));
  // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
  painter.drawArc(box, static_cast<int>((90 - FStart) * 16), static_cast<int>(-FEndAngle * 16));
}

}  // namespace norvex::ui::onboarding
