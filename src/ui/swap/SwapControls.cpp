#include "ui/swap/SwapControls.h"

#include <QLabel>
#include <QLineEdit>

#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Graphics.h"

namespace norvex::ui::swap {
namespace {
constexpr int kTextBuyLong = 835;
constexpr int kTextSellLong = 847;
constexpr int kTextBuyShort = 883;
constexpr int kTextSellShort = 884;
}  // namespace

void MarkSwapFamily(QWidget* Root) {
  Style::set(Root, "family", "swap");
}

std::string OrderHeading(bool Buy, int Width, int Threshold) {
  const bool wide = Width >= Threshold;
  const int id =
      Buy ? (wide ? kTextBuyLong : kTextBuyShort) : (wide ? kTextSellLong : kTextSellShort);
  return GetTextFmt(id, {kSwapSymbol});
}

void ShowGateIcon(QLabel* IconBox, QLabel* DefaultImage, const QPixmap& Icon,
                  const std::string& Currency) {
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
  for (std::size_t i = 0; i < Count; ++i) places[i] = {i == 0, i + 1 == Count};
  return places;
}

std::string Trimmed(const std::string& Text) {
  return QString::fromStdString(Text).trimmed().toStdString();
}

}  // namespace norvex::ui::swap
