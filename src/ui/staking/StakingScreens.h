// How the shell reaches the staking screens, the coin game and the cloud exchange.
#pragma once

#include <cstdint>
#include <string>

#include "app/StakingTypes.h"

namespace norvex::ui {

class TUICore;

void RegisterStakingScreens(TUICore& Shell);
void RegisterGameScreens(TUICore& Shell);
void RegisterExchangeScreens(TUICore& Shell);

// The feeds the shell's shared operations pass on to these screens.
void FeedStakingWallet(TUICore& Shell, const std::string& Symbol, long double Amount);
void FeedStakingBalance(TUICore& Shell, const std::string& Symbol, long double Amount);
void FeedStakings(TUICore& Shell, const TStakings& Stakings);
void FeedStakingProfit(TUICore& Shell, long double TotalProfit, long double DailyProfit,
                       long double APY, int32_t ProfitLeftDays);
void FeedCloudBalance(TUICore& Shell, const std::string& Symbol, const std::string& Address,
                      long double Amount);
void FeedCloudCommission(TUICore& Shell, long double BTC, long double LTC, long double ETH);
// A logout ends the statistic sheet with the account whose stakes it holds.
void DropStakingStatistic();

}  // namespace norvex::ui
