// The staking reward: the period, the fee walk, the qualifying stakes and their weights.
#include "contracts/ContractStaking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ContractLedger.h"
#include "blockchain/RewardChain.h"
#include "blockchain/StakingChains.h"
#include "contracts/NetworkConstants.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TContractLedger;

constexpr int64_t kRoot = TContractLedger::kRoot;
constexpr int64_t kMiner = TContractLedger::kMiner;
constexpr int64_t kDay = 86400;
// The tests of weight shift their dates by this window: a stake counts from its own time plus the
// window, and an unstake ends it at its own time minus the window.
constexpr int64_t kWindow = kRequestTimeWindowSeconds;

class ContractStakingTest : public ::testing::Test {
 protected:
  // Now is read before the Fund calls because Fund dates its holdings with it. 300000 covers the
  // largest stake any test here makes for Alice or Bob, 200000.
  void SetUp() override {
    L.Bootstrap();
    Alice = L.Register("alice@example.com");
    Bob = L.Register("bob@example.com");
    Now = TUnixTime::Get().Data;
    Fund(Alice, 300000);
    Fund(Bob, 300000);
  }

  // Fn is expected to succeed: there is no rollback here, so an exception goes past the commit to
  // the caller.
  template <class F>
  void InTransaction(F&& Fn) {
    L.Ledger.StartTransaction();
    Fn();
    L.Ledger.CommitTransaction();
    L.Ledger.ApplyUpdates();
  }

  // Time becomes the clock of the token object, which is how a test writes stakes and unstakes
  // dated in the past or the future.
  TToken Holding(int64_t Account, int64_t Time) {
    TToken token;
    token.Init(L.Ledger, TUnixTime{Time});
    RequireResult(token.Get(0, Account, L.IcoID("KOB")));
    return token;
  }

  // A stake as the token contract writes it, dated Time; its block ID.
  int64_t StakeAt(int64_t Account, long double Amount, int64_t Time, uint32_t Days = 90,
                  int64_t Delegate = kMiner) {
    // Hold already owns the monitor in this thread, so this is a nested lock and depends on the
    // monitor being re-entrant. It keeps the append and the count below together.
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    InTransaction([&] { Holding(Account, Time).Stake(L.Units(Amount), Delegate, Days); });
    return L.Ledger.Chain<TStakingChain>().GetCount() - 1;
  }
  void UnstakeAt(int64_t Account, int64_t StakeID, int64_t Time) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    InTransaction(
        [&] { Holding(Account, Time).Unstake(L.Ledger.Chain<TStakingChain>().Get(StakeID)); });
  }
  // A plain transfer from root: user transfers would pay the miner commissions of their own.
  void Fund(int64_t Account, long double Amount) {
    InTransaction([&] {
      TToken to = Holding(Account, Now);
      Holding(kRoot, Now).TransferTo(to, L.Units(Amount), kTransferPlain, 0);
    });
  }
  // Commission transfers to the miner.
  void Commission(long double Amount) {
    // The transfer type makes this count as income of the reward. A plain Fund to the miner, as in
    // the test of its own stake, adds nothing to the sum shared out.
    InTransaction([&] {
      TToken miner = Holding(kMiner, Now);
      Holding(kRoot, Now).TransferTo(miner, L.Units(Amount), kTransferCommission, 0);
    });
  }
  // The miner's "Reward" dated Time; the contract object, for its working lists.
  std::unique_ptr<TContractStaking> Reward(int64_t Time) {
    // The contract is driven directly instead of through L.Send, so the request can take any time
    // and the signature flag has to be set by hand before DoTransaction.
    auto request = L.MakeRequest(kMiner, "Staking", "Reward", "");
    request.TimeEvent = TUnixTime{Time};
    auto contract = std::make_unique<TContractStaking>(kMiner, request, L.Ledger, *L.Queries);
    contract->ValidSigned = true;
    InTransaction([&] { contract->DoTransaction(); });
    return contract;
  }

  // Declared before Hold so that the ledger exists when the lock is taken and outlives it: members
  // are destroyed in reverse order, which releases the monitor first.
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Alice = 0, Bob = 0, Now = 0;
};

