// A chooser dropped under a target control over a dimmed screen; a press on the dim area, the
// Back key or a change of the window's size closes it.
#pragma once

#include "ui/frames/DimmedPanelFrame.h"

namespace norvex::ui {

class TPopupFrame : public TDimmedPanelFrame {
 public:
  enum class TTargetPosition { Leading, Center, Trailing };

  explicit TPopupFrame(QWidget* Owner = nullptr);

  // Shows Control in the panel next to Target, on Target's form.
  void Popup(QWidget* Control, QWidget* Target, TTargetPosition Position);

  // The panel's margin inside the frame and the control's place inside the panel.
  static constexpr int kEdgeMargin = 4;
  static constexpr int kControlLeft = 18;
  static constexpr int kControlTop = 20;
  static constexpr int kPanelExtraWidth = 40;
  static constexpr int kPanelExtraHeight = 50;
  static constexpr int kTargetOverlap = 5;
};

}  // namespace norvex::ui
