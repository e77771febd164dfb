/*
 * Finds a holding's newest reward distribution under the ledger monitor, after a count comparison
 * that spares the search when the chain has not grown.
 */
#include "queries/QueriesStaking.h"

#include "blockchain/Blockchain.h"
#include "blockchain/RewardChain.h"
#include "queries/ChainReads.h"

namespace norvex {

queries::TRewardDistribution TQueriesStaking::GetLastDistribution(int64_t TokenID, int64_t SeenID) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& rewards = Blockchain.Chain<TRewardChain>();
  queries::TRewardDistribution result;
  // With 8 records the last is 7: SeenID 7 returns here, SeenID 6 searches.
  if (SeenID >= rewards.GetCount() - 1) return result;
  result.Newer = true;
  TDataBlock<TBlockReward> reward{};
  result.Found = rewards.FindLastDistribution(TokenID, reward);
  if (result.Found) {
    result.ID = reward.ID;
    result.TimeEvent = reward.TimeEvent;
  }
  return result;
}

}  // namespace norvex
