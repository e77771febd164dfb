// The node link's handlers on a peer's message: the client side (what the chosen server sends),
// the server side (what an accepted client sends), the server change and the remote command.
// Each input runs on a fresh link whose connection attempts are only recorded, so nothing leaves
// the process; a handler may refuse (a panic for another network) but never crash, never hang
// and never deliver block data past the inflation bound.
//
// Input: byte 0 picks the handler, byte 1 the link's state, the rest is the message body (or the
// text of the server change and the remote command).
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/Types.h"
#include "net/MainThread.h"
#include "net/NetCore.h"
#include "net/NodePackages.h"
#include "net/WorkerThread.h"

namespace norvex {

struct TNetCoreFuzzAccess {
  static void Client(TNetCore& core, const TPackages& packages) { core.ClientDispatch(packages); }
  static void Server(TNetCore& core, const TPackages& packages, TNodeSocket& sender) {
    core.ServerDispatch(packages, &sender);
  }
  static void ChangeServer(TNetCore& core, const std::string& text) { core.ChangeServer(text); }
  static void Remote(TNetCore& core, const std::string& text, const std::string& from) {
    core.RemoteCommand(text, from);
  }
  static void UseService(TNetCore& core, const std::string& address) {
    core.FUseService = true;
    core.FServiceAddress = address;
  }
};

}  // namespace norvex

