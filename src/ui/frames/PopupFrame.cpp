/*
 * Attaches to the target's window, puts the control into the panel with room around it and drops
 * the panel just under the target.
 */
#include "ui/frames/PopupFrame.h"

#include <cmath>

namespace norvex::ui {
TPopupFrame::TPopupFrame(QWidget* Owner) : TDimmedPanelFrame(Owner, "popup") {}

void TPopupFrame::Popup(QWidget* Control, QWidget* Target, TTargetPosition Position) {
  if (!Control || !Target) return;
  AttachTo(Target->window());
  FadeIn();
  Control->setParent(FPanel);
  Control->move(kControlLeft, kControlTop);
  Control->show();
  // The panel's top overlaps the target's bottom by 5. For a control 200 wide on a target of 120,
  // Center moves the panel 40 left and Trailing 80.
  QPoint p = Target->mapTo(Form(), QPoint(0, Target->height() - kTargetOverlap));
  if (Position == TTargetPosition::Center)
    p.rx() -= static_cast<int>(std::lround((Control->width() - Target->width()) / 2.0));
  else if (Position == TTargetPosition::Trailing)
    p.rx() -= Control->width() - Target->width();
  const QRect panel(
      p, QSize(Control->width() + kPanelExtraWidth, Control->height() + kPanelExtraHeight));
  PlacePanel(panel, kEdgeMargin);
  FPanel->show();
  FOnFormResize = [this] { Hide(); };
}

}  // namespace norvex::ui
