// Headless nodes over loopback as a user's installation runs them: node A serves on 127.0.0.1,
// node B on 127.0.0.2 is its client. From an empty ledger to transfers, restarts and crashes,
// plus what a stranger's connection may send to the server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include "LocalServices.h"
#include "NodeProcess.h"
#include "net/NetStream.h"
#include "net/NodePackages.h"
#include "support/Files.h"
#include "support/LoopbackPort.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using test::TNodeProcess;
using namespace std::chrono_literals;

// The chain files every node of the network holds alike. The state chains are each node's own
// derivation (a record the executing contract creates is marked apart from one a replay adds),
// and so are the lock, the journal and the local storage.
std::map<std::string, std::vector<uint8_t>> ChainFiles(const std::string& DataPath) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& item : fs::directory_iterator(DataPath)) {
    const std::string name = item.path().filename().string();
    if (!item.is_regular_file() || name.ends_with("-state") || name.ends_with("_state") ||
        name.starts_with(".") || name.ends_with(".lock") || name.ends_with(".journal") ||
        name == "builder-keys.json")
      continue;
    files[name] = test::ReadFileBytes(item.path().string());
  }
  return files;
}

// The byte form of the last request the ledger executed, from the raw-transaction chain and its
// side file.
std::vector<uint8_t> LastExecutedRequest(const std::string& DataPath) {
  constexpr std::size_t kRecord = 112, kStart = 48 + 40, kLength = 48 + 48;
  const std::vector<uint8_t> chain = test::ReadFileBytes(DataPath + "/rawtx");
  if (chain.size() < 2 * kRecord) return {};
  const uint8_t* last = chain.data() + (chain.size() / kRecord - 1) * kRecord;
  int64_t start = 0, length = 0;
  std::memcpy(&start, last + kStart, sizeof start);
  std::memcpy(&length, last + kLength, sizeof length);
  const std::vector<uint8_t> side = test::ReadFileBytes(DataPath + "/rawtx-data");
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start + length) > side.size()) return {};
  return {side.begin() + start, side.begin() + start + length};
}

// A framed message: its 8-byte little-endian length, then the body.
std::vector<uint8_t> Framed(const std::vector<uint8_t>& Body) {
  std::vector<uint8_t> message(8);
  const uint64_t size = Body.size();
  std::memcpy(message.data(), &size, sizeof size);
  message.insert(message.end(), Body.begin(), Body.end());
  return message;
}

// A connection of the test's own to a node's port: sends bytes, keeps reading what comes back.
class TStranger {
 public:
  TStranger(const char* Address, uint16_t Port) {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(Port);
    ::inet_pton(AF_INET, Address, &to.sin_addr);
    Connected = ::connect(FSocket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    timeval limit{0, 200000};
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~TStranger() { ::close(FSocket); }
  bool Send(const std::vector<uint8_t>& Bytes) {
    return ::send(FSocket, Bytes.data(), Bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(Bytes.size());
  }
  void Drain() {
    char buffer[4096];
    while (::recv(FSocket, buffer, sizeof buffer, 0) > 0) {
    }
  }
  bool Connected = false;

 private:
  int FSocket = -1;
};

class LocalNetTest : public ::testing::Test {
 protected:
  static constexpr int64_t kBuiltHoldings = 10000;
  // Over 100,000 master records: a node far behind is offered the snapshot.
  static constexpr int64_t kSnapshotHoldings = 40000;

  // One node: its network folder with the "config" every node of the test shares but for its
  // own address, and the process that is not started yet.
  // Extra: more members of the config, each followed by a comma.
  // ExtraArgs: more options of the node program.
  std::unique_ptr<TNodeProcess> MakeNode(const std::string& Name, const std::string& Address,
                                         const std::string& Extra = "",
                                         const std::vector<std::string>& ExtraArgs = {}) {
    std::vector<std::string> args{"--port", std::to_string(Port), "--storage-port",
                                  std::to_string(test::FreeLoopbackPort()), "--loopback-services"};
    args.insert(args.end(), ExtraArgs.begin(), ExtraArgs.end());
    auto node = std::make_unique<TNodeProcess>(NORVEX_NODE_BINARY, Dir / Name, std::move(args));
    const std::string net = node->NetworkPath("localnet");
    fs::create_directories(net);
    const std::string config = "{" + Extra + R"("servers":["127.0.0.1"],"net":{"ip4":")" + Address +
                               R"(","server-enabled":true},"cloud":{"host":"127.0.0.1","port":)" +
                               std::to_string(test::FreeLoopbackPort()) + "}}";
    EXPECT_TRUE(
        test::WriteFileBytes(net + "/config", std::vector<uint8_t>(config.begin(), config.end())));
    return node;
  }

  // The answer of a command that must succeed.
  static std::string Ask(TNodeProcess& Node, const std::string& Command) {
    const std::string reply = Node.Ask(Command);
    EXPECT_TRUE(!reply.empty() && reply != "failed") << Command << " -> \"" << reply << "\"\n"
                                                     << Node.Stderr();
    return reply;
  }
  // The number after "ok " (or the whole answer).
  static int64_t AskNumber(TNodeProcess& Node, const std::string& Command) {
    std::string reply = Ask(Node, Command);
    if (reply.starts_with("ok ")) reply.erase(0, 3);
    try {
      return std::stoll(reply);
    } catch (const std::exception&) {
      ADD_FAILURE() << Command << " -> \"" << reply << "\"";
      return -1;
    }
  }

  static std::string NetLog(const TNodeProcess& Node) {
    return test::ReadFileText(Node.NetworkPath("localnet") + "/logs/net.log");
  }
  static std::size_t Count(const std::string& Text, const std::string& What) {
    std::size_t n = 0;
    for (auto at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1)) ++n;
    return n;
  }

