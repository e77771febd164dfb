// A drawer that slides in from the bottom of a form and holds any control. While it shows, the
// form's keys go to the drawer: the Back key closes it unless the on-screen keyboard is up.
#pragma once

#include <QPointer>
#include <functional>

#include "ui/frames/OverlayFrame.h"

namespace norvex::ui {

class TPickerViewFrame : public TOverlayFrame {
 public:
  explicit TPickerViewFrame(QWidget* Owner = nullptr);
  ~TPickerViewFrame() override;

  // FullScreen: the drawer is the form's height less kFullScreenGap; else Control's height.
  void ShowFrame(QWidget* Form, QWidget* Control, bool FullScreen);
  bool IsShowFrame(const QWidget* Control) const;
  // Hides the drawer; returns whether it was shown.
  bool Close();

  QWidget* MultiView1() const { return FDrawer; }
  QWidget* ViewControl() const { return FViewControl; }
  bool DrawerShown() const { return FShown; }

  // Whether an on-screen keyboard is up; QInputMethod::isVisible by default.
  static void SetKeyboardVisibleProbe(std::function<bool()> Probe);

  // Runs when a close has finished sliding out and the control has left the drawer, so the
  // owner can reset what the control showed.
  std::function<void()> OnHidden;

  static constexpr int kFullScreenGap = 40;
  static constexpr double kSlideMs = 200;

 protected:
  void BackKey() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  void PlaceDrawer(double Shown);
  void Hidden();
  void StopTakingFormKeys();
  void ReleaseControl();

  QWidget* FDrawer;
  QPointer<QWidget> FViewControl;
  QPointer<QWidget> FKeysOf;  // the form whose keys the drawer takes
  TGlide FSlide;
  int FDrawerHeight = 0;
  int FControlHeight = 0;
  bool FShown = false;
};

}  // namespace norvex::ui
