/*
 * Shows wrapped text with clickable links and keeps one cached layout for painting, measuring and
 * hit-testing. A new text, wrapping limit, font or style sets FLaidOutAt to -1, and the next call
 * that needs the layout rebuilds it through Relayout. Mouse positions go to the layout
 * untranslated, which works because paintEvent draws it at the widget's origin.
 */
#include "ui/widgets/LinkLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace norvex::ui {

TLinkLabel::TLinkLabel(QWidget* Parent) : QWidget(Parent) {
  // Without tracking, move events arrive only while a button is held, and the hand cursor would
  // not follow a plain hover.
  setMouseTracking(true);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TLinkLabel::SetTextLinks(TTextLinks Links) {
  FLinks = std::move(Links);
  FLaidOutAt = -1;
  updateGeometry();
  update();
}

void TLinkLabel::SetMaxWidth(double Width) {
  FMaxWidth = Width;
  FLaidOutAt = -1;
  updateGeometry();
  update();
}

double TLinkLabel::WrapWidth(int Width) const {
  return FMaxWidth > 0 ? FMaxWidth : Width;
}

void TLinkLabel::Relayout() const {
  const double at = WrapWidth(width());
  // Wrapping widths are never negative, so -1 always misses here and forces a rebuild.
  if (at == FLaidOutAt) return;
  FSize = FLinks.SetTo(FLayout, at, font());
  FLaidOutAt = at;
}

QSizeF TLinkLabel::LaidOutSize() const {
  Relayout();
  return FSize;
}

std::string TLinkLabel::GetLinkByPoint(QPointF Point) const {
  Relayout();
  return FLinks.GetLinkByPoint(FLayout, Point);
}

QPointF TLinkLabel::PositionOf(int Index) const {
  Relayout();
  const QTextLine line = FLayout.lineForTextPosition(Index);
  if (!line.isValid()) return {};
  const double left = line.cursorToX(Index);
  const double right = line.cursorToX(Index + 1);
  // The edges before and after the character give its middle: 20 and 28 yield 24.
  return {(left + right) / 2, line.y() + line.height() / 2};
}

QSize TLinkLabel::sizeHint() const {
  if (FMaxWidth > 0) {
    const QSizeF size = LaidOutSize();
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
  }
  const int w = width() > 0 ? width() : 100;
  return {w, heightForWidth(w)};
}

QSize TLinkLabel::minimumSizeHint() const {
  return {0, heightForWidth(width())};
}

int TLinkLabel::heightForWidth(int Width) const {
  // A separate layout keeps a layout manager's trial widths from disturbing the cached FLayout.
  QTextLayout probe;
  return int(std::ceil(FLinks.SetTo(probe, WrapWidth(Width), font()).height()));
}

void TLinkLabel::paintEvent(QPaintEvent*) {
  Relayout();
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  FLayout.draw(&painter, QPointF(0, 0));
}

void TLinkLabel::mouseMoveEvent(QMouseEvent* Event) {
  if (GetLinkByPoint(Event->position()).empty())
    unsetCursor();
  else
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  const std::string link = GetLinkByPoint(Event->position());
  if (!link.empty() && FLinkProc) FLinkProc(link);
}

void TLinkLabel::resizeEvent(QResizeEvent*) {
  // paintEvent lays out again if the wrapping width changed.
  update();
}

void TLinkLabel::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
    FLaidOutAt = -1;
    updateGeometry();
  }
  QWidget::changeEvent(Event);
}

}  // namespace norvex::ui
