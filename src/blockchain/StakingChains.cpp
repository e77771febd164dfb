/*
 * Counts stakes into and out of a holding's state record, each direction guarded by its own
 * last-block marker.
 */
#include "blockchain/StakingChains.h"

namespace norvex {

void TStateStakingChain::UpdateStaking(TDynamicBlock<TBlockStateStaking>& block, TAmount amount,
                                       int64_t lastStakingBlock) {
  if (block.ID == 0 || block.Data.LastStakingBlock >= lastStakingBlock) return;
  const TAmount sum = SafeAdd(block.Data.Amount, amount);
  block.Data.Amount = sum;
  block.Data.LastStakingBlock = lastStakingBlock;
  Update(block.ID, block);
}

void TStateStakingChain::UpdateUnstaking(TDynamicBlock<TBlockStateStaking>& block, TAmount amount,
                                         int64_t lastUnstakingBlock) {
  // With 7 recorded, 7 or 5 is ignored and 8 counted, so unstakes must arrive in rising block
  // order.
  if (block.ID == 0 || block.Data.LastUnstakingBlock >= lastUnstakingBlock) return;
  const TAmount rest = SafeSub(block.Data.Amount, amount);
  block.Data.Amount = rest;
  block.Data.LastUnstakingBlock = lastUnstakingBlock;
  Update(block.ID, block);
}

}  // namespace norvex
