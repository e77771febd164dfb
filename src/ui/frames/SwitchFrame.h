// An on/off switch whose thumb can be tapped, dragged or flicked and always comes to rest at an
// end. It draws nothing itself: a subclass names the on, off and thumb controls. Space toggles.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/frames/InertialMotion.h"

namespace norvex::ui {

class TSwitchFrame : public QWidget {
 public:
  explicit TSwitchFrame(QWidget* Parent = nullptr);

  bool IsChecked() const { return FIsChecked; }
  // A different value glides to its end and raises OnChange once; the current value does nothing.
  void SetIsChecked(bool Value);

  std::function<void(TSwitchFrame*)> OnChange;
  std::function<void()> OnGestureHandled;

  double Travel() const;
  double TumbX() const;
  bool PastHalf() const;
  TInertialMotion& Motion() { return FMotion; }

  static constexpr int kDefaultWidth = 114;
  static constexpr int kDefaultHeight = 40;
  static constexpr double kFlickVelocity = 100;

 protected:
  // The subclass's three controls; any may be null.
  void SetControls(QWidget* Active, QWidget* Inactive, QWidget* Tumb);
  void UpdateTumb();

  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void SwitchTo(bool Value);
  void Renew();

  TInertialMotion FMotion;
  QPointer<QWidget> FActiveControl;
  QPointer<QWidget> FInactiveControl;
  QPointer<QWidget> FTumbControl;
  bool FIsChecked = false;
  bool FLeave = false;
  bool FPressed = false;
};

// The switch of the status and node screens: a track in the on colour, one in the off colour,
// and a round thumb.
class TStyledSwitchFrame : public TSwitchFrame {
 public:
  explicit TStyledSwitchFrame(QWidget* Parent = nullptr);

  QWidget* ActiveImage() const { return FActive; }
  QWidget* InactiveImage() const { return FInactive; }
  QWidget* TumbImage() const { return FTumb; }
  // Its own size in a layout: between stretching captions it would otherwise get none.
  QSize sizeHint() const override { return {kWidth, kDefaultHeight}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr int kWidth = 87;
  static constexpr int kTrackWidth = 51;
  static constexpr int kTrackHeight = 31;
  static constexpr int kTumbSize = 35;
  static constexpr int kTrackInset = 3;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* FActive;
  QWidget* FInactive;
  QWidget* FTumb;
};

}  // namespace norvex::ui
