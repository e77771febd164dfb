// Node B catches up a generated ledger from node A over loopback, as two processes: this one
// generates A's ledger, starts itself again as A's server and runs B, whose main thread keeps a
// 10 ms timer the whole time. The reference is a plain loopback TCP copy of the same part bytes,
// measured in the same run.
//
// NORVEX_SYNC_RECORDS sets the number of master records (default 1000000).
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SyncNode.h"
#include "net/MainThread.h"

extern char** environ;

namespace norvex {
namespace {

using bench::AllParts;
using bench::LoopbackCopy;
using bench::TSyncNode;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kPort = 25911;

// Node A: serves its ledger until its standard input closes.
int Serve(const fs::path& folder) {
  RegisterContracts();
  TSyncNode server(folder);
  server.Join(kPort, "127.0.0.1", true);
  ProcessEventsUntil(
      [] {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        return ::poll(&in, 1, 0) > 0;
      },
      std::chrono::hours(1));
  return 0;
}

// Starts this program again as node A; its standard input is the returned pipe's write end.
pid_t StartServer(const fs::path& folder, int& feed) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[1]);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string folderText = folder.string();
  std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>("--serve"),
                          const_cast<char*>(folderText.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[0]);
  feed = pipe[1];
  return pid;
}

int Run() {
  const char* records = std::getenv("NORVEX_SYNC_RECORDS");
  const int transfers = records != nullptr ? std::atoi(records) : 1000000;
  const fs::path root =
      fs::temp_directory_path() / ("norvex-bench-node-sync-" + std::to_string(::getpid()));
  fs::remove_all(root);
  RegisterContracts();
  int64_t target = 0;
  std::string parts;
  {
    TSyncNode source(root / "server");
    source.Generate(transfers);
    target = source.Count();
    parts = AllParts(source.ledger, target);
  }
  int feed = -1;
  const pid_t server = StartServer(root / "server", feed);
  if (server < 0) {
    std::printf("node A did not start\n");
    return 1;
  }

  int result = 0;
  {
    TSyncNode client(root / "client");
    // The main thread's timer: the longest time between two of its ticks, beyond its interval.
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(10);
    auto last = Clock::now();
    double longestWait = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const auto now = Clock::now();
      longestWait =
          std::max(longestWait, std::chrono::duration<double, std::milli>(now - last).count() - 10);
      last = now;
    });
    const auto start = Clock::now();
    last = start;
    ticks.start();
    client.Join(kPort, "127.0.0.2", false);
    const bool done = ProcessEventsUntil(
        [&] { return !client.exchange->UseRequestPartBlocks() && client.Count() == target; },
        std::chrono::minutes(20));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ticks.stop();
    if (!done) {
      std::printf("catch-up did not finish: %lld of %lld\n", static_cast<long long>(client.Count()),
                  static_cast<long long>(target));
      result = 1;
    } else {
      const double copy = LoopbackCopy(parts);
      std::printf("node catch-up records/s: %.0f\n", static_cast<double>(target) / seconds);
      std::printf("node catch-up: %lld master records, %zu part bytes, %.3f s; raw copy %.4f s\n",
                  static_cast<long long>(target), parts.size(), seconds, copy);
      std::printf("ratio node_catch_up/raw_loopback_copy (higher is better): %.4f\n",
                  copy / seconds);
      std::printf("main thread longest wait ms during catch-up (lower is better): %.1f\n",
                  longestWait);
    }
  }
  ::close(feed);
  int status = 0;
  ::waitpid(server, &status, 0);
  fs::remove_all(root);
  return result;
}

}  // namespace
}  // namespace norvex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) return norvex::Serve(argv[2]);
  return norvex::Run();
}
