/*
 * Helpers that scroll boxes, place widgets in a row, simulate clicks and adjust fonts and button
 * sizes. They keep no state of their own and work directly on the widgets passed in. The scrolling
 * calls form a chain: ScrollToFocused hands over to ScrollToControl, which works out a target and
 * leaves the movement to ScrollToPosition.
 */
#include "ui/util/Controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <cmath>
#include <numeric>

namespace norvex::ui {

void StopScrolling(QAbstractScrollArea* Box) {
  // The check comes first because QScroller::scroller creates a scroller for a widget that has
  // none.
  if (!Box || !QScroller::hasScroller(Box->viewport())) return;
  QScroller::scroller(Box->viewport())->stop();
}

void ScrollToPosition(QAbstractScrollArea* Box, bool Animated, double X, double Y) {
  if (!Box) return;
  if (Animated) {
    // A glide still running is ended before the new one starts, so the two don't compete.
    StopScrolling(Box);
    QScroller::scroller(Box->viewport())->scrollTo(QPointF(X, Y));
    return;
  }
  Box->horizontalScrollBar()->setValue(int(std::lround(X)));
  Box->verticalScrollBar()->setValue(int(std::lround(Y)));
}

void ScrollToControl(QWidget* Control, QAbstractScrollArea* Box, const QMargins& Margins,
                     bool Animated) {
  if (!Control || !Box) return;
  QWidget* viewport = Box->viewport();
  // The control's rectangle is mapped into viewport coordinates, so its top is negative when it
  // lies above the visible part.
  const QRect k(Control->mapTo(viewport, QPoint(0, 0)), Control->size());
  const QRect v = viewport->rect().marginsRemoved(Margins);
  const int y = Box->verticalScrollBar()->value();
  // Take a scroll value of 200 and a visible part from 10 to 390. A control with its top at -30
  // gives 200 - 40 = 160; one with its bottom at 450 gives 200 + 60 = 260. Bottoms are computed as
  // y plus height because QRect::bottom is one less. The horizontal target is 0 in both cases.
  if (v.top() > k.top())
    ScrollToPosition(Box, Animated, 0, y - (v.top() - k.top()));
  else if (k.y() + k.height() > v.y() + v.height())
    ScrollToPosition(Box, Animated, 0, y - ((v.y() + v.height()) - (k.y() + k.height())));
}

void ScrollToFocused(QWidget* Focused, QAbstractScrollArea* Box, const QMargins& Margins,
                     bool Animated) {
  if (Focused) ScrollToControl(Focused, Box, Margins, Animated);
}

void PlaceHorizontally(QWidget* Control, const QRectF& Area, double Pos, double Fraction) {
  if (!Control) return;
  const int width = int(std::lround(Fraction * Area.width()));
  // With an area starting at 10 and 301 wide, position 0.5 and fraction 0.25 give x = 10 + 150 =
  // 160 and a width of 75. The control's y and height are kept.
  const int x = int(Area.left() + std::trunc(Pos * Area.width()));
  Control->setGeometry(x, Control->y(), width, Control->height());
}

void DistributeHorizontally(const std::vector<QWidget*>& Controls,
                            const std::vector<double>& Widths, QWidget* Parent) {
  // Two widths are the minimum because the gap is divided by their number less one.
  if (!Parent || Widths.size() < 2) return;
  const QRectF area = QRectF(Parent->rect()).marginsRemoved(QMarginsF(Parent->contentsMargins()));
  const double sum = std::accumulate(Widths.begin(), Widths.end(), 0.0);
  // Widths 0.3, 0.3 and 0.2 leave 0.2 for two gaps of 0.1, so the controls start at 0, 0.4 and 0.8
  // and the last one ends at the right edge.
  const double gap = (1 - sum) / double(Widths.size() - 1);
  double pos = 0;
  for (size_t i = 0; i < std::min(Controls.size(), Widths.size()); ++i) {
    PlaceHorizontally(Controls[i], area, pos, Widths[i]);
    // Advances for a null control too, which is what keeps its place empty.
    pos += Widths[i] + gap;
  }
}

void ClickControl(QWidget* Control) {
  if (!Control) return;
  // Buttons use their own click, which emits the usual signals and does nothing when the button is
  // disabled. Other widgets get a press and a release at their centre, delivered before the
  // function returns.
  if (auto* button = qobject_cast<QAbstractButton*>(Control)) {
    button->click();
    return;
  }
  const QPointF centre = QRectF(Control->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, Control->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, Control->mapToGlobal(centre),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Control, &press);
  QApplication::sendEvent(Control, &release);
}

QRect GetChildrenBounds(const QWidget* Control) {
  QRect bounds;
  if (!Control) return bounds;
  for (const QObject* child : Control->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // Tests isHidden, not isVisible, so children count even while their parent isn't on screen
    // yet. Child windows are left out because their geometry isn't relative to this widget.
    if (!widget || widget->isHidden() || widget->isWindow()) continue;
    bounds = bounds.isEmpty() ? widget->geometry() : bounds.united(widget->geometry());
  }
  // With no visible children the width stays 0 and the height is just the bottom padding.
  bounds.setHeight(bounds.height() + Control->contentsMargins().bottom());
  return bounds;
}

void RealignControl(QWidget* Control) {
  // Applies a pending layout now instead of waiting for the event loop, so sizes can be read right
  // after.
  if (Control && Control->layout()) Control->layout()->activate();
}

void SetFontWeight(QWidget* Item, QFont::Weight Weight) {
  if (!Item) return;
  QFont font = Item->font();
  font.setWeight(Weight);
  Item->setFont(font);
}

void SetMediumFontWeight(QWidget* Item) {
  SetFontWeight(Item, QFont::Medium);
}

// Null entries are allowed, as SetFontWeight returns on them.
void ApplyMediumFontWeight(std::initializer_list<QWidget*> Items) {
  for (QWidget* item : Items) SetMediumFontWeight(item);
}

// Covers buttons at any depth, but just those that exist at the time of the call. Larger minimums
// are kept: with MinSide 40, a minimum of 60 × 20 becomes 60 × 40. Root must not be null.
void EnsureHitAreas(QWidget* Root, int MinSide) {
  for (QAbstractButton* button : Root->findChildren<QAbstractButton*>())
    button->setMinimumSize(std::max(button->minimumWidth(), MinSide),
                           std::max(button->minimumHeight(), MinSide));
}

}  // namespace norvex::ui
