// A client node catches up a generated ledger from a server node over loopback, part by part,
// against a plain loopback TCP copy of the same part bytes, measured in one run.
//
// NORVEX_SYNC_RECORDS sets the number of master records (default 200000).
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "SyncNode.h"
#include "net/MainThread.h"
#include "support/RatioReporter.h"

namespace norvex {
namespace {

using bench::AllParts;
using bench::LoopbackCopy;
using bench::TSyncNode;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both nodes live in this process, so the measured time holds the server's work as well as the
// client's. A catch-up that misses its deadline gives exit code 1.
int Run() {
  const char* records = std::getenv("NORVEX_SYNC_RECORDS");
  const int transfers = records != nullptr ? std::atoi(records) : 200000;
  const fs::path root =
      fs::temp_directory_path() / ("norvex-bench-sync-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so both ledgers start from an
  // empty folder.
  fs::remove_all(root);
  RegisterContracts();
  // The block below ends before the final remove_all, so the client and then the server close
  // their ledgers while their files still exist.
  int result = 0;
  {
    TSyncNode server(root / "server");
    server.Generate(transfers);
    const int64_t target = server.Count();
    // Built before the clock starts, so reading the parts for the reference copy is not charged to
    // the catch-up.
    const std::string parts = AllParts(server.ledger, target);

    server.Join(25901, "127.0.0.1", true);
    TSyncNode client(root / "client");
    const auto start = Clock::now();
    client.Join(25901, "127.0.0.2", false);
    // Reaching the target count is not enough: the exchange must also have left its part-request
    // mode.
    const bool done = ProcessEventsUntil(
        [&] { return !client.exchange->UseRequestPartBlocks() && client.Count() == target; },
        std::chrono::minutes(10));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!done) {
      std::printf("catch-up did not finish: %lld of %lld\n", static_cast<long long>(client.Count()),
                  static_cast<long long>(target));
      result = 1;
    } else {
      const double copy = LoopbackCopy(parts);
      std::printf("catch-up records/s: %.0f\n", static_cast<double>(target) / seconds);
      std::printf("catch-up: %lld master records, %zu part bytes, %.3f s; raw copy %.4f s\n",
                  static_cast<long long>(target), parts.size(), seconds, copy);
      // A raw copy of 0.05 s against a catch-up of 2 s prints 0.0250.
      bench::PrintRatio("catch_up_speed", "catch_up", "raw_loopback_copy", bench::TBetter::Higher,
                        copy / seconds, 4);
    }
  }
  fs::remove_all(root);
  return result;
}

}  // namespace
}  // namespace norvex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return norvex::Run();
}
