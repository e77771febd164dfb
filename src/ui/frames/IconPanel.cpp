#include "ui/frames/IconPanel.h"

#include <QIcon>
#include <QPainter>
#include <algorithm>

#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

TIconPanel::TIconPanel(QWidget* Parent) : QWidget(Parent) {
  FColor = TokenColor(tok::color::text3);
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

void TIconPanel::SetTinted(bool Tinted) {
  FTinted = Tinted;
  update();
}

void TIconPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TResourcesForm& resources = TResourcesForm::Instance();
  if (!FName.empty() && resources.Has(FName)) {
    // The picture keeps its own proportions inside the panel.
    // A scalable icon reports any asked size as its actual one, which would stretch a wide
    // logo across the whole panel (and under the controls beside it): fit its own size instead.
    const QIcon icon = resources.GetMultiResBitmap(FName);
    QSize natural = resources.GetBitmap(FName, {}, 1).size();
    if (natural.isEmpty()) natural = icon.actualSize(size());
    QPixmap picture = icon.pixmap(natural.scaled(size(), Qt::KeepAspectRatio), devicePixelRatioF());
    if (FTinted) {
      QPainter tint(&picture);
      tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
      tint.fillRect(picture.rect(), FColor);
    }
    const QSizeF shown = picture.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       picture);
    return;
  }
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
