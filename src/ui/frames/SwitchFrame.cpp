/*
 * Moves the thumb by driving a one-axis inertial motion whose viewport runs opposite to it:
 * viewport 0 is the on end and viewport Travel() the off end. Pointer events feed the motion, and
 * its ticks come back through UpdateTumb, which places the thumb and picks the track to show. A
 * click, a release, a leave or Space ends in SwitchTo, which glides to an end and reports a
 * changed state. The styled subclass supplies three painted parts and handles their vertical
 * placement, leaving the horizontal position to the base class.
 */
#include "ui/frames/SwitchFrame.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

TInertialSettings SwitchMotion() {
  TInertialSettings settings;
  settings.BoundsAnimation = false;
  return settings;
}

}  // namespace

TSwitchFrame::TSwitchFrame(QWidget* Parent) : QWidget(Parent), FMotion(SwitchMotion()) {
  resize(kDefaultWidth, kDefaultHeight);
  setFocusPolicy(Qt::StrongFocus);
  FMotion.OnTick = [this] { UpdateTumb(); };
}

void TSwitchFrame::SetControls(QWidget* Active, QWidget* Inactive, QWidget* Tumb) {
  FActiveControl = Active;
  FInactiveControl = Inactive;
  FTumbControl = Tumb;
  // The parts let the mouse through, so presses land on the frame itself and positions stay in its
  // coordinates.
  for (QWidget* control : {Active, Inactive, Tumb})
    if (control) control->setAttribute(Qt::WA_TransparentForMouseEvents);
  Renew();
}

// Free horizontal room for the thumb, never negative: a frame 87 wide with a 35 thumb and no
// padding or margins gives 52.
double TSwitchFrame::Travel() const {
  if (!FTumbControl) return width();
  const QMargins padding = contentsMargins();
  const QMargins margins = FTumbControl->property("cardMargins").value<QMargins>();
  return std::max(0, width() - padding.left() - padding.right() - FTumbControl->width() -
                         margins.left() - margins.right());
}

double TSwitchFrame::TumbX() const {
  const QMargins margins =
      FTumbControl ? FTumbControl->property("cardMargins").value<QMargins>() : QMargins();
  return Travel() - FMotion.ViewportX() + contentsMargins().left() + margins.left();
}

bool TSwitchFrame::PastHalf() const {
  if (!FTumbControl) return false;
  const QMargins margins = FTumbControl->property("cardMargins").value<QMargins>();
  // Taking the offsets off again leaves Travel() minus the viewport. With a travel of 52, 27
  // counts as on and exactly 26 as off.
  return TumbX() - contentsMargins().left() - margins.left() > Travel() / 2;
}

void TSwitchFrame::Renew() {
  const double travel = Travel();
  FMotion.SetTargets(0, travel);
  // Must follow every width change: if travel grew from 52 to 60 with the viewport still at 52, an
  // off thumb would stand 8 pixels in from its end.
  FMotion.SetViewportX(FIsChecked ? 0 : travel);
  UpdateTumb();
}

void TSwitchFrame::resizeEvent(QResizeEvent*) {
  Renew();
}

void TSwitchFrame::UpdateTumb() {
  if (FTumbControl) FTumbControl->move(static_cast<int>(std::lround(TumbX())), FTumbControl->y());
  // The track follows the thumb's position, not FIsChecked, so it swaps in mid-drag before the
  // state changes.
  const bool on = PastHalf();
  if (FActiveControl) FActiveControl->setVisible(on);
  if (FInactiveControl) FInactiveControl->setVisible(!on);
}

void TSwitchFrame::SetIsChecked(bool Value) {
  if (Value == FIsChecked) return;
  SwitchTo(Value);
}

void TSwitchFrame::SwitchTo(bool Value) {
  const double travel = Travel();
  // Glides even when the state stays the same, so an off thumb dragged a short way returns to its
  // end without OnChange.
  FMotion.GlideTo(travel - (Value ? travel : 0));
  if (Value == FIsChecked) return;
  // Stored before the callback, so OnChange reads the new state.
  FIsChecked = Value;
  if (OnChange) OnChange(this);
}

void TSwitchFrame::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FLeave = false;
  FPressed = true;
  FMotion.SetAveraging(Event->device() &&
                       Event->device()->type() == QInputDevice::DeviceType::TouchScreen);
  FMotion.MouseDown(Event->position().x());
}

void TSwitchFrame::mouseMoveEvent(QMouseEvent* Event) {
  if (!FMotion.Down()) return;
  const bool was = FMotion.Moved();
  FMotion.MouseMove(Event->position().x());
  // Fires once per drag, on the move that first turns Moved() true.
  if (!was && FMotion.Moved() && OnGestureHandled) OnGestureHandled();
}

void TSwitchFrame::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FPressed) return;
  FPressed = false;
  FMotion.MouseUp(Event->position().x());
  // A leave has already settled this press, so the release must not switch again.
  if (FLeave) return;
  if (!FMotion.Moved()) {
    // A press and release without a drag is a click: it toggles.
    FLeave = true;
    SwitchTo(!FIsChecked);
    return;
  }
  const double v = FMotion.VelocityX();
  // A slow release goes by position. A flick goes by direction: at -150 the viewport heads for 0,
  // so the switch turns on even if the thumb is short of half.
  SwitchTo(std::abs(v) < kFlickVelocity ? PastHalf() : v < 0);
}

void TSwitchFrame::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (!FPressed || !FMotion.Down()) return;
  FMotion.MouseLeave();
  if (!FLeave) SwitchTo(PastHalf());
  FLeave = true;
}

void TSwitchFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Space) {
    SwitchTo(!FIsChecked);
    return;
  }
  QWidget::keyPressEvent(Event);
}

// A rounded track or a round thumb in a colour the stylesheet can set.
class TSwitchPart : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ Fill WRITE SetFill)

 public:
  TSwitchPart(QWidget* Parent, const char* Token) : QWidget(Parent) { FFill = TokenColor(Token); }
  QColor Fill() const { return FFill; }
  void SetFill(const QColor& Color) {
    FFill = Color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FFill);
    // Half a pixel in on each side keeps the smoothed edge inside the widget; a 35 square becomes
    // 34 with radius 17, a circle.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }

 private:
  QColor FFill;
};

TStyledSwitchFrame::TStyledSwitchFrame(QWidget* Parent) : TSwitchFrame(Parent) {
  // Painted in token colours: there are no bundled pictures for the three parts.
  FInactive = new TSwitchPart(this, tok::color::field);
  FInactive->setObjectName("InactiveImage");
  FActive = new TSwitchPart(this, tok::color::accent);
  FActive->setObjectName("ActiveImage");
  FActive->hide();
  // Created last, so it stacks above both tracks.
  FTumb = new TSwitchPart(this, tok::color::light);
  FTumb->setObjectName("TumbImage");
  resize(kWidth, kDefaultHeight);
  // Sized before SetControls, which works out the travel from the thumb's width.
  FTumb->resize(kTumbSize, kTumbSize);
  SetControls(FActive, FInactive, FTumb);
}

void TStyledSwitchFrame::resizeEvent(QResizeEvent* Event) {
  const QRect track = rect().adjusted(0, kTrackInset, 0, -kTrackInset);
  FActive->setGeometry(track);
  FInactive->setGeometry(track);
  // Sets only y, as UpdateTumb keeps y and sets x; at height 40 the thumb sits at 2.
  FTumb->move(FTumb->x(), (height() - kTumbSize) / 2);
  TSwitchFrame::resizeEvent(Event);
}

}  // namespace norvex::ui

#include "SwitchFrame.moc"
