#include "ui/frames/Glide.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ui/frames/FrameClock.h"

namespace norvex::ui {
namespace {

std::set<TGlide*>& Running() {
  static std::set<TGlide*> running;
  return running;
}

}  // namespace

TGlide::TGlide() {
  FTimer.setInterval(kTickMs);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
}

TGlide::~TGlide() {
  Running().erase(this);
}

void TGlide::Start(double From, double To, double DurationMs, TEase Ease) {
  FFrom = From;
  FTo = To;
  FValue = From;
  FEase = Ease;
  FDurationMs = DurationMs;
  FStartMs = FrameNowMs();
  if (DurationMs <= 0) {
    FValue = To;
    FRunning = true;
    Finish();
    return;
  }
  FRunning = true;
  Running().insert(this);
  FTimer.start();
  if (FOnStep) FOnStep(FValue);
}

void TGlide::Stop() {
  FRunning = false;
  FTimer.stop();
  Running().erase(this);
}

void TGlide::Step() {
  if (!FRunning) return;
  const double t = std::clamp((FrameNowMs() - FStartMs) / FDurationMs, 0.0, 1.0);
  const double eased = FEase == TEase::Linear ? t : 1 - std::pow(1 - t, 3);
  FValue = t >= 1 ? FTo : FFrom + (FTo - FFrom) * eased;
  if (t >= 1) {
    Finish();
    return;
  }
  if (FOnStep) FOnStep(FValue);
}

void TGlide::Finish() {
  Stop();
  FValue = FTo;
  if (FOnStep) FOnStep(FValue);
  // A copy: the finish may set the next finish.
  if (const auto finish = FOnFinish) finish();
}

void TGlide::StepAll() {
  // A step may start or stop other glides.
  const std::set<TGlide*> running = Running();
  for (TGlide* glide : running)
    if (Running().count(glide)) glide->Step();
}

void TGlide::FinishAll() {
  // A finish may start the next glide (a fade that opens a slide): a few rounds settle a chain.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds && !Running().empty(); ++round) {
    const std::set<TGlide*> running = Running();
    for (TGlide* glide : running)
      if (Running().count(glide)) glide->Finish();
  }
}

}  // namespace norvex::ui