TEST_F(ContractStakingTest, FirstRewardSharesNinetyPercentOverTheWeek) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Both stakes predate the week and are equal, so they weigh the same: 60 + 40 = 100 of
  // commission, 90 percent is 90, and each holder gets 45.
  StakeAt(Alice, 200000, Now - 30 * kDay);
  StakeAt(Bob, 200000, Now - 30 * kDay);
  Commission(60);
  Commission(40);
  const TAmount alice = L.Balance(Alice), bob = L.Balance(Bob);
  const auto contract = Reward(Now);
  // With no earlier reward on the chain, the period opens seven days before the request.
  EXPECT_EQ(contract->StartDateTime, Now - 7 * kDay);
  EXPECT_EQ(contract->SumFee, L.Units(90));
  EXPECT_EQ(L.Balance(Alice), alice + L.Units(45));
  EXPECT_EQ(L.Balance(Bob), bob + L.Units(45));

  const auto reward = L.Ledger.Chain<TRewardChain>().GetLastBlock();
  EXPECT_EQ(reward.Data.TokenID, L.Holding(kMiner));
  // The record keeps the full commission of 100, while SumFee of the contract object above is the
  // 90 percent left to share.
  EXPECT_EQ(reward.Data.SumFee, L.Units(100));
  EXPECT_EQ(reward.Data.SumTransfered, L.Units(90));
  EXPECT_EQ(reward.TimeEvent.Data, Now);

  // The next reward starts where this one ended and finds no new commission.
  const auto next = Reward(Now + 60);
  EXPECT_EQ(next->StartDateTime, Now);
  const auto second = L.Ledger.Chain<TRewardChain>().GetLastBlock();
  // A period without commission still writes its record, with zero sums, and that record moves the
  // start of the following period.
  EXPECT_EQ(second.ID, reward.ID + 1);
  EXPECT_EQ(second.Data.SumFee, 0u);
  EXPECT_EQ(second.Data.SumTransfered, 0u);
  EXPECT_EQ(L.Balance(Alice), alice + L.Units(45));
}

TEST_F(ContractStakingTest, QualifyingStakes) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  struct Case {
    const char* Name;
    long double Amount;
    // Seconds before Now. A negative age puts the stake after the reward request: -60 dates it one
    // minute later.
    int64_t Age;
    uint32_t Days;
    int64_t Delegate;
    bool Qualifies;
  } cases[] = {
      {"ordinary", 100000, 30 * kDay, 90, kMiner, true},
      {"below the minimum", 99999, 30 * kDay, 90, kMiner, false},
      {"delegate not whitelisted", 100000, 30 * kDay, 90, 5, false},
      {"whitelisted delegate", 100000, 30 * kDay, 90, 8137, true},
      {"default term ran out", 100000, 91 * kDay, 0, kMiner, false},
      {"default term running", 100000, 89 * kDay, 0, kMiner, true},
      {"made after the request", 100000, -60, 90, kMiner, false},
  };
  // Filled in the order the stakes are written, since the comparison at the end also checks that
  // the contract lists them in chain order.
  std::vector<int64_t> expected;
  for (const auto& c : cases) {
    const int64_t account = L.Register(std::string(c.Name) + "@example.com");
    Fund(account, 100001);
    // Days of 0 selects the default term, which has ended for a stake 91 days old and still runs
    // at 89 days.
    const int64_t id = StakeAt(account, c.Amount, Now - c.Age, c.Days, c.Delegate);
    if (c.Qualifies) expected.push_back(id);
  }
  Commission(10);
  const auto contract = Reward(Now);
  std::vector<int64_t> found;
  for (const auto& entry : contract->ListDataReward) found.push_back(entry.BlockID);
  EXPECT_EQ(found, expected);
}

