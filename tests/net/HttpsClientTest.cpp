#include "net/HttpsClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/HttpStandIn.h"

namespace norvex {
namespace {

using namespace std::chrono_literals;
using test::HttpStandIn;
using test::StandInReply;

const std::string kTlsDir = NORVEX_TEST_TLS_DIR;

THttpOptions LoopbackOptions() {
  THttpOptions options;
  options.AllowHttp = true;
  options.ConnectTimeout = 2s;
  options.TotalTimeout = 5s;
  return options;
}

// An https server on 127.0.0.1 whose certificate is signed by the test CA in tls/.
class TlsStandIn {
 public:
  TlsStandIn() : FServer((kTlsDir + "/server.pem").c_str(), (kTlsDir + "/server-key.pem").c_str()) {
    if (!FServer.is_valid()) throw std::runtime_error("TLS stand-in: bad certificate files");
    // A kept connection would hold up stop().
    FServer.set_keep_alive_max_count(1);
    FServer.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("over tls", "text/plain");
    });
    // The port is bound before the thread starts, so FPort has its final value by the time Url
    // reads it and no test has to reserve a number.
    FPort = FServer.bind_to_any_port("127.0.0.1");
    if (FPort <= 0) throw std::runtime_error("TLS stand-in cannot bind");
    // The constructor returns once the accept loop runs, so a test can connect at once and the
    // destructor's stop() meets a running server.
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TlsStandIn() {
    // stop() makes listen_after_bind return, and without that join() would wait forever. The
    // thread uses FServer, so it has to end before the members are destroyed.
    FServer.stop();
    FThread.join();
  }
  std::string Url(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(FPort) + path;
  }

 private:
  httplib::SSLServer FServer;
  int FPort = 0;
  std::thread FThread;
};

TEST(HttpsClient, FactoryClientIsHttpsOnlyWithDefaultLimits) {
  auto client = THTTPSClient::Create();
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->Options().AllowHttp);
  EXPECT_TRUE(client->Options().CaFile.empty());
  EXPECT_GT(client->Options().TotalTimeout.count(), 0);
  HttpStandIn server;
  // A reply is ready at this path, so the exception together with the empty request list shows
  // that the client refused the URL before it sent anything.
  server.Set("/x", StandInReply::Of(200, "plain"));
  EXPECT_THROW(client->Get(server.Url("/x")), EHttpError);
  EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpsClient, OtherProtocolsAreRefusedEvenWhenHttpIsAllowed) {
  auto client = THTTPSClient::Create(LoopbackOptions());
  for (const char* url :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "dict://127.0.0.1:1/x", "gopher://127.0.0.1/x"})
    EXPECT_THROW(client->Get(url), EHttpError) << url;
}

TEST(HttpsClient, SelfSignedCaIsTrustedOnlyWhenGiven) {
  TlsStandIn server;
  // The system's roots do not know the test CA.
  auto strict = THTTPSClient::Create(LoopbackOptions());
  EXPECT_THROW(strict->Get(server.Url("127.0.0.1", "/hello")), EHttpError);

  THttpOptions withCa = LoopbackOptions();
  withCa.CaFile = kTlsDir + "/ca.pem";
  auto trusting = THTTPSClient::Create(withCa);
  THttpResponse response = trusting->Get(server.Url("127.0.0.1", "/hello"));
  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.Body, "over tls");

  // A CA file that does not hold the signer is no better than none.
  THttpOptions wrongCa = LoopbackOptions();
  wrongCa.CaFile = kTlsDir + "/other-ca.pem";
  EXPECT_THROW(THTTPSClient::Create(wrongCa)->Get(server.Url("127.0.0.1", "/hello")), EHttpError);
}

TEST(HttpsClient, OneClientServesConcurrentRequests) {
  HttpStandIn server;
  for (int i = 0; i < 8; ++i) {
    StandInReply reply = StandInReply::Of(200, "body " + std::to_string(i));
    // The delay makes the eight requests overlap, so the shared client really is in use by several
    // threads at once.
    reply.Delay = 100ms;
    server.Set("/n" + std::to_string(i), reply);
  }
  auto client = THTTPSClient::Create(LoopbackOptions());
  // Sized before the threads start: thread i writes just element i, so no lock is needed, and the
  // joins come before the reading.
  std::vector<std::string> bodies(8);
  std::vector<long> statuses(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      THttpResponse response = client->Get(server.Url("/n" + std::to_string(i)));
      statuses[i] = response.Status;
      bodies[i] = response.Body;
    });
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(statuses[i], 200);
    EXPECT_EQ(bodies[i], "body " + std::to_string(i));
  }
  EXPECT_EQ(server.Requests().size(), 8u);
}

}  // namespace
}  // namespace norvex
