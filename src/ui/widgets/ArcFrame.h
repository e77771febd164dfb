// The round progress and busy indicator: a ring segment on a disc that spins (busy) or grows to
// a fraction of the circle (progress), with an optional cancel image in the middle.
#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace norvex::ui {

class TArcFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor ringColor READ RingColor WRITE SetRingColor)
  Q_PROPERTY(QColor discColor READ DiscColor WRITE SetDiscColor)
  Q_PROPERTY(double ringWidth READ RingWidth WRITE SetRingWidth)
  Q_PROPERTY(double startAngle READ StartAngle WRITE SetStartAngle)
  Q_PROPERTY(double endAngle READ EndAngle WRITE SetEndAngle)

 public:
  static constexpr int kTurnMs = 1400;  // one turn of the spin
  static constexpr int kGlideMs = 200;  // AnimateEndAngleTo
  static constexpr int kLoopMs = 3000;  // the busy sweep growing to kLoopSweep
  static constexpr double kLoopSweep = 340;
  static constexpr int kCancelSide = 24;  // the cancel image
  static constexpr double kCancelOpacity = 0.5;

  explicit TArcFrame(QWidget* Parent = nullptr);

  double StartAngle() const { return FStartAngle; }
  void SetStartAngle(double Value);
  // The sweep in degrees, clockwise from StartAngle (negative: counter-clockwise).
  double EndAngle() const { return FEndAngle; }
  void SetEndAngle(double Value);

  bool AnimateStartAngle() const;
  void SetAnimateStartAngle(bool Value);
  void SetSpinning(bool Value) { SetAnimateStartAngle(Value); }
  // Busy: spinning while the sweep grows to kLoopSweep once.
  bool AnimateLoop() const { return AnimateStartAngle(); }
  void SetAnimateLoop(bool Value);
  void SetWaiting(bool Value) { SetAnimateLoop(Value); }
  void SetLoopDuration(int Ms) { FLoopAnimation.setDuration(Ms); }

  bool CanCancel() const { return FCanCancel; }
  void SetCanCancel(bool Value);
  void SetCancelSide(int Side);
  void SetOnCancel(std::function<void(TArcFrame&)> OnCancel) { FOnCancel = std::move(OnCancel); }

  void Reset();
  void DoCancel();
  // Glides the sweep from where it is to Value.
  void AnimateEndAngleTo(double Value);

  QColor RingColor() const { return FRingColor; }
  void SetRingColor(const QColor& Color);
  QColor DiscColor() const { return FDiscColor; }
  void SetDiscColor(const QColor& Color);
  double RingWidth() const { return FRingWidth; }
  void SetRingWidth(double Width);

  QVariantAnimation& StartAngleAnimation() { return FStartAngleAnimation; }
  QVariantAnimation& EndAngleAnimation() { return FEndAngleAnimation; }
  QVariantAnimation& LoopAnimation() { return FLoopAnimation; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  double FStartAngle = -90;
  double FEndAngle = 90;
  QColor FRingColor;
  QColor FDiscColor;
  double FRingWidth = 4;
  bool FCanCancel = false;
  int FCancelSide = kCancelSide;
  std::function<void(TArcFrame&)> FOnCancel;
  QVariantAnimation FStartAngleAnimation;
  QVariantAnimation FEndAngleAnimation;
  QVariantAnimation FLoopAnimation;
};

}  // namespace norvex::ui
