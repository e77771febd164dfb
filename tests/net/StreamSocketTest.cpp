#include "net/StreamSocket.h"

#include <gtest/gtest.h>

#include <memory>

#include "NetTestSupport.h"

namespace norvex::test {
namespace {

// A listener whose accepted stream sockets record every message they receive.
class StreamServer {
 public:
  explicit StreamServer(uint64_t maxMessageSize = TStreamSocket::kDefaultMaxMessageSize) {
    FListener.SetOnAccept([this, maxMessageSize](TTCPSocket& server) {
      const int fd = server.Accept();
      if (fd < 0) return;
      Client = std::make_unique<TStreamSocket>(fd);
      Client->SetMaxMessageSize(maxMessageSize);
      Client->SetOnReceived([this](TTCPSocket& s) {
        Messages.push_back(static_cast<TStreamSocket&>(s).DataStream().ReadPackages());
      });
      Client->SetOnClose([this](TTCPSocket&) { ++Closes; });
      Client->Connect();
    });
    FListener.Start(0, "127.0.0.1");
  }
  uint16_t Port() const { return FListener.Port(); }

  std::unique_ptr<TStreamSocket> Client;
  std::vector<TPackages> Messages;
  int Closes = 0;

 private:
  TTCPSocket FListener;
};

class StreamSocketTest : public MainLoopTest {};

TEST_F(StreamSocketTest, MessagesSentBackToBackArriveOneByOne) {
  StreamServer server;
  TStreamSocket client;
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return client.Connected(); }));
  client.SendPackage(std::string("one"), 702);
  client.SendPackage(std::vector<uint8_t>{1, 2, 3}, 700);
  TNetStream two;
  two.WriteHeader(2);
  two.WritePackage(500, StringToBytes("a"));
  two.WritePackage(500, StringToBytes("b"));
  client.SendStream(two);
  ASSERT_TRUE(WaitUntil([&] { return server.Messages.size() == 3; }));
  EXPECT_EQ(server.Messages[0], (TPackages{{702, StringToBytes("one")}}));
  EXPECT_EQ(server.Messages[1], (TPackages{{700, {1, 2, 3}}}));
  EXPECT_EQ(server.Messages[2], (TPackages{{500, StringToBytes("a")}, {500, StringToBytes("b")}}));
  EXPECT_TRUE(server.Client->Validated());
}

TEST_F(StreamSocketTest, AMessageOverTheCapClosesTheConnectionOnce) {
  StreamServer server(64);
  TStreamSocket client;
  int clientCloses = 0;
  client.SetOnClose([&](TTCPSocket&) { ++clientCloses; });
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitUntil([&] { return client.Connected() && server.Client; }));
  client.SendPackage(std::string(100, 'x'), 500);
  ASSERT_TRUE(WaitUntil([&] { return server.Closes == 1 && clientCloses == 1; }));
  EXPECT_TRUE(server.Messages.empty());
  EXPECT_FALSE(server.Client->Validated());
  EXPECT_FALSE(server.Client->Connected());
}

}  // namespace
}  // namespace norvex::test
