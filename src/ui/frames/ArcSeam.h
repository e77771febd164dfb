// LOCAL SEAM until the arc progress frame lands in main: the few operations of it the busy
// overlays use, with a plain painted ring. Replace with the real arc frame, keep the overlays'
// calls as they are.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "ui/frames/Glide.h"

namespace norvex::ui {

class TArcSeam : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor ringColor READ RingColor WRITE SetRingColor)
  Q_PROPERTY(QColor discColor READ DiscColor WRITE SetDiscColor)

 public:
  explicit TArcSeam(QWidget* Parent = nullptr);

  void Reset();
  double StartAngle() const { return FStart; }
  double EndAngle() const { return FEnd.IsRunning() ? FEnd.Value() : FEndValue; }
  void SetEndAngle(double Value);
  void AnimateEndAngleTo(double Value);
  double EndAngleTarget() const { return FEndTarget; }
  bool AnimateStartAngle() const { return FSpinning; }
  void SetAnimateStartAngle(bool Value);
  bool AnimateLoop() const { return FLoop; }
  void SetAnimateLoop(bool Value);
  bool CanCancel() const { return FCanCancel; }
  void SetCanCancel(bool Value) { FCanCancel = Value; }
  std::function<void()> OnCancel;
  void DoCancel();

  QColor RingColor() const { return FRing; }
  void SetRingColor(const QColor& Color);
  QColor DiscColor() const { return FDisc; }
  void SetDiscColor(const QColor& Color);
  void SetThickness(double Value) { FThickness = Value; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TGlide FEnd;
  TGlide FSpin;
  double FStart = -90, FEndValue = 90, FEndTarget = 90, FThickness = 3;
  bool FSpinning = false, FLoop = false, FCanCancel = false;
  QColor FRing, FDisc;
};

}  // namespace norvex::ui
