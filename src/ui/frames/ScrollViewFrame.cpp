/*
 * Joins a scroll area and a stack of rows, and passes the viewport's events on to the stack. The
 * content ignores the mouse itself, so presses and releases are taken by the event filter and
 * handed over in viewport coordinates. Scrolling and resizing both make the stack update its
 * visible items.
 */
#include "ui/frames/ScrollViewFrame.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/base/GlideGuard.h"
#include "ui/frames/StackViewFrame.h"

namespace norvex::ui {

TScrollViewFrame::TScrollViewFrame(QWidget* Parent) : TBaseFrame(Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FScrollBox = new QScrollArea(this);
  FScrollBox->setObjectName("ScrollBox");
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area does not size the content, so the filter's Resize case has to keep its width equal to
  // the viewport's.
  FScrollBox->setWidgetResizable(false);
  FScrollBox->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(FScrollBox);
  FContent = new TStackViewFrame;
  FContent->setObjectName("Content");
  FContent->SetPadding(0, 0, 0, kContentBottomPadding);
  FContent->SetScrollBox(FScrollBox);
  // Presses land on the box's viewport, which hands them to the row under the pointer.
  FContent->setAttribute(Qt::WA_TransparentForMouseEvents);
  FScrollBox->setWidget(FContent);
  FScrollBox->viewport()->installEventFilter(this);
  connect(FScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Runs for any change of the scroll position, by hand or by code.
    FContent->Leave();
    FContent->UpdateVisibleItems();
  });
  SetControlledScrollBox(FScrollBox);
}

bool TScrollViewFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FScrollBox->viewport()) return TBaseFrame::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Resize:
      // Only the width follows the viewport; the height stays as the stack has it.
      FContent->resize(FScrollBox->viewport()->width(), FContent->height());
      FContent->UpdateVisibleItems();
      return false;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      // A press on a list that still glides only stops it.
      if (!IsScrolling(FScrollBox))
        FContent->ControlMouseDown(FScrollBox, mouse->button(), mouse->position().toPoint());
      // False lets the scroll area handle the event as well.
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      // Passed on even when the press was held back because the list was gliding.
      FContent->ControlMouseUp(FScrollBox, mouse->button(), mouse->position().toPoint());
      return false;
    }
    default:
      return false;
  }
}

}  // namespace norvex::ui
