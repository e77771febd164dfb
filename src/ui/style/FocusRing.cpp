/*
 * Draws a ring around the control that received focus from the keyboard. Install puts one filter
 * on the application, and eventFilter turns the focus, move, resize and hide events of widgets
 * into calls of Show, Place and Hide. FTarget and FRing are set and cleared together: Show first
 * removes the old ring, so at most one is current. The filter only observes and lets each event go
 * on to its widget.
 */
#include "ui/style/FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

// Set once by Install and owned by the application object.
TFocusRing* Instance = nullptr;

// std::stoi reads the leading digits and throws if there are none, so the token must begin with a
// number.
int TokenInt(const char* Name) {
  return std::stoi(TokenValue(Name));
}

// On the light cards (message card, waiting card, QR) the ring takes the accent instead.
bool OnLight(const QWidget* Widget) {
  // The search starts at the widget itself and ends with its window, which is still tested before
  // the loop stops.
  for (const QWidget* w = Widget; w; w = w->parentWidget()) {
    const QByteArray surface = w->property("surface").toByteArray();
    if (surface == "light" || surface == "waiting") return true;
    if (w->objectName() == QLatin1String("MessageWindow")) return true;
    if (w->isWindow()) break;
  }
  return false;
}

class TRingWidget : public QWidget {
 public:
  explicit TRingWidget(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("FocusRing"));
    // The ring overlaps the control's surroundings, so it must let the mouse through, and it must
    // not take the focus it marks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  QColor Color;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = TokenInt(tok::size::focusRing);
    QPen pen(Color, width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path. At width 2 the outline moves in by 1, so the outer half of the
    // stroke is not cut off.
    const qreal half = width / 2;
    const qreal radius = TokenInt(tok::radius::m);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
  }
};

bool FromKeyboard(Qt::FocusReason Reason) {
  return Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason ||
         Reason == Qt::ShortcutFocusReason;
}

}  // namespace

void TFocusRing::Install() {
  // A repeated call changes nothing, and a call before the application exists leaves Instance
  // unset, so a later one can still succeed.
  if (Instance || !qApp) return;
  Instance = new TFocusRing;
  Instance->setParent(qApp);
  qApp->installEventFilter(Instance);
}

QWidget* TFocusRing::Target() {
  if (!Instance || !Instance->FRing || !Instance->FRing->isVisible()) return nullptr;
  return Instance->FTarget;
}

bool TFocusRing::eventFilter(QObject* Watched, QEvent* Event) {
  if (!Watched->isWidgetType() || Watched == FRing) return false;
  auto* widget = static_cast<QWidget*>(Watched);
  switch (Event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(Event)->reason();
      // Focus that returns with window activation or a closing popup neither shows nor hides the
      // ring. Other reasons, such as a mouse click, remove it.
      if (FromKeyboard(reason))
        Show(widget);
      else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Hide();
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(Event)->reason();
      if (widget == FTarget && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason)
        Hide();
      break;
    }
    // The host and the boxes above it carry the ring along when they move, so only widgets between
    // the host and the target matter.
    case QEvent::Move:
    case QEvent::Resize:
      // The control, or a box between it and the ring's host (a scrolled list), moved.
      if (FTarget && FRing &&
          (widget == FTarget ||
           (widget->isAncestorOf(FTarget) && FRing->parentWidget()->isAncestorOf(widget))))
        Place();
      break;
    case QEvent::Hide:
      if (widget == FTarget) Hide();
      break;
    default:
      break;
  }
  return false;
}

void TFocusRing::Show(QWidget* Target) {
  Hide();
  // A window has no parent to host the ring and gets none.
  QWidget* parent = Target->isWindow() ? nullptr : Target->parentWidget();
  if (!parent) return;
  // The ring lies outside the control: its host is the nearest box with room for it, so a
  // control filling its row still shows the whole ring.
  const int outside = TokenInt(tok::size::focusRing) + TokenInt(tok::size::focusOffset);
  while (!parent->isWindow() && parent->parentWidget()) {
    // The ring's rectangle in the host's coordinates: with 4 outside, a 100 by 30 control needs
    // 108 by 38, starting 4 left of and above it.
    const QRect ring(Target->mapTo(parent, QPoint(-outside, -outside)),
                     Target->size() + QSize(2 * outside, 2 * outside));
    if (parent->rect().contains(ring)) break;
    // A scroll area's viewport clips its list: the ring stays inside it.
    if (parent->objectName() == QLatin1String("qt_scrollarea_viewport")) break;
    parent = parent->parentWidget();
  }
  FTarget = Target;
  Target->setProperty("focusVisible", true);
  auto* ring = new TRingWidget(parent);
  // The colour follows the control's own surroundings, not the host, which may lie further up.
  ring->Color = TokenColor(OnLight(Target) ? tok::color::focusOnLight : tok::color::focus);
  FRing = ring;
  // Placed before it is shown, so the ring does not appear at a default position first.
  Place();
  ring->show();
  ring->raise();
}

void TFocusRing::Hide() {
  if (FTarget) FTarget->setProperty("focusVisible", false);
  FTarget = nullptr;
  // Hide can run while an event is being delivered, so the ring is deleted later, but FRing is
  // cleared now and the old ring is no longer used.
  if (FRing) FRing->deleteLater();
  FRing = nullptr;
}

void TFocusRing::Place() {
  if (!FRing || !FTarget) return;
  const int outside = TokenInt(tok::size::focusRing) + TokenInt(tok::size::focusOffset);
  FRing->setGeometry(QRect(FTarget->mapTo(FRing->parentWidget(), QPoint(-outside, -outside)),
                           FTarget->size() + QSize(2 * outside, 2 * outside)));
  // Raised again so that siblings stacked above it since then do not cover the ring.
  FRing->raise();
}

}  // namespace norvex::ui
