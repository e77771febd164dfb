// The home screen's two staking frames (src/ui/staking); SetHomeStakingFrames lets a test or
// another host put frames of its own in their place.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/StakingTypes.h"

namespace norvex::ui {

// The account's staking state.
class IStakingStateFrame {
 public:
  virtual ~IStakingStateFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void SetStakingSymbol(const std::string& Symbol) = 0;
  virtual void SetWallet(const std::string& Symbol, long double Amount) = 0;
  virtual void SetStakingBalance(const std::string& Symbol, long double Amount) = 0;
  virtual void DoUpdateStakings(const TStakings& Stakings) = 0;
  virtual void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                     long double APY, int32_t ProfitLeftDays) = 0;
  // The frame's button.
  std::function<void()> OnOpen;
};

// The invitation to stake, with the daily profit and APY.
class IStakingProfitFrame {
 public:
  virtual ~IStakingProfitFrame() = default;
  virtual QWidget* Widget() = 0;
  virtual void SetStakingSymbol(const std::string& Symbol) = 0;
  virtual void DoUpdateStakingProfit(long double DailyProfit, long double APY) = 0;
  std::function<void()> OnOpen;
};

struct THomeStakingFrames {
  std::function<std::unique_ptr<IStakingStateFrame>(QWidget* Parent)> State;
  std::function<std::unique_ptr<IStakingProfitFrame>(QWidget* Parent)> Profit;
};
void SetHomeStakingFrames(THomeStakingFrames Factories);
std::unique_ptr<IStakingStateFrame> CreateStakingStateFrame(QWidget* Parent);
std::unique_ptr<IStakingProfitFrame> CreateStakingProfitFrame(QWidget* Parent);

}  // namespace norvex::ui
