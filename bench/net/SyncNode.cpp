/*
 * Builds a ledger node that can fill itself with generated transfers and join a loopback network,
 * and times a bare TCP copy to compare it with. A node opens its ledger on construction, while its
 * exchange exists only after Join, so a source can be generated before any peer sees it. AllParts
 * walks the ledger in the same part steps a client requests, and LoopbackCopy sends those bytes
 * through one connection.
 */
#include "SyncNode.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "LedgerGenerator.h"
#include "blockchain/Master.h"
#include "blockchain/PartFiles.h"

namespace norvex::bench {

TSyncNode::TSyncNode(const std::filesystem::path& folder) {
  ledger.Open("localnet", folder.string(), nullptr, false);
  queries = std::make_unique<TQueriesCore>(ledger);
  engine = std::make_unique<TContractCore>(ledger, *queries);
}

// Members are destroyed only after this body, so the exchange, which was built on the ledger, is
// dropped by hand before the ledger closes.
TSyncNode::~TSyncNode() {
  exchange.reset();
  ledger.Close();
}

void TSyncNode::Generate(int transfers) {
  test::TLedgerGenerator generator(2026);
  ledger.SetCachedUpdates(true);
  generator.ExecuteTransfers(ledger, transfers);
  // The batch is applied while caching is still on; only then does the ledger return to its
  // uncached mode.
  ledger.ApplyUpdates();
  ledger.SetCachedUpdates(false);
}

void TSyncNode::Join(uint16_t port, const std::string& ip4, bool server) {
  TNetExchangeSettings settings;
  // With no seed hosts, the server list in the config below is what names the peer.
  settings.NetCore.SeedHosts.clear();
  settings.NetCore.Port = port;
  settings.NetCore.ConnectionIntervalMs = 20;
  exchange = std::make_unique<TNetExchange>(ledger, *engine, nullptr, settings);
  nlohmann::json config = {{"servers", {"127.0.0.1"}},
                           {"net", {{"ip4", ip4}, {"server-enabled", server}}}};
  std::string dataPath;
  {
    // The monitor is held just for reading the path and is released before the exchange switches
    // network.
    const std::lock_guard chainsLock(ledger.Monitor());
    dataPath = ledger.DataPath();
  }
  exchange->DoSwitchNetwork("localnet", &config, dataPath + ".temp", false);
}

int64_t TSyncNode::Count() {
  const std::lock_guard lock(ledger.Monitor());
  return ledger.Chain<TMasterChain>().Count();
}

std::string AllParts(TBlockchain& ledger, int64_t count) {
  std::string bytes;
  for (int64_t from = 0; from < count;) {
    std::ostringstream part(std::ios::binary);
    ledger.GetPartBlocks(from, part);
    bytes += std::move(part).str();
    // Parts are inclusive: one ending at record 999 makes the next start at 1000. A count of 0
    // yields an empty string.
    from = GetPartBounds(count, from).To + 1;
  }
  return bytes;
}

double LoopbackCopy(const std::string& bytes) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0, so bind picks a free one and getsockname writes it into address, which
  // the sender then connects to.
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const auto start = std::chrono::steady_clock::now();
  // Sending needs its own thread: with one thread, send would block once the socket buffers
  // filled, with nobody receiving.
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
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(in);
  ::close(listener);
  return seconds;
}

}  // namespace norvex::bench
