/*
 * Shows cards in a sliding row with a dot for each, or in a still grid when a column count is set.
 * An event filter on the cards and their children turns mouse events into Press, Move and Release
 * in slider coordinates, and these feed FMotion. Its tick moves the content, so the position of
 * FContent follows the motion's viewport. On release the row glides to a card, and a press that
 * did not become a drag ends as a click. Any change of cards, columns or size goes through
 * DoRealign, which also sets how far the row can slide.
 */
#include "ui/frames/SliderFrame.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

// The strip of dots under the cards; its colours can be set from the stylesheet.
class TSliderDots : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor tumbInactiveColor READ Inactive WRITE SetInactive)
  Q_PROPERTY(QColor tumbActiveColor READ Active WRITE SetActive)

 public:
  // Starts with the token colours; the properties let a stylesheet replace them. The dots are
  // computed by the slider at each paint, so a change there needs only an update here.
  explicit TSliderDots(TSliderFrame* Slider) : QWidget(Slider), FSlider(Slider) {
    FInactive = TokenColor(tok::color::dotInactive);
    FActive = TokenColor(tok::color::accent);
  }
  QColor Inactive() const { return FInactive; }
  void SetInactive(const QColor& Color) {
    FInactive = Color;
    update();
  }
  QColor Active() const { return FActive; }
  void SetActive(const QColor& Color) {
    FActive = Color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const TSliderFrame::TDot& dot : FSlider->Dots()) {
      painter.setBrush(dot.Active ? FActive : FInactive);
      painter.drawEllipse(dot.Center, dot.Diameter / 2, dot.Diameter / 2);
    }
  }

 private:
  TSliderFrame* FSlider;
  QColor FInactive, FActive;
};

namespace {

TInertialSettings SliderMotion() {
  TInertialSettings settings;
  settings.BoundsAnimation = true;
  return settings;
}

}  // namespace

TSliderFrame::TSliderFrame(QWidget* Parent) : QWidget(Parent), FMotion(SliderMotion()) {
  setFocusPolicy(Qt::StrongFocus);
  FContent = new QWidget(this);
  FContent->setObjectName("Content");
  FDots = new TSliderDots(this);
  FDots->setObjectName("Layout1");
  FDots->setFixedHeight(kDotsHeight);
  FContent->installEventFilter(this);
  FDots->installEventFilter(this);
  installEventFilter(this);
  FMotion.OnTick = [this] {
    // The content moves against the viewport: at a viewport position of 120 it stands at x -120.
    FContent->move(static_cast<int>(std::lround(-FMotion.ViewportX())), 0);
    FDots->update();
  };
}

QWidget* TSliderFrame::Layout1() const {
  return FDots;
}

std::vector<QWidget*> TSliderFrame::Cards() const {
  std::vector<QWidget*> cards;
  for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) cards.push_back(child);
  return cards;
}

void TSliderFrame::AddControl(QWidget* Control) {
  if (!Control) return;
  Control->setParent(FContent);
  Control->show();
  WatchCard(Control);
  DoRealign();
}

// Takes the card out without deleting it; it is left hidden and without a parent, so the caller
// has to keep or delete it.
void TSliderFrame::RemoveControl(QWidget* Control) {
  if (!Control || Control->parentWidget() != FContent) return;
  UnwatchCard(Control);
  Control->hide();
  Control->setParent(nullptr);
  DoRealign();
  // The pointer's grab stays with the removed card, so its release never reaches the slider.
  if (FCurrent == Control) {
    // Reset before EndPress, which may choose the centre card of the remaining row as the new
    // current one.
    FCurrent = nullptr;
    if (FPressed) EndPress();
  }
}

// Removes hidden children too, which Cards would skip. Like RemoveControl it deletes nothing.
void TSliderFrame::Clear() {
  for (QWidget* card : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    UnwatchCard(card);
    card->hide();
    card->setParent(nullptr);
  }
  FCurrent = nullptr;
  if (FPressed) EndPress();
  FMotion.SetViewportX(0);
  DoRealign();
}

void TSliderFrame::SetColumns(int Columns) {
  // Zero or less means the sliding row with dots; a positive count means the grid without them.
  FColumns = std::max(0, Columns);
  FDots->setVisible(FColumns == 0);
  DoRealign();
}

