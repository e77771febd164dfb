#include "ui/frames/IconPanel.h"

#include <QPainter>
#include <algorithm>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

TIconPanel::TIconPanel(QWidget* Parent) : QWidget(Parent) {
  FColor = QColor(QString::fromStdString(TokenValue(tok::color::text3)));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TIconPanel::SetImageName(const std::string& Name) {
  FName = Name;
  update();
}

void TIconPanel::SetIconColor(const QColor& Color) {
  FColor = Color;
  update();
}

void TIconPanel::paintEvent(QPaintEvent*) {
  // MARKED SPOT: the named picture from the image registry, tinted, when it lands; until then a
  // small mark in the icon's colour keeps the control visible.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(FColor);
  pen.setWidthF(1.5);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const double side = std::min(width(), height()) * 0.4;
  const QRectF mark(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2),
                    QSizeF(side, side));
  if (FName == "path_close" || FName == "closeimage") {
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
  } else {
    painter.drawRoundedRect(mark, 2, 2);
  }
}

}  // namespace norvex::ui
