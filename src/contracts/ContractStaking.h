// TContractStaking ("Staking"): a miner's "Reward" shares 90 % of the commissions it received
// since its previous reward among the stakes delegated to the whitelisted miners, weighted by
// amount and by the part of the period each stake was active.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "contracts/Contract.h"
#include "contracts/IcoRecord.h"
#include "contracts/TokenRecord.h"
#include "lib/Amount.h"
#include "lib/UnixTime.h"

namespace norvex {

// Accounts a stake may be delegated to and still earn.
inline constexpr std::array<int64_t, 8> kStakingDelegates{1, 2, 3, 4, 15, 19, 8066, 8137};
// Without an earlier reward the period is the week before the request.
inline constexpr int64_t kDefaultRewardPeriodSeconds = 604800;
// A stake of StakeDays 0 runs this long.
inline constexpr int64_t kDefaultStakeTermSeconds = 7776000;
// Smallest stake that earns, in whole main tokens.
inline constexpr long double kMinimumRewardedStake = 100000.0L;
inline constexpr long double kStakingWeightExponent = 1.3L;
// Share of the commissions that goes to the stakers.
inline constexpr long double kStakingShare = 0.9L;

class TContractStaking : public TContract {
 public:
  struct TDataReward {
    int64_t TokenID;
    int64_t BlockID;
    TAmount Amount;
    int64_t StartTime;
    int64_t EndTime;
    TAmount Reward;  // the stake's weight
  };

  TContractStaking(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
                   TQueriesCore& AQueriesCore);

  void DoTransaction() override;
  void Reward();

  int64_t StartDateTime = 0;
  int64_t EndDateTime = 0;
  TAmount SumFee = 0;
  TAmount SumAllStaking = 0;
  TIco Ico;
  TToken MinerToken;
  TToken HolderToken;
  std::vector<TDataReward> ListDataReward;

 private:
  bool CollectStakes();
};

}  // namespace norvex
