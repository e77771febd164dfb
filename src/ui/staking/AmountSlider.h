// The amount slider of the new stake and coin screens: a track, its filled part and a knob at
// the fill's end. The screen turns the pointer's x into an amount; arrows step it.
#pragma once

#include <QWidget>
#include <functional>

namespace norvex::ui {

class TAmountSlider : public QWidget {
 public:
  TAmountSlider(const char* Name, QWidget* Parent);

  // The pointer went down or moved while down, at x in the slider.
  std::function<void(double X)> OnPointer;
  // An arrow key: -1 or +1.
  std::function<void(int Direction)> OnStep;
  // The width changed: the fill is measured again.
  std::function<void()> OnResized;

  void SetFillWidth(double Width);
  double FillWidth() const { return FFillWidth; }
  QWidget* Track() const { return FTrack; }
  QWidget* FillPart() const { return FFill; }
  QWidget* Knob() const { return FKnob; }

  static constexpr int kHeight = 40;
  static constexpr int kTrackHeight = 5;
  static constexpr int kKnobSide = 20;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Place();
  QWidget* FTrack;
  QWidget* FFill;
  QWidget* FKnob;
  double FFillWidth = 5;
  bool FDown = false;
};

}  // namespace norvex::ui
