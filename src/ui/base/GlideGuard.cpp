/*
 * Filters the mouse events of the whole application so that a press on a gliding list only stops
 * the glide. OnPress climbs from the pressed widget through its parents, asks the forms and frames
 * among them for their box, and swallows the press if it falls on one that IsScrolling reports as
 * gliding. Otherwise the widget is remembered in FHeld, so that a later stop can release it
 * through LetGoHeld.
 */
#include "ui/base/GlideGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScroller>

#include "ui/base/BaseForm.h"
#include "ui/base/BaseFrame.h"

namespace norvex::ui {
namespace {

QAbstractScrollArea* ControlledBox(QWidget* Widget) {
  if (auto* form = dynamic_cast<TBaseForm*>(Widget)) return form->GetControlledScrollBox();
  if (auto* frame = dynamic_cast<TBaseFrame*>(Widget)) return frame->GetControlledScrollBox();
  return nullptr;
}

class TGlideGuard : public QObject {
 public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!Watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
        return OnPress(widget, static_cast<QMouseEvent*>(Event));
      case QEvent::MouseButtonRelease:
        if (widget == FHeld) FHeld = nullptr;
        return false;
      default:
        return false;
    }
  }

 private:
  bool OnPress(QWidget* Target, QMouseEvent* Event) {
    const QPointF global = Event->globalPosition();
    // The innermost form or frame whose gliding box is under the press decides.
    for (QWidget* owner = Target; owner; owner = owner->parentWidget()) {
      QAbstractScrollArea* box = ControlledBox(owner);
      // A box at rest, or one the pointer is not over, does not end the search: the box of an
      // outer form may still be gliding.
      if (!box || !IsScrolling(box)) continue;
      const QRect area(box->mapToGlobal(QPoint(0, 0)), box->size());
      if (!area.contains(global.toPoint())) continue;
      QScroller::scroller(box->viewport())->stop();
      LetGoHeld(box);
      return true;
    }
    FHeld = Target;
    return false;
  }

  // The control pressed before the glide began drops its pressed state without a click.
  void LetGoHeld(QAbstractScrollArea* Box) {
    QWidget* held = QWidget::mouseGrabber();
    if (!held) held = FHeld;
    FHeld = nullptr;
    if (!held || held == Box || held == Box->viewport()) return;
    // The position -1,-1 lies outside the control, so a button comes up without a click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(held, &release);
    if (QWidget::mouseGrabber() == held) held->releaseMouse();
  }

  QPointer<QWidget> FHeld;
};

}  // namespace

bool IsScrolling(const QAbstractScrollArea* Box) {
  // hasScroller is asked first because QScroller::scroller creates a scroller where there is none.
  if (!Box || !QScroller::hasScroller(Box->viewport())) return false;
  return QScroller::scroller(Box->viewport())->state() == QScroller::Scrolling;
}

void EnsureGlideGuard() {
  static QPointer<TGlideGuard> guard;
  // The pointer clears itself when the application deletes the guard, so a new application gets a
  // new one.
  if (guard || !qApp) return;
  guard = new TGlideGuard;
  guard->setParent(qApp);
  qApp->installEventFilter(guard);
}

}  // namespace norvex::ui
