// Runs the registered benchmarks and keeps the real time per iteration of each plain run, so a
// benchmark can print its ratios against a reference measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace norvex::bench {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        for (const auto& [name, counter] : run.counters) Counters[name] = counter.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of a run, when it ran.
  std::optional<double> Time(const std::string& name) const {
    const auto it = Times.find(name);
    return it == Times.end() ? std::nullopt : std::optional<double>(it->second);
  }

  // Keyed by the run's full name ("BM_Validate/1/real_time"); a filtered-out run is absent.
  std::map<std::string, double> Times;
  // The last reported value of each user counter ("records/s"), by counter name.
  std::map<std::string, double> Counters;
};

enum class TBetter { Higher, Lower };

// One result line: "ratio <label> <ours>/<reference> (higher is better): <value>". Every line a
// benchmark prints names its reference and the direction, so no line can be read backwards.
inline void PrintRatio(const std::string& label, const std::string& ours,
                       const std::string& reference, TBetter better, double value, int digits = 3) {
  std::printf("ratio %s %s/%s (%s is better): %.*f\n", label.c_str(), ours.c_str(),
              reference.c_str(), better == TBetter::Higher ? "higher" : "lower", digits, value);
}

// The rate ratio of two runs doing one operation per iteration: reference time over ours, so
// above 1 means ours is faster. Nothing when either run is missing.
inline void PrintSpeed(const TRatioReporter& reporter, const std::string& label,
                       const std::string& oursRun, const std::string& referenceRun,
                       const std::string& reference, const std::string& ours = "ours",
                       int digits = 3) {
  const auto o = reporter.Time(oursRun);
  const auto r = reporter.Time(referenceRun);
  if (o && r && *o > 0) PrintRatio(label, ours, reference, TBetter::Higher, *r / *o, digits);
}

// Initialises the library, runs every selected benchmark through the reporter and shuts down.
// False when the command line holds arguments the library does not know.
inline bool RunBenchmarks(int argc, char** argv, TRatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

}  // namespace norvex::bench
