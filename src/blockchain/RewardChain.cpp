/*
 * Looks up a holding's newest staking distribution by reading the reward log backwards one block
 * at a time, so a holding that has none costs a read of every block but record 0.
 */
#include "blockchain/RewardChain.h"

namespace norvex {

bool TRewardChain::FindLastDistribution(int64_t tokenID, TDataBlock<TBlockReward>& block) {
  if (tokenID == 0) return false;  // record 0 is nobody's distribution
  auto open = OpenDefer();
  for (int64_t index = GetCount() - 1; index > 0; --index) {
    TDataBlock<TBlockReward> candidate = Get(index);
    if (candidate.Data.TokenID == tokenID && candidate.Data.DataType == kRewardStaking) {
      block = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace norvex
