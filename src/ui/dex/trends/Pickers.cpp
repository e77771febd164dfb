/*
 * Lays out tappable texts in a grid and reports the value held in FChoice once the overlay has
 * closed. A click stores its value and hides the frame; AfterClose then hands a nonzero value to
 * the derived frame's Report, which passes it on to UI. Both frames zero FChoice in Show, so
 * SetIndicator or SetTimeframe has to come after Show for a close without a new choice to report
 * the current value.
 */
#include "ui/dex/trends/Pickers.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "ui/dex/DexCommon.h"

namespace norvex::ui {

namespace {
constexpr int kChoicesPerRow = 3;
}  // namespace

TDEXChoiceFrame::TDEXChoiceFrame(const char* Name, const std::vector<TChoice>& Choices)
    : TDEXOverlayFrame(Name, false) {
  // The choosers name their veil with a capital G, unlike the family's other overlays.
  if (auto* veil = findChild<QWidget*>("BackgroundRectangle", Qt::FindDirectChildrenOnly))
    veil->setObjectName("BackGroundRectangle");
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  for (size_t i = 0; i < Choices.size(); ++i) {
    auto* text = new TTextButton(Choices[i].Name, Panel());
    text->SetText(Choices[i].Caption);
    text->setAccessibleName(text->text());
    // Captured by value, since i is gone by the time of a click. The first text gets 1, which
    // leaves 0 free for no choice.
    const auto value = static_cast<uint8_t>(i + 1);
    connect(text, &QPushButton::clicked, this, [this, value] {
      FChoice = value;
      Hide();
    });
    // The fifth text, i = 4, lands in row 1, column 1: 4 / 3 and 4 % 3.
    const int row = static_cast<int>(i) / kChoicesPerRow;
    const int column = static_cast<int>(i) % kChoicesPerRow;
    // Left texts lean to the middle, right ones away from it, as one centred row.
    const Qt::Alignment align = column == 0   ? Qt::AlignRight
                                : column == 1 ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
    grid->addWidget(text, row, column, align);
    FTexts.push_back(text);
  }
  for (int column = 0; column < kChoicesPerRow; ++column) grid->setColumnStretch(column, 1);
  FColumn->addLayout(grid);
  Mark(0);
}

TTextButton* TDEXChoiceFrame::ChoiceText(uint8_t Value) const {
  // Values outside the list give null, 0 included, so callers test the result before using it.
  if (Value == 0 || Value > FTexts.size()) return nullptr;
  return FTexts[Value - 1];
}

void TDEXChoiceFrame::Mark(uint8_t Value) {
  FChoice = Value;
  for (size_t i = 0; i < FTexts.size(); ++i)
    FTexts[i]->SetState("selected", i + 1 == Value ? "true" : "false");
}

void TDEXChoiceFrame::ShowChoices(QWidget* Form) {
  ShowOn(Form);
  if (!Form) return;
  if (TTextButton* chosen = ChoiceText(FChoice)) chosen->setFocus(Qt::OtherFocusReason);
}

void TDEXChoiceFrame::AfterClose() {
  // 0 means nothing was marked or tapped since Show, and the close goes unreported.
  if (FChoice != 0) Report(FChoice);
}

TIndicatorsFrame::TIndicatorsFrame()
    : TDEXChoiceFrame(
          "IndicatorsFrame",
          {{"Indicator1Text", "MA"}, {"Indicator2Text", "EMA"}, {"Indicator3Text", "BOLL"}}) {}

void TIndicatorsFrame::Show(QWidget* Form) {
  ShowChoices(Form);
  // Zeroed after ShowChoices, which still needs the former value to focus its text.
  FChoice = 0;
}

void TIndicatorsFrame::SetIndicator(uint8_t AIndicator) {
  Mark(AIndicator);
  if (TTextButton* chosen = ChoiceText(AIndicator)) chosen->setFocus(Qt::OtherFocusReason);
}

void TIndicatorsFrame::Report(uint8_t Value) {
  if (UI) UI->SetDEXIndicator(Value);
}

TTimeframesFrame::TTimeframesFrame()
    : TDEXChoiceFrame("TimeframesFrame", {{"Text1m", "1m"},
                                          {"Text5m", "5m"},
                                          {"Text15m", "15m"},
                                          {"Text30m", "30m"},
                                          {"Text1h", "1h"},
                                          {"Text2h", "2h"},
                                          {"Text4h", "4h"},
                                          {"Text6h", "6h"},
                                          {"Text12h", "12h"},
                                          {"Text1D", "1D"},
                                          {"Text1W", "1W"},
                                          {"Text1Month", "1M"}}) {}

void TTimeframesFrame::Show(QWidget* Form) {
  // Zeroed first, so ShowChoices finds no text to focus; SetTimeframe moves the focus instead.
  FChoice = 0;
  ShowChoices(Form);
}

void TTimeframesFrame::SetTimeframe(uint8_t ATimeframe) {
  Mark(ATimeframe);
  if (TTextButton* chosen = ChoiceText(ATimeframe)) chosen->setFocus(Qt::OtherFocusReason);
}

void TTimeframesFrame::Report(uint8_t Value) {
  if (UI) UI->SetDEXTimeframe(Value);
}

}  // namespace norvex::ui
