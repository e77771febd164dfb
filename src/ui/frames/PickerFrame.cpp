#include "ui/frames/PickerFrame.h"

#include <QMouseEvent>
#include <cmath>

#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

QRect MoveInside(QRect R, const QRect& V) {
  if (V.left() - R.left() > 0) R.moveLeft(V.left());
  if (R.right() - V.right() > 0) R.moveRight(V.right());
  if (V.top() - R.top() > 0) R.moveTop(V.top());
  if (R.bottom() - V.bottom() > 0) R.moveBottom(V.bottom());
  return R;
}

}  // namespace

TPickerFrame::TPickerFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle2");
  FDim->setAttribute(Qt::WA_StyledBackground);
  FDim->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FPanel = new QWidget(this);
  FPanel->setObjectName("Rectangle1");
  FPanel->setAttribute(Qt::WA_StyledBackground);
  Style::set(FPanel, "surface", "light");
}

QRect TPickerFrame::PanelRect() const {
  return FPanel->geometry();
}

void TPickerFrame::Popup(QWidget* Control, QWidget* Target, TTargetPosition Position) {
  if (!Control || !Target) return;
  // The panel holds one control at a time.
  for (QWidget* held : FPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (held != Control) {
      held->hide();
      held->setParent(this);
    }
  FPanel->show();
  AttachTo(Target->window());
  FadeIn();
  Control->setParent(FPanel);
  Control->move(kBorder, kBorder);
  Control->show();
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
  const QRect inside = rect().adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
  FPanel->setGeometry(MoveInside(panel, inside));
  // A change of the window's size leaves the picker open.
  FOnFormResize = [] {};
  if (QWidget* first = Control->focusPolicy() != Qt::NoFocus ? Control : nullptr)
    first->setFocus(Qt::OtherFocusReason);
}

void TPickerFrame::Hide() {
  if (!IsOnForm() || IsFadingOut()) return;
  FOnFormResize = {};
  if (QWidget* form = Form(); form && form->focusWidget()) form->focusWidget()->clearFocus();
  FadeOut([this] { Detach(); });
}

void TPickerFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TPickerFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (!FPanel->geometry().contains(Event->position().toPoint())) Hide();
}

}  // namespace norvex::ui
