/*
 * Supplies the labels and the pressable row that the node screens are put together from. A row
 * turns mouse and key events into two hooks, OnPress first and then OnClick, so its owner can time
 * the hold between them.
 */
#include "ui/node/NodeWidgets.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include "text/TextTable.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

QLabel* NamedLabel(QWidget* Parent, const char* Name, const std::string& Text) {
  auto* label = new QLabel(QString::fromStdString(Text), Parent);
  label->setObjectName(Name);
  label->setWordWrap(true);
  return label;
}

TPressRow::TPressRow(QWidget* Parent, const char* Name) : QWidget(Parent) {
  setObjectName(Name);
  setAttribute(Qt::WA_StyledBackground);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  Style::set(this, "variant", "row");
}

void TPressRow::Click() {
  if (isEnabled() && OnClick) OnClick();
}

void TPressRow::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
  FPressed = true;
  if (OnPress) OnPress();
}

void TPressRow::mouseReleaseEvent(QMouseEvent* Event) {
  // The flag is cleared before Click runs, so a handler finds the row already released. A release
  // counts only if the press began on this row and ended inside it.
  const bool wasPressed = FPressed;
  FPressed = false;
  if (wasPressed && rect().contains(Event->position().toPoint())) Click();
}

void TPressRow::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A key is pressed and released at once: nothing was held down.
      if (OnPress) OnPress();
      Click();
      return;
    default:
      QWidget::keyPressEvent(Event);
  }
}

void EnsureNodeHitAreas(QWidget* Form) {
  // std::stoi reads only the leading number, so a token such as 48px would give 48; one with no
  // leading number throws.
  EnsureHitAreas(Form, std::stoi(TokenValue(tok::size::minHit)));
}

void SetText(QLabel* Label, int TextId) {
  Label->setText(QString::fromStdString(GetText(TextId)));
}

}  // namespace norvex::ui
