// Drives every animation of the process by hand instead of by the screen's refresh: tests and
// screenshot runs install it and advance time in exact steps.
#pragma once

#include <QAnimationDriver>

namespace norvex::ui {

class TSteppedAnimationDriver : public QAnimationDriver {
 public:
  // Installs itself; the previous driver returns when this one is destroyed.
  TSteppedAnimationDriver();
  ~TSteppedAnimationDriver() override;
  // Starts the animations started since the last step, moves the clock on by Ms and steps
  // every running animation once.
  void Advance(qint64 Ms);
  // Advances in Step-sized steps (so that what one step starts runs in the next).
  void AdvanceBy(qint64 Ms, qint64 Step = 10);
  qint64 elapsed() const override;

 protected:
  void start() override;

 private:
  qint64 FNow = 0;
  qint64 FStartedAt = 0;
};

}  // namespace norvex::ui
