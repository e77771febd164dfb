/*
 * Builds the home screen's two staking cards and the bar that shows the staked share. The
 * constructors create the labels under fixed object names; the setters later write the figures
 * that are pushed in. The invitation card writes each value straight to its label, while the
 * summary card stores values in fields and rewrites its changing labels in Refresh. The summary
 * card drops amounts for a symbol other than its own, so SetStakingSymbol has to come before the
 * amounts. Both cards report a click through OnOpen.
 */
#include "ui/staking/StakingHomeFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

TStakeBar::TStakeBar(const char* Name, const char* FillName, QWidget* Parent)
    : QWidget(Parent), FFill(new QWidget(this)) {
  setObjectName(Name);
  setAttribute(Qt::WA_StyledBackground);
  FFill->setObjectName(FillName);
  FFill->setAttribute(Qt::WA_StyledBackground);
  // The height comes from the same constant that SliderFillWidth uses as its smallest fill, so a
  // change there alters this bar as well.
  setFixedHeight(kTrackLeft);
  Place();
}

void TStakeBar::SetShare(long double Part, long double Whole) {
  FPart = Part;
  FWhole = Whole;
  Place();
}

void TStakeBar::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Place();
}

void TStakeBar::Place() {
  // BarFillWidth keeps the result between 0 and the bar's width, and the cast drops the fraction:
  // half of a 301 pixel bar fills 150. Before the first SetShare the share is 0 of 0 and the fill
  // is empty.
  FFill->setGeometry(0, 0, static_cast<int>(BarFillWidth(width(), FPart, FWhole)), height());
}

TStakingProfitFrame::TStakingProfitFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("StakingProfitFrame");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* title = MakeLabel(this, "Label4");
  title->setText(Q(GetText(Text::Staking)));
  Style::set(title, "type", "headline");
  auto* card = MakeCard(this, "Rectangle1");
  auto* cardColumn = new QVBoxLayout(card);
  FNotice = MakeLabel(card, "Label2");
  // Shown without its amount for now; SetStakingSymbol formats the same text with the minimum
  // stake once the symbol is known.
  FNotice->setText(Q(GetText(Text::StakeFromAndGetting)));
  FYield = MakeLabel(card, "Label1");
  Style::set(FYield, "tone", "up");
  auto* buttons = new QWidget(card);
  buttons->setObjectName("Layout1");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  FStart = new TCaptionButton("StartWorkRectangle", "StartWorkLabel", buttons);
  FStart->SetCaption(GetText(Text::AddNewDeposit));
  Style::set(FStart, "variant", "primary");
  row->addWidget(FStart);
  cardColumn->addWidget(FNotice);
  cardColumn->addWidget(FYield);
  cardColumn->addWidget(buttons);
  column->addWidget(title);
  column->addWidget(card);
  connect(FStart, &QPushButton::clicked, [this] {
    if (OnOpen) OnOpen();
  });
}

void TStakingProfitFrame::SetStakingSymbol(const std::string& Symbol) {
  FNotice->setText(
      Q(GetTextFmt(Text::StakeFromAndGetting, {StakeAmountText(Symbol, true, kMinimumStake)})));
}

// The daily profit is part of the interface, but this card shows just the yearly yield.
void TStakingProfitFrame::DoUpdateStakingProfit(long double, long double APY) {
  FYield->setText(Q(FormatApy(APY)));
}

TStakingStateFrame::TStakingStateFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("StakingStateFrame");
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* card = MakeCard(this, "Rectangle1");
  // The card covers the frame, so without this it and its labels would be the mouse targets and
  // the frame's hand cursor and release handler would depend on events passed up.
  card->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* cardColumn = new QVBoxLayout(card);
  FTitle = MakeLabel(card, "Label4");
  Style::set(FTitle, "type", "headline");
  FBalance = MakeLabel(card, "Label2");
  FYield = MakeLabel(card, "Label1");
  Style::set(FYield, "tone", "up");
  FBar = new TStakeBar("Rectangle2", "Rectangle3", card);
  FProfit = MakeLabel(card, "Label3");
  FLeft = MakeLabel(card, "Label5");
  Style::set(FLeft, "tone", "text2");
  cardColumn->addWidget(FTitle);
  cardColumn->addWidget(FBalance);
  cardColumn->addWidget(FYield);
  cardColumn->addWidget(FBar);
  cardColumn->addWidget(FProfit);
  cardColumn->addWidget(FLeft);
  column->addWidget(card);
  // Gives the labels their zero values, so the card is complete before the first update arrives.
  Refresh();
}

void TStakingStateFrame::SetStakingSymbol(const std::string& Symbol) {
  FSymbol = Symbol;
  FTitle->setText(Q(GetTextFmt(Text::Staking613, {Symbol})));
  Refresh();
}

void TStakingStateFrame::SetWallet(const std::string& Symbol, long double Amount) {
  // Updates come for different tokens; one that is not the staking token must not overwrite the
  // balance.
  if (Symbol != FSymbol) return;
  FAmount = Amount;
  Refresh();
}

void TStakingStateFrame::SetStakingBalance(const std::string& Symbol, long double Amount) {
  if (Symbol != FSymbol) return;
  FStakingAmount = Amount;
  Refresh();
}

void TStakingStateFrame::DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                               long double APY, int32_t ProfitLeftDays) {
  FTotalProfit = TotalProfit;
  FDailyProfit = DailyProfit;
  FAPY = APY;
  FProfitLeftDays = ProfitLeftDays;
  Refresh();
}

void TStakingStateFrame::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  // Qt sends the release to the widget that took the press, even outside it, so dragging off the
  // card before letting go cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnOpen)
    OnOpen();
}

void TStakingStateFrame::Refresh() {
  FBalance->setText(Q(StakeAmountText(FSymbol, false, FStakingAmount) + " / " +
                      StakeAmountText(FSymbol, true, FAmount)));
  FYield->setText(Q(FormatApy(FAPY)));
  FProfit->setText(
      Q(GetText(Text::Profit) + ": + " + StakeAmountText(FSymbol, true, FDailyProfit)));
  FLeft->setText(Q(FormatHoursLeft(FProfitLeftDays)));
  // Staked amount against the wallet amount: 25 of 100 fills 50 pixels of a 200 pixel bar.
  FBar->SetShare(FStakingAmount, FAmount);
}

}  // namespace norvex::ui
