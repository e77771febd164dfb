/*
 * Turns one progress value, run by a glide from 0 to 1, into the opacity, scale and shift of a
 * button. Apply stores it first, as the rest is computed from it.
 */
#include "ui/frames/PressSqueeze.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace norvex::ui {

TPressSqueeze::TPressSqueeze(QWidget* Button, std::function<double(double T)> Shift)
    : FButton(Button), FShift(std::move(Shift)), FEffect(new QGraphicsOpacityEffect(Button)) {
  FEffect->setEnabled(false);
  Button->setGraphicsEffect(FEffect);
  FGlide.OnStep([this](double T) { Apply(T); });
}

void TPressSqueeze::Start() {
  FGlide.Start(0, 1, kDurationMs);
}

void TPressSqueeze::Reset() {
  FGlide.Stop();
  Apply(0);
}

double TPressSqueeze::Opacity() const {
  // Halfway through the press this gives 1 - 0.4 * 0.5 = 0.8.
  return 1 - (1 - kPressedOpacity) * FProgress;
}

double TPressSqueeze::LeftShift() const {
  return FShift ? FShift(FProgress) : 0;
}

QRectF TPressSqueeze::Squeezed(const QRectF& Rect) const {
  // A width of 100 becomes 96 at full progress, 2 less on either side before the shift.
  const double w = Rect.width() * ScaleX();
  return {Rect.center().x() - w / 2 + LeftShift(), Rect.top(), w, Rect.height()};
}

void TPressSqueeze::Apply(double T) {
  FProgress = T;
  FEffect->setOpacity(Opacity());
  FEffect->setEnabled(T > 0);
  if (OnChange) OnChange();
  FButton->update();
}

}  // namespace norvex::ui
