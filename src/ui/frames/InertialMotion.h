// The horizontal inertial motion shared by the slider and the switch: the pointer drags a
// viewport position between two targets, a release leaves a velocity, and the owner glides the
// position to where it wants it to rest. Time comes from the frames' clock; the 8 ms timer can
// be replaced in tests by Step.
#pragma once

#include <QTimer>
#include <deque>
#include <functional>

#include "ui/frames/Glide.h"

namespace norvex::ui {

struct TInertialSettings {
  int IntervalMs = 8;             // timer tick
  double Elasticity = 200;        // resistance past a bound while dragging
  double DecelerationRate = 3.0;  // free glide slows by e^(-rate * seconds)
  bool Averaging = true;          // velocity from the moves of the last 100 ms, else the last one
  double DeadZone = 10;           // a press moves nothing until the pointer has gone this far
  bool BoundsAnimation = true;    // a release past a bound springs back
};

class TInertialMotion {
 public:
  explicit TInertialMotion(TInertialSettings Settings = {});

  void SetTargets(double Min, double Max);
  double Min() const { return FMin; }
  double Max() const { return FMax; }
  double ViewportX() const { return FX; }
  // Jumps there at once, ending any glide.
  void SetViewportX(double X);
  // Glides there (the resting place the owner chose).
  void GlideTo(double X);
  void SetAveraging(bool On) { FSettings.Averaging = On; }

  // Pointer positions in the owner's coordinates.
  void MouseDown(double X);
  void MouseMove(double X);
  void MouseUp(double X);
  void MouseLeave();

  bool Down() const { return FDown; }
  // The current or last press went past the dead zone: it was a drag, not a click.
  bool Moved() const { return FMoved; }
  bool IsMoving() const { return FMoving; }
  // Viewport velocity in units per second (positive: towards Max).
  double VelocityX() const { return FVelocity; }

  std::function<void()> OnTick;
  std::function<void()> OnStart;
  std::function<void()> OnStop;

  // One timer tick at the clock's time now.
  void Step();

  static constexpr double kGlideMs = 200;

 private:
  void Track(double X);
  void SetX(double X);
  void StartMoving();
  void StopMoving();
  double Averaged() const;

  TInertialSettings FSettings;
  QTimer FTimer;
  TGlide FGlide;
  double FMin = 0, FMax = 0, FX = 0;
  bool FDown = false, FMoved = false, FMoving = false, FFree = false;
  double FDownX = 0, FDownViewport = 0, FVelocity = 0, FLastStepMs = 0;
  struct TSample {
    double Ms;
    double X;
  };
  std::deque<TSample> FSamples;
};

}  // namespace norvex::ui
