// The staking statistic sheet: the staked total over time as bars, the yield and the daily
// profit, and one button that stops every open stake.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app/StakingTypes.h"
#include "ui/staking/StakingLogic.h"

class QLabel;
class QScrollArea;

namespace norvex::ui {

class TCaptionButton;
class TClosedBarFrame;

// The painted chart; its bar colour is a property with the accent as default.
class TStakingChart : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor barColor READ BarColor WRITE SetBarColor)

 public:
  explicit TStakingChart(QWidget* Parent = nullptr);
  // Expects the events in date order, as ChartEvents returns them, because the bars are laid out
  // with the newest rightmost.
  void SetEvents(std::vector<TChartEvent> Events);
  const std::vector<QRectF>& Bars() const { return FBars; }
  QColor BarColor() const { return FColor; }
  // A repaint is enough here, since the bars' shapes don't depend on the colour.
  void SetBarColor(const QColor& Color) {
    FColor = Color;
    update();
  }

  // Public because the sheet sizes the chart with the same column width that Build uses for the
  // bars; the two must agree.
  static constexpr double kColumnWidth = 12;
  static constexpr double kColumnRadius = 4;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Build();
  // Kept after the bars are built, so that a resize can lay them out again.
  std::vector<TChartEvent> FEvents;
  std::vector<QRectF> FBars;
  QColor FColor;
};

class TStakingStatisticFrame : public QWidget {
 public:
  explicit TStakingStatisticFrame(QWidget* Parent = nullptr);
  ~TStakingStatisticFrame() override;

  void DoShow();
  void SetWallet(const std::string& Symbol, long double Amount);
  void SetStakingBalance(const std::string& Symbol, long double Amount);
  void DoUpdateStakingProfit(long double DailyProfit, long double APY);
  void DoUpdateStakings(const TStakings& Stakings);

  // The open stakes the stop button would still send. A press empties it, and it fills again with
  // the next list or with the IDs a failed press left unsent.
  const std::vector<int64_t>& StakingIDs() const { return FStakingIDs; }
  TStakingChart* Chart() const { return FChart; }
  TClosedBarFrame* ClosedBar() const { return FClosedBar; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Refresh();
  void PlaceChart();

  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  std::vector<int64_t> FStakingIDs;
  // The chart takes the events themselves, so their number is kept here for PlaceChart.
  std::size_t FEventCount = 0;
  // The widgets below belong to the Qt parent tree and are made in the constructor; nothing here
  // deletes them.
  QScrollArea* FBox;
  TClosedBarFrame* FClosedBar;
  QLabel* FStaked;
  QLabel* FYield;
  QLabel* FDaily;
  QLabel* FDate;
  QWidget* FChartArea;
  TStakingChart* FChart;
  TCaptionButton* FStop;
};

}  // namespace norvex::ui