namespace {

using namespace norvex;

constexpr std::size_t kMaxInflated = 1 << 20;

struct TEvents : INetCoreEvents {
  std::size_t Delivered = 0;
  void Check(const TData& data) {
    for (const auto& block : data)
      if (block.size() > kMaxInflated && block.size() > Limit) std::abort();
    Delivered += data.size();
  }
  void AccumulatedTransactionsReceived(const TData& data) override { Check(data); }
  void BlocksReceived(const TData& data) override { Check(data); }
  void PartBlocksReceived(const TData& data) override { Check(data); }
  void RequestBlocks(int64_t, std::vector<uint8_t>& stream) override { stream.assign(3, 'b'); }
  void RequestPartBlocks(int64_t, std::vector<uint8_t>& stream) override {
    stream.assign(2000, 'p');
  }
  void Connected(bool, const std::string&) override {}
  void Alive() override {}
  void Command(const std::string&) override {}
  std::size_t Limit = 0;  // the input's size: plain block data is delivered as it came
};

const char* const kFrom[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", ""};

void Run(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint8_t mode = data[0] % 4;
  const uint8_t state = data[1];
  const std::vector<uint8_t> body(data + 2, data + size);

  TNetCoreSettings settings;
  settings.SeedHosts.clear();
  settings.Port = 1;
  settings.ConnectionIntervalMs = 1;
  settings.AccumulatedIntervalMs = 1;
  settings.MaxInflatedSize = kMaxInflated;
  settings.ConnectClient = [](const std::string&) {};
  TEvents events;
  events.Limit = size;
  TNetCore core(nullptr, settings);
  core.SetEvents(&events);
  core.SetOnLog([](const std::string&) {});
  // This node is 127.0.0.1; it is the current server when it heads the server hosts.
  nlohmann::json config = nlohmann::json::object();
  config["servers"] = (state & 1) ? nlohmann::json{"127.0.0.1", "127.0.0.2"}
                                  : nlohmann::json{"127.0.0.2", "127.0.0.1"};
  config["net"] = {{"ip4", "127.0.0.1"}, {"server-enabled", false}};
  core.DoSwitchNetwork("devnet", &config, false);
  if (state & 2) TNetCoreFuzzAccess::UseService(core, kFrom[(state >> 4) % 4]);

  TNodeSocket sender;
  sender.SetOnLog([](const std::string&) {});
  const std::string text(body.begin(), body.end());
  try {
    switch (mode) {
      case 0:
        TNetCoreFuzzAccess::Client(core, TNetStream(body).ReadPackages());
        break;
      case 1:
        TNetCoreFuzzAccess::Server(core, TNetStream(body).ReadPackages(), sender);
        // What a server collected goes out as the timer would send it.
        core.ProcessAccumulated();
        break;
      case 2:
        TNetCoreFuzzAccess::ChangeServer(core, text);
        break;
      default:
        TNetCoreFuzzAccess::Remote(core, text, kFrom[(state >> 2) % 4]);
        break;
    }
  } catch (const EPanicException&) {
    // Another network's server: the owner stops the node.
  }
  // Inflations end on the main thread; none may hang.
  if (!WaitForWorkers(std::chrono::seconds(20))) std::abort();
}

std::vector<uint8_t> Body(const TPackages& packages) {
  TNetStream stream;
  stream.WriteHeader(static_cast<int32_t>(packages.size()));
  for (const auto& package : packages) stream.WritePackage(package.typ, package.obj);
  return stream.Bytes();
}

void WriteSeeds(const std::string& folder) {
  std::vector<uint8_t> big(5000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 13);
  const auto text = [](const char* t) { return StringToBytes(t); };
  struct TSeed {
    const char* Name;
    uint8_t Mode;
    uint8_t State;
    std::vector<uint8_t> Body;
  };
  const TSeed seeds[] = {
      {"client-blocks", 0, 0, Body({{BLOCKS_DATA, text("abc")}})},
      {"client-zip", 0, 0, Body({{BLOCKS_ZIPDATA, ZipBlockData(big)}})},
      {"client-mixed", 0, 1,
       Body({{BLOCKS_DATA, text("a")},
             {BLOCKS_ZIPDATA, ZipBlockData(big)},
             {BLOCKS_DATA, text("c")}})},
      {"client-parts", 0, 0,
       Body({{BLOCKS_PARTDATA, text("p")}, {BLOCKS_ZIPPARTDATA, ZipBlockData(big)}})},
      {"client-set-server", 0, 0, Body({{SET_SERVER, text("127.0.0.1")}})},
      {"client-roll", 0, 0, Body({{REQUEST_ROLL, text("2")}})},
      {"client-change", 0, 0, Body({{CHANGE_SERVER, text("devnet.7 127.0.0.2 127.0.0.3")}})},
      {"client-remote", 0, 0, Body({{REMOTE_COMMAND, text("-1 update")}})},
      {"client-bind-address", 0, 0, Body({{BIND_ADDRESS, text("127.0.0.1")}})},
      {"server-echo", 1, 1, Body({{ECHO, text("abc")}, {NET_SERVERS, {}}, {NET_CLIENTS, {}}})},
      {"server-info", 1, 1, Body({{CLIENT_INFO, text("-6")}, {RESPONSE_ROLL, text("5")}})},
      {"server-bind", 1, 1, Body({{BIND_ACCOUNT, text("42 127.0.0.9")}})},
      {"server-blocks", 1, 1,
       Body({{REQUEST_BLOCKS, IndexPayload(5)}, {REQUEST_PARTBLOCKS, IndexPayload(7)}})},
      {"server-accept", 1, 1, Body({{ACCEPT_SERVER, text("127.0.0.4")}})},
      {"server-transactions", 1, 1,
       Body({{UNCONFIRMED_TRANSACTIONS, text("tx1")}, {ACCUMULATED_TRANSACTIONS, text("tx2")}})},
      {"server-redirect", 1, 0, Body({{UNCONFIRMED_TRANSACTIONS, text("tx1")}})},
      {"change-accept", 2, 0, text("devnet.7 127.0.0.2")},
      {"change-reject", 2, 2, text("devnet.7 127.0.0.1 127.0.0.3")},
      {"change-other-network", 2, 0, text("localnet.0 127.0.0.1")},
      {"remote-command", 3, 0x04, text("-1 shutdown")},
      {"remote-change-server", 3, 0x01, text("change_server")},
  };
  for (const TSeed& seed : seeds) {
    std::ofstream out(folder + "/" + seed.Name, std::ios::binary);
    out.put(static_cast<char>(seed.Mode)).put(static_cast<char>(seed.State));
    out.write(reinterpret_cast<const char*>(seed.Body.data()),
              static_cast<std::streamsize>(seed.Body.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication* app = new QCoreApplication(*argc, *argv);
  (void)app;
  // A late exception of a handler reaches the sink: a fault, not a refusal.
  SetExceptionSink([](std::exception_ptr) { std::abort(); });
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  return 0;
}
