/*
 * Moves a control into the shared panel, attaches the frame to the target's window and places the
 * panel by the requested position. A control held before goes back to the frame, hidden and not
 * deleted.
 */
#include "ui/frames/PickerFrame.h"

#include <cmath>

namespace norvex::ui {
TPickerFrame::TPickerFrame(QWidget* Owner) : TDimmedPanelFrame(Owner, "light") {}

void TPickerFrame::Popup(QWidget* Control, QWidget* Target, TTargetPosition Position) {
  if (!Control || !Target) return;
  // The panel holds one control at a time.
  for (QWidget* held : FPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (held != Control) {
      held->hide();
      held->setParent(this);
    }
  FPanel->show();
  // Comes before the mapping below, which needs Form() to be set.
  AttachTo(Target->window());
  FadeIn();
  Control->setParent(FPanel);
  Control->move(kBorder, kBorder);
  Control->show();
  // Starts at the target's bottom left corner. For a control 200 by 80 on a target 100 by 40,
  // Center moves it 50 left, Trailing 100 left, and Inside 50 left and 20 + 40 = 60 up, so their
  // centres meet.
  QPoint p = Target->mapTo(Form(), QPoint(0, Target->height()));
  const int dx = static_cast<int>(std::lround((Control->width() - Target->width()) / 2.0));
  switch (Position) {
    case TTargetPosition::Inside:
      p -= QPoint(dx, static_cast<int>(std::lround((Control->height() - Target->height()) / 2.0)) +
                          Target->height());
      break;
    case TTargetPosition::Center:
      p.rx() -= dx;
      break;
    case TTargetPosition::Trailing:
      p.rx() -= Control->width() - Target->width();
      break;
    case TTargetPosition::Leading:
      break;
  }
  const QRect panel(p, QSize(Control->width() + 2 * kBorder, Control->height() + 2 * kBorder));
  PlacePanel(panel, kEdgeMargin);
  // A change of the window's size leaves the picker open.
  FOnFormResize = [] {};
  if (QWidget* first = Control->focusPolicy() != Qt::NoFocus ? Control : nullptr)
    first->setFocus(Qt::OtherFocusReason);
}

}  // namespace norvex::ui
