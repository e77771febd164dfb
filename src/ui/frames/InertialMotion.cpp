/*
 * Turns pointer positions into a viewport position that drags, coasts and springs back. MouseDown
 * records the start, MouseMove feeds Track once the dead zone is passed, and MouseUp picks a glide
 * to the nearest bound, a free run or a stop. FGlide carries the aimed motions, while FTimer
 * drives the free run through Step. OnStart and OnStop are paired by FMoving, and position changes
 * are reported through OnTick.
 */
#include "ui/frames/InertialMotion.h"

#include <algorithm>
#include <cmath>

#include "ui/frames/FrameClock.h"

namespace norvex::ui {
namespace {

constexpr double kAveragingMs = 100;  // the moves that make the release velocity
constexpr double kStopVelocity = 5;   // a free glide below this has come to rest

}  // namespace

TInertialMotion::TInertialMotion(TInertialSettings Settings) : FSettings(Settings) {
  FTimer.setInterval(FSettings.IntervalMs);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
  FGlide.OnStep([this](double Value) {
    FX = Value;
    if (OnTick) OnTick();
  });
  FGlide.OnFinish([this] { StopMoving(); });
}

void TInertialMotion::SetTargets(double Min, double Max) {
  FMin = Min;
  FMax = std::max(Min, Max);
}

void TInertialMotion::SetViewportX(double X) {
  // Stopping the glide reports no finish, so StopMoving is called below to let OnStop follow the
  // final OnTick.
  FGlide.Stop();
  FFree = false;
  FVelocity = 0;
  SetX(X);
  StopMoving();
}

void TInertialMotion::GlideTo(double X) {
  FFree = false;
  // Starting the glide reports its first value at once, so OnStart has to go out before it.
  StartMoving();
  FGlide.Start(FX, X, kGlideMs, TGlide::TEase::Out);
}

void TInertialMotion::MouseDown(double X) {
  FGlide.Stop();
  FFree = false;
  FDown = true;
  FMoved = false;
  FDownX = X;
  FDownViewport = FX;
  FVelocity = 0;
  FSamples.clear();
  FSamples.push_back({FrameNowMs(), X});
  StopMoving();
}

void TInertialMotion::MouseMove(double X) {
  if (!FDown) return;
  // With a DeadZone of 10, a move of exactly 10 is still a click. At 11 the drag begins and the
  // viewport takes the whole 11, since Track measures from FDownX.
  if (!FMoved && std::abs(X - FDownX) <= FSettings.DeadZone) return;
  if (!FMoved) {
    FMoved = true;
    StartMoving();
  }
  Track(X);
}

void TInertialMotion::Track(double X) {
  const double now = FrameNowMs();
  // A release at the moment of the last move repeats it; it must not zero the velocity.
  if (!FSamples.empty() && FSamples.back().Ms == now)
    FSamples.back().X = X;
  else
    FSamples.push_back({now, X});
  while (FSamples.size() > 2 && now - FSamples.front().Ms > kAveragingMs) FSamples.pop_front();
  double x = FDownViewport - (X - FDownX);
  // Past a bound the row follows the pointer with resistance.
  if (x < FMin) x = FMin - (FMin - x) * FSettings.Elasticity / (FSettings.Elasticity + FMin - x);
  // With FMax 100, Elasticity 200 and x 300, the overshoot of 200 shrinks to 200 * 200 / 400 =
  // 100, so x becomes 200. The overshoot stays below Elasticity however far the pointer goes.
  if (x > FMax) x = FMax + (x - FMax) * FSettings.Elasticity / (FSettings.Elasticity + x - FMax);
  SetX(x);
}

// A pointer going from 100 to 80 in 50 ms gives 400 units per second. Fewer than two samples, or
// no time between them, give 0.
double TInertialMotion::Averaged() const {
  if (FSamples.size() < 2) return 0;
  const TSample& last = FSamples.back();
  const TSample& first = FSettings.Averaging ? FSamples.front() : FSamples[FSamples.size() - 2];
  const double ms = last.Ms - first.Ms;
  if (ms <= 0) return 0;
  // The viewport runs against the pointer.
  return -(last.X - first.X) * 1000 / ms;
}

void TInertialMotion::MouseUp(double X) {
  if (!FDown) return;
  if (FMoved) Track(X);
  FDown = false;
  FVelocity = FMoved ? Averaged() : 0;
  if (!FMoved) return;
  if (FSettings.BoundsAnimation && (FX < FMin || FX > FMax)) {
    GlideTo(std::clamp(FX, FMin, FMax));
    return;
  }
  FFree = FVelocity != 0;
  FLastStepMs = FrameNowMs();
  if (FFree)
    FTimer.start();
  else
    StopMoving();
}

void TInertialMotion::MouseLeave() {
  if (FDown) MouseUp(FSamples.empty() ? FDownX : FSamples.back().X);
}

void TInertialMotion::Step() {
  if (FGlide.IsRunning()) {
    FGlide.Step();
    return;
  }
  if (!FFree) return;
  const double now = FrameNowMs();
  const double dt = (now - FLastStepMs) / 1000;
  FLastStepMs = now;
  const double decay = std::exp(-FSettings.DecelerationRate * dt);
  // This is the exact distance covered under exponential decay, so the path does not depend on the
  // tick length. At velocity 300 and rate 3 the run covers at most 100 units.
  double x = FX + FVelocity * (1 - decay) / FSettings.DecelerationRate;
  FVelocity *= decay;
  if (x <= FMin || x >= FMax) {
    x = std::clamp(x, FMin, FMax);
    FVelocity = 0;
  }
  SetX(x);
  if (std::abs(FVelocity) < kStopVelocity) {
    FFree = false;
    StopMoving();
  }
}

void TInertialMotion::SetX(double X) {
  FX = X;
  if (OnTick) OnTick();
}

void TInertialMotion::StartMoving() {
  if (FMoving) return;
  FMoving = true;
  if (OnStart) OnStart();
}

void TInertialMotion::StopMoving() {
  FTimer.stop();
  if (!FMoving) return;
  FMoving = false;
  if (OnStop) OnStop();
}

}  // namespace norvex::ui
