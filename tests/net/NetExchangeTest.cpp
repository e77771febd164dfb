#include "net/NetExchange.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ContractLedger.h"
#include "support/HttpStandIn.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include "LedgerGenerator.h"
#include "NetTestSupport.h"
#include "NodePeer.h"
#include "blockchain/Master.h"
#include "blockchain/RawTransactionChain.h"
#include "contracts/ContractCore.h"
#include "queries/QueriesCore.h"

namespace norvex::test {
namespace {

using nlohmann::json;

json NodeConfig(const std::string& ip4, bool serverEnabled) {
  json config = json::object();
  config["servers"] = {"127.0.0.1"};
  config["net"] = {{"ip4", ip4}, {"server-enabled", serverEnabled}};
  return config;
}

TNetExchangeSettings Settings(uint16_t port) {
  TNetExchangeSettings settings;
  settings.NetCore.SeedHosts.clear();
  settings.NetCore.Port = port;
  settings.NetCore.ConnectionIntervalMs = 20;
  settings.NetCore.AccumulatedIntervalMs = 20;
  return settings;
}

struct RecordedEvents : INetExchangeEvents {
  int Blocks = 0;
  std::vector<std::string> Calls;
  std::vector<std::string> Errors;
  void BlocksReceived() override { ++Blocks; }
  void HandleException(std::exception_ptr error) override {
    Errors.push_back(ExceptionMessage(error));
  }
  void DoStartUpdate(bool force, bool silent) override {
    Calls.push_back(std::string("update ") + (force ? "forced" : "normal") + " " +
                    (silent ? "silent" : "shown"));
  }
  void Terminate() override { Calls.push_back("terminate"); }
};

// A ledger of its own with the engine over it, on one network node.
struct LedgerNode {
  TempDir Dir;
  TBlockchain Ledger;
  std::unique_ptr<TQueriesCore> Queries;
  std::unique_ptr<TContractCore> Engine;
  RecordedEvents Events;
  std::unique_ptr<TNetExchange> Exchange;