TEST_F(ContractStakingTest, WeightFollowsTheActivePartOfThePeriod) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Active for half the week: 0.5^1.3 of the amount.
  const int64_t half = StakeAt(Alice, 200000, Now - 7 * kDay / 2 - kWindow);
  // Unstaked before the period began: dropped. Unstaked in the middle: weighted up to then.
  const int64_t early = StakeAt(Bob, 100000, Now - 20 * kDay);
  // This ends ten days back, outside the seven-day period, so the stake leaves the list
  // altogether, and the size checked below is 2 and not 3.
  UnstakeAt(Bob, early, Now - 10 * kDay);
  const int64_t stopped = StakeAt(Bob, 100000, Now - 20 * kDay);
  // The window is added because the contract takes it off again: the active part ends at exactly
  // 3.5 of 7 days, a share of 0.5.
  UnstakeAt(Bob, stopped, Now - 7 * kDay / 2 + kWindow);
  Commission(10);
  const auto contract = Reward(Now);
  ASSERT_EQ(contract->ListDataReward.size(), 2u);
  const auto& first = contract->ListDataReward[0];
  EXPECT_EQ(first.BlockID, half);
  // Reward in the list holds the weighted stake, not the payout. For 200000 it is about 81225
  // tokens, rounded to the nearest smallest unit in long double, so the test must round the same
  // way.
  EXPECT_EQ(first.Reward,
            static_cast<TAmount>(std::nearbyint(std::pow(0.5L, 1.3L) * L.Units(200000))));
  // Checks the ratio against a plain number, independent of the formula repeated above.
  EXPECT_NEAR(static_cast<double>(first.Reward) / static_cast<double>(L.Units(200000)), 0.406,
              0.001);
  const auto& second = contract->ListDataReward[1];
  EXPECT_EQ(second.BlockID, stopped);
  EXPECT_EQ(second.Reward,
            static_cast<TAmount>(std::nearbyint(std::pow(0.5L, 1.3L) * L.Units(100000))));
  // The total is of weights, about 81225 + 40613, not of the 300000 tokens staked.
  EXPECT_EQ(contract->SumAllStaking, first.Reward + second.Reward);
}

TEST_F(ContractStakingTest, BackdatedStakeGainsNothing) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // A request may carry a time up to the engine's window before the node's clock: a stake so
  // dated just before a reward weighs nothing in it.
  StakeAt(Alice, 200000, Now - 30 * kDay);
  // Counting from its time plus the window, this stake starts at Now, where the period ends, so
  // its active part has length zero.
  const int64_t late = StakeAt(Bob, 200000, Now - kWindow);
  Commission(100);
  const TAmount bob = L.Balance(Bob);
  const auto contract = Reward(Now);
  // A stake of zero weight stays in the list, unlike one that was withdrawn before the period.
  ASSERT_EQ(contract->ListDataReward.size(), 2u);
  EXPECT_EQ(contract->ListDataReward[1].BlockID, late);
  EXPECT_EQ(contract->ListDataReward[1].Reward, 0u);
  EXPECT_EQ(L.Balance(Bob), bob);
}

TEST_F(ContractStakingTest, MinersOwnStakeDoesNotStopTheReward) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The miner gets twice what it stakes, so part of its holding stays free beside the stake.
  Fund(kMiner, 200000);
  StakeAt(kMiner, 100000, Now - 30 * kDay);
  StakeAt(Alice, 100000, Now - 30 * kDay);
  Commission(100);
  const TAmount alice = L.Balance(Alice);
  EXPECT_EQ(ErrorOf([&] { Reward(Now); }), "");
  EXPECT_EQ(L.Balance(Alice), alice + L.Units(45));
  // The miner's half of the 90 is not transferred, as it would go from its holding to itself, and
  // the record counts just the 45 paid to Alice.
  EXPECT_EQ(L.Ledger.Chain<TRewardChain>().GetLastBlock().Data.SumTransfered, L.Units(45));
}

TEST_F(ContractStakingTest, RequestPath) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  Commission(10);
  // There are no stakes in this test, yet the request must still add one reward record.
  const int64_t rewards = L.Ledger.Chain<TRewardChain>().GetCount();
  L.Send(kMiner, "Staking", "Reward", "");
  EXPECT_EQ(L.Ledger.Chain<TRewardChain>().GetCount(), rewards + 1);
  EXPECT_EQ(ErrorOf([&] { L.Send(kMiner, "Staking", "Pay", ""); }), "unknown call Pay");
}

}  // namespace
}  // namespace norvex
