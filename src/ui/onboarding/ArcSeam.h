// LOCAL SEAM until the shared arc frame lands in main: the busy and progress ring of the
// onboarding screens (a painted ring whose end angle follows progress and which turns while
// waiting). Replace with the shared class when it is there.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace norvex::ui::onboarding {

class TArcSeam : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor ringColor READ RingColor WRITE SetRingColor)
  Q_PROPERTY(QColor discColor READ DiscColor WRITE SetDiscColor)

 public:
  TArcSeam(QWidget* Parent, const char* Name, int Size);

  void SetWaiting(bool Value);
  void SetSpinning(bool Value);
  void AnimateEndAngleTo(double Angle);
  bool Waiting() const { return FWaiting; }
  bool Spinning() const { return FSpinning; }
  double EndAngle() const { return FEndAngle; }

  QColor RingColor() const { return FRing; }
  void SetRingColor(const QColor& Value) {
    FRing = Value;
    update();
  }
  QColor DiscColor() const { return FDisc; }
  void SetDiscColor(const QColor& Value) {
    FDisc = Value;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Turn();

  QTimer FTimer;
  bool FWaiting = false;
  bool FSpinning = false;
  double FEndAngle = 0;
  double FStart = 0;
  QColor FRing;
  QColor FDisc;
};

}  // namespace norvex::ui::onboarding
