/*
 * Paints a coin and two slanted side buttons, each from a single number. The coin's angle decides
 * which face shows and how flat the disc looks. A button's selection runs from 1 (not chosen) to 0
 * (chosen) and sets its outline, fill and caption opacity together; Choose either sets it at once
 * or lets an animation feed it step by step. Each change only stores the value and asks for a
 * repaint, so paintEvent works from the stored state alone.
 */
#include "ui/games/CoinWidgets.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

#include "lib/NumberFormat.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

namespace {
// The disc's depth as a share of its width, seen edge-on.
constexpr double kDepthShare = 0.05;
constexpr uint8_t kOutlineDigits = 10;
// A chosen caption is opaque; an unchosen one half.
constexpr double kCaptionFade = 0.5;

// Blends each channel, alpha included: T of 0 gives A, 1 gives B, and 0.25 lies a quarter of the
// way to B.
QColor Mix(const QColor& A, const QColor& B, double T) {
  return QColor::fromRgbF(static_cast<float>(A.redF() + (B.redF() - A.redF()) * T),
                          static_cast<float>(A.greenF() + (B.greenF() - A.greenF()) * T),
                          static_cast<float>(A.blueF() + (B.blueF() - A.blueF()) * T),
                          static_cast<float>(A.alphaF() + (B.alphaF() - A.alphaF()) * T));
}

std::string N(double V) {
  return FloatToStrDigitsInvariant(V, kOutlineDigits);
}

// Reads the outline text back into points of the unit square (after the two bounding moves).
QPolygonF OutlinePoints(const QString& Text) {
  QPolygonF points;
  const QStringList parts = Text.split(' ', Qt::SkipEmptyParts);
  // Starting at 2 skips "M0,0 M1,1", which only mark out the unit square. "L0.97,0.9" then loses
  // its letter and becomes the point (0.97, 0.9).
  for (int i = 2; i < parts.size(); ++i) {
    QString part = parts[i];
    if (part == "Z") break;
    part.remove(0, 1);
    const QStringList xy = part.split(',');
    if (xy.size() == 2) points << QPointF(xy[0].toDouble(), xy[1].toDouble());
  }
  return points;
}
}  // namespace

TCoinView::TCoinView(QWidget* Parent)
    : QWidget(Parent),
      FHeadFrom(TokenColor(tok::color::coinFrom)),
      FHeadTo(TokenColor(tok::color::coinTo)),
      FTail(TokenColor(tok::color::card)),
      FEdge(TokenColor(tok::color::gold)) {
  setObjectName("Viewport3D_1");
  setMinimumSize(kSide, kSide);
  auto* ellipse = new QWidget(this);
  ellipse->setObjectName("Ellipse3D_1");
  ellipse->hide();
}

void TCoinView::SetAngle(double Degrees) {
  FAngle = Degrees;
  update();
}

TCoinSide TCoinView::Face() const {
  return FaceUp(FAngle);
}

double TCoinView::HeightShare() const {
  // An angle of 180 gives 1, a full disc; 60 gives 0.5; 90 gives 0, the coin seen edge-on.
  return std::abs(std::cos(FAngle * std::numbers::pi / 180));
}

void TCoinView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // At the minimum size the disc is 160 * 0.9 = 144 wide and 144 * 0.05 = 7.2 deep. The spare
  // tenth leaves room for the rim and the outline.
  const double side = std::min(width(), height()) * 0.9;
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double faceHeight = side * HeightShare();
  const double depth = side * kDepthShare;
  // The rim shows below the face.
  QRectF rim(centre.x() - side / 2, centre.y() - faceHeight / 2, side, faceHeight + depth);
  painter.setPen(Qt::NoPen);
  painter.setBrush(FEdge);
  painter.drawEllipse(rim);
  // Edge-on the face would have no height, so it is kept at least one pixel tall. It is drawn
  // after the rim and covers all but the rim's lower edge.
  const QRectF face(centre.x() - side / 2, centre.y() - faceHeight / 2, side,
                    std::max(faceHeight, 1.0));
  if (Face() == TCoinSide::Head) {
    QLinearGradient fill(face.topLeft(), face.bottomRight());
    fill.setColorAt(0, FHeadFrom);
    fill.setColorAt(1, FHeadTo);
    painter.setBrush(fill);
  } else {
    painter.setBrush(FTail);
  }
  painter.setPen(QPen(FEdge, depth / 2));
  painter.drawEllipse(face);
}

