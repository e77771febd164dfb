/*
 * Drives network nodes over real loopback sockets and judges them by their answers, their log
 * lines and the calls they make to a fake owner. A Node bundles a TNetCore with that owner and
 * log; NodePeer plays a client that connects to it, and FakeServer plays the server it connects
 * to. A test first switches the node to a network, which brings up its links, then sends packages
 * and waits for the resulting state with WaitUntil, which also lets the main loop run. In the two
 * dispatch tables one connection serves all rows, so their order matters.
 */
#include "net/NetCore.h"

#include <gtest/gtest.h>

#include <optional>

#include "NodePeer.h"
#include "lib/Types.h"

namespace norvex::test {
namespace {

using nlohmann::json;

// Builds the configuration that DoSwitchNetwork reads. An empty ip4 or an unset serverEnabled
// leaves its key out altogether, so a test can tell an absent entry from one that says false.
json Config(const THosts& servers, const std::string& ip4, std::optional<bool> serverEnabled = {}) {
  json config = json::object();
  config["servers"] = servers;
  config["net"] = json::object();
  if (!ip4.empty()) config["net"]["ip4"] = ip4;
  if (serverEnabled) config["net"]["server-enabled"] = *serverEnabled;
  return config;
}

// Each test listens on a port of its own (the tests of this binary run as parallel processes),
// below the ephemeral range so no outgoing connection of another test holds it.
TNetCoreSettings Settings(uint16_t port) {
  TNetCoreSettings settings;
  settings.SeedHosts.clear();  // no name lookups outside the machine
  settings.Port = port;
  settings.ConnectionIntervalMs = 20;
  settings.AccumulatedIntervalMs = 20;
  // 1048576 bytes. The 5000 byte pattern stays far below this cap, while the 8388608 zero bytes of
  // the bomb in ClientDispatchTable go over it.
  settings.MaxInflatedSize = 1 << 20;
  return settings;
}

// One node link with its fake owner and log.
struct Node {
  // Declared before Core, so both are destroyed after it: Core keeps a pointer to Exchange and a
  // handler that writes to Lines, and its socket threads may log until it is gone.
  FakeExchange Exchange;
  LogLines Lines;
  TNetCore Core;

