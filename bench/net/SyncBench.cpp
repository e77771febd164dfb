// A client node catches up a generated ledger from a server node over loopback, part by part,
// against a plain loopback TCP copy of the same part bytes, measured in one run.
//
// NORVEX_SYNC_RECORDS sets the number of master records (default 200000).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "blockchain/PartFiles.h"
#include "contracts/ContractCore.h"
#include "net/MainThread.h"
#include "net/NetExchange.h"
#include "queries/QueriesCore.h"
#include "support/RatioReporter.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
  void Join(uint16_t port, const std::string& ip4, bool server) {
    TNetExchangeSettings settings;
    settings.NetCore.SeedHosts.clear();
    settings.NetCore.Port = port;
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

int Run() {
  const char* records = std::getenv("NORVEX_SYNC_RECORDS");
  const int transfers = records != nullptr ? std::atoi(records) : 200000;
  const fs::path root =
      fs::temp_directory_path() / ("norvex-bench-sync-" + std::to_string(::getpid()));
  fs::remove_all(root);
  RegisterContracts();
  int result = 0;
  {
    Node server(root / "server");
    test::TLedgerGenerator generator(2026);
    server.ledger.SetCachedUpdates(true);
    generator.ExecuteTransfers(server.ledger, transfers);
    server.ledger.ApplyUpdates();
    server.ledger.SetCachedUpdates(false);
    const int64_t target = server.Count();
    const std::string parts = AllParts(server.ledger, target);

    server.Join(25901, "127.0.0.1", true);
    Node client(root / "client");
    const auto start = Clock::now();
    client.Join(25901, "127.0.0.2", false);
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
