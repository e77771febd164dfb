/*
 * Runs the staking core and the reward sender on a small ledger that each test writes block by
 * block. Helpers add transfers, stakes, unstakes and rewards with chosen times, and T.Reindex()
 * follows before the staking core reads them. Choosing a network and then an account starts the
 * work; results are read from TWatchUI, or from Sends for the reward task. Both objects take the
 * time from Clock, so a test moves time by changing that field, and it calls the timer handlers
 * itself instead of waiting.
 */
#include "app/StakingCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/AppTestSupport.h"
#include "app/NullUI.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "blockchain/RewardChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Transfer.h"

namespace norvex::test {
namespace {

// Monday 2024-01-08 00:00 UTC.
constexpr int64_t kMonday = 1704672000;

struct TWatchUI : TNullUI {
  void DoUpdateStakings(const TStakings& Stakings) override {
    Watch();
    Shown = Stakings;
    ++Updates;
  }
  void DoUpdateStakingProfit(long double Total, long double Daily, long double Apy,
                             int32_t LeftHours) override {
    Watch();
    TotalProfit = Total;
    DailyProfit = Daily;
    APY = Apy;
    ProfitLeft = LeftHours;
  }
  void SetStakingBalance(const std::string& Symbol, long double Amount) override {
    Watch();
    BalanceSymbol = Symbol;
    Balance = Amount;
  }
  // A screen may wait (a dialog) or call back into the core: it is told outside the monitor.
  void Watch() {
    // Counted only once a test has set Ledger; while it is null the monitor isn't looked at.
    if (Ledger != nullptr && Ledger->HeldByThisThread()) ++UnderMonitor;
  }
  const TBlockchain* Ledger = nullptr;
  int UnderMonitor = 0;
  TStakings Shown;
  int Updates = 0;
  // -1 marks a figure not yet reported, so an expected 0 can't pass by default.
  long double TotalProfit = -1, DailyProfit = -1, APY = -1, Balance = -1;
  int32_t ProfitLeft = -1;
  std::string BalanceSymbol;
};

class StakingCoreTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // Day limits and hours are checked against UTC dates, so the machine's own zone must not shift
    // them; tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    Alice = T.AddAccount("alice@mail.test", "pw", {}, "A");
    Kob = T.AddToken(Alice, "KOB", TTokenType::Coin, 2, 0);
    Holding = T.AddHolding(Alice, Kob, 0);
    Pool = T.AddHolding(T.AddAccount("pool@mail.test", "pw", {}, "P"), Kob, 0);
    Move(0, Holding, 100000, 0, 0, kMonday - 10 * 86400);
  }
  template <class C, class B>
  int64_t Append(B& block, int64_t time) {
    // The monitor is held over both steps, so the block and its entry in the master chain appear
    // together to other threads that take it.
    const std::lock_guard chainsLock(T.L.Monitor());
    auto& chain = T.L.Chain<C>();
    block.Status = 1;
    block.TimeEvent.Data = time;
    const int64_t id = chain.Add(block);
    T.L.Chain<TMasterChain>().AddBlock(chain.ID(), block);
    return id;
  }
  int64_t Move(int64_t From, int64_t To, TAmount Delta, uint8_t Type, int64_t Commission,
               int64_t Time) {
    auto t = TTransferChain::NewBlock();
    t.Data.DataType = Type;
    t.Data.Delta = Delta;
    t.Data.CommissionBlock = Commission;
    // From 0 means an issue with no payer, so nothing is debited. Each side records its balance
    // after the transfer and its previous block: a reward of 150 takes Holding from 100000 to
    // 100150. Last is updated only after Append, or the block would name itself as its
    // predecessor.
    if (From != 0) Bal[From] -= Delta;
    Bal[To] += Delta;
    t.Data.Tkn[0] = {From, Bal[From], Last[From]};
    t.Data.Tkn[1] = {To, Bal[To], Last[To]};
    const int64_t id = Append<TTransferChain>(t, Time);
    Last[From] = id;
    Last[To] = id;
    return id;
  }
  int64_t Stake(TAmount Amount, int64_t Delegate, int64_t Time) {
    auto s = TStakingChain::NewBlock();
    s.Data.TokenID = Holding;
    s.Data.Amount = Amount;
    s.Data.StakeDays = 90;
    s.Data.DelegateAccountID = Delegate;
    // Links to the previous stake, 0 for the first. Bal is untouched: staking moves no tokens
    // here.
    s.Data.FromBlock = LastStake;
    return LastStake = Append<TStakingChain>(s, Time);
  }
  int64_t Unstake(int64_t Staking, int64_t Time) {
    auto u = TUnstakingChain::NewBlock();
    u.Data.StakingBlock = Staking;
    u.Data.FromBlock = LastUnstake;
    return LastUnstake = Append<TUnstakingChain>(u, Time);
  }

