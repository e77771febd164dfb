/*
 * Replaces the refresh-driven animation clock with a counter that moves only when Advance is
 * called.
 */
#include "ui/anim/SteppedDriver.h"

#include <QCoreApplication>
#include <algorithm>

namespace norvex::ui {

TSteppedAnimationDriver::TSteppedAnimationDriver() {
  install();
}

TSteppedAnimationDriver::~TSteppedAnimationDriver() {
  uninstall();
}

qint64 TSteppedAnimationDriver::elapsed() const {
  return isRunning() ? FNow - FStartedAt : 0;
}

void TSteppedAnimationDriver::start() {
  FStartedAt = FNow;
  QAnimationDriver::start();
}

void TSteppedAnimationDriver::Advance(qint64 Ms) {
  // Animations register with the animation timer through two chained queued calls.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  // The clock moves first, since advance() makes the animations read elapsed().
  FNow += Ms;
  advance();
}

// 25 ms in steps of 10 become 10, 10 and 5. Step has to be positive, as Ms shrinks by it.
void TSteppedAnimationDriver::AdvanceBy(qint64 Ms, qint64 Step) {
  while (Ms > 0) {
    const qint64 step = std::min(Ms, Step);
    Advance(step);
    Ms -= step;
  }
}

}  // namespace norvex::ui
