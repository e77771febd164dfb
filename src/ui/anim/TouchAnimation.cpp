/*
 * Shows a press on a widget as a ripple painted by a child layer beneath its other children. Start
 * records the target, the point and the colours, then one animation runs through the delay and the
 * press; OnTick moves the phase from Delay to Press and keeps the colour reached, and OnFinished
 * holds the result as Pressed. Leave begins the fade-out or, for a press that may run to its end,
 * leaves that to OnFinished. The layer's paintEvent calls back into Paint, which draws from FPhase
 * and the animation's time.
 */
#include "ui/anim/TouchAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

QColor WithAlphaScaled(const QColor& Color, double Factor) {
  QColor out = Color;
  out.setAlphaF(float(std::clamp(Color.alphaF() * Factor, 0.0, 1.0)));
  return out;
}

// Exponential ease-out that reaches 1 exactly at the end.
double PressProgress(double Elapsed, double Duration) {
  if (Duration <= 0 || Elapsed >= Duration) return 1;
  return 1 - std::pow(2.0, -10 * Elapsed / Duration);
}

}  // namespace

// Only a colour whose four channels are all zero counts as empty. An empty F with S at alpha 200
// gives alpha 50 at T = 0.25; two ordinary channels of 100 and 200 give 125.
QColor InterpolateColor(const QColor& F, const QColor& S, double T) {
  if (F.rgba() == 0) return WithAlphaScaled(S, T);
  if (S.rgba() == 0) return WithAlphaScaled(F, T);
  auto mix = [T](int a, int b) { return int(std::lround(a + (b - a) * T)); };
  return QColor(mix(F.red(), S.red()), mix(F.green(), S.green()), mix(F.blue(), S.blue()),
                mix(F.alpha(), S.alpha()));
}

TTouchPaintControl::TTouchPaintControl(TTouchAnimation& Owner) : FOwner(Owner) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTouchPaintControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  FOwner.Paint(painter, QRectF(rect()));
}

TTouchAnimation::TTouchAnimation(QObject* Owner)
    : QObject(Owner),
      FStartColor(TokenColor(tok::color::rippleStart)),
      FSelectedColor(TokenColor(tok::color::rippleSelected)) {
  FAnimation.setStartValue(0.0);
  FAnimation.setEndValue(1.0);
  connect(&FAnimation, &QVariantAnimation::valueChanged, this, [this] { OnTick(); });
  connect(&FAnimation, &QAbstractAnimation::finished, this, [this] { OnFinished(); });
}

TTouchAnimation::~TTouchAnimation() {
  // Disconnecting comes first so that stopping cannot call back into an object being destroyed.
  // The layer needs its own delete because RemoveLayer leaves it without a parent; if it died with
  // its target, FPaint is already null.
  FAnimation.disconnect(this);
  FAnimation.stop();
  disconnect(FTargetGone);
  delete FPaint.data();
}

QWidget* TTouchAnimation::PaintLayer() const {
  if (!FPaint || !FTarget || FPaint->parentWidget() != FTarget) return nullptr;
  return FPaint;
}

void TTouchAnimation::Start(QWidget* Target, QPointF P) {
  if (!Target) return;
  FAnimation.stop();
  RemoveLayer();
  if (FTarget != Target) {
    disconnect(FTargetGone);
    FTarget = Target;
    FTargetGone = connect(Target, &QObject::destroyed, this, [this] {
      FAnimation.stop();
      FPhase = TPhase::Idle;
    });
  }
  // The point is kept as fractions of the target: 30,10 in 120 by 40 becomes 0.25,0.25, which
  // Paint scales back to the layer's size.
  FPointScale = QPointF(Target->width() > 0 ? P.x() / Target->width() : 0,
                        Target->height() > 0 ? P.y() / Target->height() : 0);
  const QVariant radius = Target->property("cornerRadius");
  FRadius = radius.isValid() ? radius.toDouble() : kDefaultRadius;
  FLeaveCalled = false;
  FFromColor = FStartColor;
  FToColor = FSelectedColor;
  FProcessColor = FStartColor;
  FPhase = FDelayMs > 0 ? TPhase::Delay : TPhase::Press;
  // Without a delay there is no Delay tick to put the layer on.
  if (FPhase == TPhase::Press) InsertLayer();
  // Delay and press share one run: with the defaults it lasts 1000 ms, and time 325 means 225 ms
  // of press.
  FAnimation.setDuration(FDelayMs + FPressingMs);
  FAnimation.start();
  OnTick();
}

double TTouchAnimation::PressElapsedMs() const {
  if (FPhase == TPhase::Pressed) return FPressingMs;
  return std::clamp(double(FAnimation.currentTime() - FDelayMs), 0.0, double(FPressingMs));
}

