// A scripted peer of the node link over a plain socket: it speaks the framing, sends packages
// and waits (running the main loop) for the packages the node answers with.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/MessageAssembler.h"
#include "net/NetCore.h"
#include "net/NodePackages.h"

namespace norvex::test {

// Takes the port in host order and an IPv4 address in dotted form. Port 0 leaves the choice of a
// free port to the kernel, which is how ConnectFrom fixes the local address alone.
inline sockaddr_in Endpoint(const std::string& address, uint16_t port) {
  sockaddr_in e{};
  e.sin_family = AF_INET;
  e.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &e.sin_addr);
  return e;
}

// Owns its descriptor and closes it on destruction, so a peer can be moved but not copied. Inbox
// holds what the last Pull left there; the waiting and query methods call Pull themselves, so a
// test that reads Inbox directly sees nothing newer than the last such call.
class NodePeer {
 public:
  NodePeer() = default;
  // Adds O_NONBLOCK to the flags already set. Pull reads until the socket is empty, and a blocking
  // recv there would stop the main loop that the waits have to keep running.
  explicit NodePeer(int fd) : FFd(fd) { fcntl(FFd, F_SETFL, fcntl(FFd, F_GETFL) | O_NONBLOCK); }
  // The -1 left in the source keeps its destructor from closing the descriptor that now belongs to
  // the new peer.
  NodePeer(NodePeer&& other) noexcept
      : Inbox(std::move(other.Inbox)), FFd(std::exchange(other.FFd, -1)) {}
  ~NodePeer() {
    if (FFd >= 0) ::close(FFd);
  }