  int64_t Alice = 0, Kob = 0, Holding = 0, Pool = 0, LastStake = 0, LastUnstake = 0;
  std::map<int64_t, TAmount> Bal;
  std::map<int64_t, int64_t> Last;
  int64_t Clock = kMonday + 3 * 86400 + 5 * 3600 + 30 * 60;  // Thursday 05:30 UTC
  TWatchUI UI;
  // Declared after UI and Clock, which it uses, so it is built after them and destroyed before
  // them.
  TStakingCore Core{T.L, Q, UI, [this] { return TUnixTime{Clock}; }};
};

TEST_F(StakingCoreTest, StakesRewardsAndTheDailyFigures) {
  const int64_t undelegated = Stake(10000, 0, kMonday - 5 * 86400);
  const int64_t delegated = Stake(20000, 2, kMonday - 4 * 86400);
  Unstake(undelegated, kMonday - 86400);
  // Type 2 transfers naming the stake count as its reward: 150 + 50 = 200 units, shown as 2.0 with
  // two decimals. Only the 50 falls on Thursday, hence 0.5 for the day; the 999 of type 0 would
  // have added 9.99.
  Move(Pool, Holding, 150, 2, delegated, kMonday + 2 * 86400);             // Wednesday
  Move(Pool, Holding, 50, 2, delegated, kMonday + 3 * 86400 + 3600);       // Thursday 01:00
  Move(Pool, Holding, 999, 0, delegated, kMonday + 3 * 86400 + 2 * 3600);  // no reward
  T.Reindex();

  Core.DoSwitchNetwork("testnet");
  Core.SetAccount(Alice);
  ASSERT_EQ(UI.Shown.size(), 2u);
  EXPECT_EQ(UI.Shown[0].ID, delegated) << "newest first";
  EXPECT_EQ(UI.Shown[0].Num, 2);
  EXPECT_EQ(UI.Shown[0].DelegateAccountID, 2);
  EXPECT_FALSE(UI.Shown[0].Unstaked);
  EXPECT_EQ(UI.Shown[0].Amount, 200.0L);
  EXPECT_EQ(UI.Shown[0].Profit, 2.0L);
  EXPECT_EQ(UI.Shown[0].DailyProfit, 0.5L);
  EXPECT_EQ(UI.Shown[1].ID, undelegated);
  EXPECT_EQ(UI.Shown[1].Num, 1);
  EXPECT_TRUE(UI.Shown[1].Unstaked);
  EXPECT_EQ(UI.TotalProfit, 2.0L);
  EXPECT_EQ(UI.DailyProfit, 0.5L);
  EXPECT_EQ(UI.APY, 15.0L);
  // At 05:30 only the full hour is subtracted, giving 19.
  EXPECT_EQ(UI.ProfitLeft, 24 - 5);
  EXPECT_EQ(UI.BalanceSymbol, "KOB");

  // The first update after midnight recomputes the figures without a new reward.
  Clock += 86400;
  const int updates = UI.Updates;
  Core.DoStaking();
  EXPECT_GT(UI.Updates, updates);
  EXPECT_EQ(UI.DailyProfit, 0.0L);
  EXPECT_EQ(UI.TotalProfit, 2.0L);
}

