/*
 * Runs one reusable toast through fade-in, hold and fade-out. ShowToast resets the flags and
 * starts FFade and FTimer together; the timer or a click leads to FadeOut, which runs FFade
 * backwards, and its end closes the widget. A close request from elsewhere is turned into a
 * fade-out first. FFadingOut tells the two fade directions apart, and FFadedOut lets the final
 * close through.
 */
#include "ui/widgets/ToastWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

// The QPointer becomes null when a form that is the toast's parent destroys it, so the next
// ShowToastWindow creates a new one instead of using a dead pointer.
QPointer<TToastForm>& TheToast() {
  static QPointer<TToastForm> toast;
  return toast;
}

}  // namespace

TToastForm::TToastForm() : FFillColor(TokenColor(tok::color::gold)) {
  setObjectName(QStringLiteral("ToastWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  FText = new TToastText(this, FOpacityValue);
  FText->setObjectName(QStringLiteral("Text1"));
  FText->setAttribute(Qt::WA_TransparentForMouseEvents);
  FText->setWordWrap(false);
  FText->move(kTextLeft, kTextTop);

  FFade.setDuration(kFadeMs);
  FFade.setStartValue(0.0);
  FFade.setEndValue(1.0);
  connect(&FFade, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { SetOpacity(V.toDouble()); });
  connect(&FFade, &QAbstractAnimation::finished, this, [this] { OnFadeFinished(); });
  // The hold starts with the fade-in, so the toast is fully opaque for about 3500 ms of the 4000.
  FTimer.setDuration(kShownMs);
  connect(&FTimer, &QAbstractAnimation::finished, this, [this] { FadeOut(); });
}

void TToastText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(FOpacity);
  style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), text(),
                        foregroundRole());
}

void TToastForm::SetOpacity(double Value) {
  FOpacityValue = Value;
  update();
  FText->update();
}

void TToastForm::SetFillColor(const QColor& Color) {
  FFillColor = Color;
  update();
}

void TToastForm::ShowToast(const std::string& Text, QWidget* Form) {
  // Stopping does not emit finished, so neither handler runs for the earlier message.
  FFade.stop();
  FTimer.stop();
  FText->setText(QString::fromStdString(Text));
  FText->ensurePolished();
  FText->adjustSize();
  if (!Form) Form = QApplication::activeWindow();
  // The toast cannot be its own parent.
  if (Form == this) Form = nullptr;
  QRect area;
  if (Form) {
    // Inside the form: it moves, hides and goes away with it.
    if (parentWidget() != Form) setParent(Form, Qt::Widget);
    area = QRect(QPoint(0, 0), Form->size());
  } else {
    setParent(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    const QScreen* screen = QApplication::primaryScreen();
    area = screen ? screen->availableGeometry() : QRect(0, 0, 346, 720);
  }
  const int w = FText->width() + kPadWidth;
  const int h = FText->height() + kPadHeight;
  // The pill is centred: 130 wide in a 400-pixel form starts at 0 - (130 - 400) / 2 = 135.
  setGeometry(area.left() - (w - area.width()) / 2, area.top() + area.height() - h - kBottomGap, w,
              h);
  SetOpacity(0);
  FFadingOut = false;
  FFadedOut = false;
  // Changing the parent hides a widget, so the toast has to be shown again.
  show();
  raise();
  // Started here, not on the show event: a toast that is visible already gets none.
  FFade.setDirection(QAbstractAnimation::Forward);
  FFade.start();
  FTimer.start();
}

void TToastForm::FadeOut() {
  if (FFadingOut) return;
  FFadingOut = true;
  FTimer.stop();
  // A fade still running simply turns round: reversed at 200 ms, with opacity 0.4, it needs 200 ms
  // to vanish.
  FFade.setDirection(QAbstractAnimation::Backward);
  // From the opacity reached: a click during the fade-in does not flash to full first.
  if (FFade.state() != QAbstractAnimation::Running) {
    FFade.start();
    FFade.setCurrentTime(int(Opacity() * kFadeMs));
  }
}

void TToastForm::OnFadeFinished() {
  // The end of the fade-in arrives here too and must not close the toast.
  if (!FFadingOut) return;
  FFadedOut = true;
  close();
}

void TToastForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setOpacity(FOpacityValue);
  painter.setBrush(FFillColor);
  const double radius = height() / 2;  // a pill
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void TToastForm::mousePressEvent(QMouseEvent*) {
  FadeOut();
}

void TToastForm::closeEvent(QCloseEvent* Event) {
  if (!FFadedOut) {
    Event->ignore();
    FadeOut();
    return;
  }
  Event->accept();
}

TToastForm& ShowToastWindow(const std::string& Text, QWidget* Form) {
  if (!TheToast()) TheToast() = new TToastForm;
  TheToast()->ShowToast(Text, Form);
  return *TheToast();
}

TToastForm* ToastWindow() {
  return TheToast();
}

}  // namespace norvex::ui
