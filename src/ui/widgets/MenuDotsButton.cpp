/*
 * Paints three dots in a vertical line over the flat button that the base class has already drawn,
 * with another colour token when disabled.
 */
#include "ui/widgets/MenuDotsButton.h"

#include <QPainter>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

TMenuDotsButton::TMenuDotsButton(QWidget* Parent) : QPushButton(Parent) {
  setFlat(true);
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QStringLiteral("\u22EE"));
}

void TMenuDotsButton::paintEvent(QPaintEvent* Event) {
  QPushButton::paintEvent(Event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(TokenColor(isEnabled() ? tok::color::text : tok::color::text3));
  const QPointF centre = QRectF(rect()).center();
  // In the 40-pixel square the centre is 20, so the dots sit at 13, 20 and 27.
  for (int i = -1; i <= 1; ++i)
    painter.drawEllipse(QPointF(centre.x(), centre.y() + i * kDotStep), kDotRadius, kDotRadius);
}

}  // namespace norvex::ui