  // A client of the node's listening port, leaving from the given local address.
  static NodePeer ConnectFrom(const std::string& local, const std::string& address, uint16_t port) {
    // The socket is still blocking here, so connect has finished by the time the constructor
    // switches it to non-blocking. Otherwise connect would return at once with EINPROGRESS and the
    // check would fail.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in from = Endpoint(local, 0);
    const sockaddr_in to = Endpoint(address, port);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof(from)), 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)), 0);
    return NodePeer(fd);
  }

  bool Open() const { return FFd >= 0; }

  // Frames one message: the body length as eight bytes, lowest byte first, then the body. A body
  // of 300 bytes (0x012C) starts with 2C 01 and six zero bytes.
  void Send(const TNetStream& body) {
    std::vector<uint8_t> bytes(8);
    const uint64_t length = body.Size();
    for (int i = 0; i < 8; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // send may take fewer bytes than offered, so the loop goes on from the count already sent.
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would kill the test process.
      const ssize_t n = ::send(FFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  }
  // Bytes as they are, framing or not.
  void SendRaw(const std::vector<uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(FFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      // A link the node has dropped ends the loop quietly; a test learns of the close through
      // PeerClosed.
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  }
  void Send(int32_t typ, const std::vector<uint8_t>& data) { Send(CreatePackageStream(data, typ)); }
  void Send(int32_t typ, const std::string& text) { Send(typ, StringToBytes(text)); }
  // Puts several packages into one framed message, in the order given. The header carries their
  // count, so it has to be written before them.
  void Send(const TPackages& packages) {
    TNetStream body;
    body.WriteHeader(static_cast<int32_t>(packages.size()));
    for (const auto& p : packages) body.WritePackage(p.typ, p.obj);
    Send(body);
  }

  // Waits for a package of the id; takes it (and everything before it) out of the inbox.
  std::optional<TPackage> Expect(int32_t typ, std::chrono::milliseconds timeout = kEventWait) {
    // Every try pulls new bytes and searches from the oldest package. With ids 5, 7, 9, 7 in the
    // inbox, Expect(7) returns the first 7 and leaves 9, 7. On a timeout the result is empty and
    // the inbox keeps all it has received.
    std::optional<TPackage> found;
    WaitUntil(
        [&] {
          Pull();
          const auto it = std::find_if(Inbox.begin(), Inbox.end(),
                                       [&](const TPackage& p) { return p.typ == typ; });
          if (it == Inbox.end()) return false;
          // Copied before the erase, which destroys the element the iterator points to.
          found = *it;
          Inbox.erase(Inbox.begin(), it + 1);
          return true;
        },
        timeout);
    return found;
  }
  std::optional<std::string> ExpectText(int32_t typ) {
    auto p = Expect(typ);
    if (!p) return std::nullopt;
    return BytesToString(p->obj);
  }
  // Sends ECHO and waits for it: everything the node answered before is in the inbox then.
  void Sync() {
    Send(ECHO, std::string("sync"));
    Pull();
    const std::size_t before = Inbox.size();
    WaitUntil([&] {
      Pull();
      return std::any_of(Inbox.begin() + static_cast<std::ptrdiff_t>(before), Inbox.end(),
                         [](const TPackage& p) { return p.typ == ECHO; });
    });
    // Drops every ECHO, so the inbox is left with the packages a test wants to look at.
    std::erase_if(Inbox, [](const TPackage& p) { return p.typ == ECHO; });
  }
  // Ids in order of arrival; the packages stay in the inbox.
  std::vector<int32_t> InboxIds() {
    Pull();
    std::vector<int32_t> ids;
    for (const auto& p : Inbox) ids.push_back(p.typ);
    return ids;
  }
  // A close shows up only when recv reports it, so the socket is read first. Once set, the flag
  // stays set.
  bool PeerClosed() {
    Pull();
    return FClosed;
  }

  std::vector<TPackage> Inbox;

 private:
  // Drains the socket into the assembler, then takes out the messages it can form. One read may
  // end in the middle of a message or cover several, so reads and messages are not matched one to
  // one.
  void Pull() {
    if (FFd < 0) return;
    uint8_t buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(FFd, buffer, sizeof(buffer), 0);
      // Zero means the node closed its side. EAGAIN or EWOULDBLOCK just means nothing is waiting
      // now; other errors count as a close.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) FClosed = true;
      if (n <= 0) break;
      FAssembler.Append(buffer, static_cast<std::size_t>(n));
    }
    TNetStream body;
    // One message can carry several packages; they are added in order, and any result other than
    // Message ends the loop.
    while (FAssembler.Next(body) == TMessageAssembler::TNext::Message)
      for (auto& p : body.ReadPackages()) Inbox.push_back(std::move(p));
  }

  int FFd = -1;
  bool FClosed = false;
  TMessageAssembler FAssembler{1 << 30};
};

// A listening fake server node on address:port; accepts the node's client connection.
class FakeServer {
 public:
  FakeServer(const std::string& address, uint16_t port) {
    // Non-blocking, so that accept4 returns at once when no connection is pending and Accept can
    // keep running the main loop between tries.
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    // Has to be set before bind; it lets the port be bound again while connections of an earlier
    // test linger in TIME_WAIT.
    setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    const sockaddr_in e = Endpoint(address, port);
    EXPECT_EQ(::bind(FFd, reinterpret_cast<const sockaddr*>(&e), sizeof(e)), 0);
    EXPECT_EQ(::listen(FFd, 16), 0);
  }
  ~FakeServer() { ::close(FFd); }
  std::optional<NodePeer> Accept() {
    int fd = -1;
    WaitUntil([&] {
      // The accepted socket does not inherit the non-blocking mode of the listener on Linux; the
      // NodePeer constructor sets it.
      fd = ::accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
      return fd >= 0;
    });
    if (fd < 0) return std::nullopt;
    return NodePeer(fd);
  }

 private:
  int FFd = -1;
};

// The owner of a node link, recording what the link hands it.
struct FakeExchange : INetCoreEvents {
  std::vector<TData> Accumulated, Blocks, Parts;
  std::vector<std::pair<int64_t, bool>> Requests;  // index, part
  std::vector<std::pair<bool, std::string>> ConnectedEvents;
  int AliveCount = 0;
  std::vector<std::string> Commands;
  // The answer to both kinds of block request; a test may replace it before the node asks.
  std::vector<uint8_t> BlocksToServe{'b', 'l', 'k'};

  void AccumulatedTransactionsReceived(const TData& data) override { Accumulated.push_back(data); }
  void BlocksReceived(const TData& data) override { Blocks.push_back(data); }
  void PartBlocksReceived(const TData& data) override { Parts.push_back(data); }
  void RequestBlocks(int64_t index, std::vector<uint8_t>& stream) override {
    Requests.emplace_back(index, false);
    stream = BlocksToServe;
  }
  void RequestPartBlocks(int64_t index, std::vector<uint8_t>& stream) override {
    Requests.emplace_back(index, true);
    stream = BlocksToServe;
  }
  void Connected(bool active, const std::string& text) override {
    ConnectedEvents.emplace_back(active, text);
  }
  void Alive() override { ++AliveCount; }
  void Command(const std::string& command) override { Commands.push_back(command); }
};

// Log lines of a node link, shared with its sockets' threads.
struct LogLines {
  // The mutex and the lines live together behind a shared pointer, so a handler held by a socket
  // thread stays valid after this object is gone. Copies of LogLines share the same lines.
  std::shared_ptr<std::pair<std::mutex, std::vector<std::string>>> Store =
      std::make_shared<std::pair<std::mutex, std::vector<std::string>>>();
  std::function<void(const std::string&)> Handler() const {
    // Captures the store and not this, which is what lets the handler outlive the object.
    return [store = Store](const std::string& line) {
      std::lock_guard guard(store->first);
      store->second.push_back(line);
    };
  }
  // Matches a whole line exactly, not a part of it.
  bool Has(const std::string& line) const {
    std::lock_guard guard(Store->first);
    return std::find(Store->second.begin(), Store->second.end(), line) != Store->second.end();
  }
  std::vector<std::string> All() const {
    std::lock_guard guard(Store->first);
    // The copy is made before the guard releases the lock.
    return Store->second;
  }
};

}  // namespace norvex::test
