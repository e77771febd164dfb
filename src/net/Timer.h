// A main-thread timer: one-shot or periodic, enabled and re-armed by the owner.
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace norvex {

class TTimer {
 public:
  // Created disabled, on the main thread.
  explicit TTimer(int intervalMs = 1000, bool singleShot = false);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  void SetOnTimer(std::function<void()> onTimer) { FOnTimer = std::move(onTimer); }
  // Enabling a running timer does not restart it; a one-shot timer is disabled when it fires.
  void SetEnabled(bool enabled);
  bool Enabled() const;
  // Starts the interval anew, whether running or not.
  void Restart();
  void SetInterval(int intervalMs);
  int Interval() const;

 private:
  void Fire();

  std::unique_ptr<QTimer> FTimer;
  std::function<void()> FOnTimer;
};

}  // namespace norvex