  // The first account, the main token, the system contracts and a note, as the bootstrap panel
  // sends them, on the server's empty ledger.
  void Bootstrap(TNodeProcess& A) {
    Ask(A, "on-error continue");
    Ask(A, "switch localnet");
    Ask(A, "wait-connected 30");
    EXPECT_EQ(AskNumber(A, "register root@localnet.test root-pass"), 1);
    EXPECT_EQ(AskNumber(A, "signin root@localnet.test root-pass"), 1);
    Ask(A, "crowdsale \"Norvex token\" KOB 4 0.01");
    Ask(A, "mine KOB 2718281828");
    Ask(A, "addcontract payments system://payments");
    Ask(A, "addcontract Treasury system://treasury");
    Ask(A, "note \"localnet is up\" #system");
    EXPECT_EQ(Ask(A, "balance KOB"), "KOB 2718281828");
  }

  test::TempDir Dir;
  uint16_t Port = test::FreeLoopbackPort();
};

TEST_F(LocalNetTest, BootstrapsServesClientsAndResumes) {
  auto A = MakeNode("a", "127.0.0.1");
  auto B = MakeNode("b", "127.0.0.2");
  A->Start();
  Bootstrap(*A);
  const int64_t bootstrapped = AskNumber(*A, "masters");
  ASSERT_GT(bootstrapped, 0);

  // B catches up by parts, then asks for whole blocks once it is level.
  B->Start();
  Ask(*B, "switch localnet");
  EXPECT_EQ(AskNumber(*B, "wait-masters " + std::to_string(bootstrapped) + " 60"), bootstrapped);
  const int64_t user = AskNumber(*B, "register user@localnet.test user-pass");
  EXPECT_GT(user, 1);
  EXPECT_EQ(AskNumber(*B, "signin user@localnet.test user-pass"), user);
  {
    const std::string log = NetLog(*B);
    const auto parts = log.find("Request Partial Blocks (1)");
    ASSERT_NE(parts, std::string::npos) << log;
    EXPECT_NE(log.find("Request Blocks (", parts), std::string::npos) << log;
  }

  // From then on B hears of new blocks by broadcast, without asking. The server answers the
  // sign-in's account binding with a new handshake (and B with one block request): let it pass.
  Ask(*B, "sleep 1500");
  const std::string before = NetLog(*B);
  const std::size_t broadcasts = Count(NetLog(*A), "Send Blocks Broadcast");
  const int64_t sent = AskNumber(*A, "transfer KOB " + std::to_string(user) + " 1000");
  AskNumber(*B, "wait-masters " + std::to_string(sent) + " 30");
  // The registration grant and the transfer.
  EXPECT_EQ(Ask(*B, "balance KOB"), "KOB 1000.2");
  const int64_t back = AskNumber(*B, "transfer KOB 1 250");
  AskNumber(*A, "wait-masters " + std::to_string(back) + " 30");
  {
    const std::string after = NetLog(*B);
    EXPECT_EQ(Count(after, "Request Blocks ("), Count(before, "Request Blocks (")) << after;
    EXPECT_EQ(Count(after, "Request Partial Blocks ("), Count(before, "Request Partial Blocks ("));
    EXPECT_GE(Count(NetLog(*A), "Send Blocks Broadcast"), broadcasts + 2);
  }

  // A request replayed by a stranger is refused: nothing is written for it.
  const std::string dataA = A->NetworkPath("localnet") + "/data";
  const std::vector<uint8_t> replayed = LastExecutedRequest(dataA);
  ASSERT_FALSE(replayed.empty());
  {
    TStranger stranger("127.0.0.1", Port);
    ASSERT_TRUE(stranger.Connected);
    ASSERT_TRUE(
        stranger.Send(Framed(CreatePackageStream(replayed, UNCONFIRMED_TRANSACTIONS).Bytes())));
    const auto executed = [&] { return Count(NetLog(*A), "Execute accumulated transactions"); };
    const std::size_t batches = executed();
    for (int i = 0; i < 100 && executed() == batches; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_GT(executed(), batches);
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(NetLog(*A).find("request already executed"), std::string::npos);
    EXPECT_EQ(AskNumber(*A, "masters"), back);
  }

  // Garbage from a stranger does not disturb the server: a body whose packages overrun it, a
  // length far beyond any message, then the connection dropped mid-message.
  {
    TStranger stranger("127.0.0.1", Port);
    ASSERT_TRUE(stranger.Connected);
    std::vector<uint8_t> body(TNetStream::kHeaderSize + 8, 0xff);
    body[0] = 3;
    stranger.Send(Framed(body));
    stranger.Send(Framed(std::vector<uint8_t>{1, 2, 3}));
    std::vector<uint8_t> huge(8, 0x7f);
    stranger.Send(huge);
    stranger.Drain();
  }
  {
    TStranger stranger("127.0.0.1", Port);
    std::vector<uint8_t> cut = Framed(std::vector<uint8_t>(64, 0));
    cut.resize(20);
    stranger.Send(cut);
  }
  EXPECT_EQ(AskNumber(*A, "masters"), back);
  const int64_t last = AskNumber(*A, "transfer KOB " + std::to_string(user) + " 1");
  EXPECT_EQ(AskNumber(*B, "wait-masters " + std::to_string(last) + " 30"), last);

  // Both ledgers say the same of both accounts, and their chain files are the same bytes.
  for (const std::string& account : {std::string("1"), std::to_string(user)})
    EXPECT_EQ(Ask(*A, "balance-of " + account + " KOB"), Ask(*B, "balance-of " + account + " KOB"));
  EXPECT_EQ(Ask(*B, "balance-of " + std::to_string(user) + " KOB"), "KOB 750.2");
  EXPECT_EQ(B->Stop(), 0) << B->Stderr();
  EXPECT_EQ(A->Stop(), 0) << A->Stderr();
  const auto filesA = ChainFiles(dataA);
  const auto filesB = ChainFiles(B->NetworkPath("localnet") + "/data");
  ASSERT_FALSE(filesA.empty());
  ASSERT_EQ(filesA.size(), filesB.size());
  for (const auto& [name, bytes] : filesA) {
    ASSERT_TRUE(filesB.contains(name)) << name;
    EXPECT_TRUE(filesB.at(name) == bytes) << name << " differs";
  }

  // Restarted, B asks only for what it lacks.
  A->Start();
  Ask(*A, "switch localnet");
  const std::size_t logged = NetLog(*B).size();
  B->Start();
  Ask(*B, "switch localnet");
  EXPECT_EQ(AskNumber(*B, "wait-masters " + std::to_string(last) + " 30"), last);
  Ask(*B, "sleep 1500");
  const std::string restarted = NetLog(*B).substr(logged);
  EXPECT_EQ(Count(restarted, "Request Partial Blocks (1)"), 0u) << restarted;
  EXPECT_NE(restarted.find("Request Partial Blocks (" + std::to_string(last) + ")"),
            std::string::npos)
      << restarted;
  // SIGTERM ends a node as cleanly as "quit".
  EXPECT_EQ(B->Terminate(), 0) << B->Stderr();
  EXPECT_EQ(A->Terminate(), 0) << A->Stderr();
}

// A node killed while it catches up part by part reopens a valid ledger and catches up. The
// server's ledger is built beforehand through the engine, large enough for several parts.
TEST_F(LocalNetTest, KilledDuringCatchUpReopensAndCatchesUp) {
  auto A = MakeNode("a", "127.0.0.1");
  auto B = MakeNode("b", "127.0.0.2");
  const std::string dataA = A->NetworkPath("localnet") + "/data";
  const std::string build = std::string(NORVEX_LEDGER_BUILDER) + " " + dataA + " " +
                            std::to_string(kBuiltHoldings) + " localnet > " + (Dir / "builder") +
                            " 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << test::ReadFileText(Dir / "builder");
  A->Start();
  Ask(*A, "switch localnet");
  const int64_t masters = AskNumber(*A, "masters");
  ASSERT_GT(masters, 2 * 10000) << "too few masters for a catch-up in several parts";

  B->Start();
  Ask(*B, "switch localnet");
  const auto partRequests = [&] { return Count(NetLog(*B), "Request Partial Blocks ("); };
  for (int i = 0; i < 1000 && partRequests() < 2; ++i) std::this_thread::sleep_for(10ms);
  B->Kill();
  const std::string killed = NetLog(*B);
  ASSERT_GE(Count(killed, "Request Partial Blocks ("), 2u) << killed;
  ASSERT_EQ(Count(killed, "Request Blocks ("), 0u) << "the catch-up ended before the kill";

  B->Start();
  Ask(*B, "switch localnet");
  EXPECT_EQ(AskNumber(*B, "wait-masters " + std::to_string(masters) + " 120"), masters)
      << B->Stderr();
  EXPECT_EQ(B->Stderr().find("corrupted"), std::string::npos) << B->Stderr();
  EXPECT_EQ(B->Stop(), 0);
  EXPECT_EQ(A->Stop(), 0);
  const auto filesA = ChainFiles(dataA);
  const auto filesB = ChainFiles(B->NetworkPath("localnet") + "/data");
  ASSERT_EQ(filesA.size(), filesB.size());
  for (const auto& [name, bytes] : filesA) {
    ASSERT_TRUE(filesB.contains(name)) << name;
    EXPECT_TRUE(filesB.at(name) == bytes) << name << " differs";
  }
}

// A node far behind takes the snapshot its network's config names, then the records after it, and
// ends with A's chain files. The snapshot is made by the snapshot tool of A's closed ledger and
// served by a stand-in; A then gets records the snapshot does not hold.
TEST_F(LocalNetTest, FarBehindTakesTheSnapshotThenTheRest) {
  auto A = MakeNode("a", "127.0.0.1");
  const std::string dataA = A->NetworkPath("localnet") + "/data";
  const std::string build = std::string(NORVEX_LEDGER_BUILDER) + " " + dataA + " " +
                            std::to_string(kSnapshotHoldings) + " localnet > " + (Dir / "builder") +
                            " 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << test::ReadFileText(Dir / "builder");
  const fs::path snapshotDir = Dir.Path() / "snapshot";
  test::HttpStandIn server;
  test::ServeFolder(server, "/snapshot", snapshotDir, {"data.json", "localnet.zip"});
  const std::string snapshot = std::string(NORVEX_SNAPSHOT_TOOL) + " " + dataA + " localnet " +
                               snapshotDir.string() + " " + server.Url("/snapshot") + " > " +
                               (Dir / "snapshot.out") + " 2>&1";
  ASSERT_EQ(std::system(snapshot.c_str()), 0) << test::ReadFileText(Dir / "snapshot.out");
  const int64_t snapshotMasters = std::stoll(test::ReadFileText(Dir / "snapshot.out"));

  A->Start();
  Ask(*A, "switch localnet");
  ASSERT_EQ(AskNumber(*A, "masters"), snapshotMasters);
  ASSERT_GT(snapshotMasters, 100000);
  EXPECT_GT(AskNumber(*A, "register late@localnet.test late-pass"), 0);
  const int64_t masters = AskNumber(*A, "masters");
  ASSERT_GT(masters, snapshotMasters);

  auto C = MakeNode("c", "127.0.0.3",
                    R"("snapshot":{"manifest":")" + server.Url("/snapshot/data.json") + R"("},)");
  C->Start();
  Ask(*C, "switch localnet");
  EXPECT_GE(AskNumber(*C, "snapshot 120"), snapshotMasters) << C->Stderr();
  EXPECT_EQ(server.Requests("/snapshot/localnet.zip").size(), 1u);
  EXPECT_EQ(AskNumber(*C, "wait-masters " + std::to_string(masters) + " 120"), masters)
      << C->Stderr();
  EXPECT_NE(NetLog(*C).find("Blockchain unzipped"), std::string::npos);
  EXPECT_EQ(C->Stop(), 0);
  EXPECT_EQ(A->Stop(), 0);
  const auto filesA = ChainFiles(dataA);
  const auto filesC = ChainFiles(C->NetworkPath("localnet") + "/data");
  ASSERT_EQ(filesA.size(), filesC.size());
  for (const auto& [name, bytes] : filesA) {
    ASSERT_TRUE(filesC.contains(name)) << name;
    EXPECT_TRUE(filesC.at(name) == bytes) << name << " differs";
  }
}

// A node in light mode keeps no ledger of its own: it signs in, reads its balance and history
// from node A's light API (A's ledger is the only one that saw the transfer it was sent while it
// was away) and sends a transfer that A executes.
TEST_F(LocalNetTest, LightNodeSignsInReadsItsAccountAndSendsATransferThroughA) {
  const uint16_t api = test::FreeLoopbackPort();
  auto A = MakeNode("a", "127.0.0.1", "", {"--light-api-port", std::to_string(api)});
  auto B = MakeNode("b", "127.0.0.2",
                    R"("lightnode":{"hosts":["127.0.0.1"],"port":)" + std::to_string(api) + "},");
  A->Start();
  Bootstrap(*A);
  const int64_t bootstrapped = AskNumber(*A, "masters");

  // The account and its key file come from a full run of B; then B leaves.
  B->Start();
  Ask(*B, "switch localnet");
  AskNumber(*B, "wait-masters " + std::to_string(bootstrapped) + " 60");
  const int64_t user = AskNumber(*B, "register user@localnet.test user-pass");
  ASSERT_GT(user, 1);
  EXPECT_EQ(B->Stop(), 0);
  AskNumber(*A, "transfer KOB " + std::to_string(user) + " 1000");

  // What the API answers a stranger: an unknown account is account 0, not an error; a request it
  // does not serve or cannot read is refused.
  {
    httplib::Client client("127.0.0.1", api);
    client.set_read_timeout(10, 0);
    const auto unknown = client.Get("/api/lightnode/accountdata?email=nobody%40localnet.test");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_NE(unknown->body.find(R"("account":0)"), std::string::npos) << unknown->body;
    const auto known = client.Get("/api/lightnode/accountdata?email=user%40localnet.test");
    ASSERT_TRUE(known);
    EXPECT_NE(known->body.find(R"("account":)" + std::to_string(user)), std::string::npos)
        << known->body;
    EXPECT_EQ(known->body.find("user-pass"), std::string::npos) << known->body;
    for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{
             {"/api/lightnode/unknown", 404},
             {"/api/lightnode/paymentsdata?account=x1", 400},
             {"/api/account/1?type=everything", 400},
             {"/api/lightnode/tokendata?symbol=" + std::string(600, 'K') + "&address=1", 400}}) {
      const auto answer = client.Get(path);
      ASSERT_TRUE(answer) << path;
      EXPECT_EQ(answer->status, status) << path << ": " << answer->body;
    }
    const auto posted = client.Post("/api/lightnode/tokendata", "{}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_NE(posted->status, 200);
  }

  // B comes back in light mode.
  B->Start();
  Ask(*B, "mode light");
  Ask(*B, "switch localnet");
  EXPECT_EQ(AskNumber(*B, "signin user@localnet.test user-pass"), user) << B->Stderr();
  Ask(*B, "refresh");
  EXPECT_EQ(Ask(*B, "balance KOB"), "KOB 1000.2");
  EXPECT_TRUE(Ask(*B, "history").starts_with("ok 2 1000 KOB")) << B->Stderr();

  // A's ledger moves the 250 and the fee from the user to account 1, which owns the token.
  const auto amountOf = [&](const std::string& Account) {
    const std::string text = Ask(*A, "balance-of " + Account + " KOB");
    return text.starts_with("KOB ") ? std::stod(text.substr(4)) : -1.0;
  };
  const double rootBefore = amountOf("1");
  EXPECT_EQ(Ask(*B, "transfer KOB 1 250"), "ok sent") << B->Stderr();
  for (int i = 0; i < 150 && amountOf("1") == rootBefore; ++i) std::this_thread::sleep_for(200ms);
  const double gained = amountOf("1") - rootBefore;
  EXPECT_NEAR(gained, 1000.2 - amountOf(std::to_string(user)), 1e-6);
  EXPECT_GE(gained, 250);
  EXPECT_LT(gained, 260);
  Ask(*B, "refresh");
  EXPECT_EQ(Ask(*B, "balance KOB"), Ask(*A, "balance-of " + std::to_string(user) + " KOB"));
  const std::string history = Ask(*B, "history");
  EXPECT_TRUE(history.starts_with("ok ") && history.find(" -250 KOB ") != std::string::npos)
      << history;
  EXPECT_EQ(B->Stop(), 0);
  EXPECT_EQ(A->Stop(), 0);
}

// A ledger whose crash recovery fails at start-up is offered for deletion; with yes its files go
// (the journal and chain files too) and the node ends, and the next start catches up from empty.
TEST_F(LocalNetTest, LedgerThatFailsRecoveryIsDeletedAndCaughtUpAgain) {
  auto A = MakeNode("a", "127.0.0.1");
  auto B = MakeNode("b", "127.0.0.2");
  const std::string dataA = A->NetworkPath("localnet") + "/data";
  const std::string build = std::string(NORVEX_LEDGER_BUILDER) + " " + dataA + " 20 localnet > " +
                            (Dir / "builder") + " 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << test::ReadFileText(Dir / "builder");
  A->Start();
  Ask(*A, "switch localnet");
  const int64_t masters = AskNumber(*A, "masters");
  ASSERT_GT(masters, 0);

  // B's ledger as a broken disk leaves it: a journal that does not read, beside a chain file.
  const std::string dataB = B->NetworkPath("localnet") + "/data";
  fs::create_directories(dataB);
  fs::create_directories(dataB + "-parts");
  std::ofstream(dataB + "/.journal") << "not a journal\n";
  std::ofstream(dataB + "/master") << "torn";
  std::ofstream(dataB + "-parts/1-10000") << "part";
  B->Start();
  Ask(*B, "confirm yes");
  EXPECT_EQ(B->Ask("switch localnet"), "failed");
  EXPECT_EQ(B->Stop(), 2);
  EXPECT_NE(B->Stderr().find("question: \"blockchain is corrupted: ledger journal is broken"),
            std::string::npos)
      << B->Stderr();
  for (const char* gone : {"/.journal", "/master"}) EXPECT_FALSE(fs::exists(dataB + gone)) << gone;
  EXPECT_FALSE(fs::exists(dataB + "-parts"));

  B->Start();
  Ask(*B, "switch localnet");
  EXPECT_EQ(AskNumber(*B, "wait-masters " + std::to_string(masters) + " 120"), masters)
      << B->Stderr();
  EXPECT_EQ(B->Stop(), 0);
  EXPECT_EQ(A->Stop(), 0);
}

// A script that cannot be read ends the node with its core shut down, not torn down at exit.
TEST(NodeToolTest, AnUnreadableScriptEndsTheNodeCleanly) {
  test::TempDir dir;
  TNodeProcess node(NORVEX_NODE_BINARY, dir.Path() / "node",
                    {"--port", std::to_string(test::FreeLoopbackPort()), "--loopback-services",
                     "--script", (dir.Path() / "missing").string()});
  node.Start();
  EXPECT_EQ(node.Stop(), 1) << node.Stderr();
  EXPECT_NE(node.Stderr().find("can't read"), std::string::npos) << node.Stderr();
}

}  // namespace
}  // namespace norvex
