// On a miner node: sends the staking reward request at a fixed period counted from Monday 00:00
// UTC, and again every 5 minutes until the chain shows a fresh reward for the node's account.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/StakingCore.h"

namespace norvex {

class TTimer;

class TStakingRewardTask {
 public:
  static constexpr int kRestartIntervalMs = 300000;
  static constexpr int32_t kDefaultPeriod = 3600;
  // A timer's interval is a 32-bit count of milliseconds: longer waits are armed in steps.
  static constexpr int kMaxStepMs = 86400000;

  // OnSend builds and sends the reward request (the core's staking-reward operation).
  TStakingRewardTask(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                     std::function<void()> OnSend, TClock Now = TUnixTime::Get);
  ~TStakingRewardTask();
  TStakingRewardTask(const TStakingRewardTask&) = delete;
  TStakingRewardTask& operator=(const TStakingRewardTask&) = delete;

  void DoSwitchNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig);
  void SetAccount(int64_t AccountID);
  void UpdateTimer();

  // The wait until the next multiple of the period counted from InitDateTime.
  int64_t DelayMs() const;
  bool TaskEnable() const { return FTaskEnable; }
  int32_t Period() const { return FPeriod; }
  TUnixTime InitDateTime() const { return FInitDateTime; }
  bool TaskTimerEnabled() const;
  int TaskTimerInterval() const;
  bool RestartTimerEnabled() const;

  // What the timers' events do, reachable by tests without waiting for them.
  void OnTaskTimer();
  void OnRestartTimer();

 private:
  void Send();
  // Arms the task timer for the next multiple of the period, or the first step towards it.
  void ArmTask();
  void ArmStep();

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  std::function<void()> FOnSend;
  TClock Now;
  TUnixTime FInitDateTime{};
  TUnixTime FDue{};  // when the task timer's wait ends
  int32_t FPeriod = kDefaultPeriod;
  std::unique_ptr<TTimer> TimerTask;
  std::unique_ptr<TTimer> TimerRestart;
  int64_t TokenID = 0;
  bool FTaskEnable = false;
  int64_t LastRewardID = 0;
};

// Monday 00:00 UTC of the week that holds Time.
TUnixTime StartOfWeekUtc(TUnixTime Time);

}  // namespace norvex
