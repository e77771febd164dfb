// The home screen's two staking cards: the invitation to stake and the summary of the stakes.
#pragma once

#include <QWidget>
#include <string>

#include "ui/home/StakingFrames.h"

class QLabel;

namespace norvex::ui {

class TCaptionButton;

// The bar with its fill, which keeps its share of the bar's width on every resize.
class TStakeBar : public QWidget {
 public:
  TStakeBar(const char* Name, const char* FillName, QWidget* Parent);
  void SetShare(long double Part, long double Whole);
  QWidget* Fill() const { return FFill; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Place();
  QWidget* FFill;
  // The last share is kept because a resize brings a new width but no amounts; Place computes the
  // fill again from these two.
  long double FPart = 0;
  long double FWhole = 0;
};

// Holds no figures of its own: each setter formats its value and writes it to a label at once.
class TStakingProfitFrame : public QWidget, public IStakingProfitFrame {
 public:
  explicit TStakingProfitFrame(QWidget* Parent = nullptr);
  // Lets a caller that knows just the interface get the widget to put into a layout.
  QWidget* Widget() override { return this; }
  void SetStakingSymbol(const std::string& Symbol) override;
  void DoUpdateStakingProfit(long double DailyProfit, long double APY) override;

 private:
  QLabel* FNotice;
  QLabel* FYield;
  TCaptionButton* FStart;
};

class TStakingStateFrame : public QWidget, public IStakingStateFrame {
 public:
  explicit TStakingStateFrame(QWidget* Parent = nullptr);
  QWidget* Widget() override { return this; }
  void SetStakingSymbol(const std::string& Symbol) override;
  void SetWallet(const std::string& Symbol, long double Amount) override;
  void SetStakingBalance(const std::string& Symbol, long double Amount) override;
  // Required by the interface; the summary needs totals, not the single stakes, so there is
  // nothing to do.
  void DoUpdateStakings(const TStakings&) override {}
  void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit, long double APY,
                             int32_t ProfitLeftDays) override;
  TStakeBar* Bar() const { return FBar; }

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void Refresh();

  // Empty until SetStakingSymbol. SetWallet and SetStakingBalance compare against it and ignore
  // other tokens, so amounts sent earlier under the real symbol are lost.
  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  long double FTotalProfit = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  int32_t FProfitLeftDays = 0;
  QLabel* FTitle;
  QLabel* FBalance;
  QLabel* FYield;
  QLabel* FProfit;
  QLabel* FLeft;
  TStakeBar* FBar;
};

}  // namespace norvex::ui
