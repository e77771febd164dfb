/*
 * Draws the back button and turns a click or a key press into one step back. Mouse and keyboard
 * both end in FrameClick, which runs OnClick if it is set and otherwise calls Backward on the
 * global UI. The press effect does not paint anything itself: its OnChange callback moves the
 * chevron and the caption, and the same callback serves resizing.
 */
#include "ui/frames/BackButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/PressSqueeze.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

constexpr int kChevronLeft = 10;
constexpr int kChevronWidth = 10;
constexpr int kChevronHeight = 18;
constexpr int kTextLeft = 10;  // after the chevron

}  // namespace

// The white chevron of the back button.
class TChevron : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor chevronColor READ Color WRITE SetColor)

 public:
  explicit TChevron(QWidget* Parent) : QWidget(Parent) {
    FColor = TokenColor(tok::color::text);
    // Lets presses on the chevron reach the button beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Color) {
    FColor = Color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(FColor);
    pen.setWidthF(2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    // The 1.5 inset leaves room for the pen, which reaches 1 pixel to each side of the line. At 10
    // by 18 the points are (8.5, 1.5), (1.5, 9) and (8.5, 16.5).
    path.moveTo(width() - 1.5, 1.5);
    path.lineTo(1.5, height() / 2.0);
    path.lineTo(width() - 1.5, height() - 1.5);
    painter.drawPath(path);
  }

 private:
  QColor FColor;
};

TBackButton::TBackButton(QWidget* Parent) : QWidget(Parent) {
  setFixedSize(kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  FPath = new TChevron(this);
  FPath->setObjectName("BackPath");
  FText = new QLabel(this);
  FText->setObjectName("BackText");
  FText->setAttribute(Qt::WA_TransparentForMouseEvents);
  FText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FText->setText(QString::fromStdString(GetText(Text::Back)));
  FPress = std::make_unique<TPressSqueeze>(this, [](double T) { return kShift * T; });
  // Offsets scale with the squeezed width, so both parts move together. With the content's left at
  // 0 and a scale of 1, the chevron starts at 10 and the text at 10 + 10 + 10 = 30.
  FPress->OnChange = [this] {
    const QRectF content = FPress->Squeezed(QRectF(rect()));
    const double scale = FPress->ScaleX();
    const double chevronX = content.left() + kChevronLeft * scale;
    FPath->setGeometry(static_cast<int>(chevronX), (height() - kChevronHeight) / 2, kChevronWidth,
                       kChevronHeight);
    const int textX = static_cast<int>(chevronX + (kChevronWidth + kTextLeft) * scale);
    FText->setGeometry(textX, 0, static_cast<int>(content.right()) - textX, height());
  };
  // Called by hand once to give the children their first places.
  FPress->OnChange();
}

TBackButton::~TBackButton() = default;

void TBackButton::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPress->Start();
}

// Sliding off the button before letting go cancels the click, but the press effect is undone
// either way.
void TBackButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPress->Reset();
  if (rect().contains(Event->position().toPoint())) FrameClick();
}

void TBackButton::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // FPress is created after the constructor fixes the size, so it may still be null here.
  if (FPress) FPress->OnChange();
}

void TBackButton::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter ||
      Event->key() == Qt::Key_Space) {
    FrameClick();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TBackButton::FrameClick() {
  FPress->Reset();
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  // OnClick replaces going back; it does not run in addition to it.
  if (OnClick) return OnClick();
  if (norvex::UI) norvex::UI->Backward();
}

}  // namespace norvex::ui

#include "BackButton.moc"
