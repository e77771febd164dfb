/*
 * Shows an icon that squeezes while the button is pressed and runs OnClick on a left release
 * inside the button or on Return, Enter or Space. TPressSqueeze holds the press state, and its
 * OnChange fits the image to the squeezed rectangle; a resize calls the same callback. Mouse and
 * keyboard both end in Click.
 */
#include "ui/frames/ToolButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/frames/IconPanel.h"
#include "ui/frames/PressSqueeze.h"

namespace norvex::ui {

TToolButton::TToolButton(QWidget* Parent) : QWidget(Parent) {
  // Qt holds the resize event back while the widget is hidden, so resizeEvent does not run before
  // FPress exists.
  resize(kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  FImage = new TIconPanel(this);
  FImage->setObjectName("Image");
  FPress = std::make_unique<TPressSqueeze>(
      this, [this](double T) { return T * width() * kShiftOfWidth; });
  FPress->OnChange = [this] { FImage->setGeometry(FPress->Squeezed(QRectF(rect())).toRect()); };
}

TToolButton::~TToolButton() = default;

void TToolButton::SetImageName(const std::string& Name) {
  FImage->SetImageName(Name);
}

QWidget* TToolButton::Image() const {
  return FImage;
}

void TToolButton::resizeEvent(QResizeEvent*) {
  FPress->OnChange();
}

void TToolButton::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPress->Start();
}

void TToolButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  // Resets before the hit test, so a release outside also ends the squeeze, without a click.
  FPress->Reset();
  if (rect().contains(Event->position().toPoint())) Click();
}

void TToolButton::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter ||
      Event->key() == Qt::Key_Space) {
    Click();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TToolButton::Click() {
  FPress->Reset();
  if (OnClick) OnClick();
}

}  // namespace norvex::ui
