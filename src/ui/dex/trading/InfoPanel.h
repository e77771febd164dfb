// The price panel of a pair: price with its trend glyph, USD value and change on the left,
// volume, low and high on the right. The screens write its texts.
#pragma once

#include <QLabel>
#include <QWidget>

class QBoxLayout;

namespace norvex::ui {

// An amount that never elides: its font steps down to the smallest amount size to fit its
// width, then it wraps.
class TDexAmountLabel : public QLabel {
 public:
  TDexAmountLabel(const char* Name, QWidget* Parent);
  void SetAmount(const QString& Text);
  const QString& Amount() const { return FText; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Fit();
  QString FText;
  int FFitWidth = -1;
};

class TDEXInfoPanelFrame : public QWidget {
 public:
  explicit TDEXInfoPanelFrame(QWidget* Parent = nullptr);

  TDexAmountLabel* PriceText() const { return FPrice; }
  QLabel* glpMarketSort() const { return FMarketSort; }
  QLabel* USDText() const { return FUSD; }
  QLabel* PercentText() const { return FPercent; }
  QLabel* lblVolValue() const { return FVolValue; }
  QLabel* lblLowValue() const { return FLowValue; }
  QLabel* lblHighValue() const { return FHighValue; }
  QWidget* LeftLayout() const { return FLeft; }
  QWidget* RightLayout() const { return FRight; }
  // Image 0 for a falling price, 1 for a rising one.
  void SetMarketSort(int Image);
  int MarketSort() const { return FMarketSortImage; }
  // The change text in the colour of its sign.
  // The change as "+1.00%", coloured by its direction; 0.00% stays neutral.
  void SetPercent(long double Percent);
  // The dollar value; empty hides it.
  void SetUSD(const QString& Text);

  static constexpr int kHeight = 93;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void FrameResize();
  QWidget *FFrame, *FLeft, *FRight;
  QBoxLayout* FBottom;
  TDexAmountLabel* FPrice;
  QLabel *FMarketSort, *FUSD, *FPercent, *FVolValue, *FLowValue, *FHighValue;
  int FMarketSortImage = 1;
};

}  // namespace norvex::ui
