/*
 * Follows one account's stakes by reading only what the ledger has added since the last scan. The
 * stake, unstake and transfer chains are walked from their newest block back to a remembered one,
 * and the results gather in one list of stakes, from which the profit sums are made. Choosing an
 * account resets this state and runs a first scan; later calls of DoStaking pick up the rest and
 * notify the screens only on a change.
 */
#include "app/StakingCore.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/IUI.h"
#include "app/TransactionCore.h"
#include "blockchain/Blockchain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "lib/Types.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"

namespace norvex {
namespace {

constexpr uint8_t kStakeRewardTransfer = 2;

}  // namespace

TStakingCore::TStakingCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore, IUI& UI, TClock Now)
    : Blockchain(Blockchain), QueriesCore(QueriesCore), UI(UI), Now(std::move(Now)) {}

void TStakingCore::DoSwitchNetwork(const std::string& NetName) {
  // The list and the remembered block numbers belong to the previous network's ledger, so they are
  // dropped first. The caller has to set an account again afterwards.
  SetAccount(0);
  if (NetName == "devnet" || NetName == "testnet") {
    FMiners = {1, 2, 3};
    FStakingPeriods = {18, 12, 6, 3};
  } else if (NetName == "mainnet") {
    FMiners = {1, 2, 3, 4, 15, 19, 8066, 8137};
    FStakingPeriods = {18, 12, 6, 3};
  } else {
    FMiners = {1};
  }
}

void TStakingCore::SetAccount(int64_t AccountID) {
  LastStakingBlock = 0;
  LastUnstakingBlock = 0;
  LastTransferBlock = 0;
  FStakings.clear();
  FStakingAmount = 0;
  // Zero makes the next TimeFigures report a new day, so the profit sums are rebuilt for the new
  // account even if it has no rewards.
  StartWeek = 0;
  if (AccountID != 0) {
    TokenID = QueriesCore.Tokens().GetTokenBy(AccountID, FStakingSymbol);
    std::lock_guard lock(Blockchain.Monitor());
    // Needed before the scans, which convert ledger amounts through Ico.
    Ico = Blockchain.Chain<TIcoChain>().GetBySymbol(FStakingSymbol).Data;
  } else {
    TokenID = 0;
  }
  DoStaking();
  DoUpdateStaking();
  DoUpdateProfit();
}

void TStakingCore::DoStaking() {
  if (TokenID == 0) return;
  bool changed = false;
  {
    // Both scans read one state of the ledger; the screens hear of it once the monitor is let go.
    std::lock_guard lock(Blockchain.Monitor());
    // Stakes come first because rewards are matched to listed stakes, and a reward passed over is
    // not visited again. Both results are stored before they are combined, so a change in the
    // first cannot skip the second. The scans lock the monitor again, so it has to allow nested
    // locking by one thread.
    const bool stakes = ScanStakes();
    const bool rewards = ScanRewards();
    changed = stakes || rewards;
  }
  if (changed) {
    DoUpdateStaking();
    DoUpdateProfit();
  }
}

bool TStakingCore::ScanStakes() {
  const std::lock_guard lock(Blockchain.Monitor());
  TDynamicBlock<TBlockStateStaking> state{};
  Blockchain.Chain<TStateStakingChain>().TryGet(TokenID, state);
  FStakingAmount = Ico.ToAmountFloat(state.Data.Amount);
  bool changed = false;
  auto& stakes = Blockchain.Chain<TStakingChain>();
  // Walks from newest to oldest: with 40 remembered and links 90, 70, 40, it reads 90 and 70 and
  // stops. The remembered number moves only after the loop, as the loop condition depends on it.
  for (int64_t id = state.Data.LastStakingBlock; id > LastStakingBlock;) {
    const auto stake = stakes.Get(id);
    const bool known = std::any_of(FStakings.begin(), FStakings.end(),
                                   [&](const TStaking& s) { return s.ID == stake.ID; });
    if (!known) {
      TStaking s;
      s.ID = stake.ID;
      s.DelegateAccountID = stake.Data.DelegateAccountID;
      s.StakeDays = static_cast<int32_t>(stake.Data.StakeDays);
      s.Amount = Ico.ToAmountFloat(stake.Data.Amount);
      s.Symbol = FStakingSymbol;
      s.StakeDate = UnixToLocalDateTime(stake.TimeEvent);
      s.APY = kAPY;
      FStakings.push_back(std::move(s));
      changed = true;
    }
    id = stake.Data.FromBlock;
  }
  LastStakingBlock = std::max(LastStakingBlock, state.Data.LastStakingBlock);
  auto& unstakes = Blockchain.Chain<TUnstakingChain>();
  for (int64_t id = state.Data.LastUnstakingBlock; id > LastUnstakingBlock;) {
    const auto unstake = unstakes.Get(id);
    for (TStaking& s : FStakings) {
      if (s.ID != unstake.Data.StakingBlock) continue;
      // An unstaked entry stays in the list and is only marked, so its rewards still count in the
      // totals.
      s.Unstaked = true;
      s.UnstakeDate = UnixToLocalDateTime(unstake.TimeEvent);
      changed = true;
    }
    id = unstake.Data.FromBlock;
  }
  LastUnstakingBlock = std::max(LastUnstakingBlock, state.Data.LastUnstakingBlock);
  return changed;
}

