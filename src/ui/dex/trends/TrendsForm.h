// The chart screen of one exchange pair: timeframe and depth tabs over a candle or depth chart,
// the price panel, the order book or the market history, and the buy and sell bar. Answers for
// another pair, or live updates for another period, are ignored.
#pragma once

#include <cstdint>
#include <string>

#include "app/DexTypes.h"
#include "ui/chart/ChartSeriesKinds.h"
#include "ui/dex/DexCommon.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QScrollArea;

namespace norvex::ui {

namespace chart {
class TxxChartControl;
}
class TDEXInfoPanelFrame;
class TDEXBuySellFirstlFrame;
class TOrderBookView;

class TDEXTrendsForm : public TDEXForm, public IDEXTrendsScreen {
 public:
  explicit TDEXTrendsForm(QWidget* Parent = nullptr);

  void SetPair(const TDexPair& DexPair) override;
  void SetPairs(const TDexPairs& DexPairs) override;
  void SetCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                  const TDexCandles& DexCandles) override;
  void CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override;
  void OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) override;
  void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) override;
  void SetPairConfig(const TDexPairConfig& DexPairConfig) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override { FlagDisconnect = true; }
  void TradingAlert() override;
  void SetIndicator(uint8_t AIndicator) override;
  void SetTimeframe(uint8_t ATimeframe) override;

  // The tabs.
  void lblTimeIntervalClick();
  void lblDepthClick();
  void lblRSIClick();
  void OrderBookTextClick();
  void MarketHistoryTextClick();

  chart::TxxChartControl* CandleChart() const { return FChartControlCandles; }
  QLabel* NoCandlesLabel() const { return FNoCandles; }
  chart::TxxChartControl* DepthChart() const { return FChartControlVolumes; }
  chart::TxxChartCandleSeries* Candles() const { return CandleSeries; }
  chart::TxxChartTrendBarSeries* Bars() const { return BarSeries; }
  chart::TxxChatAreaSeries* DepthBuying() const { return AreaSeriesBuying; }
  chart::TxxChatAreaSeries* DepthSelling() const { return AreaSeriesSelling; }
  TOrderBookView* BuyBook() const { return FBuyBook; }
  TOrderBookView* SellBook() const { return FSellBook; }
  TDEXInfoPanelFrame* InfoPanel() const { return FInfoPanel; }
  TDEXBuySellFirstlFrame* BuySellBar() const { return FBuySell; }
  QWidget* TradesBox() const { return FTradesColumn; }
  uint8_t Timeframe() const { return FTimeframe; }
  uint8_t Indicator() const { return FIndicator; }
  bool FlagFindPair() const { return FFlagFindPair; }

  // The decimals of a step value's text, as the axis labels show them: 0 to 10.
  static int LabelDecimals(long double Step);
  // The time-axis pattern of a timeframe (1 to 12); empty for any other.
  static QString TimeLabelFormat(uint8_t Timeframe);

  static constexpr int32_t kFirstCandle = 0, kLastCandle = 30;

 protected:
  void FormShow() override;

 private:
  std::string P() const { return FDexPair.SymbolBase + "/" + FDexPair.SymbolCounter; }
  bool IsActiveForm() const;
  void RequestPair();
  void FillBook();
  void RefreshInfoPanel();
  void SelectChartTab(bool Depth);
  void SelectDataTab(bool History);
  void MakeCharts();
  QString TimeLabel(double Value) const;

  TDEXInfoPanelFrame* FInfoPanel;
  TDEXBuySellFirstlFrame* FBuySell;
  QLabel *FPairText, *FTime, *FIntervalGlyph, *FRSIText, *FNoData;
  TTextButton *FTimeInterval, *FDepth, *FRSI, *FOrderBookText, *FMarketHistoryText;
  QWidget *FChartsLayout, *FCandlesChartsLayout, *FCandlesLayout, *FDepthLayout, *FGraphLayout,
      *FRSILayout;
  QWidget *FOrderBookRectangle, *FMarketHistoryRectangle, *FTabsLayout;
  TOrderBookView *FBuyBook, *FSellBook;
  QScrollArea* FTradesBox;
  QWidget* FTradesColumn;

  chart::TxxChartControl* FChartControlCandles = nullptr;
  // In the candle chart's place while the pair has no candle: an empty chart reads as "0".
  QLabel* FNoCandles = nullptr;
  void ShowCandlesOrNoData(bool Any);
  chart::TxxChartControl* FChartControlVolumes = nullptr;
  chart::TxxChartCandleSeries* CandleSeries = nullptr;
  chart::TxxChartTrendBarSeries* BarSeries = nullptr;
  chart::TxxChatAreaSeries* AreaSeriesBuying = nullptr;
  chart::TxxChatAreaSeries* AreaSeriesSelling = nullptr;
  // The working points keep their last values: a live update reuses the newest candle's time.
  chart::TxxChartCandleDataPoint CandleData;
  chart::TxxChartTrendBarDataPoint BarData;

  TDexPair FDexPair;
  uint8_t FIndicator = 1;
  uint8_t FTimeframe = 1;
  int32_t NameIndex = 0;
  int32_t FPeriod = 0, FBegin = kFirstCandle, FEnd = kLastCandle;
  TDexCandles FDexCandles;
  TDexCandleUpdate FDexCandleUpdate;
  double FPriceMax = 0, FPriceMin = 0;
  bool FlagDisconnect = false;
  bool FFlagFindPair = false;
  bool FDepthSelected = false;
  TDexPairConfig FDexPairConfig;
  TDexOrderBook FDexOrderBook;
};

}  // namespace norvex::ui
