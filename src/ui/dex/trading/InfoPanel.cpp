/*
 * Lays out a pair's price panel and keeps its numbers readable at different widths. The amount
 * label picks the largest listed font size at which its text fits, and refits when its text or
 * width changes. The panel limits the left column and guarantees the right one its share, then
 * decides whether the dollar value and the change stand side by side or stacked. Setters that
 * change those two texts run the same layout step as a resize, because text length matters as much
 * as width.
 */
#include "ui/dex/trading/InfoPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/dex/DexCommon.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// The two columns' shares of the panel as designed (159 and 146 of 345).
constexpr double kPanelLeftShare = 0.4608695652;
constexpr double kPanelRightShare = 0.4231884058;
constexpr int kPanelLeft = 20, kPanelTop = 22, kPanelBottom = 19;
constexpr int kPanelGlyphGap = 6;
constexpr const char* kPanelFalling = "▼";
constexpr const char* kPanelRising = "▲";

// The amount sizes from the designed one down to the smallest an amount may take.
struct TAmountSize {
  // Type is the value given to the "type" style property, Token the design token holding the pixel
  // size measured for it. The two must describe the same size, or the label is measured at one
  // size and shown at another.
  const char* Type;
  const char* Token;
};
// Fit takes the first entry that fits, so the order must stay from largest to smallest. The last
// entry is also the fallback when none fits.
constexpr TAmountSize kAmountSizes[] = {
    {"title", tok::type::title},       {"amountL", tok::type::amountL},
    {"headline", tok::type::headline}, {"subhead", tok::type::subhead},
    {"body", tok::type::body},         {"label", tok::type::label}};
}  // namespace

TDexAmountLabel::TDexAmountLabel(const char* Name, QWidget* Parent) : QLabel(Parent) {
  setObjectName(Name);
  setProperty("type", kAmountSizes[0].Type);
  // With the Ignored policy the layout disregards the text's own width, so a long amount cannot
  // push the column wider. It is Fit that adapts the text to the width given.
  setMinimumWidth(1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TDexAmountLabel::SetAmount(const QString& Text) {
  FText = Text;
  setText(Text);
  // Screen readers get the plain amount, without the invisible break marks Fit may add to the
  // shown text.
  setAccessibleName(Text);
  // No real width is -1, so Fit runs for the new text even though the label's width is unchanged.
  FFitWidth = -1;
  Fit();
}

void TDexAmountLabel::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  Fit();
}

// Does its work once per width. Changing the font, wrapping or text can itself cause a resize, and
// the remembered width ends that chain as long as only the height changed.
void TDexAmountLabel::Fit() {
  if (FFitWidth == width()) return;
  FFitWidth = width();
  const TAmountSize* chosen = &kAmountSizes[std::size(kAmountSizes) - 1];
  for (const TAmountSize& size : kAmountSizes) {
    // A copy of the current font keeps family and weight, so only the pixel size differs between
    // the candidates.
    QFont measured = font();
    measured.setPixelSize(std::stoi(TokenValue(size.Token)));
    if (QFontMetrics(measured).horizontalAdvance(FText) <= width()) {
      chosen = &size;
      break;
    }
  }
  // True both when the smallest size fits and when nothing did, so wrapping is already on at that
  // size.
  const bool wrap = chosen == &kAmountSizes[std::size(kAmountSizes) - 1];
  if (wordWrap() != wrap) setWordWrap(wrap);
  // Still too long at the smallest size: the number may also break after its separator.
  QString shown = FText;
  // U+200B is a zero-width space, which permits a line break without showing. Going from the end
  // keeps the positions still to be visited valid: in "12,345.67" a mark goes in at 7, then at 3.
  // FText stays unmarked.
  if (wrap && QFontMetrics(font()).horizontalAdvance(FText) > width())
    for (qsizetype at = shown.size(); at-- > 0;)
      if (shown[at] == '.' || shown[at] == ',') shown.insert(at + 1, QChar(0x200B));
  if (text() != shown) setText(shown);
  if (property("type").toString() != chosen->Type) Style::set(this, "type", chosen->Type);
}

TDEXInfoPanelFrame::TDEXInfoPanelFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXInfoPanelFrame");
  setMinimumHeight(kHeight);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  FFrame = new QWidget(this);
  FFrame->setObjectName("FrameRectangle");
  FFrame->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(FFrame);
  auto* columns = new QHBoxLayout(FFrame);
  columns->setContentsMargins(0, 0, kPanelLeft, 0);
  columns->setSpacing(0);

  FLeft = new QWidget(FFrame);
  FLeft->setObjectName("LeftLayout");
  auto* left = new QVBoxLayout(FLeft);
  left->setContentsMargins(kPanelLeft, kPanelTop, 0, kPanelBottom);
  left->setSpacing(0);
  auto* priceLayout = new QHBoxLayout;
  priceLayout->setSpacing(kPanelGlyphGap);
  FPrice = new TDexAmountLabel("PriceText", FLeft);
  FMarketSort = MakeLabel(FLeft, "glpMarketSort", false);
  priceLayout->addWidget(FPrice, 1);
  priceLayout->addWidget(FMarketSort);
  left->addLayout(priceLayout);
  // A plain QBoxLayout, not a QHBoxLayout, because FrameResize turns it into a column when the two
  // labels do not fit on one line.
  auto* bottom = FBottom = new QBoxLayout(QBoxLayout::LeftToRight);
  bottom->setSpacing(kPanelGlyphGap);
  FUSD = MakeLabel(FLeft, "USDText", false);
  FPercent = MakeLabel(FLeft, "PercentText", false);
  for (QLabel* label : {FUSD, FPercent}) {
    label->setProperty("type", "button");
    bottom->addWidget(label);
  }
  bottom->addStretch();
  left->addLayout(bottom);

  FRight = new QWidget(FFrame);
  FRight->setObjectName("RightLayout");
  auto* grid = new QGridLayout(FRight);
  grid->setContentsMargins(0, kPanelTop, 0, kPanelBottom);
  grid->setHorizontalSpacing(kPanelGlyphGap);
  grid->setVerticalSpacing(0);
  // Field points at the panel's own member, so one loop can both create a value label and store it
  // where the accessors find it.
  struct TPanelRow {
    const char* Caption;
    int Text;
    const char* Value;
    QLabel** Field;
  };
  const TPanelRow rows[] = {{"lblVol", Text::Vol, "lblVolValue", &FVolValue},
                            {"lblLow", Text::Low, "lblLowValue", &FLowValue},
                            {"lblHigh", Text::High, "lblHighValue", &FHighValue}};
  int at = 0;
  for (const TPanelRow& row : rows) {
    // A caption gives way to its value: numbers are never cut.
    auto* caption = new TElidedLabel(row.Caption, FRight);
    caption->SetFullText(Q(GetText(row.Text)));
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    caption->setProperty("type", "caption");
    caption->setProperty("tone", "header");
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *row.Field = MakeLabel(FRight, row.Value, false);
    (*row.Field)->setProperty("type", "caption");
    grid->addWidget(caption, at, 0);
    grid->addWidget(*row.Field, at, 1);
    ++at;
  }
  // Spare width goes to the captions; being right-aligned, they stay next to their values.
  grid->setColumnStretch(0, 1);
  FLeft->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  FRight->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  columns->addWidget(FLeft, 1);
  columns->addStretch(0);
  columns->addWidget(FRight);
  SetMarketSort(1);
}

