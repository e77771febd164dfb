#include "net/TCPSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "NetTestSupport.h"

namespace norvex::test {
namespace {

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A listener on 127.0.0.1 (an ephemeral port) that echoes what each accepted client sends and
// frees a client when it closes.
class EchoServer {
 public:
  EchoServer() {
    FListener.SetOnAccept([this](TTCPSocket& server) {
      const int fd = server.Accept();
      if (fd < 0) return;
      auto client = std::make_unique<TTCPSocket>(fd);
      TTCPSocket* raw = client.get();
      client->SetOnReceived([](TTCPSocket& s) { s.Send(s.Receive()); });
      client->SetOnClose([this, raw](TTCPSocket&) { Remove(raw); });
      FClients.push_back(std::move(client));
      raw->Connect();
      ++Accepted;
    });
    FListener.Start(0, "127.0.0.1");
  }
  uint16_t Port() const { return FListener.Port(); }
  void DropClients() { FClients.clear(); }
  std::size_t Clients() const { return FClients.size(); }

  int Accepted = 0;

 private:
  void Remove(TTCPSocket* client) {
    std::erase_if(FClients, [client](const auto& c) { return c.get() == client; });
  }

  TTCPSocket FListener;
  std::vector<std::unique_ptr<TTCPSocket>> FClients;
};

// Counts every event of one client socket and keeps its log lines.
struct EventLog {
  int connects = 0, afterConnects = 0, closes = 0, excepts = 0, receives = 0;
  bool allOnMain = true;
  std::string received, lastError;
  // Shared with the socket's threads, which may log after this log is gone.
  struct Lines {
    std::mutex lock;
    std::vector<std::string> lines;
  };
  std::shared_ptr<Lines> log = std::make_shared<Lines>();

  void Attach(TTCPSocket& s) {
    s.SetOnConnect([this](TTCPSocket&) { Count(connects); });
    s.SetOnAfterConnect([this](TTCPSocket&) { Count(afterConnects); });
    s.SetOnClose([this](TTCPSocket&) { Count(closes); });
    s.SetOnExcept([this](TTCPSocket& e) {
      Count(excepts);
      lastError = e.ExceptionText();
    });
    s.SetOnReceived([this](TTCPSocket& r) {
      Count(receives);
      received += r.ReceiveString();
    });
    s.SetOnLog([log = log](const std::string& line) {
      std::lock_guard guard(log->lock);
      log->lines.push_back(line);
    });
  }
  void Count(int& counter) {
    ++counter;
    allOnMain = allOnMain && IsMainThread();
  }
  bool Logged(const std::string& line) {
    std::lock_guard guard(log->lock);
    return std::find(log->lines.begin(), log->lines.end(), line) != log->lines.end();
  }
  std::size_t LineCount() {
    std::lock_guard guard(log->lock);
    return log->lines.size();
  }
};

class TCPSocketTest : public MainLoopTest {};

TEST_F(TCPSocketTest, ConnectAndEcho) {
  EchoServer server;
  EventLog events;
  TTCPSocket client;
  events.Attach(client);
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return client.Connected(); }));
  EXPECT_EQ(client.RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(client.Send(std::string("hello")), 5);
  ASSERT_TRUE(WaitUntil([&] { return events.received == "hello"; }));
  EXPECT_EQ(events.connects, 1);
  EXPECT_EQ(events.afterConnects, 1);
  EXPECT_TRUE(events.allOnMain);
  EXPECT_TRUE(events.Logged("Socket(" + client.Name() + ") DoConnect"));
}

TEST_F(TCPSocketTest, PeerCloseGivesExactlyOneOnClose) {
  EchoServer server;
  EventLog events;
  TTCPSocket client;
  events.Attach(client);
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return server.Clients() == 1 && client.Connected(); }));
  server.DropClients();
  ASSERT_TRUE(WaitUntil([&] { return events.closes == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return events.Logged("Socket(" + client.Name() + ") Lock.Leave"); }));
  EXPECT_TRUE(events.Logged("Socket(" + client.Name() + ") Receive loop is terminated"));
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(events.closes, 1);
  EXPECT_EQ(events.excepts, 0);
}

TEST_F(TCPSocketTest, TerminateDuringAPollRaisesNoEventAndLogsNothing) {
  EchoServer server;
  EventLog events;
  {
    TTCPSocket client;
    events.Attach(client);
    client.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitUntil([&] { return client.Connected(); }));
    const std::size_t lines = events.LineCount();
    client.Terminate();
    EXPECT_FALSE(client.Connected());
    // Only the listener's accept loop is left once the client's thread and the server side end.
    ASSERT_TRUE(WaitUntil([&] { return LiveWorkers() == 1; }));
    EXPECT_EQ(events.LineCount(), lines);
  }
  EXPECT_EQ(events.closes, 0);
  EXPECT_EQ(events.excepts, 0);
  EXPECT_EQ(events.receives, 0);
}