  LedgerNode() {
    RegisterContracts();
    Ledger.Open("localnet", Dir / "data", nullptr, false);
    Queries = std::make_unique<TQueriesCore>(Ledger);
    Engine = std::make_unique<TContractCore>(Ledger, *Queries);
  }
  ~LedgerNode() {
    Exchange.reset();
    Ledger.Close();
  }
  void Join(uint16_t port, const std::string& ip4, bool serverEnabled) {
    Exchange = std::make_unique<TNetExchange>(Ledger, *Engine, nullptr, Settings(port));
    Exchange->SetEvents(&Events);
    const json config = NodeConfig(ip4, serverEnabled);
    Exchange->DoSwitchNetwork("localnet", &config, (Dir / "temp"), false);
  }
  int64_t MasterCount() {
    const std::lock_guard chainsLock(Ledger.Monitor());
    return Ledger.Chain<TMasterChain>().Count();
  }
};

void Generate(TBlockchain& ledger, TLedgerGenerator& generator, int transfers) {
  ledger.SetCachedUpdates(true);
  generator.ExecuteTransfers(ledger, transfers);
  ledger.ApplyUpdates();
  ledger.SetCachedUpdates(false);
}

// The chain files of a closed ledger folder as a Deflate archive.
std::string ZipFolder(const std::filesystem::path& folder) {
  std::string bytes;
  const std::string path = (folder.parent_path() / "snapshot.zip").string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == ".lock") continue;
    zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, -1);
    const zip_int64_t index =
        zip_file_add(archive, entry.path().filename().c_str(), source, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Aborts the test program when its scope is not left in time: a lock cycle never returns.
class THangWatch {
 public:
  explicit THangWatch(std::chrono::seconds Limit)
      : FThread([this, Limit] {
          std::unique_lock lock(FLock);
          if (FChanged.wait_for(lock, Limit, [&] { return FDone; })) return;
          std::fprintf(stderr, "hangs: a lock cycle\n");
          std::abort();
        }) {}
  ~THangWatch() {
    {
      const std::lock_guard lock(FLock);
      FDone = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FDone = false;
  std::thread FThread;
};

class NetExchangeTest : public MainLoopTest {};

// A client starts far behind: it catches up part by part, returns to following its server and
// then applies what the server broadcasts.
TEST_F(NetExchangeTest, ClientCatchesUpByPartsThenAppliesBroadcasts) {
  const uint16_t port = 25801;
  LedgerNode server;
  TLedgerGenerator generator(7);
  Generate(server.Ledger, generator, 25000);
  const int64_t serverCount = server.MasterCount();
  ASSERT_GT(serverCount, 2 * 10000);
  server.Join(port, "127.0.0.1", true);

  LedgerNode client;
  client.Join(port, "127.0.0.2", false);
  EXPECT_TRUE(client.Exchange->UseRequestPartBlocks());
  ASSERT_TRUE(WaitUntil(
      [&] { return !client.Exchange->UseRequestPartBlocks() || !client.Events.Errors.empty(); },
      60s));
  ASSERT_TRUE(client.Events.Errors.empty()) << client.Events.Errors[0];
  EXPECT_EQ(client.MasterCount(), serverCount);
  EXPECT_EQ(client.Exchange->PartMasterChainCount(), serverCount);
  EXPECT_GE(client.Events.Blocks, 1);

  // The server's own batch of new blocks, sent down to its clients.
  server.Ledger.RememberCount();
  Generate(server.Ledger, generator, 300);
  server.Ledger.RangeEndToCount();
  std::ostringstream stream(std::ios::binary);
  server.Ledger.WriteTo(stream);
  const std::string bytes = std::move(stream).str();
  server.Exchange->Core().SendBlocks(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(WaitUntil([&] { return client.MasterCount() == server.MasterCount(); }, 20s));
  EXPECT_GT(client.MasterCount(), serverCount);
  EXPECT_GE(client.Events.Blocks, 2);
  client.Exchange.reset();
  EXPECT_NO_THROW(client.Ledger.Validate());
}

// Blocks the server made while the last part travelled are not lost: the end of the catch-up
// asks for blocks from the local count.
TEST_F(NetExchangeTest, BlocksMadeDuringTheLastPartArriveAfterTheCatchUp) {
  const uint16_t port = 25802;
  LedgerNode server;
  TLedgerGenerator generator(11);
  Generate(server.Ledger, generator, 3000);
  server.Join(port, "127.0.0.1", true);
  LedgerNode client;
  client.Join(port, "127.0.0.2", false);
  // The server grows after the client asked for its only part, without a broadcast.
  ASSERT_TRUE(WaitUntil([&] { return client.Exchange->CatchUpRunning(); }, 20s));
  Generate(server.Ledger, generator, 200);
  const int64_t target = server.MasterCount();
  ASSERT_TRUE(WaitUntil([&] { return client.MasterCount() == target; }, 30s))
      << client.MasterCount() << " of " << target;
  EXPECT_TRUE(client.Events.Errors.empty());
}

// Stopping the catch-up before the ledger closes leaves a ledger that opens without recovery
// work and validates.
TEST_F(NetExchangeTest, ClosingTheLedgerDuringACatchUpIsClean) {
  const uint16_t port = 25803;
  LedgerNode server;
  TLedgerGenerator generator(13);
  Generate(server.Ledger, generator, 30000);
  server.Join(port, "127.0.0.1", true);
  LedgerNode client;
  client.Join(port, "127.0.0.2", false);
  ASSERT_TRUE(WaitUntil([&] { return client.Exchange->CatchUpRunning(); }, 20s));
  client.Exchange->DoSetConnected(false);
  client.Exchange->StopCatchUp();
  EXPECT_FALSE(client.Exchange->CatchUpRunning());
  client.Ledger.Close();
  // The batch's end arrives after the close and changes nothing.
  ProcessEventsUntil([] { return false; }, 200ms);
  EXPECT_TRUE(client.Events.Errors.empty());
  client.Exchange.reset();
  client.Ledger.Open("localnet", client.Dir / "data", nullptr, false);
  EXPECT_LT(client.MasterCount(), server.MasterCount());
  EXPECT_NO_THROW(client.Ledger.Validate());
}

// Part data a server sends unasked never reaches the ledger: a light node asks for none, and a
// full node has not asked before its link is alive.
TEST_F(NetExchangeTest, UnrequestedPartDataIsDropped) {
  LedgerNode source;
  TLedgerGenerator generator(23);
  Generate(source.Ledger, generator, 500);
  std::vector<uint8_t> part;
  {
    std::lock_guard lock(source.Ledger.Monitor());
    std::ostringstream stream(std::ios::binary);
    source.Ledger.GetPartBlocks(0, stream);
    const std::string bytes = std::move(stream).str();
    part.assign(bytes.begin(), bytes.end());
  }
  for (const bool light : {true, false}) {
    SCOPED_TRACE(light ? "light" : "full");
    const uint16_t port = light ? 25810 : 25811;
    FakeServer server("127.0.0.2", port);
    LedgerNode node;
    node.Exchange =
        std::make_unique<TNetExchange>(node.Ledger, *node.Engine, nullptr, Settings(port));
    node.Exchange->SetEvents(&node.Events);
    json config = json::object();
    config["servers"] = {"127.0.0.2"};
    config["net"] = {{"ip4", "127.0.0.1"}, {"server-enabled", false}};
    node.Exchange->DoSwitchNetwork("localnet", &config, (node.Dir / "temp"), light);
    auto accepted = server.Accept();
    ASSERT_TRUE(accepted);
    NodePeer& peer = *accepted;
    const int64_t before = node.MasterCount();
    if (light) {
      peer.Send(CHANGE_SERVER, std::string("localnet.0 127.0.0.2"));
      ASSERT_TRUE(peer.Expect(BIND_ACCOUNT));
    }
    // The roll's answer shows the node has dispatched what came before it.
    peer.Send({{BLOCKS_PARTDATA, part}, {REQUEST_ROLL, StringToBytes("1")}});
    ASSERT_TRUE(peer.Expect(RESPONSE_ROLL));
    // A batch started for the data would be running, or its end would have changed the count
    // (the count waits for the monitor a running batch holds).
    EXPECT_FALSE(node.Exchange->CatchUpRunning());
    EXPECT_EQ(node.MasterCount(), before);
    EXPECT_TRUE(node.Events.Errors.empty());
  }
}

// A part answer that arrives while an earlier one still waits replaces it; a stop must end both,
// so neither reaches the ledger nor the freed exchange afterwards.
TEST_F(NetExchangeTest, StoppingEndsEveryBatchStillInFlight) {
  LedgerNode source;
  TLedgerGenerator generator(17);
  Generate(source.Ledger, generator, 2000);
  std::string part;
  {
    std::lock_guard lock(source.Ledger.Monitor());
    std::ostringstream stream(std::ios::binary);
    source.Ledger.GetPartBlocks(0, stream);
    part = std::move(stream).str();
  }
  const TData data{std::vector<uint8_t>(part.begin(), part.end())};
  LedgerNode node;
  node.Join(25808, "127.0.0.2", false);
  const int64_t before = node.MasterCount();

  // The monitor held by another thread keeps both batches waiting until the stop.
  std::promise<void> held;
  std::thread holder([&] {
    std::lock_guard lock(node.Ledger.Monitor());
    held.set_value();
    std::this_thread::sleep_for(300ms);
  });
  held.get_future().wait();
  node.Exchange->DoPartBlocksReceived(data);
  node.Exchange->DoPartBlocksReceived(data);
  node.Exchange->StopCatchUp();
  holder.join();
  node.Exchange.reset();
  // A batch left running would apply its part now and end on the freed exchange.
  std::this_thread::sleep_for(300ms);
  ProcessEventsUntil([] { return false; }, 200ms);
  EXPECT_EQ(node.MasterCount(), before);
  EXPECT_TRUE(node.Events.Errors.empty());
}

// A request that fails in the server batch leaves no trace and does not stop the batch.
TEST_F(NetExchangeTest, RejectedRequestsLeaveNothingBehind) {
  TContractLedger ledger;
  ledger.Bootstrap();
  const int64_t user = ledger.Register("user@example.com");
  TNetExchange exchange(ledger.Ledger, *ledger.Core, nullptr, Settings(25804));
  // Taken after the exchange, so it is let go before the exchange stops.
  const std::lock_guard chainsLock(ledger.Ledger.Monitor());
  RecordedEvents events;
  exchange.SetEvents(&events);

  auto bytes = [](const TRequestSign& sign) { return sign.ToBytes(); };
  const TRequestSign good1 =
      ledger.Sign(ledger.MakeRequest(TContractLedger::kRoot, "Token", "Transfer",
                                     ledger.TransferParams(TContractLedger::kRoot, user, 5)),
                  TContractLedger::kRoot);
  // More than the user holds.
  const TRequestSign overdrawn =
      ledger.Sign(ledger.MakeRequest(user, "Token", "Transfer",
                                     ledger.TransferParams(user, TContractLedger::kRoot, 1000000)),
                  user);
  // Signed with another account's key.
  const TRequestSign forged =
      ledger.Sign(ledger.MakeRequest(user, "Token", "Transfer",
                                     ledger.TransferParams(TContractLedger::kRoot, user, 100)),
                  TContractLedger::kRoot);
  const TRequestSign good2 =
      ledger.Sign(ledger.MakeRequest(TContractLedger::kRoot, "Token", "Transfer",
                                     ledger.TransferParams(TContractLedger::kRoot, user, 7)),
                  TContractLedger::kRoot);

  const auto rejectedOnly = ledger.Counts();
  exchange.DoAccumulatedTransactionsReceived({bytes(overdrawn), {1, 2, 3}, bytes(forged)});
  EXPECT_EQ(ledger.Counts(), rejectedOnly);
  EXPECT_FALSE(ledger.Ledger.CachedUpdates());

  const int64_t raw = ledger.Ledger.Chain<TRawTransactionChain>().Count();
  const TAmount userBefore = ledger.Balance(user);
  ledger.Ledger.SetCachedUpdates(true);
  exchange.DoAccumulatedTransactionsReceived(
      {bytes(good1), bytes(overdrawn), {9, 9}, bytes(forged), bytes(good2)});
  ledger.Queries->Tokens().ResetCache();
  EXPECT_EQ(ledger.Ledger.Chain<TRawTransactionChain>().Count(), raw + 2);
  EXPECT_EQ(ledger.Balance(user), userBefore + TContractLedger::Units(12));
  EXPECT_NO_THROW(ledger.Ledger.Validate());
  ledger.Ledger.SetCachedUpdates(true);  // the fixture's own helpers work cached
}

// The snapshot replaces the chain files with the ledger closed; the catch-up goes on from there.
TEST_F(NetExchangeTest, SnapshotIsInstalledAndTheLedgerReopened) {
  TempDir source;
  std::string archive;
  int64_t snapshotCount = 0;
  {
    TBlockchain ledger;
    const std::lock_guard chainsLock(ledger.Monitor());
    ledger.Open("localnet", source / "data", nullptr, false);
    TLedgerGenerator generator(5);
    Generate(ledger, generator, 4000);
    snapshotCount = ledger.Chain<TMasterChain>().Count();
    ledger.Close();
    archive = ZipFolder(source.Path() / "data");
  }
  HttpStandIn http;
  http.Set("/chain.zip", StandInReply::Of(200, archive));
  http.Set("/data.json",
           StandInReply::Of(200, R"({"localnet": {"path": ")" + http.Url("/chain.zip") +
                                     R"(", "master-count": 4000}})"));
  LedgerNode node;
  TNetExchangeSettings settings = Settings(25807);
  settings.SnapshotManifestURL = http.Url("/data.json");
  settings.SnapshotHttp.AllowHttp = true;
  node.Exchange = std::make_unique<TNetExchange>(node.Ledger, *node.Engine, nullptr, settings);
  node.Exchange->SetEvents(&node.Events);
  const json config = NodeConfig("127.0.0.2", false);
  node.Exchange->DoSwitchNetwork("localnet", &config, node.Dir / "temp", false);
  node.Exchange->SourceDownload().GetSource(false);
  ASSERT_TRUE(WaitUntil([&] { return node.Exchange->SourceDownload().MasterCount() == 4000; }));
  node.Exchange->DoDownload();
  ASSERT_TRUE(WaitUntil(
      [&] { return node.MasterCount() == snapshotCount || !node.Events.Errors.empty(); }, 20s));
  ASSERT_TRUE(node.Events.Errors.empty()) << node.Events.Errors[0];
  EXPECT_TRUE(node.Ledger.Opened());
  EXPECT_NO_THROW(node.Ledger.Validate());
  EXPECT_FALSE(std::filesystem::exists(node.Dir / "temp/chain.zip"));
  EXPECT_FALSE(std::filesystem::exists(node.Dir / "data.unzip"));
}

TEST_F(NetExchangeTest, CommandsAndDroppedFullBlocks) {
  LedgerNode node;
  node.Join(25805, "127.0.0.2", false);
  // While catching up by parts, full blocks are not even read (these bytes would not parse).
  const int64_t before = node.MasterCount();
  EXPECT_NO_THROW(node.Exchange->DoBlocksReceived({{0xff, 0xff, 0xff}}));
  EXPECT_EQ(node.MasterCount(), before);
  EXPECT_EQ(node.Events.Blocks, 0);

  struct Case {
    const char* Command;
    std::vector<std::string> Calls;
  };
  for (const Case& c : {Case{"update", {"update normal silent"}}, Case{"Update", {}},
                        Case{"shutdown", {"terminate"}}, Case{"update ", {}}, Case{"", {}}}) {
    node.Events.Calls.clear();
    node.Exchange->DoCommand(c.Command);
    EXPECT_EQ(node.Events.Calls, c.Calls) << c.Command;
  }
}

// Batches of parts on the catch-up thread while the main thread reads the ledger, runs a server
// batch and switches the network (which stops the batch in flight). Nothing the main thread does
// may wait for the batch while the batch waits for the main thread: a hang here is a lock cycle.
TEST_F(NetExchangeTest, CatchUpBesideMainThreadReadsBatchesAndSwitches) {
  LedgerNode source;
  TLedgerGenerator generator(19);
  Generate(source.Ledger, generator, 3000);
  const int64_t total = source.MasterCount();
  LedgerNode node;
  node.Join(25809, "127.0.0.2", false);
  const json config = NodeConfig("127.0.0.2", false);
  // The package the peer sends: the master count it has, then the records from From on.
  const auto partFrom = [&](int64_t From) {
    std::ostringstream stream(std::ios::binary);
    source.Ledger.WritePartBlocks(From, std::min<int64_t>(From + 40, total) - 1, stream);
    std::string bytes(sizeof total, '\0');
    std::memcpy(bytes.data(), &total, sizeof total);
    bytes += std::move(stream).str();
    return TData{std::vector<uint8_t>(bytes.begin(), bytes.end())};
  };

  const THangWatch watch(120s);
  int rounds = 0, switches = 0;
  for (int64_t count; (count = node.MasterCount()) < total && rounds < 400; ++rounds) {
    node.Exchange->DoPartBlocksReceived(partFrom(count));
    if (rounds % 5 == 4) {
      node.Exchange->DoSwitchNetwork("localnet", &config, (node.Dir / "temp"), false);
      ++switches;
    } else if (rounds % 5 == 3) {
      node.Exchange->DoAccumulatedTransactionsReceived({});
    }
    while (node.Exchange->CatchUpRunning()) {
      try {
        (void)node.Queries->Tokens().GetTokensBy(1);
        (void)node.Queries->Account().Get(1);
      } catch (const std::exception&) {
        // Not there yet early in the catch-up: only the reads beside the batch count.
      }
      ProcessEventsUntil([] { return false; }, 5ms);
    }
  }

  EXPECT_GT(switches, 0);
  EXPECT_EQ(node.MasterCount(), total);
  EXPECT_TRUE(node.Events.Errors.empty()) << node.Events.Errors.front();
  const std::lock_guard lock(node.Ledger.Monitor());
  EXPECT_NO_THROW(node.Ledger.Validate());
}

TEST_F(NetExchangeTest, LeftTimeNeedsThreeSamplesAndGrowth) {
  LedgerNode node;
  node.Join(25806, "127.0.0.2", false);
  TNetExchange& exchange = *node.Exchange;
  EXPECT_EQ(exchange.GetLeftTime(10, 100), 0);
  EXPECT_EQ(exchange.GetLeftTime(20, 100), 0);
  std::this_thread::sleep_for(5ms);
  EXPECT_GT(exchange.GetLeftTime(30, 100), 0);
  EXPECT_GT(exchange.GetLeftTime(30, 100), 0);
  // No growth over the last two intervals.
  EXPECT_EQ(exchange.GetLeftTime(30, 100), 0);
  EXPECT_EQ(exchange.GetLeftTime(20, 100), 0);
}

}  // namespace
}  // namespace norvex::test
