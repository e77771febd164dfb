/*
 * Shows the staked total as a bar chart together with the yield, the daily profit and a button
 * that unstakes the open stakes. Values are pushed in: each setter stores its part and Refresh
 * writes the labels from the stored fields, so the answers may come in any order. A new list of
 * stakes takes the longest path, since it gives the button its IDs, the chart its events and the
 * date label its day, and then has the chart placed again. The chart works out its bars when its
 * events or its size change, and painting only fills them.
 */
#include "ui/staking/StakingStatisticFrame.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/base/BaseForm.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/staking/StakingListForm.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// The chart's height.
constexpr int kChartHeight = 120;
// The stop button is its caption's width plus this, and never narrower than kStopMinWidth.
constexpr int kStopExtra = 80;
constexpr int kStopMinWidth = 194;

}  // namespace

TStakingChart::TStakingChart(QWidget* Parent)
    : QWidget(Parent), FColor(TokenColor(tok::color::accent)) {
  setObjectName("Layout3");
}

void TStakingChart::SetEvents(std::vector<TChartEvent> Events) {
  FEvents = std::move(Events);
  Build();
}

void TStakingChart::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Build();
}

// Bars depend on the events and on the widget's size, so both SetEvents and resizeEvent end here.
// Painting can then run often without computing the bars again.
void TStakingChart::Build() {
  FBars = ChartBars(FEvents, kColumnWidth, width(), height());
  update();
}

void TStakingChart::paintEvent(QPaintEvent*) {
  QPainterPath path;
  for (const QRectF& bar : FBars) path.addRoundedRect(bar, kColumnRadius, kColumnRadius);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(path, FColor);
}

TStakingStatisticFrame::TStakingStatisticFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("StakingStatisticFrame");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "bar");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FClosedBar = new TClosedBarFrame(this);
  FClosedBar->setObjectName("ClosedBar");
  FClosedBar->ActionNameLabel()->setText(Q(GetText(Text::StatisticStaking2)));
  FClosedBar->BackButton()->OnClick = [] {
    if (auto ui = norvex::UI) ui->HideStakingStatistic();
  };
  layout->addWidget(FClosedBar);
  FBox = new QScrollArea(this);
  FBox->setObjectName("VertScrollBox");
  FBox->setWidgetResizable(true);
  FBox->setFrameShape(QFrame::NoFrame);
  FBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  FStaked = MakeLabel(content, "Label4", false);
  Style::set(FStaked, "type", "amountL");
  FYield = MakeLabel(content, "Label11", false);
  Style::set(FYield, "tone", "up");
  FChartArea = new QWidget(content);
  FChartArea->setObjectName("Layout1");
  FChartArea->setFixedHeight(kChartHeight);
  FChartArea->installEventFilter(this);
  // The chart has no layout of its own inside FChartArea. PlaceChart sets its geometry by hand,
  // and the event filter on the area tells when that is due.
  FChart = new TStakingChart(FChartArea);
  FDate = MakeLabel(content, "Label8", false);
  FDate->setAlignment(Qt::AlignRight);
  Style::set(FDate, "tone", "text2");
  auto* grid = new QGridLayout;
  // Adds one caption and value row to the grid and returns the value label. Only the daily
  // profit's label is kept, as Refresh rewrites it; the payments text is set once.
  auto pair = [&](int Row, const char* CaptionName, const char* ValueName,
                  const std::string& Text) {
    auto* name = MakeLabel(content, CaptionName);
    name->setText(Q(Text));
    Style::set(name, "tone", "text2");
    auto* value = MakeLabel(content, ValueName, false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(name, Row, 0);
    grid->addWidget(value, Row, 1);
    return value;
  };
  FDaily = pair(0, "Label12", "Label13", GetText(Text::DailyProfit) + ":");
  pair(1, "Label14", "Label15", GetText(Text::Payments))->setText(Q(GetText(Text::EveryDay)));
  grid->setColumnStretch(0, 1);
  FStop = new TCaptionButton("StartWorkRectangle", "StartWorkLabel", content);
  FStop->SetCaption(GetText(Text::StopStaking));
  Style::set(FStop, "variant", "destructive");
  // The caption must be set before this, as its size hint decides the width: a hint of 100 gives
  // 180 and is raised to 194, one of 150 gives 230.
  FStop->setMinimumWidth(
      std::max(kStopMinWidth, FStop->Caption()->sizeHint().width() + kStopExtra));
  column->addWidget(FStaked);
  column->addWidget(FYield);
  column->addWidget(FChartArea);
  column->addWidget(FDate);
  column->addLayout(grid);
  column->addWidget(FStop, 0, Qt::AlignHCenter);
  column->addStretch();
  FBox->setWidget(content);
  layout->addWidget(FBox, 1);
  connect(FStop, &QPushButton::clicked, [this] {
    // A copy: an answer that arrives while unstaking may rebuild the list. Each sent ID is
    // forgotten, so a second press sends no unstake twice; a refused one stays for a retry.
    std::vector<int64_t> ids;
    ids.swap(FStakingIDs);
    // Counts only the calls that returned, since the increment follows the call. If the lambda
    // never runs, it stays 0 and all the IDs are put back below.
    std::size_t sent = 0;
    const bool done = WithCore([&](IAppCore& core) {
      for (; sent < ids.size(); ++sent) core.DoUnstakeToken(ids[sent]);
    });
    // With IDs 7, 8, 9 and a failure at 8, sent is 1, so 8 and 9 return to the list. If a fresh
    // list has filled FStakingIDs in the meantime, it is newer and is left alone.
    if (!done && FStakingIDs.empty())
      FStakingIDs.assign(ids.begin() + static_cast<std::ptrdiff_t>(sent), ids.end());
  });
  // The symbol comes first because the balance setters compare against it and Refresh formats
  // amounts with it.
  WithCore([&](IAppCore& core) { FSymbol = core.GetStakingSymbol(); });
  // An empty list puts the sheet into its starting state: no bars, today's date and zero amounts.
  // It needs the date label, the chart and the three value labels, so it runs after they are
  // built.
  DoUpdateStakings({});
  WithCore([&](IAppCore& core) {
    core.DoUpdateWallets();
    core.DoUpdateStakings();
  });
}