void TDEXInfoPanelFrame::SetMarketSort(int Image) {
  FMarketSortImage = Image;
  FMarketSort->setText(Q(Image == 0 ? kPanelFalling : kPanelRising));
  Style::set(FMarketSort, "tone", Image == 0 ? "down" : "up");
}

void TDEXInfoPanelFrame::SetPercent(long double Percent) {
  FPercent->setText(Q(FormatPercent(Percent)));
  Style::set(FPercent, "tone", ChangeTone(Percent));
  // A longer or shorter change text can alter whether it still fits beside the dollar value.
  FrameResize();
}

void TDEXInfoPanelFrame::SetUSD(const QString& Text) {
  // Visibility and text are both set before FrameResize, which reads them to work out the needed
  // width.
  FUSD->setVisible(!Text.isEmpty());
  FUSD->setText(Text);
  FrameResize();
}

void TDEXInfoPanelFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FrameResize();
}

// Works out the left column's usable width. At 345 wide the shares are 159 and 146; if the right
// column needs no more than its share, left is min(159, 345 - 20 - 146) - 20 = 139. If it needs
// 200, left drops to 125 - 20 = 105. The margin is taken off twice: once for the panel's right
// edge, once for the left column's own inset.
void TDEXInfoPanelFrame::FrameResize() {
  // The designed shares are the left column's most and the right column's least: the right
  // one holds numbers that must not be cut, the left one's price shrinks instead.
  const int leftShare = static_cast<int>(std::lround(kPanelLeftShare * width()));
  const int rightShare = static_cast<int>(std::lround(kPanelRightShare * width()));
  FLeft->setMaximumWidth(leftShare);
  FRight->setMinimumWidth(rightShare);
  const int right = std::max(rightShare, FRight->sizeHint().width());
  const int left = std::min(leftShare, width() - kPanelLeft - right) - kPanelLeft;
  // The dollar value and the change share a line while both fit, else one goes under the other.
  int needed = FPercent->sizeHint().width();
  // isHidden tells whether the label itself was hidden. isVisible would also be false while the
  // whole panel is not yet on screen, and the dollar value would be left out of the sum.
  if (!FUSD->isHidden()) needed += kPanelGlyphGap + FUSD->sizeHint().width();
  const auto direction = needed > left ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
  if (FBottom->direction() != direction) FBottom->setDirection(direction);
}

}  // namespace norvex::ui
