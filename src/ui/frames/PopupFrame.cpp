#include "ui/frames/PopupFrame.h"

#include <QMouseEvent>
#include <cmath>

#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

// Moves R (not resizing it) into V: right first, then left; then down, then up.
QRect MovePopupInside(QRect R, const QRect& V) {
  if (V.left() - R.left() > 0) R.moveLeft(V.left());
  if (R.right() - V.right() > 0) R.moveRight(V.right());
  if (V.top() - R.top() > 0) R.moveTop(V.top());
  if (R.bottom() - V.bottom() > 0) R.moveBottom(V.bottom());
  return R;
}

}  // namespace

TPopupFrame::TPopupFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle2");
  FDim->setAttribute(Qt::WA_StyledBackground);
  FDim->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FPanel = new QWidget(this);
  FPanel->setObjectName("Rectangle1");
  FPanel->setAttribute(Qt::WA_StyledBackground);
  // MARKED SPOT: the panel's picture fill comes from the image registry when it lands.
  Style::set(FPanel, "surface", "popup");
}

QRect TPopupFrame::PanelRect() const {
  return FPanel->geometry();
}

void TPopupFrame::Popup(QWidget* Control, QWidget* Target, TTargetPosition Position) {
  if (!Control || !Target) return;
  AttachTo(Target->window());
  FadeIn();
  Control->setParent(FPanel);
  Control->move(kControlLeft, kControlTop);
  Control->show();
  QPoint p = Target->mapTo(Form(), QPoint(0, Target->height() - kTargetOverlap));
  if (Position == TTargetPosition::Center)
    p.rx() -= static_cast<int>(std::lround((Control->width() - Target->width()) / 2.0));
  else if (Position == TTargetPosition::Trailing)
    p.rx() -= Control->width() - Target->width();
  const QRect panel(
      p, QSize(Control->width() + kPanelExtraWidth, Control->height() + kPanelExtraHeight));
  const QRect inside = rect().adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
  FPanel->setGeometry(MovePopupInside(panel, inside));
  FPanel->show();
  FOnFormResize = [this] { Hide(); };
}

void TPopupFrame::Hide() {
  if (!IsOnForm() || IsFadingOut()) return;
  FOnFormResize = {};
  if (QWidget* form = Form(); form && form->focusWidget()) form->focusWidget()->clearFocus();
  FadeOut([this] { Detach(); });
}

void TPopupFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TPopupFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (!FPanel->geometry().contains(Event->position().toPoint())) Hide();
}

}  // namespace norvex::ui