TEST_F(StakingCoreTest, ScreensAreToldAfterTheLedgerIsLetGo) {
  Stake(10000, 0, kMonday - 5 * 86400);
  T.Reindex();
  UI.Ledger = &T.L;
  Core.DoSwitchNetwork("testnet");
  Core.SetAccount(Alice);
  // A stake the last scan has not seen: the next one tells the screens.
  Stake(5000, 2, kMonday - 86400);
  T.Reindex();
  const int updates = UI.Updates;
  Core.DoStaking();
  // Without a new update the zero below would prove nothing.
  ASSERT_GT(UI.Updates, updates);
  ASSERT_EQ(UI.Shown.size(), 2u);
  EXPECT_EQ(UI.UnderMonitor, 0);
}

TEST_F(StakingCoreTest, MinersAndTermsPerNetwork) {
  Core.DoSwitchNetwork("elsewhere");
  EXPECT_EQ(Core.Miners(), TMiners{1});
  EXPECT_TRUE(Core.StakingPeriods().empty());
  Core.DoSwitchNetwork("mainnet");
  EXPECT_EQ(Core.Miners(), (TMiners{1, 2, 3, 4, 15, 19, 8066, 8137}));
  Core.DoSwitchNetwork("private");
  EXPECT_EQ(Core.Miners(), TMiners{1});
  // These are the terms set for mainnet, so the order of the switches matters.
  EXPECT_EQ(Core.StakingPeriods(), (TStakingPeriods{18, 12, 6, 3})) << "terms kept";
}

class StakingRewardTaskTest : public StakingCoreTest {
 protected:
  void AddReward(int64_t Time, int64_t Token = 0) {
    auto r = TRewardChain::NewBlock();
    r.Data.DataType = kRewardStaking;
    r.Data.TokenID = Token == 0 ? Holding : Token;
    Append<TRewardChain>(r, Time);
  }
  int Sends = 0;
  // The task's timers belong to the main thread, so the application object comes first.
  QCoreApplication& App = AppTestApp();
  TStakingRewardTask Task{T.L, Q, [this] { ++Sends; }, [this] { return TUnixTime{Clock}; }};
};

TEST_F(StakingRewardTaskTest, PeriodFallsOnMultiplesFromMondayAndRetriesUntilAFreshReward) {
  EXPECT_EQ(StartOfWeekUtc(TUnixTime{kMonday + 6 * 86400 + 86399}).Data, kMonday);
  EXPECT_EQ(StartOfWeekUtc(TUnixTime{kMonday}).Data, kMonday);
  T.Reindex();
  const nlohmann::ordered_json config = {{"miner", {{"use_staking", true}}}};
  Task.DoSwitchNetwork("testnet", &config);
  EXPECT_TRUE(Task.TaskEnable());
  EXPECT_EQ(Task.Period(), 3600);
  EXPECT_EQ(Task.InitDateTime().Data, kMonday);
  // Clock is 279000 s after Monday; 279000 mod 3600 is 1800, so 1800 s remain.
  EXPECT_EQ(Task.DelayMs(), 30 * 60 * 1000) << "05:30 waits for 06:00";

  Task.SetAccount(Alice);
  EXPECT_EQ(Sends, 0) << "an empty reward chain is not looked at";
  AddReward(Clock - 60, Pool);  // another miner's reward
  Task.SetAccount(Alice);
  EXPECT_TRUE(Task.TaskTimerEnabled());
  EXPECT_EQ(Task.TaskTimerInterval(), 30 * 60 * 1000);
  EXPECT_EQ(Sends, 1) << "no reward of this node yet: sent at once";
  EXPECT_TRUE(Task.RestartTimerEnabled());

  AddReward(Clock - 7200);  // older than the period: retries go on
  Task.UpdateTimer();
  EXPECT_TRUE(Task.RestartTimerEnabled());
  EXPECT_EQ(Sends, 1);

  AddReward(Clock - 60);
  Task.UpdateTimer();
  EXPECT_FALSE(Task.RestartTimerEnabled()) << "a fresh reward stops the retries";

  Clock += 1800;
  // At 06:00 the boundary is reached, so it sends and arms a whole period.
  Task.OnTaskTimer();
  EXPECT_EQ(Sends, 2);
  EXPECT_EQ(Task.TaskTimerInterval(), 3600 * 1000);
  Task.OnRestartTimer();
  EXPECT_EQ(Sends, 3);
}