void TSliderFrame::EndPress() {
  // Ends a press whose release will not come. PointerLeft does nothing unless the motion still
  // holds the pointer down.
  FPressed = false;
  PointerLeft();
}

void TSliderFrame::UnwatchCard(QWidget* Widget) {
  // Undoes WatchCard, so a removed card gets its own mouse events again.
  Widget->removeEventFilter(this);
  for (QWidget* child : Widget->findChildren<QWidget*>()) child->removeEventFilter(this);
}

void TSliderFrame::WatchCard(QWidget* Widget) {
  // The slider handles every press on a card; a tap reaches the card as a click.
  Widget->installEventFilter(this);
  for (QWidget* child : Widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

void TSliderFrame::DoRealign() {
  if (FColumns > 0) {
    RealignGrid();
    return;
  }
  const QMargins padding = FContent->contentsMargins();
  int x = padding.left();
  const int y = padding.top();
  for (QWidget* card : Cards()) {
    const QMargins margins = card->property("cardMargins").value<QMargins>();
    card->move(x + margins.left(), y + margins.top());
    // QRect::right() is x + width - 1, so the 1 gives the true edge: a card at 10 with width 100
    // ends at 110.
    x = card->geometry().right() + 1 + margins.right();
  }
  const int contentHeight = std::max(0, height() - kDotsHeight);
  FContent->resize(x + padding.right(), contentHeight);
  // Holds the distance the row can slide, not its size: content 900 wide in a slider of 346 leaves
  // 554, and content that fits leaves 0.
  FContentSize =
      QPointF(std::max(0, FContent->width() - width()), std::max(0, FContent->height() - height()));
  FMotion.SetTargets(0, FContentSize.x());
  // A row that moves or is held is left alone, so that a new layout does not jerk it; at rest it
  // is brought back within the range.
  if (!FMotion.IsMoving() && !FMotion.Down())
    FMotion.SetViewportX(std::clamp(FMotion.ViewportX(), 0.0, FContentSize.x()));
  FDots->update();
}

// Equal cells, rows as high as their highest card; nothing to slide, so the motion rests at 0.
// Fewer columns when a card would not fit its cell.
void TSliderFrame::RealignGrid() {
  const QMargins padding = FContent->contentsMargins();
  const std::vector<QWidget*> cards = Cards();
  const int room = std::max(0, width() - padding.left() - padding.right());
  int widest = 0;
  for (QWidget* card : cards)
    widest = std::max({widest, card->minimumSizeHint().width(), card->minimumWidth()});
  // At least 1 here, since DoRealign calls this only for a positive count, and the loop stops at
  // 1. With a room of 300 and a widest card of 120, three columns give 100 and are too narrow, so
  // two of 150 are used.
  int columns = FColumns;
  while (columns > 1 && room / columns < widest) --columns;
  const int cell = room / columns;
  const auto perRow = static_cast<size_t>(columns);
  int y = padding.top();
  for (size_t row = 0; row < cards.size(); row += perRow) {
    int rowHeight = 0;
    for (size_t i = row; i < std::min(cards.size(), row + perRow); ++i) {
      QWidget* card = cards[i];
      const int column = static_cast<int>(i - row);
      // Cards whose height depends on their width are asked with the cell's width; others give
      // their size hint.
      const int hint =
          card->hasHeightForWidth() ? card->heightForWidth(cell) : card->sizeHint().height();
      const int height = std::max(hint, card->minimumHeight());
      card->setGeometry(padding.left() + column * cell, y, cell, height);
      rowHeight = std::max(rowHeight, height);
    }
    y += rowHeight;
  }
  const int contentHeight = y + padding.bottom();
  FContent->setGeometry(0, 0, width(), contentHeight);
  FContentSize = QPointF(0, 0);
  FMotion.SetTargets(0, 0);
  FMotion.SetViewportX(0);
  // The new height causes a resizeEvent and so another layout; the comparison ends that round once
  // the height fits.
  if (height() != contentHeight) setFixedHeight(contentHeight);
}

void TSliderFrame::resizeEvent(QResizeEvent*) {
  // The dots take the bottom strip, the same height that DoRealign leaves out of the content.
  FDots->setGeometry(0, height() - kDotsHeight, width(), kDotsHeight);
  DoRealign();
}

void TSliderFrame::SetTumbColors(uint32_t Inactive, uint32_t Active) {
  FDots->SetInactive(QColor::fromRgba(Inactive));
  FDots->SetActive(QColor::fromRgba(Active));
}

uint32_t TSliderFrame::TumbInactiveColor() const {
  return FDots->Inactive().rgba();
}

uint32_t TSliderFrame::TumbActiveColor() const {
  return FDots->Active().rgba();
}

void TSliderFrame::SetTumbDistanceScale(double DistanceScale) {
  FTumbDistanceScale = DistanceScale;
  FDots->update();
}

QWidget* TSliderFrame::CardAt(QPointF FramePoint) const {
  // Cards are placed inside the content, which may have slid, so its position is taken off first.
  const QPointF local = FramePoint - QPointF(FContent->pos());
  const std::vector<QWidget*> cards = Cards();
  // Half-open bounds: a point on the seam between two cards belongs to the right one.
  for (QWidget* card : cards) {
    const QRect r = card->geometry();
    if (local.x() >= r.x() && local.x() < r.x() + r.width() && local.y() >= r.y() &&
        local.y() < r.y() + r.height())
      return card;
  }
  QWidget* best = nullptr;
  double bestDistance = std::numeric_limits<double>::max();
  for (QWidget* card : cards) {
    const QPointF center = QRectF(card->geometry()).center();
    // Half the width is taken off so wide cards are not put at a disadvantage: a point 120 from
    // the centre of a card 200 wide scores 20 and beats one 50 from the centre of a card 40 wide,
    // which scores 30.
    const double distance =
        std::hypot(local.x() - center.x(), local.y() - center.y()) - card->width() / 2.0;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = card;
    }
  }
  // Null only when there are no cards; a point outside them all gets the nearest.
  return best;
}

QWidget* TSliderFrame::CenterCard() const {
  return CardAt(QPointF(width() / 2.0, height() / 2.0));
}

std::vector<TSliderFrame::TDot> TSliderFrame::Dots() const {
  std::vector<TDot> dots;
  const std::vector<QWidget*> cards = Cards();
  const QWidget* current = CenterCard();
  const double diameter = FDots->height();
  const double step = diameter * FTumbDistanceScale;
  QPointF center(FDots->width() / 2.0, FDots->height() / 2.0);
  // Centres the strip: three dots start one step left of the middle, four dots one and a half.
  center.rx() -= step * (static_cast<double>(cards.size()) / 2 - 0.5);
  for (QWidget* card : cards) {
    dots.push_back({center, diameter, card == current});
    center.rx() += step;
  }
  return dots;
}

void TSliderFrame::ScrollToControl(QWidget* Card, bool Immediately) {
  if (!Card) return;
  FCurrent = Card;
  // Centres the card within the sliding range: a card at 300, 200 wide, in a slider of 400 asks
  // for 300 - 100 = 200. The first and last cards may stop short of the middle.
  const double x = std::clamp(Card->x() - (width() - Card->width()) / 2.0, 0.0, FContentSize.x());
  if (Immediately)
    FMotion.SetViewportX(x);
  else
    FMotion.GlideTo(x);
}

void TSliderFrame::Press(QPointF FramePoint) {
  // The pressed card is the one a flick counts from in Release.
  FCurrent = CardAt(FramePoint);
  FPressPoint = FramePoint;
  FPressed = true;
  FLeave = false;
  FMotion.MouseDown(FramePoint.x());
}

void TSliderFrame::Move(QPointF FramePoint) {
  if (!FMotion.Down()) return;
  // Leaving the slider's bounds ends the drag, though the mouse button may still be down.
  if (!rect().contains(FramePoint.toPoint())) {
    PointerLeft();
    return;
  }
  const bool was = FMotion.Moved();
  FMotion.MouseMove(FramePoint.x());
  // Reports the gesture once, at the step where the motion first counts as a drag.
  if (!was && FMotion.Moved()) Moved();
}

void TSliderFrame::Moved() {
  if (OnGestureHandled) OnGestureHandled();
}

void TSliderFrame::Release(QPointF FramePoint) {
  FPressed = false;
  // Empty when the pressed card was taken out during the press.
  if (!FCurrent) return;
  // Read before MouseUp, which ends the press; the click below needs to know whether it was still
  // held.
  const bool wasDown = FMotion.Down();
  FMotion.MouseUp(FramePoint.x());
  if (FLeave) return;
  const double v = FMotion.VelocityX();
  QWidget* target = nullptr;
  // A slow release settles on the card in the middle. A flick goes one card from the pressed one,
  // however fast: a negative velocity to the previous, otherwise to the next, stopping at both
  // ends.
  if (std::abs(v) < kFlickVelocity) {
    target = CenterCard();
  } else {
    const std::vector<QWidget*> cards = Cards();
    if (cards.empty()) return;
    const auto at = std::find(cards.begin(), cards.end(), FCurrent.data());
    const std::ptrdiff_t index = at == cards.end() ? 0 : at - cards.begin();
    const auto last = static_cast<std::ptrdiff_t>(cards.size()) - 1;
    target = cards[static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(v < 0 ? index - 1 : index + 1, 0, last))];
  }
  ScrollToControl(target, false);
  if (wasDown && rect().contains(FramePoint.toPoint())) Click(FPressPoint);
}

