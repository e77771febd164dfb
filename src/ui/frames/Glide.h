// A value that moves from one number to another over a fixed time on the frames' clock: the
// fades, the card heights and the switch and slider glides. A timer steps the running glides;
// StepAll lets a test step them at a moment of its own choosing.
#pragma once

#include <QTimer>
#include <functional>

namespace norvex::ui {

class TGlide {
 public:
  enum class TEase { Linear, Out };
  using TStep = std::function<void(double Value)>;

  TGlide();
  ~TGlide();
  TGlide(const TGlide&) = delete;
  TGlide& operator=(const TGlide&) = delete;

  void OnStep(TStep Step) { FOnStep = std::move(Step); }
  void OnFinish(std::function<void()> Finish) { FOnFinish = std::move(Finish); }

  // Starts at From at once; a duration of 0 or less lands on To at once.
  void Start(double From, double To, double DurationMs, TEase Ease = TEase::Linear);
  // Stops where it is; no finish is reported.
  void Stop();
  bool IsRunning() const { return FRunning; }
  double Value() const { return FValue; }
  double Target() const { return FTo; }
  // Evaluates the glide at the clock's time now.
  void Step();

  // Steps every running glide (tests, after moving the fake clock).
  static void StepAll();
  // Lands every running glide on its target at once, with its finish (a picture of a screen at
  // rest).
  static void FinishAll();
  static constexpr int kTickMs = 8;

 private:
  void Finish();

  QTimer FTimer;
  TStep FOnStep;
  std::function<void()> FOnFinish;
  double FFrom = 0, FTo = 0, FValue = 0, FStartMs = 0, FDurationMs = 0;
  TEase FEase = TEase::Linear;
  bool FRunning = false;
};

}  // namespace norvex::ui
