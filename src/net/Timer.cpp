/*
 * Wraps a QTimer so that each tick calls one std::function, with its exceptions passed to
 * HandleUIException.
 */
#include "net/Timer.h"

#include <QTimer>
#include <cassert>

#include "net/MainThread.h"

namespace norvex {

TTimer::TTimer(int intervalMs, bool singleShot) : FTimer(std::make_unique<QTimer>()) {
  assert(IsMainThread());
  FTimer->setInterval(intervalMs);
  FTimer->setSingleShot(singleShot);
  // Capturing this holds because the QTimer, and the connection with it, is destroyed together
  // with this object.
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Fire(); });
}

// Defined here because deleting a QTimer needs the full type, which the header only declares.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FTimer->isActive()) return;
  if (enabled)
    FTimer->start();
  else
    FTimer->stop();
}

bool TTimer::Enabled() const {
  return FTimer->isActive();
}

void TTimer::Restart() {
  FTimer->start();
}

void TTimer::SetInterval(int intervalMs) {
  FTimer->setInterval(intervalMs);
}

int TTimer::Interval() const {
  return FTimer->interval();
}

void TTimer::Fire() {
  if (!FOnTimer) return;
  try {
    FOnTimer();
  } catch (...) {
    HandleUIException(std::current_exception());
  }
}

}  // namespace norvex
