// A tinted layer that holds one dialog control over a form; a press outside the control or the
// Back key closes it.
#pragma once

#include <QPointer>

#include "ui/frames/OverlayFrame.h"

namespace norvex::ui {

class TDialogFrame : public TOverlayFrame {
 public:
  explicit TDialogFrame(QWidget* Owner = nullptr);

  // Shows Control over Target's form; a control shown before leaves the frame.
  void ShowFrame(QWidget* Control, QWidget* Target);
  void Hide();

  QWidget* Rectangle2() const { return FTint; }
  QWidget* DialogControl() const { return FControl; }

 protected:
  void BackKey() override { Hide(); }
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QWidget* FTint;
  QPointer<QWidget> FControl;
};

}  // namespace norvex::ui
