#include "ui/frames/StackViewFrame.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <cmath>

namespace norvex::ui {
namespace {

// The realign a batch of row changes asks for, run once when the event loop comes back.
const QEvent::Type kRealignEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

void SendMouse(QWidget* Target, QEvent::Type Type, QPointF Local, Qt::MouseButton Button) {
  const QPointF global = Target->mapToGlobal(Local);
  QMouseEvent event(Type, Local, global, Button,
                    Type == QEvent::MouseButtonRelease ? Qt::NoButton : Button, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &event);
}

}  // namespace

TStackViewFrame::TStackViewFrame(QWidget* Parent) : QWidget(Parent) {
  // A press a row leaves unhandled stops here: it must not come back to the box that routed it.
  setAttribute(Qt::WA_NoMousePropagation);
}

void TStackViewFrame::SetPadding(int Left, int Top, int Right, int Bottom) {
  FPadding = QMargins(Left, Top, Right, Bottom);
  RequestRealign();
}

std::vector<QWidget*> TStackViewFrame::Rows() const {
  std::vector<QWidget*> rows;
  for (QObject* child : children())
    if (child->isWidgetType()) rows.push_back(static_cast<QWidget*>(child));
  return rows;
}

QAbstractScrollArea* TStackViewFrame::ScrollBox() const {
  if (FScrollBox) return FScrollBox;
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* box = qobject_cast<QAbstractScrollArea*>(up)) return box;
  return nullptr;
}

void TStackViewFrame::Clear() {
  FClickControl = nullptr;
  // Deleted at once, so the refill that follows lays out only the new rows; from the first,
  // because a child's removal looks itself up from the front of the list and the list drops its
  // head cheaply (from the last, every removal scans the whole list).
  for (QWidget* row : Rows()) delete row;
  FRealignPosted = false;
  DoRealign();
}

void TStackViewFrame::RequestRealign() {
  if (FRealigning || FRealignPosted) return;
  FRealignPosted = true;
  QCoreApplication::postEvent(this, new QEvent(kRealignEvent));
}

bool TStackViewFrame::event(QEvent* Event) {
  if (Event->type() == kRealignEvent) {
    if (FRealignPosted) DoRealign();
    return true;
  }
  if (Event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(Event)->child();
    if (child->isWidgetType()) {
      child->installEventFilter(this);
      BeginBatch();
    }
    RequestRealign();
  } else if (Event->type() == QEvent::ChildRemoved) {
    QObject* child = static_cast<QChildEvent*>(Event)->child();
    if (child == FClickControl) FClickControl = nullptr;
    RequestRealign();
  }
  return QWidget::event(Event);
}

bool TStackViewFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // A row that shows, hides or changes its height asks for a realign.
  if (Watched->parent() == this && !FRealigning) switch (Event->type()) {
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
      case QEvent::LayoutRequest:
        RequestRealign();
        break;
      case QEvent::Resize: {
        const auto* resize = static_cast<QResizeEvent*>(Event);
        if (resize->size().height() != resize->oldSize().height()) RequestRealign();
        break;
      }
      default:
        break;
    }
  return QWidget::eventFilter(Watched, Event);
}

void TStackViewFrame::BeginBatch() {
  // Rows shown one by one into a visible stack each walk all their siblings; hidden until the
  // realign, the stack shows the whole batch at once.
  if (FBatchHidden || !isVisible() || FRealigning) return;
  if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused)) return;
  FBatchHidden = true;
  setAttribute(Qt::WA_WState_ExplicitShowHide, false);
  hide();
}

void TStackViewFrame::DoRealign() {
  if (FRealigning) return;
  FRealigning = true;
  FRealignPosted = false;
  // One repaint for the whole pass instead of one per moved row.
  const bool updates = updatesEnabled() && !FBatchHidden;
  if (updates) setUpdatesEnabled(false);
  const int left = FPadding.left();
  const int rowWidth = width() - FPadding.left() - FPadding.right();
  double top = FPadding.top();
  for (QWidget* row : Rows()) {
    if (row->isHidden()) continue;
    const QMargins margins = row->property("cardMargins").value<QMargins>();
    const int w = rowWidth - margins.left() - margins.right();
    const int h = row->hasHeightForWidth() ? row->heightForWidth(w) : row->height();
    if (h == 0) continue;
    top = std::ceil(top + margins.top());
    row->setGeometry(left + margins.left(), static_cast<int>(top), w, h);
    top += row->height() + margins.bottom();
  }
  const int height = static_cast<int>(std::ceil(top)) + FPadding.bottom();
  if (height != this->height()) resize(width(), height);
  if (updates) setUpdatesEnabled(true);
  if (FBatchHidden) {
    FBatchHidden = false;
    show();
  }
  FRealigning = false;
  UpdateVisibleItems();
}

void TStackViewFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (Event->size().width() != Event->oldSize().width()) DoRealign();
  UpdateVisibleItems();
}

void TStackViewFrame::UpdateVisibleItems() {
  const std::vector<QWidget*> rows = Rows();
  int first = 0;
  int last = static_cast<int>(rows.size());
  if (QAbstractScrollArea* box = ScrollBox()) {
    QWidget* viewport = box->viewport();
    const QRect v(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    bool found = false;
    last = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      QWidget* row = rows[static_cast<size_t>(i)];
      if (row->isHidden()) continue;
      if (row->geometry().intersects(v)) {
        if (!found) first = i;
        found = true;
        last = i + 1;
      } else if (found) {
        break;
      }
    }
  }
  FFirstVisibleItem = first;
  FLastVisibleItem = last;
}

QWidget* TStackViewFrame::RowChildAt(QPoint StackPoint) const {
  QWidget* hit = childAt(StackPoint);
  return hit;
}

void TStackViewFrame::ControlMouseDown(QWidget* Box, Qt::MouseButton Button, QPoint Point) {
  QWidget* viewport = Box;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Box)) viewport = area->viewport();
  const QPoint at = mapFrom(viewport, Point);
  FClickControl = RowChildAt(at);
  if (FClickControl)
    SendMouse(FClickControl, QEvent::MouseButtonPress, FClickControl->mapFrom(this, at), Button);
}

void TStackViewFrame::ControlMouseUp(QWidget* Box, Qt::MouseButton Button, QPoint Point) {
  if (!FClickControl) return;
  QWidget* viewport = Box;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Box)) viewport = area->viewport();
  QPointer<QWidget> control = FClickControl;
  FClickControl = nullptr;
  SendMouse(control, QEvent::MouseButtonRelease, control->mapFrom(viewport, Point), Button);
}

void TStackViewFrame::Leave() {
  if (!FClickControl) return;
  QPointer<QWidget> control = FClickControl;
  FClickControl = nullptr;
  // Let go outside the row: its pressed look ends and no click follows.
  SendMouse(control, QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::LeftButton);
}

}  // namespace norvex::ui
