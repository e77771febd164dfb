/*
 * Puts a widget over a form as its child and takes it off again, with an opacity fade for both
 * ways. AttachTo moves the frame onto the form and watches it for size changes; Detach undoes this
 * and returns the frame to its owner. The fade drives one opacity effect through SetOpacity. Key
 * and Tab handling keep the keyboard within the frame while it has the focus.
 */
#include "ui/frames/OverlayFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QResizeEvent>

#include "ui/base/BaseForm.h"

namespace norvex::ui {

TOverlayFrame::TOverlayFrame(QWidget* Owner) : QWidget(Owner), FOwner(Owner) {
  hide();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_StyledBackground, false);
  FFade.OnStep([this](double Value) { SetOpacity(Value); });
}

// A disabled effect counts as fully opaque, which is how a finished fade-in leaves it.
double TOverlayFrame::FadeOpacity() const {
  return FEffect && FEffect->isEnabled() ? FEffect->opacity() : 1.0;
}

void TOverlayFrame::AttachTo(QWidget* Form) {
  if (!Form) return;
  // Attaching again to the same form skips this block and only refreshes geometry, stacking and
  // focus.
  if (FForm != Form) {
    if (FForm) FForm->removeEventFilter(this);
    FForm = Form;
    setParent(Form);
    Form->installEventFilter(this);
  }
  setGeometry(Form->rect());
  // Needed after setParent, which hides the widget.
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void TOverlayFrame::Detach() {
  // Must run while FForm is still set, since it decides whether the focus is inside the form.
  if (QWidget* focused = QApplication::focusWidget();
      focused && FForm && FForm->isAncestorOf(focused))
    focused->clearFocus();
  hide();
  if (!FForm) return;
  FForm->removeEventFilter(this);
  FForm = nullptr;
  if (parentWidget() != FOwner) setParent(FOwner);
  hide();
}

void TOverlayFrame::SetOpacity(double Value) {
  if (!FEffect) {
    FEffect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(FEffect);
  }
  FEffect->setOpacity(Value);
  // A finished fade-in leaves nothing to blend: the layer paints directly again.
  FEffect->setEnabled(Value < 1.0);
}

void TOverlayFrame::FadeIn() {
  FFadingOut = false;
  // Drops the handler of a fade-out cut short, so its Done does not run after the frame is shown
  // again.
  FFade.OnFinish({});
  FFade.Start(0, 1, kFadeMs);
}

void TOverlayFrame::FadeOut(std::function<void()> Done) {
  FFadingOut = true;
  FFade.OnFinish([this, Done = std::move(Done)] {
    FFadingOut = false;
    if (Done) Done();
  });
  // Starts from the present opacity: a fade-in stopped at 0.4 fades out from 0.4 without a jump.
  FFade.Start(FadeOpacity(), 0, kFadeMs);
}

void TOverlayFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    Event->accept();
    BackKey();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TOverlayFrame::keyReleaseEvent(QKeyEvent* Event) {
  // The Back key never reaches the screen under an overlay.
  if (Event->key() == kKeyBack) {
    Event->accept();
    return;
  }
  QWidget::keyReleaseEvent(Event);
}

bool TOverlayFrame::focusNextPrevChild(bool Next) {
  // Tab cycles through the overlay's own controls and never reaches the screen under it.
  QList<QWidget*> chain;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
    if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
      chain.push_back(w);
  if (chain.isEmpty()) {
    setFocus(Qt::TabFocusReason);
    return true;
  }
  const int at = static_cast<int>(chain.indexOf(QApplication::focusWidget()));
  const auto count = static_cast<int>(chain.size());
  // Wraps at both ends: with three controls, Tab from index 2 gives (2 + 1 + 3) % 3 = 0 and
  // Backtab from 0 gives 2. Focus outside the chain enters at the first or last control.
  int next = at < 0 ? (Next ? 0 : count - 1) : (at + (Next ? 1 : -1) + count) % count;
  chain[next]->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool TOverlayFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FForm && Event->type() == QEvent::Resize && isVisible()) {
    setGeometry(FForm->rect());
    if (FOnFormResize) FOnFormResize();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TOverlayFrame::MarkCovering(QWidget* Child) {
  Child->setProperty("coversFrame", true);
}

void TOverlayFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property("coversFrame").toBool()) child->setGeometry(rect());
}

}  // namespace norvex::ui