TCoinSideButton::TCoinSideButton(const char* Name, const char* LabelName, bool Head,
                                 QWidget* Parent)
    : QPushButton(Parent),
      FHead(Head),
      FLabel(new QLabel(this)),
      FGlide(new QVariantAnimation(this)),
      FIdle(TokenColor(tok::color::card)),
      FFrom(TokenColor(tok::color::coinFrom)),
      FTo(TokenColor(tok::color::coinTo)) {
  setObjectName(Name);
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(TCoinView::kSide / 3);
  FLabel->setObjectName(LabelName);
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The caption is painted with the outline, so that it can fade with the selection.
  FLabel->hide();
  FGlide->setDuration(kGlideMs);
  // The values run from not chosen to chosen, so in Choose Forward selects and Backward deselects.
  FGlide->setStartValue(1.0);
  FGlide->setEndValue(0.0);
  connect(FGlide, &QVariantAnimation::valueChanged,
          [this](const QVariant& V) { SetSelection(V.toDouble()); });
  SetSelection(1);
}

TCoinSideButton::~TCoinSideButton() = default;

void TCoinSideButton::SetCaption(const QString& Text) {
  FLabel->setText(Text);
  setAccessibleName(Text);
}

void TCoinSideButton::Choose(bool Chosen, bool Animated) {
  // A running glide would overwrite a selection set at once, and start() does nothing on an
  // animation that is already running.
  FGlide->stop();
  if (!Animated) return SetSelection(Chosen ? 0 : 1);
  FGlide->setDirection(Chosen ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  FGlide->start();
}

void TCoinSideButton::SetSelection(double X) {
  FX = X;
  update();
}

// The chosen shape reaches further towards the edges. For the head side the top edge runs from
// (0.05, 0.1) to (0.95, 0.2) at X = 1 and from (0.05, 0) to (1, 0.1) at X = 0. The other side
// slants the opposite way.
QString TCoinSideButton::OutlineText(bool Head, double X) {
  std::string text = "M0,0 M1,1 ";
  if (Head)
    text += "M0.05," + N(0.1 * X) + " L" + N(1 - 0.05 * X) + "," + N(0.1 + 0.1 * X) +
            " L0.97,0.9 L0," + N(1 - 0.05 * X) + " Z";
  else
    text += "M" + N(0.05 * X) + "," + N(0.1 + 0.1 * X) + " L0.95," + N(0.1 * X) + " L1," +
            N(1 - 0.05 * X) + " L0.03,0.9 Z";
  return QString::fromStdString(text);
}

void TCoinSideButton::paintEvent(QPaintEvent*) {
  QPolygonF shape = OutlinePoints(OutlineText(FHead, FX));
  // Scales the unit square to the widget: at 200 by 60, (0.95, 0.2) lands on (190, 12).
  for (QPointF& p : shape) p = QPointF(p.x() * width(), p.y() * height());
  QPainterPath path;
  path.addPolygon(shape);
  path.closeSubpath();
  QLinearGradient fill(0, 0, width(), 0);
  // At selection 1 both stops equal FIdle and the fill is flat; at 0 the full gradient from FFrom
  // to FTo shows.
  fill.setColorAt(0, Mix(FFrom, FIdle, FX));
  fill.setColorAt(1, Mix(FTo, FIdle, FX));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(path, fill);
  painter.setOpacity(1 - kCaptionFade * FX);
  // The label stays hidden, and Qt normally polishes a widget when it is first shown. Polishing it
  // here gives it the styled font and colour read below.
  FLabel->ensurePolished();
  painter.setFont(FLabel->font());
  painter.setPen(FLabel->palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignCenter, FLabel->text());
}

}  // namespace norvex::ui
