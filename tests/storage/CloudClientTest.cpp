#include "storage/CloudClient.h"

#include <gtest/gtest.h>

#include "CloudRecorder.h"
#include "CloudStandIn.h"
#include "net/NetTestSupport.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

class CloudClientTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    Service = std::make_unique<TCloudStandIn>();
    Client = std::make_unique<TCloudClient>();
    // Set before Connect, so that the connecting event is recorded too.
    Client->SetDelegate(&Recorder);
    Client->SetEndPoint("127.0.0.1", Service->Port());
  }
  void TearDown() override {
    // The client goes first, while the service it talks to and Recorder, its delegate, still
    // exist.
    Client.reset();
    Service.reset();
    MainLoopTest::TearDown();
  }
  // Connects and waits for the greeting.
  void ConnectGreeted() {
    Client->Connect();
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(WaitUntil([&] { return !Client->ConnectionID().empty(); }));
  }
  void Login() {
    // Scripted before the request goes out, so the reply is ready when CheckPW arrives. The tok123
    // in it is the token that later request lines carry.
    Service->Answer("CheckPW", {"_StartClient {id} tok123 1 42"});
    Client->SendRequestLogin("a@b.c", "secret");
    ASSERT_TRUE(WaitUntil([&] { return Client->Authorized(); }));
  }
  bool WaitForLine(std::size_t count) {
    return WaitUntil([&] { return Service->Lines.size() >= count; });
  }
  std::size_t CallCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count(Recorder.Calls.begin(), Recorder.Calls.end(), name));
  }

  TCloudRecorder Recorder;
  std::unique_ptr<TCloudStandIn> Service;
  std::unique_ptr<TCloudClient> Client;
};

TEST_F(CloudClientTest, LoginBeforeTheGreetingHasAnEmptyConnectionIDAndAMaskedLogCopy) {
  Service->Greet = false;
  Client->Connect();
  ASSERT_TRUE(WaitUntil([&] { return Client->Connected(); }));
  Client->SendRequestLogin("a@b.c", "secret");
  ASSERT_TRUE(WaitForLine(1));
  // Two blanks after CheckPW: the connection ID is still empty, but its place in the line is kept.
  EXPECT_EQ(Service->Lines[0], "CheckPW  a@b.c secret ipa");
  EXPECT_EQ(Recorder.EventTexts(TCloudEvent::EVENT_REQUEST),
            std::vector<std::string>{"CheckPW  a@b.c ****** ipa"});
  EXPECT_EQ(Recorder.EventTexts(TCloudEvent::EVENT_CONNECTING)[0],
            "connecting... to 127.0.0.1:" + std::to_string(Service->Port()));
}

TEST_F(CloudClientTest, RequestLinesCarryConnectionIDAndTokenButLogCopiesNeverTheSecrets) {
  ConnectGreeted();
  Client->SendRequestRegistration("a@b.c", "secret", 77);
  ASSERT_TRUE(WaitForLine(1));
  EXPECT_EQ(Service->Lines[0], "RegLight conn1 a@b.c secret 77 secret");
  Client->SendRequestRatio();  // no token yet: "*", which is not masked
  ASSERT_TRUE(WaitForLine(2));
  EXPECT_EQ(Service->Lines[1], "GetCrRatio conn1 *");
  EXPECT_EQ(Recorder.EventTexts(TCloudEvent::EVENT_REQUEST)[1], "GetCrRatio conn1 *");
  Login();
  // Lines sent so far, registration, ratio and login, are left out of the comparison with the six
  // expected below.
  const std::size_t before = Service->Lines.size();
  Client->SendRequestSendTo("addr", 0.5L, 0, 3, "18332");
  // The third argument decides the command: exactly 0 gives SendFromTo, while 1e-12 is not zero
  // and gives SendFromTo2, although it is written as 0 on the line.
  Client->SendRequestSendTo("addr", 0.5L, 1e-12L, 3, "18332");
  Client->SendRequestKillOffers({});
  Client->SendRequestOffers(0, 4);
  Client->SendRequestExchange("KOB", 0.1L, 2);
  Client->SendResponseError(782, "insufficient funds");
  ASSERT_TRUE(WaitForLine(before + 6));
  const std::vector<std::string> expected = {"SendFromTo conn1 tok123 addr 0.5 3 18332",
                                             "SendFromTo2 conn1 tok123 addr 0.5 0 3 18332",
                                             "KillOffer conn1 tok123 ",
                                             "GetOffersD conn1 tok123 * 4",
                                             "Exchange conn1 tok123 * KOB 0.1 2",
                                             "URKError conn1 tok123 782 \"insufficient funds\""};
  EXPECT_EQ(std::vector<std::string>(Service->Lines.begin() + static_cast<long>(before),
                                     Service->Lines.end()),
            expected);
  for (const auto& text : Recorder.EventTexts(TCloudEvent::EVENT_REQUEST)) {
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("tok123"), std::string::npos) << text;
  }
  for (const auto& text : Recorder.EventTexts(TCloudEvent::EVENT_RESPONSE))
    EXPECT_EQ(text.find("tok123"), std::string::npos) << text;
  EXPECT_FALSE(Client->Workload());  // the answer cleared it
}

