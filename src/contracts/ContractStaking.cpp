/*
 * Sums the commissions a miner's token received since its last reward, turns part of them into a
 * pot and splits that among eligible stakes by weight. Reward first loads the token records and
 * sets the period bounds; CollectStakes depends on both and leaves its result in ListDataReward
 * and SumAllStaking, which Reward then reads. The closing reward record keeps the last transfer
 * counted, and the next run takes its period start and its stopping point from that record.
 */
#include "contracts/ContractStaking.h"

#include <algorithm>
#include <cmath>

#include "blockchain/Blockchain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Transfer.h"
#include "contracts/LedgerWrite.h"
#include "contracts/NetworkConstants.h"
#include "queries/ChainReads.h"

namespace norvex {

namespace {

// Round of the reward arithmetic: nearest, ties to even (the default rounding mode).
TAmount RoundAmount(long double Value) {
  // Negative input gives 0 as well. Ties: 2.5 becomes 2 and 3.5 becomes 4.
  return Value <= 0 ? 0 : static_cast<TAmount>(std::nearbyint(Value));
}

}  // namespace

TContractStaking::TContractStaking(int64_t AMinerID, const TRequest& ARequest,
                                   TBlockchain& ABlockchain, TQueriesCore& AQueriesCore)
    : TContract(AMinerID, ARequest, ABlockchain, AQueriesCore) {
  Ico.Init(ABlockchain, ARequest.TimeEvent);
  MinerToken.Init(ABlockchain, ARequest.TimeEvent);
  HolderToken.Init(ABlockchain, ARequest.TimeEvent);
}

void TContractStaking::DoTransaction() {
  RequireSigned();
  if (Request.Method == "Reward") return Reward();
  RaiseUnknownCall(Request.Method);
}

void TContractStaking::Reward() {
  // The main token's record has to come first, because the miner's token is looked up by its ID.
  RequireResult(Ico.Get(std::string(kMainTokenSymbol)));
  RequireResult(MinerToken.Get(0, Request.SenderID, Ico.Ico.ID));
  EndDateTime = Request.TimeEvent.Data;

  int64_t lastRewarded = 0;
  TDataBlock<TBlockReward> previous{};
  if (Blockchain().Chain<TRewardChain>().FindLastDistribution(MinerToken.ID(), previous)) {
    StartDateTime = previous.TimeEvent.Data;
    lastRewarded = previous.Data.TransferLastBlock;
  } else {
    StartDateTime = EndDateTime - kDefaultRewardPeriodSeconds;
  }

  // Commissions the miner received since the transfer the previous reward counted up to.
  auto& transfers = Blockchain().Chain<TTransferChain>();
  // Taken before the payouts, so the mark stored in the reward record covers just the transfers
  // counted here.
  const int64_t lastTransfer = MinerToken.LastTransfer.ID;
  TAmount fees = 0;
  // Walks the token's transfers from newest to oldest through the LastBlock link of the side the
  // token is on. It stops at the end of the list (0) or at the mark of the previous reward, so no
  // commission is counted twice.
  for (int64_t id = lastTransfer; id != 0 && id > lastRewarded;) {
    const auto block = transfers.Get(id);
    const int side = block.Data.Tkn[1].TokenID == MinerToken.ID() ? 1 : 0;
    if (side == 1 && block.Data.DataType == kTransferCommission)
      fees = SafeAdd(fees, block.Data.Delta);
    id = block.Data.Tkn[side].LastBlock;
  }
  SumFee = RoundAmount(static_cast<long double>(fees) * kStakingShare);

  TAmount distributed = 0;
  if (SumFee != 0 && CollectStakes()) {
    for (const TDataReward& stake : ListDataReward) {
      if (stake.Reward == 0) continue;
      // The miner's own stake: its share is already its own.
      if (stake.TokenID == MinerToken.ID()) continue;
      // With a pot of 900 and weights 600 and 300 the shares are 600 and 300. If the first stake
      // is the miner's own, just 300 is paid out, since its weight still counts in the total. A
      // non-zero weight also means that the divisor is not zero.
      const TAmount share =
          RoundAmount(static_cast<long double>(SumFee) * static_cast<long double>(stake.Reward) /
                      static_cast<long double>(SumAllStaking));
      if (share == 0) continue;
      RequireResult(HolderToken.Get(stake.TokenID, 0, 0));
      MinerToken.TransferTo(HolderToken, share, kTransferStakingReward, stake.BlockID);
      distributed = SafeAdd(distributed, share);
    }
  }

  // Written even when nothing was paid, so the next period starts here. Its SumFee is the full
  // commission total, while the member SumFee is the stakers' share.
  auto reward = TRewardChain::NewBlock();
  reward.Status = 1;
  reward.TimeEvent = Request.TimeEvent;
  reward.Data.DataType = kRewardStaking;
  reward.Data.TokenID = MinerToken.ID();
  reward.Data.TransferLastBlock = lastTransfer;
  reward.Data.SumFee = fees;
  reward.Data.SumTransfered = distributed;
  AppendBlock<TRewardChain>(Blockchain(), reward);
}

bool TContractStaking::CollectStakes() {
  ListDataReward.clear();
  SumAllStaking = 0;
  const TAmount minimum = Ico.Ico.Data.ToAmount(kMinimumRewardedStake);

  auto& stakings = Blockchain().Chain<TStakingChain>();
  queries::Walk(stakings, [&](const TDataBlock<TBlockStaking>& Block, int64_t Index) {
    if (Index == 0) return false;
    const int64_t term = Block.Data.StakeDays == 0
                             ? kDefaultStakeTermSeconds
                             : static_cast<int64_t>(Block.Data.StakeDays) * 86400;
    // The request's time may lie up to the engine's window before the node's clock; a stake
    // weighs from the latest moment it can have been made, so backdating it gains nothing.
    const int64_t time = Block.TimeEvent.Data;
    const bool delegate = std::find(kStakingDelegates.begin(), kStakingDelegates.end(),
                                    Block.Data.DelegateAccountID) != kStakingDelegates.end();
    // A stake whose term ended before the request is left out entirely: StakeDays 30 gives a term
    // of 2592000 seconds, so such a stake made 31 days earlier does not count.
    if (delegate && time < EndDateTime && Block.Data.Amount >= minimum &&
        time >= EndDateTime - term)
      ListDataReward.push_back({Block.Data.TokenID, Block.ID, Block.Data.Amount,
                                time + kRequestTimeWindowSeconds, EndDateTime, 0});
    return false;
  });
  if (ListDataReward.empty()) return false;

  auto& unstakings = Blockchain().Chain<TUnstakingChain>();
  queries::Walk(unstakings, [&](const TDataBlock<TBlockUnstaking>& Block, int64_t Index) {
    if (Index == 0) return false;
    const auto entry =
        std::find_if(ListDataReward.begin(), ListDataReward.end(),
                     [&](const TDataReward& R) { return R.BlockID == Block.Data.StakingBlock; });
    if (entry == ListDataReward.end()) return false;
    // Unstaked before the period began, so it has no active time in it; a later unstake just
    // shortens the stake.
    if (Block.TimeEvent.Data < StartDateTime)
      ListDataReward.erase(entry);
    else  // likewise, an unstake may be dated up to the window after it was made
      entry->EndTime = Block.TimeEvent.Data - kRequestTimeWindowSeconds;
    return false;
  });

  const long double period = static_cast<long double>(EndDateTime - StartDateTime);
  for (TDataReward& entry : ListDataReward) {
    const int64_t active =
        std::min(entry.EndTime, EndDateTime) - std::max(entry.StartTime, StartDateTime);
    // A period of length 0 (two rewards in one second) weighs nothing.
    if (period <= 0 || active <= 0) continue;
    const long double part = std::min(1.0L, static_cast<long double>(active) / period);
    // The exponent above 1 makes a partly active stake weigh less than its share of the time:
    // active for half the period, part is 0.5 and the weight about 0.406 of the amount.
    entry.Reward = RoundAmount(std::pow(part, kStakingWeightExponent) *
                               static_cast<long double>(entry.Amount));
    SumAllStaking = SafeAdd(SumAllStaking, entry.Reward);
  }
  return true;
}

}  // namespace norvex