void TTouchAnimation::OnTick() {
  if (!FTarget) return;
  if (FPhase == TPhase::Delay && FAnimation.currentTime() >= FDelayMs) {
    FPhase = TPhase::Press;
    InsertLayer();
  }
  if (FPhase == TPhase::Press || FPhase == TPhase::Pressed) {
    const double t = PressProgress(PressElapsedMs(), FPressingMs);
    FProcessColor = FToColor.alpha() != 0 ? InterpolateColor(FFromColor, FToColor, t)
                                          : WithAlphaScaled(FFromColor, 1 - t);
  }
  if (QWidget* layer = PaintLayer()) layer->update();
}

void TTouchAnimation::OnFinished() {
  if (FPhase == TPhase::Release) {
    RemoveLayer();
    FPhase = TPhase::Idle;
    return;
  }
  if (FPhase != TPhase::Delay && FPhase != TPhase::Press) return;
  if (FPhase == TPhase::Delay) InsertLayer();
  // Pressed is set before the tick, so PressElapsedMs reports the full duration and the final
  // colour is exact.
  FPhase = TPhase::Pressed;
  OnTick();
  if (FLeaveCalled) StartRelease();
}

void TTouchAnimation::Leave(bool Immediately) {
  // A second call does nothing until Start clears the flag, so a press already told to run to its
  // end is not cut short by Leave(true).
  if (FLeaveCalled) return;
  FLeaveCalled = true;
  const bool pressing = FPhase == TPhase::Delay || FPhase == TPhase::Press;
  if (!pressing || Immediately) {
    StartRelease();
  } else if (FPhase == TPhase::Delay) {
    // Let go before anything showed: nothing is painted at all.
    FAnimation.stop();
    FPhase = TPhase::Idle;
  }
}

void TTouchAnimation::StartRelease() {
  if (!PaintLayer()) {
    FAnimation.stop();
    FPhase = TPhase::Idle;
    return;
  }
  const bool pressing = FPhase == TPhase::Press;
  // An interrupted press fades for the matching share of the release time: 450 of 900 ms pressed
  // gives 50 of 100 ms.
  const double ratio = pressing ? PressElapsedMs() / std::max(1, FPressingMs) : 1.0;
  FFromColor = FStartColor;
  FToColor = pressing ? FProcessColor : FSelectedColor;
  FAnimation.stop();
  FPhase = TPhase::Release;
  FAnimation.setDuration(int(std::lround(FUnpressingMs * ratio)));
  FAnimation.start();
  OnTick();
}

void TTouchAnimation::Cancel() {
  FLeaveCalled = true;
  RemoveLayer();
  FAnimation.stop();
  FPhase = TPhase::Idle;
}

void TTouchAnimation::InsertLayer() {
  if (!FTarget) return;
  if (!FPaint) FPaint = new TTouchPaintControl(*this);
  FPaint->setParent(FTarget);
  FPaint->setGeometry(FTarget->rect());
  FPaint->lower();
  // setParent hides a widget, so the layer has to be shown again after each insertion.
  FPaint->show();
}

void TTouchAnimation::RemoveLayer() {
  if (!FPaint || !FPaint->parent()) return;
  FPaint->hide();
  FPaint->setParent(nullptr);
}

void TTouchAnimation::Paint(QPainter& Painter, const QRectF& B) {
  QPainterPath shape;
  shape.addRoundedRect(B, FRadius, FRadius);
  if (FPhase == TPhase::Release) {
    const int duration = FAnimation.duration();
    // n falls from 1 to 0, so between two non-empty colours the fade starts at FToColor and ends
    // at FFromColor. A zero duration goes directly to the end.
    const double n = duration > 0 ? 1 - double(FAnimation.currentTime()) / duration : 0;
    Painter.fillPath(shape, InterpolateColor(FFromColor, FToColor, n));
    return;
  }
  if (FPhase != TPhase::Press && FPhase != TPhase::Pressed) return;
  // The clip keeps the background and the growing circle inside the rounded corners.
  Painter.setClipPath(shape);
  const QPointF c(B.width() * FPointScale.x(), B.height() * FPointScale.y());
  const double t = PressProgress(PressElapsedMs(), FPressingMs);
  const double radius = t * std::max({B.width() - c.x(), c.x(), B.height() - c.y(), c.y()});
  const QRectF circle(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
  if (FToColor.alpha() != 0) {
    Painter.fillRect(B, FProcessColor);
    QPainterPath disc;
    disc.addEllipse(circle);
    Painter.fillPath(disc, FToColor);
  } else {
    // A fading layer with a hole that opens from the press point.
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(B);
    ring.addEllipse(circle);
    Painter.fillPath(ring, FProcessColor);
  }
}

}  // namespace norvex::ui
