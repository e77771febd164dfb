// Runs the registered benchmarks and keeps the real time per iteration of each plain run, so a
// benchmark can print its ratios against a reference measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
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

  // Keyed by the run's full name ("BM_Validate/1/real_time"); a filtered-out run is absent.
  std::map<std::string, double> Times;
  // The last reported value of each user counter ("records/s"), by counter name.
  std::map<std::string, double> Counters;
};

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