TStakingStatisticFrame::~TStakingStatisticFrame() {
  // FChartArea is still alive here, as child widgets are deleted later by the base class
  // destructor.
  FChartArea->removeEventFilter(this);
}

// The sheet is reused between shows, so the scroll position of the last one is reset.
void TStakingStatisticFrame::DoShow() {
  FBox->verticalScrollBar()->setValue(0);
}

void TStakingStatisticFrame::SetWallet(const std::string& Symbol, long double Amount) {
  if (Symbol != FSymbol) return;
  FAmount = Amount;
  Refresh();
}

void TStakingStatisticFrame::SetStakingBalance(const std::string& Symbol, long double Amount) {
  // Balances of other tokens come through the same feed and must not overwrite the staked amount.
  if (Symbol != FSymbol) return;
  FStakingAmount = Amount;
  Refresh();
}

void TStakingStatisticFrame::DoUpdateStakingProfit(long double DailyProfit, long double APY) {
  FDailyProfit = DailyProfit;
  FAPY = APY;
  Refresh();
}

void TStakingStatisticFrame::DoUpdateStakings(const TStakings& Stakings) {
  // Rebuilt from scratch, so a stake that has ended since the last list also leaves the stop
  // button's IDs.
  FStakingIDs.clear();
  for (const TStaking& stake : Stakings)
    if (!stake.Unstaked) FStakingIDs.push_back(stake.ID);
  std::vector<TChartEvent> events = ChartEvents(Stakings);
  // The count and the last date are read before the events are moved into the chart. Events are in
  // date order, so back() is the newest one.
  FEventCount = events.size();
  FDate->setText(Q(FormatDayMonth(events.empty() ? WallNow() : events.back().Date)));
  FChart->SetEvents(std::move(events));
  PlaceChart();
  Refresh();
}

void TStakingStatisticFrame::Refresh() {
  FStaked->setText(Q(StakeAmountText(FSymbol, true, FStakingAmount)));
  FYield->setText(Q(FormatApy(FAPY)));
  FDaily->setText(Q("+ " + StakeAmountText(FSymbol, true, FDailyProfit)));
}

void TStakingStatisticFrame::PlaceChart() {
  const double w = ChartWidth(FEventCount, TStakingChart::kColumnWidth, FChartArea->width());
  const int width = static_cast<int>(std::floor(w));
  // Rounds down to whole pixels and centres the chart: in an area 300 wide, a width of 48.7
  // becomes 48 and starts at x = 126.
  FChart->setGeometry((FChartArea->width() - width) / 2, 0, width, FChartArea->height());
}

void TStakingStatisticFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  PlaceChart();
}

// The area can change its width without the sheet doing so, for example when the scroll bar
// appears, so resizeEvent alone would miss it. The event is still passed on to the area.
bool TStakingStatisticFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FChartArea && Event->type() == QEvent::Resize) PlaceChart();
  return QWidget::eventFilter(Watched, Event);
}

void TStakingStatisticFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    if (auto ui = norvex::UI) ui->HideStakingStatistic();
    return;
  }
  QWidget::keyPressEvent(Event);
}

}  // namespace norvex::ui