void TSliderFrame::PointerLeft() {
  if (!FMotion.Down()) return;
  FMotion.MouseLeave();
  // FLeave is set only after this, and Release then returns early, so the row is not sent to a
  // card twice.
  if (!FLeave) ScrollToControl(CenterCard(), false);
  FLeave = true;
}

void TSliderFrame::Leave() {
  PointerLeft();
}

void TSliderFrame::Click(QPointF FramePoint) {
  QWidget* card = CardAt(FramePoint);
  // A drag is no click, and a locked slider reports none.
  if (!card || FLocked || FMotion.Moved()) return;
  const double left = card->x() + FContent->x();
  // A card partly outside the slider is brought into view at once before its click is handled.
  if (left < 0 || left + card->width() > width()) ScrollToControl(card, true);
  FLeave = true;
  // Buttons get their own click and do not reach OnCardClick, which serves the other cards.
  if (auto* button = qobject_cast<QAbstractButton*>(card))
    button->click();
  else if (OnCardClick)
    OnCardClick(card);
}

bool TSliderFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (!Watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(Watched);
  switch (Event->type()) {
    case QEvent::ChildAdded:
      // Widgets added later inside the content or a card are watched too; otherwise their presses
      // would miss the slider.
      if (widget != FDots && widget != this) {
        QObject* child = static_cast<QChildEvent*>(Event)->child();
        if (child->isWidgetType()) WatchCard(static_cast<QWidget*>(child));
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      // Moves carry no button of their own, so only presses and releases are checked. Other
      // buttons are swallowed and do not reach the card.
      if (mouse->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton) return true;
      // Positions arrive relative to the watched widget and are brought to the slider's
      // coordinates, which Press, Move and Release expect.
      const QPointF point = widget->mapTo(this, mouse->position());
      if (Event->type() == QEvent::MouseMove)
        Move(point);
      else if (Event->type() == QEvent::MouseButtonRelease)
        Release(point);
      else
        Press(point);
      return true;
    }
    default:
      return false;
  }
}

void TSliderFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() != Qt::Key_Left && Event->key() != Qt::Key_Right) {
    QWidget::keyPressEvent(Event);
    return;
  }
  const std::vector<QWidget*> cards = Cards();
  if (cards.empty()) return;
  // From the card the row is heading to, so quick presses step on card by card.
  QWidget* from = FCurrent && FMotion.IsMoving() ? FCurrent.data() : CenterCard();
  const std::ptrdiff_t at = std::find(cards.begin(), cards.end(), from) - cards.begin();
  // Stops at the ends without wrapping: Left on the first card keeps the first.
  const auto next = std::clamp<std::ptrdiff_t>(at + (Event->key() == Qt::Key_Left ? -1 : 1), 0,
                                               static_cast<std::ptrdiff_t>(cards.size()) - 1);
  ScrollToControl(cards[static_cast<size_t>(next)], false);
}

}  // namespace norvex::ui

#include "SliderFrame.moc"