bool TStakingCore::TimeFigures() {
  const TUnixTime now = Now();
  const TDateTime today = std::floor(UnixToLocalDateTime(now));
  const TDateTime utcNow = static_cast<double>(now.Data) / 86400.0 + 25569.0;
  const auto hours = static_cast<int32_t>(std::trunc(std::fabs(utcNow - today) * 24.0));
  // Counted in hours despite the name: a distance of 9.6 hours is truncated to 9 and leaves 15.
  FProfitLeftDays = 24 - hours;
  // StartWeek holds the start of the local day. A new day counts as a change, so yesterday's
  // rewards leave the daily sums even without a new transfer.
  const bool changed = today != StartWeek;
  StartWeek = today;
  return changed;
}

bool TStakingCore::ScanRewards() {
  const std::lock_guard lock(Blockchain.Monitor());
  bool changed = TimeFigures();
  TDynamicBlock<TBlockStateToken> state{};
  Blockchain.Chain<TStateTokenChain>().TryGet(TokenID, state);
  auto& transfers = Blockchain.Chain<TTransferChain>();
  for (int64_t id = state.Data.LastBlock; id > LastTransferBlock;) {
    const auto transfer = transfers.Get(id);
    if (transfer.Data.DataType == kStakeRewardTransfer) {
      for (TStaking& s : FStakings) {
        if (s.ID != transfer.Data.CommissionBlock) continue;
        s.Profits.push_back(
            {UnixToLocalDateTime(transfer.TimeEvent), Ico.ToAmountFloat(transfer.Data.Delta)});
        changed = true;
      }
    }
    // A transfer has two token sides, each with its own link back; the walk must follow this
    // account's side. If neither matches, there is no link to follow.
    if (transfer.Data.Tkn[0].TokenID == TokenID)
      id = transfer.Data.Tkn[0].LastBlock;
    else if (transfer.Data.Tkn[1].TokenID == TokenID)
      id = transfer.Data.Tkn[1].LastBlock;
    else
      throw Exception("invalid transfer data");
  }
  LastTransferBlock = std::max(LastTransferBlock, state.Data.LastBlock);
  if (changed) {
    FAPY = kAPY;
    FTotalProfit = 0;
    FDailyProfit = 0;
    // Sums are rebuilt from the stored rewards, not added to, so repeated scans cannot count one
    // twice. With StartWeek at 45000, a reward at 45000.25 is in the daily sum and one at 44999.9
    // is not.
    for (TStaking& s : FStakings) {
      s.Profit = 0;
      s.DailyProfit = 0;
      for (const TProfit& p : s.Profits) {
        s.Profit += p.Amount;
        if (p.D > StartWeek) s.DailyProfit += p.Amount;
      }
      FTotalProfit += s.Profit;
      FDailyProfit += s.DailyProfit;
    }
  }
  return changed;
}

void TStakingCore::DoUpdateStaking() {
  // Numbers follow the ID order, while the display order is newest first. Stakes 5 and 9 get 1 and
  // 2, and 9, if newer, is shown first as number 2. The stable sort keeps equal dates in ID order.
  std::sort(FStakings.begin(), FStakings.end(),
            [](const TStaking& a, const TStaking& b) { return a.ID < b.ID; });
  for (size_t i = 0; i < FStakings.size(); ++i) FStakings[i].Num = static_cast<int32_t>(i + 1);
  std::stable_sort(FStakings.begin(), FStakings.end(),
                   [](const TStaking& a, const TStaking& b) { return a.StakeDate > b.StakeDate; });
  UI.SetStakingBalance(FStakingSymbol, FStakingAmount);
  UI.DoUpdateStakings(FStakings);
}

void TStakingCore::DoUpdateProfit() {
  UI.DoUpdateStakingProfit(FTotalProfit, FDailyProfit, FAPY, FProfitLeftDays);
}

}  // namespace norvex
