// The press look of the back and tool buttons: over 50 ms the button fades to 0.6, narrows by up
// to 4 % and its content shifts right; a release or a click puts it back at once.
#pragma once

#include <QRectF>
#include <functional>

#include "ui/frames/Glide.h"

class QGraphicsOpacityEffect;
class QWidget;

namespace norvex::ui {

class TPressSqueeze {
 public:
  // Shift gives the content's left shift at progress t (0 to 1).
  TPressSqueeze(QWidget* Button, std::function<double(double T)> Shift);

  // The button lays its content out again (scale and shift changed).
  std::function<void()> OnChange;

  void Start();
  void Reset();
  bool IsRunning() const { return FGlide.IsRunning(); }
  double Progress() const { return FProgress; }
  double Opacity() const;
  double ScaleX() const { return 1 - kNarrowing * FProgress; }
  double LeftShift() const;
  // Rect narrowed about its centre by the scale and moved right by the shift.
  QRectF Squeezed(const QRectF& Rect) const;

  static constexpr double kDurationMs = 50;
  static constexpr double kPressedOpacity = 0.6;
  static constexpr double kNarrowing = 0.04;

 private:
  void Apply(double T);

  QWidget* FButton;
  std::function<double(double)> FShift;
  QGraphicsOpacityEffect* FEffect;
  TGlide FGlide;
  double FProgress = 0;
};

}  // namespace norvex::ui
