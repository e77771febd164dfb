/*
 * Supplies small widgets and helpers that keep the swap screens alike. Two classes adjust Qt's
 * size rules: a button that takes its size from the layout on its face, and an address label that
 * can shrink and re-shortens its text on each resize. The free functions build named and styled
 * labels and buttons, pick a heading by width, swap a gate icon for a default picture and work out
 * the place of list rows. The widgets they create belong to the parent passed in.
 */
#include "ui/swap/SwapControls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Graphics.h"

#include <algorithm>

namespace norvex::ui::swap {
namespace {
// The smallest target a pointer hits reliably.
constexpr int kMinHitSide = 40;
}  // namespace

TLayoutButton::TLayoutButton(QWidget* Parent) : QPushButton(Parent) {
  setCursor(Qt::PointingHandCursor);
}

QSize TLayoutButton::sizeHint() const {
  // QPushButton's own minimum asks sizeHint again: the layout alone decides here.
  const QSize hit(kMinHitSide, kMinHitSide);
  // The larger of the layout's wish and the hit size wins on each axis: a face of 120 by 24 gives
  // 120 by 40. With no layout set, the plain push button's hint applies.
  return layout() ? layout()->sizeHint().expandedTo(hit) : QPushButton::sizeHint();
}

QSize TLayoutButton::minimumSizeHint() const {
  const QSize hit(kMinHitSide, kMinHitSide);
  return layout() ? layout()->minimumSize().expandedTo(hit) : QPushButton::minimumSizeHint();
}

TAddressLabel::TAddressLabel(QWidget* Parent) : QLabel(Parent) {
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Shortening is intended here: the whole address is in the tooltip and the copy.
  setProperty("elides", true);
}

void TAddressLabel::SetAddress(const std::string& Address) {
  // FAddress keeps the whole address because the label's own text may be the shortened form. Read
  // Address(), not text(), when the real value is needed.
  FAddress = QString::fromStdString(Address);
  setToolTip(FAddress);
  Fit();
}

QSize TAddressLabel::minimumSizeHint() const {
  // A minimum width of 0 lets a layout make the label narrower than its text. With QLabel's own
  // minimum the current text would hold the line open.
  return {0, QLabel::minimumSizeHint().height()};
}

void TAddressLabel::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  Fit();
}

void TAddressLabel::Fit() {
  // The text is cut from FAddress, not from what is shown, so a label that grows again gets its
  // missing characters back.
  setText(fontMetrics().elidedText(FAddress, Qt::ElideMiddle, std::max(0, width())));
}

void MarkSwapFamily(QWidget* Root) {
  Style::set(Root, "family", "swap");
}

std::string OrderHeading(bool Buy, int Width, int Threshold) {
  // The threshold itself counts as wide: with the default of 350, a width of 350 gives the long
  // heading and 349 the short one.
  const bool wide = Width >= Threshold;
  const int id = Buy ? (wide ? Text::BuyWithCrypto : Text::Buy883)
                     : (wide ? Text::SellWithCrypto : Text::Sell884);
  return GetTextFmt(id, {kSwapSymbol});
}

void ShowGateIcon(QLabel* IconBox, QLabel* DefaultImage, const QPixmap& Icon,
                  const std::string& Currency) {
  // Just one of the two labels is visible afterwards. The unused icon box is also cleared, so a
  // widget shown again for another currency doesn't keep the old picture.
  if (!Icon.isNull()) {
    QImage cropped;
    CropBitmapToAspect(Icon.toImage(), cropped, QRectF(0, 0, kIconSide, kIconSide));
    IconBox->setPixmap(QPixmap::fromImage(cropped));
    IconBox->show();
    DefaultImage->hide();
  } else {
    IconBox->clear();
    IconBox->hide();
    DefaultImage->setPixmap(SymbolPicture(Currency, kIconSide));
    DefaultImage->show();
  }
}

QLabel* Label(QWidget* Parent, const char* Name, const char* Tone, bool Wrap) {
  QLabel* label = MakeLabel(Parent, Name, Wrap);
  if (Tone) Style::set(label, "tone", Tone);
  return label;
}

TCaptionButton* PillButton(QWidget* Parent, const char* Name, const char* CaptionName,
                           const char* Variant) {
  auto* button = new TCaptionButton(Name, CaptionName, Parent);
  Style::set(button, "variant", Variant);
  return button;
}

TClosedBarFrame* ClosedBar(QWidget* Parent) {
  auto* bar = new TClosedBarFrame(Parent);
  bar->setObjectName("ClosedBar");
  return bar;
}

std::vector<TRowPlace> RowPlaces(std::size_t Count) {
  std::vector<TRowPlace> places(Count);
  // A single row is both first and last; three rows give first, neither, last. A count of 0 gives
  // an empty list.
  for (std::size_t i = 0; i < Count; ++i) places[i] = {i == 0, i + 1 == Count};
  return places;
}

std::string Trimmed(const std::string& Text) {
  return QString::fromStdString(Text).trimmed().toStdString();
}

}  // namespace norvex::ui::swap