TEST_F(TCPSocketTest, FreedInItsOwnCloseHandler) {
  EchoServer server;
  auto client = std::make_unique<TTCPSocket>();
  bool closed = false;
  client->SetOnClose([&](TTCPSocket&) {
    closed = true;
    client.reset();
  });
  client->Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return client && client->Connected() && server.Clients() == 1; }));
  server.DropClients();
  ASSERT_TRUE(WaitUntil([&] { return closed; }));
  EXPECT_EQ(client, nullptr);
}

TEST_F(TCPSocketTest, SendWhileClosedReturnsZeroAndOnlyLogs) {
  EventLog events;
  TTCPSocket client;
  events.Attach(client);
  EXPECT_EQ(client.Send(std::string("x")), 0);
  EXPECT_TRUE(events.Logged("Do not sent: client not connected"));
  EXPECT_EQ(events.excepts, 0);
}

TEST_F(TCPSocketTest, ConnectFailuresRaiseOnExceptWithoutOnClose) {
  uint16_t closedPort = 0;
  {
    TTCPSocket probe;
    probe.Start(0, "127.0.0.1");
    closedPort = probe.Port();
  }
  struct Case {
    const char* name;
    std::string host;
  };
  // An empty host never resolves: the socket must fail rather than connect to 0.0.0.0 (this host).
  for (const Case& c : {Case{"refused", "127.0.0.1"}, Case{"unresolved", ""}}) {
    SCOPED_TRACE(c.name);
    TTCPSocket listener;
    if (c.host.empty()) {
      listener.Start(closedPort, "0.0.0.0");
      ASSERT_TRUE(listener.Connected());
    }
    int accepted = 0;
    listener.SetOnAccept([&](TTCPSocket& l) {
      ++accepted;
      const int fd = l.Accept();
      if (fd >= 0) TTCPSocket(fd).Terminate();
    });
    EventLog events;
    TTCPSocket client;
    events.Attach(client);
    client.Connect(c.host, closedPort);
    ASSERT_TRUE(WaitUntil([&] { return events.excepts == 1; }));
    ASSERT_TRUE(
        WaitUntil([&] { return events.Logged("Socket(" + client.Name() + ") Lock.Leave"); }));
    EXPECT_EQ(events.connects, 0);
    EXPECT_EQ(events.closes, 0);
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(events.lastError.empty());
  }
}

TEST_F(TCPSocketTest, ReconnectToTheSameEndpointRaisesOnlyAfterConnect) {
  EchoServer server;
  EventLog events;
  TTCPSocket client;
  events.Attach(client);
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return events.afterConnects == 1; }));
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return events.afterConnects == 2; }));
  EXPECT_EQ(events.connects, 1);
  ASSERT_TRUE(WaitUntil([&] { return server.Accepted == 1; }));

  // Another endpoint: the old connection goes without OnClose.
  EchoServer other;
  client.Connect("127.0.0.1", other.Port());
  ASSERT_TRUE(WaitUntil([&] { return events.connects == 2 && other.Accepted == 1; }));
  EXPECT_EQ(events.closes, 0);
}

TEST_F(TCPSocketTest, ListenFailureReachesTheCallerThroughARaisingHandler) {
  TTCPSocket first;
  first.Start(0, "127.0.0.1");
  ASSERT_TRUE(first.Connected());
  TTCPSocket second;
  second.SetOnExcept([](TTCPSocket& s) { throw std::runtime_error(s.ExceptionText()); });
  EXPECT_THROW(second.Start(first.Port(), "127.0.0.1"), std::runtime_error);
  EXPECT_FALSE(second.Connected());
}

TEST_F(TCPSocketTest, MultiMegabyteSendArrivesWhole) {
  // The peer reads on a thread of its own, as another process would.
  TTCPSocket listener;
  int acceptedFd = -1;
  listener.SetOnAccept([&](TTCPSocket& l) {
    if (acceptedFd < 0) acceptedFd = l.Accept();
  });
  listener.Start(0, "127.0.0.1");
  TTCPSocket client;
  client.Connect("127.0.0.1", listener.Port());
  ASSERT_TRUE(WaitUntil([&] { return client.Connected() && acceptedFd >= 0; }));
  std::atomic<std::size_t> got{0};
  std::thread reader([&] {
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
      const ssize_t n = ::recv(acceptedFd, chunk.data(), chunk.size(), 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  });
  const std::vector<uint8_t> big(8 << 20, 0x5a);
  EXPECT_EQ(client.Send(big), static_cast<int>(big.size()));
  EXPECT_TRUE(client.Connected());
  client.Disconnect();
  reader.join();
  ::close(acceptedFd);
  EXPECT_EQ(got, big.size());
}

TEST_F(TCPSocketTest, TwoHundredConnectCloseCyclesLeakNoDescriptor) {
  EchoServer server;
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 200; ++i) {
    TTCPSocket client;
    client.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitUntil([&] { return client.Connected(); })) << "cycle " << i;
    client.Disconnect();
  }
  ASSERT_TRUE(WaitUntil([&] { return server.Clients() == 0 && LiveWorkers() == 1; }));
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace norvex::test
