/*
 * Shows one control at a time, centred over a tinted cover of the whole window. ShowFrame
 * attaches, fades in and places the control; Hide fades out and detaches once the fade is over.
 * FControl is the card on show, and the resize callback keeps it centred in between.
 */
#include "ui/frames/DialogFrame.h"

#include <QMouseEvent>

#include "ui/style/Style.h"

namespace norvex::ui {

TDialogFrame::TDialogFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FTint = new QWidget(this);
  FTint->setObjectName("Rectangle2");
  FTint->setAttribute(Qt::WA_StyledBackground);
  FTint->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(FTint, "surface", "tint");
  MarkCovering(FTint);
}

void TDialogFrame::ShowFrame(QWidget* Control, QWidget* Target) {
  if (!Target) return;
  if (FControl && FControl != Control) {
    FControl->hide();
    FControl->setParent(nullptr);
    FControl->setParent(this);
    FControl->hide();
  }
  // Target only serves to find the window. Attaching comes first because the centring below uses
  // this frame's size.
  AttachTo(Target->window());
  FadeIn();
  FControl = Control;
  if (Control) {
    Control->setParent(this);
    Control->move((width() - Control->width()) / 2, (height() - Control->height()) / 2);
    Control->show();
    Control->raise();
  }
  // A change of the window's size keeps the dialog; it stays centred.
  FOnFormResize = [this] {
    if (FControl)
      FControl->move((width() - FControl->width()) / 2, (height() - FControl->height()) / 2);
  };
  setFocus(Qt::OtherFocusReason);
}

void TDialogFrame::Hide() {
  // A second Hide during the fade does nothing.
  if (!IsOnForm() || IsFadingOut()) return;
  if (QWidget* form = Form(); form && form->focusWidget()) form->focusWidget()->clearFocus();
  FOnFormResize = {};
  FadeOut([this] { Detach(); });
}

// Accepted so that the press does not go on to the widgets underneath.
void TDialogFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TDialogFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  // A release outside the card closes the dialog; one inside it leaves it open.
  if (!FControl || !FControl->geometry().contains(Event->position().toPoint())) Hide();
}

}  // namespace norvex::ui
