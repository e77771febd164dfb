// A headless node among hostile peers and a hostile server, all on loopback: node B listens on
// 127.0.0.2 and takes 127.0.0.3 for its server, where the test listens itself. Strangers flood
// its memory, the server sends a zlib bomb, a peer puts line breaks in every text field and a
// connection from the server's own address orders a shutdown. Throughout, B answers another
// peer's ECHO at once, keeps its memory within its budget, writes no forged log line and runs on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NodeProcess.h"
#include "net/MessageAssembler.h"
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
using TClock = std::chrono::steady_clock;

std::vector<uint8_t> Framed(const TNetStream& Body) {
  std::vector<uint8_t> message(8);
  const uint64_t size = Body.Size();
  std::memcpy(message.data(), &size, sizeof size);
  message.insert(message.end(), Body.Bytes().begin(), Body.Bytes().end());
  return message;
}

sockaddr_in Endpoint(const char* Address, uint16_t Port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(Port);
  ::inet_pton(AF_INET, Address, &at.sin_addr);
  return at;
}

// One connection of the test's own: sends bytes, reads framed packages back.
class TPeer {
 public:
  explicit TPeer(int Fd) : FFd(Fd) {}
  TPeer(const char* From, const char* To, uint16_t Port) {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in from = Endpoint(From, 0), to = Endpoint(To, Port);
    Connected = ::bind(FFd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
                ::connect(FFd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
  }
  ~TPeer() { ::close(FFd); }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  // False once the node closed the connection.
  bool Send(const std::vector<uint8_t>& Bytes) {
    std::size_t sent = 0;
    while (sent < Bytes.size()) {
      const ssize_t n = ::send(FFd, Bytes.data() + sent, Bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool Send(int32_t Typ, const std::string& Text) {
    return Send(Framed(CreatePackageStream(Text, Typ)));
  }
  // Waits up to Limit for a package of the type.
  std::optional<TPackage> Expect(int32_t Typ, std::chrono::milliseconds Limit) {
    const auto end = TClock::now() + Limit;
    for (;;) {
      for (auto it = FInbox.begin(); it != FInbox.end(); ++it)
        if (it->typ == Typ) {
          TPackage found = *it;
          FInbox.erase(FInbox.begin(), it + 1);
          return found;
        }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{FFd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      uint8_t buffer[65536];
      const ssize_t n = ::recv(FFd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return std::nullopt;
      FAssembler.Append(buffer, static_cast<std::size_t>(n));
      TNetStream body;
      while (FAssembler.Next(body) == TMessageAssembler::TNext::Message)
        for (TPackage& package : body.ReadPackages()) FInbox.push_back(std::move(package));
    }
  }
  bool Connected = false;

 private:
  int FFd = -1;
  TMessageAssembler FAssembler{1 << 30};
  std::vector<TPackage> FInbox;
};

// The test's own listener at the node's server address.
class TFakeServer {
 public:
  TFakeServer(const char* Address, uint16_t Port) {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in at = Endpoint(Address, Port);
    Listening = ::bind(FFd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
                ::listen(FFd, 4) == 0;
  }
  ~TFakeServer() { ::close(FFd); }
  std::unique_ptr<TPeer> Accept(std::chrono::milliseconds Limit) {
    pollfd p{FFd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(Limit.count())) <= 0) return nullptr;
    const int fd = ::accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
    return fd < 0 ? nullptr : std::make_unique<TPeer>(fd);
  }
  bool Listening = false;

 private:
  int FFd = -1;
};

// Resident memory of a process, in bytes.
std::size_t ResidentBytes(pid_t Pid) {
  std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freed buffers would otherwise stay resident in the sanitizer's quarantine and hide what the
    // node really holds.
    const char* asan = std::getenv("ASAN_OPTIONS");
    FOldAsan = asan ? std::optional<std::string>(asan) : std::nullopt;
    ::setenv("ASAN_OPTIONS",
             ((asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=4").c_str(), 1);
  }
  void TearDown() override {
    if (FOldAsan)
      ::setenv("ASAN_OPTIONS", FOldAsan->c_str(), 1);
    else
      ::unsetenv("ASAN_OPTIONS");
  }

  // The time an ECHO takes from another peer, or a minute when none came.
  std::chrono::milliseconds Probe(TPeer& Peer) {
    const auto start = TClock::now();
    if (!Peer.Send(ECHO, "probe")) return 1min;
    if (!Peer.Expect(ECHO, 60s)) return 1min;
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
  }

  test::TempDir Dir;
  uint16_t Port = test::FreeLoopbackPort();
  std::optional<std::string> FOldAsan;
};

TEST_F(HostilePeerTest, TheNodeKeepsServingWithinItsBoundsAndRunsOn) {
  TFakeServer server("127.0.0.3", Port);
  ASSERT_TRUE(server.Listening);
  TNodeProcess B(NORVEX_NODE_BINARY, Dir / "b",
                 {"--port", std::to_string(Port), "--storage-port",
                  std::to_string(test::FreeLoopbackPort()), "--loopback-services"});
  const std::string net = B.NetworkPath("localnet");
  fs::create_directories(net);
  const std::string config =
      R"({"servers":["127.0.0.3"],"net":{"ip4":"127.0.0.2","server-enabled":true},"cloud":{"host":"127.0.0.1","port":)" +
      std::to_string(test::FreeLoopbackPort()) + "}}";
  ASSERT_TRUE(
      test::WriteFileBytes(net + "/config", std::vector<uint8_t>(config.begin(), config.end())));
  B.Start();
  ASSERT_FALSE(B.Ask("on-error continue").empty()) << B.Stderr();
  ASSERT_FALSE(B.Ask("switch localnet").empty()) << B.Stderr();
  auto link = server.Accept(30s);
  ASSERT_TRUE(link) << "the node never connected to its server";

  TPeer probe("127.0.0.4", "127.0.0.2", Port);
  ASSERT_TRUE(probe.Connected);
  ASSERT_TRUE(probe.Expect(CHANGE_SERVER, 10s));
  EXPECT_LT(Probe(probe), 1s);
  const std::size_t before = ResidentBytes(B.Pid());
  ASSERT_GT(before, 0u);
  std::vector<std::chrono::milliseconds> answers;

  // Six strangers announce 256 MiB each and send 32 MiB of it: 192 MiB against a 64 MiB budget.
  {
    std::vector<std::unique_ptr<TPeer>> strangers;
    std::vector<uint8_t> chunk(1 << 20, 0x5a);
    std::vector<uint8_t> header(8, 0);
    const uint64_t announced = uint64_t{256} << 20;
    std::memcpy(header.data(), &announced, sizeof announced);
    for (int i = 0; i < 6; ++i) {
      const std::string from = "127.0.1." + std::to_string(i + 1);
      strangers.push_back(std::make_unique<TPeer>(from.c_str(), "127.0.0.2", Port));
      strangers.back()->Send(header);
    }
    std::size_t peak = 0;
    for (int round = 0; round < 32; ++round) {
      for (auto& stranger : strangers) stranger->Send(chunk);
      if (round % 4 == 3) {
        answers.push_back(Probe(probe));
        peak = std::max(peak, ResidentBytes(B.Pid()));
      }
    }
    answers.push_back(Probe(probe));
    peak = std::max(peak, ResidentBytes(B.Pid()));
    // The budget, plus room for one stranger's buffer growing past it before it is dropped.
    EXPECT_LT(peak, before + (std::size_t{64} << 20) + (std::size_t{96} << 20))
        << "from " << before << " to " << peak;
  }

  // The server sends a zlib bomb that inflates just past the cap.
  ASSERT_TRUE(link->Send(Framed(CreatePackageStream(
      ZipBlockData(std::vector<uint8_t>((std::size_t{256} << 20) + 1, 0)), BLOCKS_ZIPDATA))));
  const std::string logPath = net + "/logs/net.log";
  const auto refused = [&] {
    return test::ReadFileText(logPath).find("Refused compressed block data") != std::string::npos;
  };
  int whileInflating = 0;
  for (const auto end = TClock::now() + 90s; !refused() && TClock::now() < end; ++whileInflating) {
    answers.push_back(Probe(probe));
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(refused());
  EXPECT_GT(whileInflating, 0);

  // Line breaks in every text field of a peer.
  const std::string forged = "1\r\n[01.01.2020 00:00:00.000] Server disabled\r\n";
  {
    TPeer liar("127.0.0.5", "127.0.0.2", Port);
    for (const int32_t typ :
         {CLIENT_INFO, BIND_ACCOUNT, ACCEPT_SERVER, RESPONSE_ROLL, REMOTE_COMMAND, NET_SERVERS})
      liar.Send(typ, forged);
    liar.Send(ECHO, "done");
    EXPECT_TRUE(liar.Expect(ECHO, 10s));
  }
  // An incoming connection from the server's own address orders a shutdown.
  {
    TPeer impostor("127.0.0.3", "127.0.0.2", Port);
    ASSERT_TRUE(impostor.Connected);
    impostor.Send(REMOTE_COMMAND, "-1 shutdown");
    impostor.Send(ECHO, "done");
    EXPECT_TRUE(impostor.Expect(ECHO, 10s));
  }
  answers.push_back(Probe(probe));

  std::sort(answers.begin(), answers.end());
  EXPECT_LT(answers[answers.size() / 2], 100ms) << "median ECHO answer";
  // The slowest answer only has to stay clear of the seconds a main-thread inflation took: a loaded
  // two-core machine under the sanitizers can hold any one answer back for over a second.
  EXPECT_LT(answers.back(), 2500ms) << "slowest ECHO answer";
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(B.Running());
  EXPECT_FALSE(B.Ask("masters").empty()) << "the node stopped\n" << B.Stderr();

  const std::string log = test::ReadFileText(logPath);
  std::istringstream lines(log);
  std::string line;
  std::size_t count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(line.size() > 25 && line[0] == '[' && line[24] == ']' && line.back() == '\r')
        << "a line not written by the node: " << line;
    EXPECT_NE(line.rfind("[01.01.2020", 0), 0u) << "a forged line: " << line;
  }
  EXPECT_GT(count, 10u);
  EXPECT_NE(log.find("Drop ServerClient"), std::string::npos);
  EXPECT_NE(log.find("Refused compressed block data"), std::string::npos);
  EXPECT_NE(log.find("Receive remote command \"-1 shutdown\" from 127.0.0.3"), std::string::npos);
  EXPECT_EQ(B.Stop(), 0) << B.Stderr();
}

}  // namespace
}  // namespace norvex
