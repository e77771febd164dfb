// Node B catches up a generated ledger from node A over loopback, as two processes: this one
// generates A's ledger, starts itself again as A's server and runs B, whose main thread keeps a
// 10 ms timer the whole time. The reference is a plain loopback TCP copy of the same part bytes,
// measured in the same run.
//
// NORVEX_SYNC_RECORDS sets the number of master records (default 1000000).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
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
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "blockchain/PartFiles.h"
#include "contracts/ContractCore.h"
#include "net/MainThread.h"
#include "net/NetExchange.h"
#include "queries/QueriesCore.h"

extern char** environ;

namespace norvex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kPort = 25911;

struct Node {
  explicit Node(const fs::path& folder) {
    ledger.Open("localnet", folder.string(), nullptr, false);
    queries = std::make_unique<TQueriesCore>(ledger);
    engine = std::make_unique<TContractCore>(ledger, *queries);
  }
  ~Node() {
    exchange.reset();
    ledger.Close();
  }
  void Join(const std::string& ip4, bool server) {
    TNetExchangeSettings settings;
    settings.NetCore.SeedHosts.clear();
    settings.NetCore.Port = kPort;
    settings.NetCore.ConnectionIntervalMs = 20;
    exchange = std::make_unique<TNetExchange>(ledger, *engine, nullptr, settings);
    nlohmann::json config = {{"servers", {"127.0.0.1"}},
                             {"net", {{"ip4", ip4}, {"server-enabled", server}}}};
    std::string dataPath;
    {
      const std::lock_guard chainsLock(ledger.Monitor());
      dataPath = ledger.DataPath();
    }
    exchange->DoSwitchNetwork("localnet", &config, dataPath + ".temp", false);
  }
  int64_t Count() {
    const std::lock_guard lock(ledger.Monitor());
    return ledger.Chain<TMasterChain>().Count();
  }

  TBlockchain ledger;
  std::unique_ptr<TQueriesCore> queries;
  std::unique_ptr<TContractCore> engine;
  std::unique_ptr<TNetExchange> exchange;
};

// Every part the client asks for, as the server answers it.
std::string AllParts(TBlockchain& ledger, int64_t count) {
  std::string bytes;
  for (int64_t from = 0; from < count;) {
    std::ostringstream part(std::ios::binary);
    ledger.GetPartBlocks(from, part);
    bytes += std::move(part).str();
    from = GetPartBounds(count, from).To + 1;
  }
  return bytes;
}

// Seconds to copy the bytes through one loopback TCP connection.
double LoopbackCopy(const std::string& bytes) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const auto start = Clock::now();
  std::thread sender([&] {
    const int out = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(out, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      size_t sent = 0;
      while (sent < bytes.size()) {
        const ssize_t n = ::send(out, bytes.data() + sent, bytes.size() - sent, 0);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
    }
    ::close(out);
  });
  const int in = ::accept(listener, nullptr, nullptr);
  std::vector<char> buffer(1 << 16);
  size_t received = 0;
  while (received < bytes.size()) {
    const ssize_t n = ::recv(in, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    received += static_cast<size_t>(n);
  }
  sender.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ::close(in);
  ::close(listener);
  return seconds;
}

// Node A: serves its ledger until its standard input closes.
int Serve(const fs::path& folder) {
  RegisterContracts();
  Node server(folder);
  server.Join("127.0.0.1", true);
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
    Node source(root / "server");
    test::TLedgerGenerator generator(2026);
    source.ledger.SetCachedUpdates(true);
    generator.ExecuteTransfers(source.ledger, transfers);
    source.ledger.ApplyUpdates();
    source.ledger.SetCachedUpdates(false);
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
    Node client(root / "client");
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
    client.Join("127.0.0.2", false);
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