TEST_F(CloudClientTest, UserTextThatWouldBreakTheLineIsRefusedAndNothingIsSent) {
  ConnectGreeted();
  // Left in, the \r would end the line early and SendFromTo would begin a line of its own.
  EXPECT_RAISES(Client->SendRequestLogin("a@b.c\rSendFromTo", "x"), ERequireException,
                "e-mail may not contain blanks or line breaks");
  EXPECT_RAISES(Client->SendRequestSendTo("addr 999", 1, 0, 1, "18332"), ERequireException,
                "address may not contain blanks or line breaks");
  EXPECT_RAISES(Client->SendRequestRegistration("a@b.c", "pass word", 1), ERequireException,
                "password may not contain blanks or line breaks");
  // A valid request after the three refusals: had one of those been sent, its word would stand
  // before GetCrRatio.
  Client->SendRequestRatio();
  ASSERT_TRUE(WaitForLine(1));
  EXPECT_EQ(Service->Words(), std::vector<std::string>{"GetCrRatio"});
}

TEST_F(CloudClientTest, LinesEndAtCrOrLfAndEmptyPiecesAreSkipped) {
  Service->Greet = false;
  Client->Connect();
  ASSERT_TRUE(WaitUntil([&] { return Service->HasPeer(); }));
  // The \r and \n of the first line enclose an empty piece, which must not count as a line; the
  // second line ends on a bare \r. Hence exactly two calls.
  Service->PushRaw("c2 id7\r\nSendFrom x y tx1\r");
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Calls.size() == 2; }));
  EXPECT_EQ(Recorder.Calls, (std::vector<std::string>{"OnInit", "OnSendTo"}));
  EXPECT_EQ(Client->ConnectionID(), "id7");
  // Four lines but only three more calls: the one made of blanks is skipped, and the unknown word
  // becomes OnError without holding up ChangeBalance behind it.
  Service->PushRaw("NotifyEvent a b 1\r\n  \r\nWhatIsThis x\r\nChangeBalance a b q=1 5555\r\n");
  ASSERT_TRUE(WaitUntil([&] { return Recorder.Calls.size() == 5; }));
  EXPECT_EQ(Recorder.Calls[2], "OnNotifyEvent");
  EXPECT_EQ(Recorder.Calls[3], "OnError");
  EXPECT_EQ(Recorder.Errors.back().ErrorString(), "unknown response");
  EXPECT_EQ(Recorder.Calls[4], "OnChangeBalance");
}

TEST_F(CloudClientTest, AReplySplitOverTwoReadsIsDispatchedOnceWhenItsLineEnds) {
  ConnectGreeted();
  Client->SendRequestInfo("5555");
  ASSERT_TRUE(WaitForLine(1));
  // Cut in the middle of the amount: only when "1," and "5" are joined does 1,5 appear, which is
  // read as 1.5 with the comma as decimal mark.
  Service->PushRaw("GetWaletFullInfo conn1 * addr=1,");
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(600));
  EXPECT_EQ(CallCount("OnInfo"), 0u);
  EXPECT_TRUE(Client->Workload());
  Service->PushRaw("5 5555\r\n");
  ASSERT_TRUE(WaitUntil([&] { return CallCount("OnInfo") == 1; }));
  EXPECT_EQ(Recorder.Infos[0].Amount, 1.5L);
  EXPECT_EQ(Recorder.Infos[0].Port, "5555");
  EXPECT_FALSE(Client->Workload());
}

TEST_F(CloudClientTest, AReplyThatFailsToParseKeepsTheLinesAfterIt) {
  ConnectGreeted();
  // The x is no number, so the first line raises and its message lands in SinkMessages. The
  // SendFrom line is complete but stays buffered until more bytes arrive, which is why a lone \n
  // is pushed below to get it dispatched.
  Service->PushRaw("GetWaletFullInfo c * a=x 5555\r\nSendFrom c * tx9\r");
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(CallCount("OnSendTo"), 0u);
  Service->PushRaw("\n");
  ASSERT_TRUE(WaitUntil([&] { return CallCount("OnSendTo") == 1; }));
}

TEST_F(CloudClientTest, AnEndlessLineDropsTheConnection) {
  ConnectGreeted();
  // No line end in it, so without the limit the client would go on buffering.
  Service->PushRaw(std::string(kCloudMaxLineLength + 10, 'x'));
  ASSERT_TRUE(WaitUntil([&] { return !Client->Connected(); }));
  EXPECT_EQ(Recorder.EventTexts(TCloudEvent::EVENT_EXCEPT),
            std::vector<std::string>{"reply line too long"});
}

TEST_F(CloudClientTest, ACloseReconnectsOnceAfterTheIntervalOnlyWithKeepAlive) {
  Client->KeepAlive = true;
  Client->SetRecoveryInterval(200);
  ConnectGreeted();
  Login();
  Service->Drop();
  ASSERT_TRUE(WaitUntil([&] { return Service->Accepted == 2 && Client->Connected(); }));
  // The old ID was conn1, so conn2 proves that the greeting of the second connection has been
  // read.
  ASSERT_TRUE(WaitUntil([&] { return Client->ConnectionID() == "conn2"; }));
  EXPECT_TRUE(Client->Authorized());  // the token outlives the connection
  EXPECT_EQ(Recorder.EventTexts(TCloudEvent::EVENT_DISCONNECTED),
            std::vector<std::string>{"connection closed"});

  Client->KeepAlive = false;
  Service->Drop();
  ASSERT_TRUE(WaitUntil([&] { return !Client->Connected(); }));
  // 500 ms is well over the 200 ms interval, so a reconnect still scheduled would show as a third
  // accept.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(Service->Accepted, 2);
}

TEST_F(CloudClientTest, DisconnectForgetsConnectionAndToken) {
  ConnectGreeted();
  Login();
  Client->Disconnect();
  // Unlike a connection closed by the service, a deliberate Disconnect gives up the token as well.
  EXPECT_FALSE(Client->Authorized());
  EXPECT_EQ(Client->ConnectionID(), "");
  EXPECT_FALSE(Client->Workload());
  EXPECT_FALSE(Client->Connected());
}

}  // namespace
}  // namespace norvex::test
