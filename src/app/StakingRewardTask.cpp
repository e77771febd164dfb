/*
 * Runs one action, the FOnSend callback, from two timers: the task timer fires at multiples of
 * FPeriod counted from FInitDateTime, and the restart timer repeats the request until UpdateTimer
 * sees a reward younger than the period. DoSwitchNetwork has to run first, since it sets the start
 * of the week, the period and FTaskEnable, without which SetAccount and UpdateTimer return at
 * once. SetAccount then looks up the token, arms the task timer and checks the latest reward.
 */
#include "app/StakingRewardTask.h"

#include <algorithm>

#include <mutex>
#include <nlohmann/json.hpp>

#include "lib/Log.h"
#include "net/Timer.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesStaking.h"
#include "queries/QueriesTokens.h"

namespace norvex {
namespace {

constexpr const char* kLogCategory = "task_staking_reward";

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 86400 is 0, but the
// second before 1970 belongs to day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Day 4, a Monday, gives (4 + 3) % 7 = 0 and stays; day -4, a Sunday, gives 6 and goes back to day
// -10.
TUnixTime StartOfWeekUtc(TUnixTime Time) {
  const int64_t days = FloorDiv(Time.Data, 86400);
  // Day 0 of Unix time was a Thursday: (days + 3) mod 7 counts from Monday.
  const int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
  return TUnixTime{(days - fromMonday) * 86400};
}

TStakingRewardTask::TStakingRewardTask(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                                       std::function<void()> OnSend, TClock Now)
    : Blockchain(Blockchain),
      QueriesCore(QueriesCore),
      FOnSend(std::move(OnSend)),
      Now(std::move(Now)),
      TimerTask(std::make_unique<TTimer>(1000)),
      TimerRestart(std::make_unique<TTimer>(kRestartIntervalMs)) {
  TimerTask->SetOnTimer([this] { OnTaskTimer(); });
  TimerRestart->SetOnTimer([this] { OnRestartTimer(); });
}

// Defined here because the header only declares TTimer, and unique_ptr needs the complete type to
// delete it.
TStakingRewardTask::~TStakingRewardTask() = default;

void TStakingRewardTask::DoSwitchNetwork(const std::string& /*NetworkName*/,
                                         const nlohmann::ordered_json* jsConfig) {
  FInitDateTime = StartOfWeekUtc(Now());
  LastRewardID = 0;
  FTaskEnable = false;
  // Timers of the network left behind would keep sending its reward requests on this one.
  TimerTask->SetEnabled(false);
  TimerRestart->SetEnabled(false);
  if (jsConfig == nullptr || !jsConfig->is_object() || !jsConfig->contains("miner")) return;
  const auto& miner = (*jsConfig)["miner"];
  if (!miner.is_object()) return;
  const auto use = miner.find("use_staking");
  FTaskEnable = use != miner.end() && use->is_boolean() && use->get<bool>();
  const auto period = miner.find("staking_reward_period");
  FPeriod = period != miner.end() && period->is_number_integer() ? period->get<int32_t>()
                                                                 : kDefaultPeriod;
  // The delay divides by the period: a period that is not positive falls back to the default.
  if (FPeriod <= 0) FPeriod = kDefaultPeriod;
}

// With a period of 3600 and 3700 seconds passed, 100 are into the period and 3500 are left. On an
// exact multiple the result is a full period, not 0, so OnTaskTimer does not send twice for one
// due time.
int64_t TStakingRewardTask::DelayMs() const {
  const int64_t seconds = Now().Data - FInitDateTime.Data;
  const int64_t left = FPeriod - ((seconds % FPeriod) + FPeriod) % FPeriod;
  return left * 1000;
}

void TStakingRewardTask::ArmTask() {
  FDue = TUnixTime{Now().Data + DelayMs() / 1000};
  ArmStep();
}

void TStakingRewardTask::ArmStep() {
  const int64_t leftMs = (FDue.Data - Now().Data) * 1000;
  TimerTask->SetInterval(static_cast<int>(std::clamp<int64_t>(leftMs, 0, kMaxStepMs)));
}

void TStakingRewardTask::SetAccount(int64_t AccountID) {
  if (!FTaskEnable) return;
  TimerTask->SetEnabled(false);
  if (AccountID == 0) {
    // Signed out: retries would send for nobody every 5 minutes.
    TimerRestart->SetEnabled(false);
    return;
  }
  TokenID = QueriesCore.Tokens().GetToken(AccountID, "KOB").TokenID;
  ArmTask();
  TimerTask->SetEnabled(true);
  UpdateTimer();
}

// Age is in seconds. While retries run, a fresh reward stops them; otherwise a missing or overdue
// reward sends at once.
void TStakingRewardTask::UpdateTimer() {
  if (!FTaskEnable || TokenID == 0) return;
  int64_t age = 0;
  const auto reward = TQueriesStaking(Blockchain).GetLastDistribution(TokenID, LastRewardID);
  if (!reward.Newer) return;
  const bool found = reward.Found;
  if (found) {
    LastRewardID = reward.ID;
    age = Now().Data - reward.TimeEvent.Data;
  }
  if (TimerRestart->Enabled()) {
    if (found && age < FPeriod) TimerRestart->SetEnabled(false);
  } else if (!found || age > FPeriod) {
    Send();
  }
}

void TStakingRewardTask::Send() {
  Log(kLogCategory, "Send staking transaction");
  if (FOnSend) FOnSend();
  // Off and on again, so that the retry wait counts from this send.
  TimerRestart->SetEnabled(false);
  TimerRestart->SetEnabled(true);
}

void TStakingRewardTask::OnTaskTimer() {
  if (Now() < FDue) {  // one step of a long wait
    ArmStep();
    return;
  }
  Send();
  ArmTask();
}

void TStakingRewardTask::OnRestartTimer() {
  Log(kLogCategory, "Retry send staking transaction");
  Send();
}

bool TStakingRewardTask::TaskTimerEnabled() const {
  return TimerTask->Enabled();
}
int TStakingRewardTask::TaskTimerInterval() const {
  return TimerTask->Interval();
}
bool TStakingRewardTask::RestartTimerEnabled() const {
  return TimerRestart->Enabled();
}

}  // namespace norvex
