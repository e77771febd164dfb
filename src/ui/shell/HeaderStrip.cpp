/*
 * Paints a strip across the top of a form: fill, centred caption, then the dot and the
 * right-aligned address when the state calls for them. The strip is a child of the form, follows
 * its width through an event filter and holds the state by reference, so the state must outlive it
 * and a change shows after update().
 */
#include "ui/shell/HeaderStrip.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "ui/shell/UICore.h"

namespace norvex::ui {
namespace {

constexpr int kCaptionPx = 13;
constexpr int kAddressPx = 7;
constexpr int kDotSize = 4;
constexpr int kDotInset = 15;
constexpr int kAddressGap = 10;
constexpr QRgb kDotColor = 0xFFFF0000;

}  // namespace

THeaderStrip::THeaderStrip(QWidget* Form, const THeaderState& State)
    : QWidget(Form), FState(State) {
  setObjectName(kName);
  // Clicks fall through to the form's own widgets.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, Form->width(), kHeaderHeight);
  Form->installEventFilter(this);
}

bool THeaderStrip::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parent() && Event->type() == QEvent::Resize)
    setGeometry(0, 0, parentWidget()->width(), kHeaderHeight);
  // False lets the form handle its resize too.
  return false;
}

void THeaderStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect strip = rect();
  painter.fillRect(strip, QColor::fromRgba(FState.FillColor));
  painter.setPen(QColor::fromRgba(FState.TextColor));
  QFont font = painter.font();
  font.setPixelSize(kCaptionPx);
  painter.setFont(font);
  painter.drawText(strip, Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(FState.NetworkText));
  if (!FState.Connected) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kDotColor));
    // QRect::right() is the last pixel, hence the + 1: in a strip 346 wide the dot covers x 331 to
    // 334.
    const int y = strip.top() + static_cast<int>(std::lround(strip.height() / 2.0)) - kDotSize / 2;
    painter.drawEllipse(QRect(strip.right() + 1 - kDotInset, y, kDotSize, kDotSize));
    // Keeps the address left of the dot.
    strip.setRight(strip.right() - kDotInset);
  }
  if (FState.ShowServerAddress) {
    painter.setPen(QColor::fromRgba(FState.TextColor));
    font.setPixelSize(kAddressPx);
    painter.setFont(font);
    strip.setRight(strip.right() - kAddressGap);
    painter.drawText(strip, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(FState.ConnectionText));
  }
}

}  // namespace norvex::ui
