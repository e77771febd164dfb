// The staking list offscreen: a rebuild that keeps every row (the same stakes come back after a
// block) against one that makes every row anew, both of 200 stakes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "../../tests/app/NullAppCore.h"
#include "app/AppRefs.h"
#include "support/RatioReporter.h"
#include "support/ScreenBench.h"
#include "ui/staking/StakingListForm.h"

namespace {

// Feeds a staking form 200 stakes per iteration, either the same set each time or two sets in
// turn. The stakes are made before the timed loops, so only the form's update is measured. The
// printed ratio is kept rows over new rows, so a value below 1 means that keeping rows is cheaper.
constexpr int kStakes = 200;
constexpr int kWidth = 346;
constexpr int kHeight = 720;

class TBenchCore : public norvex::test::TNullAppCore {
 public:
  std::string GetStakingSymbol() override { return "KOB"; }
  // An Amount of 1000 gives "1000.00", or "1000.00 KOB" with the symbol.
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    char text[64];
    std::snprintf(text, sizeof text, "%.2Lf", Amount);
    return WithSymbol ? std::string(text) + " " + Symbol : text;
  }
};

// Only the ID depends on FirstID; all other fields repeat from set to set. FirstID 1 gives IDs 1
// to 200 and 201 gives 201 to 400, with none in common.
norvex::TStakings Stakes(int64_t FirstID) {
  norvex::TStakings stakes;
  for (int i = 0; i < kStakes; ++i) {
    norvex::TStaking stake;
    stake.ID = FirstID + i;
    stake.Num = i + 1;
    stake.Symbol = "KOB";
    stake.Amount = 1000 + i;
    stake.StakeDate = 45000 + i;
    stake.StakeDays = 365;
    stakes.push_back(stake);
  }
  return stakes;
}

void BM_StakingKeepRows200(benchmark::State& State) {
  norvex::ui::TStakingListForm form(nullptr, [] { return 45500.0; });
  form.resize(kWidth, kHeight);
  const norvex::TStakings stakes = Stakes(1);
  // Fills the list before timing, so the first measured update also meets existing rows.
  form.DoUpdateStakings(stakes);
  for (auto _ : State) form.DoUpdateStakings(stakes);
}

void BM_StakingNewRows200(benchmark::State& State) {
  norvex::ui::TStakingListForm form(nullptr, [] { return 45500.0; });
  form.resize(kWidth, kHeight);
  const norvex::TStakings first = Stakes(1);
  const norvex::TStakings second = Stakes(1 + kStakes);
  bool flip = false;
  for (auto _ : State) {
    // Starts with second, then alternates, so no update repeats an ID of the one before it.
    form.DoUpdateStakings(flip ? first : second);
    flip = !flip;
  }
}

BENCHMARK(BM_StakingKeepRows200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StakingNewRows200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<TBenchCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        norvex::bench::PrintTimeRatio(
            Reporter, "staking_keep_rows_200", "BM_StakingKeepRows200/real_time",
            "BM_StakingNewRows200/real_time", "staking_keep_rows_200", "staking_new_rows_200");
      });
}