  explicit Node(uint16_t port) : Node(Settings(port)) {}
  explicit Node(const TNetCoreSettings& settings) : Core(nullptr, settings) {
    Core.SetEvents(&Exchange);
    Core.SetOnLog(Lines.Handler());
  }
  // Compares addresses alone and returns the first match, or null while there is none. It
  // identifies one connection as long as a test gives the peers it looks up different 127.0.0.x
  // addresses. The object stays owned by Core.
  const TNodeSocket* AcceptedFrom(const std::string& address) const {
    for (const auto& c : Core.Clients())
      if (c->RemoteAddress() == address) return c.get();
    return nullptr;
  }
};

// Repeatable bytes that depend on their position, so a shifted or shortened copy differs from the
// original. The value wraps at 256: index 1 gives 7, index 13 gives 91 + 1 = 92, and index 40
// gives 280 + 3 = 283, stored as 27.
std::vector<uint8_t> Pattern(std::size_t size) {
  std::vector<uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 13);
  return data;
}

class NetCoreTest : public MainLoopTest {
 protected:
  // Returns the code of the first EPanicException in the sink. A stored exception_ptr reveals its
  // type only when rethrown and caught, hence the loop of try blocks; other exceptions are passed
  // over. The result is -1 until a panic arrives, so it can be polled.
  int32_t SinkPanicCode() const {
    for (const auto& e : SinkErrors) {
      try {
        std::rethrow_exception(e);
      } catch (const EPanicException& panic) {
        return panic.Code();
      } catch (...) {
      }
    }
    return -1;
  }
};

// The server side: a scripted client sends one package set per row and reads the answers.
TEST_F(NetCoreTest, ServerDispatchTable) {
  const uint16_t port = 25701;
  Node node(port);
  const json config = Config({"127.0.0.1", "127.0.0.5"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  ASSERT_TRUE(node.Core.Listening());
  // The node is the server, and its own client connection goes to itself.
  ASSERT_TRUE(WaitUntil([&] { return node.Core.ClientAlive(); }));
  EXPECT_TRUE(node.Core.IsServer());

  NodePeer peer = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
  // The greeting names the network with its version and the current server. Reading it here keeps
  // it out of the inbox that the rows later expect to be empty.
  EXPECT_EQ(peer.ExpectText(CHANGE_SERVER), "localnet.0 127.0.0.1");
  ASSERT_TRUE(WaitUntil([&] { return node.AcceptedFrom("127.0.0.4") != nullptr; }));
  // The lookup is repeated on every call, so no row keeps a pointer into the client list while
  // events are processed. It relies on the peer staying connected through the whole table.
  auto me = [&] { return node.AcceptedFrom("127.0.0.4"); };

  const std::vector<uint8_t> big = Pattern(5000);
  // Empty until the NET_CLIENTS row connects it. It lives outside the rows so that the connection
  // outlasts that row's before() and is still listed when the question arrives.
  std::optional<NodePeer> second;
  struct Answer {
    int32_t typ;
    std::optional<std::string> text;  // none: any payload
  };
  struct Row {
    const char* name;
    std::function<void()> before;
    TPackages send;
    std::vector<Answer> answers;
    std::function<bool()> done;  // state the row leads to (waited for)
  };
  // The rows run top down on one peer and build on each other: the peer is bound and a candidate
  // before it sends a roll, and the expected sizes of Accumulated, 1 and then 2, include the batch
  // of the earlier row.
  const Row rows[] = {
      {"ECHO", nullptr, {{ECHO, StringToBytes("abc")}}, {{ECHO, "abc"}}, nullptr},
      {"NET_SERVERS",
       nullptr,
       {{NET_SERVERS, {}}},
       {{NET_SERVERS, "127.0.0.1 127.0.0.5"}},
       nullptr},
      {"CLIENT_INFO",
       nullptr,
       {{CLIENT_INFO, StringToBytes("-6")}},
       {},
       [&] { return me()->OS == -6; }},
      {"BIND_ACCOUNT claiming another address",
       nullptr,
       {{BIND_ACCOUNT, StringToBytes("42 127.0.0.9")}},
       {{BIND_ADDRESS, "127.0.0.4"}},
       [&] { return me()->AccountID == 42 && me()->BindAddress.empty(); }},
      {"BIND_ACCOUNT with its own address",
       nullptr,
       {{BIND_ACCOUNT, StringToBytes("42 127.0.0.4")}},
       {{CHANGE_SERVER, "localnet.0 127.0.0.1"}, {REQUEST_ROLL, "2"}, {BIND_ADDRESS, "127.0.0.4"}},
       [&] { return me()->BindAddress == "127.0.0.4" && me()->IsCandidate(); }},
      {"RESPONSE_ROLL",
       nullptr,
       {{RESPONSE_ROLL, StringToBytes("5")}},
       {},
       [&] { return me()->Roll == 5; }},
      {"REQUEST_BLOCKS",
       nullptr,
       {{REQUEST_BLOCKS, IndexPayload(5)}},
       {{BLOCKS_DATA, "blk"}},
       [&] {
         // The flag in the recorded pair tells the two requests apart: false for REQUEST_BLOCKS,
         // true for REQUEST_PARTBLOCKS. The emptiness test comes first because back() needs an
         // element.
         return !node.Exchange.Requests.empty() &&
                node.Exchange.Requests.back() == std::make_pair(int64_t{5}, false);
       }},
      {"REQUEST_PARTBLOCKS larger than 1024 bytes",
       [&] { node.Exchange.BlocksToServe = big; },
       {{REQUEST_PARTBLOCKS, IndexPayload(7)}},
       {{BLOCKS_ZIPPARTDATA, std::nullopt}},
       [&] {
         // With 5000 bytes to serve the answer comes compressed, unlike the three bytes of the row
         // before. The loop below inflates it and compares it with the pattern.
         return !node.Exchange.Requests.empty() &&
                node.Exchange.Requests.back() == std::make_pair(int64_t{7}, true);
       }},
      {"501 from the wire is not collected, 500 is",
       nullptr,
       {{ACCUMULATED_TRANSACTIONS, StringToBytes("forged")},
        {UNCONFIRMED_TRANSACTIONS, StringToBytes("tx")}},
       {},
       [&] {
         // Both messages go out in one Send. A single batch that holds just "tx" shows that the
         // forged one was dropped and did not hold up the one behind it.
         return node.Exchange.Accumulated.size() == 1 &&
                node.Exchange.Accumulated[0] == TData{StringToBytes("tx")};
       }},
      {"three 500s make one batch",
       nullptr,
       {{UNCONFIRMED_TRANSACTIONS, StringToBytes("a")},
        {UNCONFIRMED_TRANSACTIONS, StringToBytes("b")},
        {UNCONFIRMED_TRANSACTIONS, StringToBytes("c")}},
       {},
       [&] {
         // One Send carries the three transactions, and they reach the owner as one batch in the
         // order sent. It is the second batch of this test, hence index 1.
         return node.Exchange.Accumulated.size() == 2 &&
                node.Exchange.Accumulated[1] ==
                    TData{StringToBytes("a"), StringToBytes("b"), StringToBytes("c")} &&
                node.Lines.Has("UNCONFIRMED_TRANSACTIONS: 3");
       }},
      {"ACCEPT_SERVER without SET_SERVER is refused",
       nullptr,
       {{ACCEPT_SERVER, StringToBytes("127.0.0.4")}},
       {},
       [&] {
         // The log line proves that the message was handled, and the unchanged address that it had
         // no effect. Without the first part the check could pass before the message arrived.
         return node.Lines.Has("Reject ACCEPT_SERVER 127.0.0.4 from 127.0.0.4") &&
                node.Core.GetServerAddress() == "127.0.0.1";
       }},
      {"NET_CLIENTS lists the other clients",
       [&] {
         second.emplace(NodePeer::ConnectFrom("127.0.0.6", "127.0.0.1", port));
         // The question must wait until the node has listed the second peer, or the answer could
         // name one client instead of two.
         ASSERT_TRUE(WaitUntil([&] { return node.AcceptedFrom("127.0.0.6") != nullptr; }));
       },
       {{NET_CLIENTS, {}}},
       {{NET_CLIENTS, std::nullopt}},
       nullptr},
      {"remote command from a peer that is no server host",
       nullptr,
       {{REMOTE_COMMAND, StringToBytes("-1 update")}},
       {},
       [&] { return node.Lines.Has("Receive remote command \"-1 update\" from 127.0.0.4"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.before) row.before();
    peer.Send(row.send);
    for (const Answer& answer : row.answers) {
      const auto got = peer.Expect(answer.typ);
      ASSERT_TRUE(got) << "no answer " << answer.typ;
      if (answer.text) {
        EXPECT_EQ(BytesToString(got->obj), *answer.text);
      }
      if (answer.typ == BLOCKS_ZIPPARTDATA) {
        EXPECT_EQ(UnzipBlockData(got->obj, 1 << 20), big);
      }
      if (answer.typ == NET_CLIENTS) {
        const std::string text = BytesToString(got->obj);
        // The node's own client and the second peer, not the asker; no leading blank.
        const auto infos = SplitFields(text);
        ASSERT_EQ(infos.size(), 2u) << text;
        // Five colons mean six fields for each client. The second peer connected later than the
        // node's own client, so its entry is expected in second place.
        for (const std::string& info : infos)
          EXPECT_EQ(std::count(info.begin(), info.end(), ':'), 5) << text;
        EXPECT_EQ(infos[1].rfind("127.0.0.6:0:0:", 0), 0u) << text;
      }
    }
    if (row.done) {
      EXPECT_TRUE(WaitUntil(row.done));
    }
    // Brings the peer level with the node before the inbox is read, so a surplus answer is
    // reported in the row that caused it and not in the next one.
    peer.Sync();
    // The text after << is evaluated just when the expectation fails, so InboxIds()[0] is not read
    // from an empty list.
    EXPECT_TRUE(peer.InboxIds().empty()) << "unexpected answer " << peer.InboxIds()[0];
  }
  EXPECT_TRUE(node.Exchange.Commands.empty());
  EXPECT_TRUE(SinkMessages.empty());
}

TEST_F(NetCoreTest, RequestBlocksFloorAppliesToMainnetOnly) {
  struct Case {
    const char* network;
    int64_t index;
    bool answered;
  };
  // The first two rows sit on either side of the floor: 20410383 gets nothing and 20410384 is
  // answered. Index 0 on testnet and 5 on localnet lie far below it and are answered all the same.
  const Case cases[] = {
      {"mainnet", 20410383, false},
      {"mainnet", 20410384, true},
      {"testnet", 0, true},
      {"localnet", 5, true},
  };
  uint16_t port = 25710;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + std::to_string(c.index));
    // A new node on a new port for each case, 25711 to 25714, so no case inherits recorded
    // requests or meets the listener of the previous one.
    Node node(++port);
    const json config = Config({"127.0.0.1"}, "127.0.0.1");
    node.Core.DoSwitchNetwork(c.network, &config, false);
    NodePeer peer = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
    ASSERT_TRUE(peer.Expect(CHANGE_SERVER));
    peer.Send(REQUEST_BLOCKS, IndexPayload(c.index));
    // A refused request brings no answer to wait for. The round trip gives the node its chance to
    // reply, so a missing BLOCKS_DATA counts as a refusal and not as a late answer.
    peer.Sync();
    const auto ids = peer.InboxIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BLOCKS_DATA), c.answered ? 1 : 0);
    EXPECT_EQ(node.Exchange.Requests.size(), c.answered ? 1u : 0u);
  }
}

// Remote commands count only on the node's own link to its chosen server. An incoming
// connection never commands, not even from the server's own address (on a local network every
// local process has it).
TEST_F(NetCoreTest, RemoteCommandsActOnlyOnTheLinkToTheChosenServer) {
  {
    const uint16_t port = 25720;
    Node node(port);
    // The node at 127.0.0.1 is the server; 127.0.0.5 is a server host too.
    const json config = Config({"127.0.0.1", "127.0.0.5"}, "127.0.0.1");
    node.Core.DoSwitchNetwork("localnet", &config, false);
    for (const char* from : {"127.0.0.4", "127.0.0.5", "127.0.0.1"}) {
      SCOPED_TRACE(from);
      NodePeer peer = NodePeer::ConnectFrom(from, "127.0.0.1", port);
      ASSERT_TRUE(peer.Expect(CHANGE_SERVER));
      peer.Send(REMOTE_COMMAND, std::string("-1 shutdown"));
      peer.Sync();
      EXPECT_TRUE(WaitUntil([&] {
        return node.Lines.Has(std::string("Receive remote command \"-1 shutdown\" from ") + from);
      }));
      // The log line appears for commands that are not carried out too. Waiting for it first means
      // that the message has been handled when the list is found empty.
      EXPECT_TRUE(node.Exchange.Commands.empty());
    }
  }
  struct Case {
    const char* text;
    std::vector<std::string> commands;
  };
  // The text is a number and a command. With -1 the command reaches the owner without the number;
  // with 7, or with no number at all, the line is logged and nothing is run.
  const Case cases[] = {
      {"-1 update", {"update"}},
      {"-1 shutdown", {"shutdown"}},
      {"7 update", {}},
      {"update", {}},
  };
  const uint16_t port = 25721;
  // Listens before the node switches, so the node's client finds it there. Settings hold one port
  // for listening and connecting, so the two ends share the port and differ in address.
  FakeServer server("127.0.0.2", port);
  Node node(port);
  const json config = Config({"127.0.0.2"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  auto accepted = server.Accept();
  ASSERT_TRUE(accepted);
  ASSERT_TRUE(WaitUntil([&] { return node.Core.Client().Connected(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The commands are cleared for each case but the log is not. That works because the texts
    // differ and the opening quote belongs to the search, so the line for "-1 update" cannot stand
    // in for "update".
    node.Exchange.Commands.clear();
    accepted->Send(REMOTE_COMMAND, std::string(c.text));
    EXPECT_TRUE(WaitUntil([&] {
      return node.Lines.Has(std::string("Receive remote command \"") + c.text +
                            "\" from 127.0.0.2");
    }));
    EXPECT_EQ(node.Exchange.Commands, c.commands);
  }
}

// A peer's text with line breaks in every logged field forges no line of the node's log.
TEST_F(NetCoreTest, PeerTextsWithLineBreaksForgeNoLogLine) {
  const uint16_t port = 25725;
  Node node(port);
  const json config = Config({"127.0.0.1"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  NodePeer peer = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
  ASSERT_TRUE(peer.Expect(CHANGE_SERVER));
  // Holds a CR LF followed by text in the shape of a fresh log entry, and a lone LF at the end.
  // The log is expected to show the breaks as the visible characters \r and \n.
  const std::string forged = "1\r\n[01.01.2020 00:00:00.000] Server disabled\n";
  for (const int32_t typ :
       {CLIENT_INFO, BIND_ACCOUNT, ACCEPT_SERVER, RESPONSE_ROLL, REMOTE_COMMAND})
    peer.Send(typ, forged);
  // REMOTE_COMMAND was sent last on this connection, so once its line is there the four earlier
  // messages have been handled and the log can be checked without more waiting.
  ASSERT_TRUE(WaitUntil([&] {
    return node.Lines.Has(
        "Receive remote command \"1\\r\\n[01.01.2020 00:00:00.000] Server disabled\\n\" from "
        "127.0.0.4");
  }));
  EXPECT_TRUE(
      node.Lines.Has("Receive CLIENT_INFO (1\\r\\n[01.01.2020 00:00:00.000] Server "
                     "disabled\\n) from 127.0.0.4"));
  for (const std::string& line : node.Lines.All()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_NE(line, "Server disabled");
  }
}

// A message header announcing Length bytes, and Count of them.
std::vector<uint8_t> Announced(uint64_t length, std::size_t count) {
  // Eight header bytes, lowest byte first, then count zero bytes. A length of 200 << 20 is
  // 0x0C800000, so the header reads 00 00 80 0C 00 00 00 00. The callers pass a count far below
  // the length, which leaves the message incomplete and its bytes held by the receiver.
  std::vector<uint8_t> bytes(8 + count, 0);
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = uint8_t(length >> (8 * i));
  return bytes;
}

// Strangers hold no more than the pending budget together (the one holding most goes), no more
// of them than the limit are served, and one that never completes a message holds its bytes
// only for a while. Peers within the bounds are served throughout.
TEST_F(NetCoreTest, StrangersStayWithinTheBudgetTheCountAndTheHoldTime) {
  const uint16_t port = 25726;
  TNetCoreSettings settings = Settings(port);
  settings.PendingBudget = 1 << 20;
  settings.MaxClients = 3;
  settings.UnidentifiedHoldMs = 400;
  FakeExchange exchange;
  TNetCore core(nullptr, settings);
  core.SetEvents(&exchange);
  // The chosen server is elsewhere (nobody listens there): only strangers are accepted.
  const json config = Config({"127.0.0.2"}, "127.0.0.1");
  core.DoSwitchNetwork("localnet", &config, false);
  // An address that is not connected gives 0, the same as a peer that holds nothing, so the checks
  // for small's bytes also prove that small is still listed.
  auto buffered = [&](const std::string& address) -> std::size_t {
    for (const auto& c : core.Clients())
      if (c->RemoteAddress() == address) return c->Buffered();
    return 0;
  };

  NodePeer probe = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
  NodePeer small = NodePeer::ConnectFrom("127.0.0.5", "127.0.0.1", port);
  NodePeer big = NodePeer::ConnectFrom("127.0.0.6", "127.0.0.1", port);
  for (NodePeer* peer : {&probe, &small, &big}) {
    ASSERT_TRUE(peer->Expect(CHANGE_SERVER));
    peer->Sync();  // identified
  }
  small.SendRaw(Announced(200 << 20, 400 << 10));
  ASSERT_TRUE(WaitUntil([&] { return buffered("127.0.0.5") == 8 + (400 << 10); }));
  // Neither peer breaks the budget of 1048576 bytes alone: small holds 409608 and big would hold
  // 716808, together 1126416. The sum passes the budget when big holds more than 638968, and by
  // then it holds more than small, so big is the one to go.
  big.SendRaw(Announced(200 << 20, 700 << 10));
  EXPECT_TRUE(WaitUntil([&] { return big.PeerClosed(); }));
  EXPECT_FALSE(small.PeerClosed());
  probe.Sync();
  // The list has to shrink to probe and small first. With big still counted, the next peer would
  // be the fourth and would be turned away.
  ASSERT_TRUE(WaitUntil([&] { return core.Clients().size() == 2; }));

  // The count: a third stranger is served, a fourth is refused at once.
  NodePeer third = NodePeer::ConnectFrom("127.0.0.7", "127.0.0.1", port);
  ASSERT_TRUE(third.Expect(CHANGE_SERVER));
  NodePeer fourth = NodePeer::ConnectFrom("127.0.0.8", "127.0.0.1", port);
  EXPECT_TRUE(WaitUntil([&] { return fourth.PeerClosed(); }));
  EXPECT_EQ(core.Clients().size(), 3u);
  probe.Sync();

  // The hold time: the stranger that sent half a header and no message goes; the identified
  // peers, one of them in the middle of a message, stay.
  third.SendRaw({1, 2, 3, 4});
  EXPECT_TRUE(WaitUntil([&] { return third.PeerClosed(); }));
  EXPECT_FALSE(small.PeerClosed());
  probe.Sync();
  EXPECT_FALSE(probe.PeerClosed());
  EXPECT_EQ(buffered("127.0.0.5"), 8u + (400u << 10));
}

// Compressed block data from the server is inflated off the main thread: a bomb up to the cap
// keeps nobody waiting, and block data still arrives in the order it was sent.
TEST_F(NetCoreTest, CompressedDataIsInflatedWhileEveryPeerIsServed) {
  const uint16_t port = 25727;
  TNetCoreSettings settings = Settings(port);
  settings.MaxInflatedSize = std::size_t{256} << 20;
  FakeServer server("127.0.0.2", port);
  Node node(settings);
  const json config = Config({"127.0.0.2"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  auto accepted = server.Accept();
  ASSERT_TRUE(accepted);
  ASSERT_TRUE(WaitUntil([&] { return node.Core.Client().Connected(); }));
  NodePeer probe = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
  ASSERT_TRUE(probe.Expect(CHANGE_SERVER));
  probe.Sync();

  const std::string refused = "Refused compressed block data: damaged or over " +
                              std::to_string(settings.MaxInflatedSize) + " bytes inflated";
  // One byte over the cap, 268435457 zero bytes. They travel as a much smaller message, yet
  // inflating them takes long enough for another peer to be served meanwhile.
  accepted->Send(BLOCKS_ZIPDATA, ZipBlockData(std::vector<uint8_t>((256u << 20) + 1, 0)));
  ASSERT_TRUE(WaitUntil([&] { return node.Lines.Has("BLOCKS_ZIPDATA"); }));
  const auto asked = std::chrono::steady_clock::now();
  // The order of events is the point: the data has been logged as received, and this round trip
  // must finish before the refusal appears. Inflation on the main thread would make the probe wait
  // until after it.
  probe.Sync();
  EXPECT_FALSE(node.Lines.Has(refused)) << "the probe waited for the inflation";
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  ASSERT_TRUE(WaitUntil([&] { return node.Lines.Has(refused); }, std::chrono::seconds(60)));
  EXPECT_TRUE(node.Exchange.Blocks.empty());

  const std::vector<uint8_t> a = Pattern(300), b = Pattern(5000), c = Pattern(700);
  // The compressed piece is placed between two plain ones, so c would overtake b if plain data did
  // not wait for an inflation still under way.
  accepted->Send(TPackages{{BLOCKS_DATA, a}, {BLOCKS_ZIPDATA, ZipBlockData(b)}, {BLOCKS_DATA, c}});
  ASSERT_TRUE(WaitUntil([&] {
    std::size_t n = 0;
    // The pieces may arrive in one batch or in several, so the test counts them across batches and
    // joins them, and requires just their order.
    for (const TData& batch : node.Exchange.Blocks) n += batch.size();
    return n == 3;
  }));
  TData all;
  for (const TData& batch : node.Exchange.Blocks) all.insert(all.end(), batch.begin(), batch.end());
  EXPECT_EQ(all, (TData{a, b, c}));
}

// The client side: a scripted server node answers the node's own client connection.
TEST_F(NetCoreTest, ClientDispatchTable) {
  const uint16_t port = 25730;
  FakeServer server("127.0.0.2", port);
  Node node(port);
  // Handed over before the node has a network or a connection. The first row expects it to go out
  // once the link is alive.
  node.Core.SendUnconfirmedTransactions(TData{StringToBytes("queued tx")});
  const json config = Config({"127.0.0.2"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  auto accepted = server.Accept();
  ASSERT_TRUE(accepted);
  NodePeer& peer = *accepted;
  ASSERT_TRUE(WaitUntil([&] { return node.Core.Client().Connected(); }));
  EXPECT_EQ(node.Exchange.ConnectedEvents.back(), std::make_pair(true, std::string("127.0.0.2")));
  // A client of the node, validated by one message: it gets the block data relayed.
  NodePeer downstream = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
  ASSERT_TRUE(downstream.Expect(CHANGE_SERVER));
  downstream.Sync();

  const std::vector<uint8_t> big = Pattern(5000);
  const std::vector<uint8_t> bomb = ZipBlockData(std::vector<uint8_t>(8 << 20, 0));
  struct Answer {
    int32_t typ;
    std::optional<std::string> text;
  };
  struct Row {
    const char* name;
    TPackages send;
    std::vector<Answer> answers;
    std::function<bool()> done;
  };
  const Row rows[] = {
      {"CHANGE_SERVER naming the peer makes the link alive",
       {{CHANGE_SERVER, StringToBytes("localnet.0 127.0.0.2")}},
       {{CLIENT_INFO, "6"}, {UNCONFIRMED_TRANSACTIONS, "queued tx"}, {BIND_ACCOUNT, "0 127.0.0.1"}},
       [&] { return node.Core.ClientAlive() && node.Exchange.AliveCount == 1; }},
      {"REQUEST_ROLL", {{REQUEST_ROLL, StringToBytes("1")}}, {{RESPONSE_ROLL, "0"}}, nullptr},
      {"BIND_ADDRESS of another address",
       {{BIND_ADDRESS, StringToBytes("10.1.1.1")}},
       {},
       [&] { return node.Lines.Has("Don't have external address (127.0.0.1 is local address)"); }},
      {"BIND_ADDRESS of its own",
       {{BIND_ADDRESS, StringToBytes("127.0.0.1")}},
       {},
       [&] { return node.Core.GetExternalAddress() == "127.0.0.1"; }},
      {"BLOCKS_DATA",
       {{BLOCKS_DATA, StringToBytes("abc")}},
       {},
       [&] {
         return !node.Exchange.Blocks.empty() &&
                node.Exchange.Blocks.back() == TData{StringToBytes("abc")};
       }},
      {"BLOCKS_ZIPDATA",
       {{BLOCKS_ZIPDATA, ZipBlockData(big)}},
       {},
       [&] {
         return node.Exchange.Blocks.size() == 2 && node.Exchange.Blocks.back() == TData{big};
       }},
      {"a zlib bomb is refused",
       {{BLOCKS_ZIPDATA, bomb}, {BLOCKS_DATA, StringToBytes("z")}},
       {},
       [&] {
         // The size rises from 2 to 3 through the plain "z" alone, so the bomb left no block
         // behind. The arrival of "z" also shows that the link outlives the refusal.
         return node.Exchange.Blocks.size() == 3 &&
                node.Exchange.Blocks.back() == TData{StringToBytes("z")};
       }},
      {"BLOCKS_PARTDATA and BLOCKS_ZIPPARTDATA",
       {{BLOCKS_PARTDATA, StringToBytes("p")}, {BLOCKS_ZIPPARTDATA, ZipBlockData(big)}},
       {},
       [&] {
         // The plain part and the inflated one are expected together in one batch, in the order
         // sent and apart from Blocks.
         return !node.Exchange.Parts.empty() &&
                node.Exchange.Parts.back() == TData{StringToBytes("p"), big};
       }},
      {"SET_SERVER",
       {{SET_SERVER, StringToBytes("127.0.0.1")}},
       {{ACCEPT_SERVER, "127.0.0.1"}},
       [&] { return node.Core.GetServerAddress() == "127.0.0.1"; }},
      {"CHANGE_SERVER of another network version panics with code 3",
       {{CHANGE_SERVER, StringToBytes("testnet.6 127.0.0.3")}},
       {},
       [&] { return SinkPanicCode() == kPanicOtherNetwork; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    peer.Send(row.send);
    for (const Answer& answer : row.answers) {
      const auto got = peer.Expect(answer.typ);
      ASSERT_TRUE(got) << "no answer " << answer.typ;
      if (answer.text) {
        EXPECT_EQ(BytesToString(got->obj), *answer.text);
      }
    }
    if (row.done) {
      EXPECT_TRUE(WaitUntil(row.done));
    }
  }
  // The panic came before anything of the node's state changed.
  EXPECT_EQ(node.Core.GetServerAddress(), "127.0.0.1");
  ASSERT_FALSE(SinkMessages.empty());
  EXPECT_EQ(SinkMessages.back(), "invalid client network \"localnet.0\" (need \"testnet.6\")");
  EXPECT_EQ(node.Exchange.Blocks.size(), 3u);
  EXPECT_EQ(node.Exchange.AliveCount, 1);
  // Blocks are relayed as received (compressed ones too); parts and the refused bomb are not.
  downstream.Sync();
  // These are "abc", the 5000 bytes still compressed, and "z". The second id would be BLOCKS_DATA
  // if the node passed on its inflated copy.
  EXPECT_EQ(downstream.InboxIds(),
            (std::vector<int32_t>{BLOCKS_DATA, BLOCKS_ZIPDATA, BLOCKS_DATA}));
}

TEST_F(NetCoreTest, NetworkSwitchTable) {
  struct Case {
    const char* name;
    const char* network;
    json config;
    bool light;
    bool listening;
    int32_t os;
    THosts serverHosts;
    int32_t version;
  };
  // Without servers the node's own ip4 becomes the list. The light row sets server-enabled to true
  // and still expects no listening, so the mode outranks the setting; its OS value is -6 where the
  // other rows have 6.
  const Case cases[] = {
      {"no servers: the node lists itself",
       "localnet",
       Config({}, "127.0.0.1"),
       false,
       true,
       6,
       {"127.0.0.1"},
       0},
      {"servers as written",
       "devnet",
       Config({"127.0.0.2", "node.example"}, "127.0.0.1"),
       false,
       true,
       6,
       {"127.0.0.2", "node.example"},
       7},
      {"server disabled",
       "testnet",
       Config({"127.0.0.2"}, "127.0.0.1", false),
       false,
       false,
       6,
       {"127.0.0.2"},
       6},
      {"light mode never listens",
       "mainnet",
       Config({"127.0.0.2"}, "", true),
       true,
       false,
       -6,
       {"127.0.0.2"},
       6},
  };
  uint16_t port = 25740;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node node(++port);
    node.Core.DoSwitchNetwork(c.network, &c.config, c.light);
    EXPECT_EQ(node.Core.Listening(), c.listening);
    EXPECT_EQ(node.Core.Client().OS, c.os);
    EXPECT_EQ(node.Core.ServerHosts(), c.serverHosts);
    EXPECT_EQ(node.Core.GetServerAddress(), c.serverHosts.front());
    EXPECT_EQ(node.Core.NetVersion(), c.version);
    // Takes the first event, not the last: the owner is told of the chosen server as not connected
    // before anything else. Whether a connection follows is left open here.
    EXPECT_EQ(node.Exchange.ConnectedEvents.front(), std::make_pair(false, c.serverHosts.front()));
  }
}

TEST_F(NetCoreTest, UnresolvedSeedsAreSkipped) {
  TNetCoreSettings settings = Settings(25750);
  settings.SeedHosts["localnet"] = {"", "127.0.0.3"};
  TNetCore core(nullptr, settings);
  core.SetOnLog([](const std::string&) {});
  // Written by hand because Config() writes a servers key even for an empty list. Here the key is
  // absent, and the hosts have to come from the seeds.
  const json config = json{{"net", {{"ip4", "127.0.0.1"}}}};
  core.DoSwitchNetwork("localnet", &config, false);
  EXPECT_EQ(core.ServerHosts(), THosts{"127.0.0.3"});
}

// Socket threads log while the main thread replaces the handler: every line reaches one of the
// handlers, and the replacement is no data race.
TEST_F(NetCoreTest, LogHandlerReplacedWhileSocketThreadsLog) {
  const uint16_t port = 25790;
  Node node(port);
  const json config = Config({"127.0.0.1"}, "127.0.0.1");
  node.Core.DoSwitchNetwork("localnet", &config, false);
  ASSERT_TRUE(node.Core.Listening());
  LogLines other;
  bool flip = false;
  // Alternates between the two stores, beginning with the other one. A line may land in either, so
  // the counts below are added up.
  auto swapHandler = [&] {
    node.Core.SetOnLog(flip ? node.Lines.Handler() : other.Handler());
    flip = !flip;
  };
  auto terminated = [](const LogLines& lines) {
    // Socket threads may append while this counts on the main thread, so the store's own mutex is
    // held for the whole scan.
    std::lock_guard guard(lines.Store->first);
    return std::count_if(lines.Store->second.begin(), lines.Store->second.end(),
                         [](const std::string& line) {
                           return line.find("Receive loop is terminated") != std::string::npos;
                         });
  };
  const auto before = terminated(node.Lines) + terminated(other);
  constexpr int kPeers = 8;
  for (int i = 0; i < kPeers; ++i) {
    std::optional<NodePeer> peer = NodePeer::ConnectFrom("127.0.0.4", "127.0.0.1", port);
    ASSERT_TRUE(peer->ExpectText(CHANGE_SERVER));
    peer.reset();
    // The accepted socket's receive thread logs its end while the handler keeps changing.
    ASSERT_TRUE(WaitUntil([&] {
      swapHandler();
      // In round i, counted from 0, i ended connections are already in the sum, so this waits for
      // one more: before + 1 in the first round and before + 8 in the last. A line lost during a
      // swap would leave the sum short and the wait would fail.
      return terminated(node.Lines) + terminated(other) > before + i;
    }));
  }
}

TEST_F(NetCoreTest, ListenFailureIsPanicCodeFour) {
  const uint16_t port = 25760;
  TTCPSocket blocker;
  // Takes the same address and port that the node will ask for, so the node cannot listen there.
  // The check below makes sure that the blocker really got them.
  blocker.Start(port, "127.0.0.1");
  ASSERT_TRUE(blocker.Connected());
  Node node(port);
  const json config = Config({"127.0.0.1"}, "127.0.0.1");
  // A try block and not EXPECT_THROW, because the code inside the exception matters too. FAIL() is
  // reached when the switch returns normally.
  try {
    node.Core.DoSwitchNetwork("localnet", &config, false);
    FAIL() << "no panic";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicServerStart);
  }
}

TEST_F(NetCoreTest, ServerChoiceRunsOnEveryPeriodthBatch) {
  struct Case {
    const char* network;
    int64_t period;
  };
  uint16_t port = 25780;
  for (const Case& c : {Case{"devnet", 10}, Case{"localnet", 200}}) {
    SCOPED_TRACE(c.network);
    Node node(++port);
    const json config = Config({"127.0.0.1"}, "127.0.0.1");
    node.Core.DoSwitchNetwork(c.network, &config, false);
    // Runs one batch short of the period, 9 on devnet and 199 on localnet, and expects no choice
    // yet; the next call completes it. The test runs no event loop in between, so the count comes
    // from these direct calls.
    for (int64_t i = 1; i < c.period; ++i) node.Core.ProcessAccumulated();
    EXPECT_FALSE(node.Lines.Has("Select Server (Candidates:)"));
    node.Core.ProcessAccumulated();
    EXPECT_EQ(node.Core.AccumulatedCount(), c.period);
    EXPECT_TRUE(node.Lines.Has("Select Server (Candidates:)"));
    EXPECT_TRUE(node.Lines.Has("Send REQUEST_ROLL (0) Broadcast Clients: 0"));
  }
}

// Three nodes of one network on 127.0.0.1-3: they bind, roll, and the server moves.
TEST_F(NetCoreTest, ThreeNodesBindRollAndMoveTheServer) {
  const uint16_t port = 25770;
  const THosts hosts{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  std::vector<std::unique_ptr<Node>> nodes;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(std::make_unique<Node>(port));
    // The first node gets no account, so just the other two, with 101 and 102, can become
    // candidates and the server has to move when one is chosen.
    if (i > 0) nodes.back()->Core.SetAccount(100 + i);
    const json config = Config(hosts, hosts[static_cast<std::size_t>(i)]);
    nodes.back()->Core.DoSwitchNetwork("localnet", &config, false);
  }
  Node& first = *nodes[0];
  // Prints the collected logs when NODE_DEBUG is set. It is a destructor so that it also runs when
  // an ASSERT leaves the test early, and it is declared after nodes so that they still exist at
  // that point.
  struct Dump {
    std::vector<std::unique_ptr<Node>>& n;
    ~Dump() {
      if (getenv("NODE_DEBUG"))
        for (int i = 0; i < 3; ++i)
          for (const auto& l : n[static_cast<std::size_t>(i)]->Lines.Store->second)
            printf("%d %s\n", i, l.c_str());
    }
  } dump{nodes};
  // Every node's client reaches the first host; the two with accounts become candidates.
  ASSERT_TRUE(WaitUntil([&] {
    int candidates = 0;
    for (const auto& c : first.Core.Clients()) candidates += c->IsCandidate() ? 1 : 0;
    return candidates == 2 && nodes[1]->Core.ClientAlive() && nodes[2]->Core.ClientAlive();
  }));
  EXPECT_TRUE(first.Core.IsServer());
  for (const auto& n : nodes) EXPECT_EQ(n->Core.GetServerAddress(), "127.0.0.1");
  // The roll is not fixed, so each value from 0 to 2 is accepted. The wait makes sure that a roll
  // has come in before the server is chosen.
  ASSERT_TRUE(WaitUntil([&] {
    return first.Lines.Has("RESPONSE_ROLL (0) from 127.0.0.2") ||
           first.Lines.Has("RESPONSE_ROLL (1) from 127.0.0.2") ||
           first.Lines.Has("RESPONSE_ROLL (2) from 127.0.0.2");
  }));

  first.Core.SelectServer();
  std::string chosen;
  // Either candidate may win, so the second node's view serves as the reference. The wait ends
  // when all three nodes name that server, are alive and have their client connected to it; chosen
  // is set just then, so a half finished move is not taken for the result.
  ASSERT_TRUE(WaitUntil([&] {
    const std::string s = nodes[1]->Core.GetServerAddress();
    if (s != "127.0.0.2" && s != "127.0.0.3") return false;
    for (const auto& n : nodes)
      if (n->Core.GetServerAddress() != s || !n->Core.ClientAlive() ||
          n->Core.Client().RemoteAddress() != s)
        return false;
    chosen = s;
    return true;
  }));
  EXPECT_TRUE(first.Lines.Has("ACCEPT_SERVER " + chosen));
  EXPECT_FALSE(first.Core.IsServer());

  // The new server answers block requests of the others.
  Node& asker = *nodes[chosen == "127.0.0.2" ? 2 : 1];
  asker.Core.RequestBlocks(9);
  asker.Core.RequestPartBlocks(10);
  ASSERT_TRUE(
      WaitUntil([&] { return !asker.Exchange.Blocks.empty() && !asker.Exchange.Parts.empty(); }));
  EXPECT_EQ(asker.Exchange.Blocks[0], TData{StringToBytes("blk")});
  Node& server = *nodes[chosen == "127.0.0.2" ? 1 : 2];
  // The two are the asker's requests for 9 and 10, so both went to the new server and not to the
  // first host.
  EXPECT_EQ(server.Exchange.Requests.size(), 2u);
}

}  // namespace
}  // namespace norvex::test