// A 30-day period is longer than a timer's 32-bit interval: the wait is armed in steps and
// sends only when the whole period has passed.
TEST_F(StakingRewardTaskTest, PeriodLongerThanATimerIntervalIsWaitedInSteps) {
  AddReward(Clock - 60);  // fresh: no send at sign-in
  T.Reindex();
  const int64_t period = 30 * 86400;
  const nlohmann::ordered_json config = {
      {"miner", {{"use_staking", true}, {"staking_reward_period", period}}}};
  Task.DoSwitchNetwork("testnet", &config);
  // 2592000 - 279000 = 2313000 s, or 2313000000 ms, above the 32-bit limit of 2147483647.
  const int64_t wait = period - (Clock - kMonday);
  ASSERT_EQ(Task.DelayMs(), wait * 1000);
  Task.SetAccount(Alice);
  ASSERT_EQ(Sends, 0);
  for (int64_t passed = 0; passed < wait; passed += 86400) {
    SCOPED_TRACE(passed);
    EXPECT_TRUE(Task.TaskTimerEnabled());
    EXPECT_GT(Task.TaskTimerInterval(), 0);
    EXPECT_LE(Task.TaskTimerInterval(), 86400 * 1000);
    Clock += std::min<int64_t>(86400, wait - passed);
    Task.OnTaskTimer();
    // 26 full days pass without a send; the 27th step, 66600 s, completes the wait.
    EXPECT_EQ(Sends, passed + 86400 < wait ? 0 : 1);
  }
  EXPECT_EQ(Sends, 1);
  EXPECT_EQ(Task.TaskTimerInterval(), 86400 * 1000) << "the next period, first step";
}

TEST_F(StakingRewardTaskTest, ConfigurationWithoutMinerOrWithABadPeriod) {
  Task.DoSwitchNetwork("testnet", nullptr);
  EXPECT_FALSE(Task.TaskEnable());
  Task.SetAccount(Alice);
  EXPECT_EQ(Sends, 0);
  const nlohmann::ordered_json zero = {
      {"miner", {{"use_staking", true}, {"staking_reward_period", 0}}}};
  Task.DoSwitchNetwork("testnet", &zero);
  // A period of 0 has no multiples to wait for, so the default replaces it.
  EXPECT_EQ(Task.Period(), TStakingRewardTask::kDefaultPeriod);
  EXPECT_GT(Task.DelayMs(), 0);
}

TEST_F(StakingRewardTaskTest, SignOutAndASwitchAwayFromAMinerStopBothTimers) {
  AddReward(Clock - 60, Pool);  // another miner's reward only
  T.Reindex();
  const nlohmann::ordered_json miner = {{"miner", {{"use_staking", true}}}};
  const nlohmann::ordered_json other = nlohmann::ordered_json::object();
  const struct {
    const char* Name;
    std::function<void()> Leave;
  } cases[] = {
      {"sign-out", [&] { Task.SetAccount(0); }},
      {"network without configuration", [&] { Task.DoSwitchNetwork("devnet", nullptr); }},
      {"network without a miner", [&] { Task.DoSwitchNetwork("devnet", &other); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Task.DoSwitchNetwork("testnet", &miner);
    Task.SetAccount(Alice);  // no reward yet: sent at once, retries armed
    // Each case must start with both timers running, or finding them stopped would mean nothing.
    ASSERT_TRUE(Task.TaskTimerEnabled());
    ASSERT_TRUE(Task.RestartTimerEnabled());
    c.Leave();
    EXPECT_FALSE(Task.TaskTimerEnabled());
    EXPECT_FALSE(Task.RestartTimerEnabled());
  }
}

}  // namespace
}  // namespace norvex::test
