/*
 * Draws a horizontal slider from three child widgets and reports input through callbacks, without
 * knowing about amounts. The owner answers OnPointer, OnStep and OnResized by working out a fill
 * width and passing it to SetFillWidth, which lays the parts out again. Until the owner does so,
 * neither a drag nor an arrow key moves the knob.
 */
#include "ui/staking/AmountSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "ui/staking/StakingLogic.h"

namespace norvex::ui {

TAmountSlider::TAmountSlider(const char* Name, QWidget* Parent)
    : QWidget(Parent),
      FTrack(new QWidget(this)),
      FFill(new QWidget(this)),
      FKnob(new QWidget(this)) {
  setObjectName(Name);
  setFixedHeight(kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  FTrack->setObjectName("Rectangle2");
  FFill->setObjectName("Rectangle3");
  FKnob->setObjectName("Circle1");
  for (QWidget* part : {FTrack, FFill, FKnob}) {
    part->setAttribute(Qt::WA_StyledBackground);
    // The slider itself gets the press wherever it lands, so x is in the slider's own coordinates
    // and not in those of a part.
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  Place();
}

void TAmountSlider::SetFillWidth(double Width) {
  FFillWidth = Width;
  Place();
}

// The knob is centred on the fill's end and then clamped. With a width of 200 and a knob of 20, a
// fill of 5 gives -5 and becomes 0; a fill of 200 gives 190 and becomes 180.
void TAmountSlider::Place() {
  const int mid = height() / 2;
  const int left = static_cast<int>(kTrackLeft);
  FTrack->setGeometry(left, mid - kTrackHeight / 2,
                      std::max(0, width() - static_cast<int>(kTrackRightGap) - left), kTrackHeight);
  FFill->setGeometry(0, mid - kTrackHeight / 2, static_cast<int>(std::lround(FFillWidth)),
                     kTrackHeight);
  // The knob sits at the end of the fill, whole inside the slider at either end.
  const int knobX = std::clamp(static_cast<int>(std::lround(FFillWidth)) - kKnobSide / 2, 0,
                               std::max(0, width() - kKnobSide));
  FKnob->setGeometry(knobX, mid - kKnobSide / 2, kKnobSide, kKnobSide);
}

void TAmountSlider::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
  FDown = true;
  if (OnPointer) OnPointer(Event->position().x());
}

void TAmountSlider::mouseMoveEvent(QMouseEvent* Event) {
  // FDown is set by a left press only, so dragging with another button alone reports nothing.
  if (FDown && OnPointer) OnPointer(Event->position().x());
}

void TAmountSlider::mouseReleaseEvent(QMouseEvent* Event) {
  FDown = false;
  QWidget::mouseReleaseEvent(Event);
}

void TAmountSlider::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Down) {
    if (OnStep) OnStep(-1);
    return;
  }
  if (Event->key() == Qt::Key_Right || Event->key() == Qt::Key_Up) {
    if (OnStep) OnStep(1);
    return;
  }
  QWidget::keyPressEvent(Event);
}

// The parts are first placed with the old fill; the owner may then set a fill for the new width,
// which places them once more.
void TAmountSlider::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Place();
  if (OnResized) OnResized();
}

}  // namespace norvex::ui
