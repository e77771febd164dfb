/*
 * Runs TDataWebhook against a test server with scripted answers and checks what it sends, when it
 * moves on, and how it starts and stops. The position is held twice, as MasterIndex in the hook
 * and as data_master_index in the store, and both must agree. Sending goes on in the background,
 * so the tests wait until Running is false before they read results.
 */
#include "services/DataWebhook.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WebhookFixture.h"
#include "blockchain/Account.h"

namespace norvex::test {
namespace {

class DataWebhookTest : public WebhookTest {
 protected:
  void SetUp() override {
    WebhookTest::SetUp();
    // This last argument is the text that must not turn up in any batch.
    T.AddAccount("alice@mail.test", "alice-password", {}, "", "plain-secret");
    T.AddAccount("bob@mail.test", "bob-password", {}, "");
    T.Reindex();
  }
  bool Idle(TDataWebhook& Hook) {
    return WaitUntil([&] { return !Hook.Running(); });
  }
  // The first test calls this while already holding the same monitor, so that lock must be
  // recursive.
  int64_t MasterCount() {
    const std::lock_guard chainsLock(T.L.Monitor());
    return T.L.Chain<TMasterChain>().Count();
  }
};

TEST_F(DataWebhookTest, BatchesCarryNoSecretsAndMoveOnOnlyWhenConfirmed) {
  // Held for the whole test, even while Idle waits, so no other thread may need this lock to
  // finish a send.
  const std::lock_guard chainsLock(T.L.Monitor());
  TDataWebhook hook(T.L, Store, Settings);
  const int64_t count = MasterCount();

  struct Step {
    int Status;
    const char* Body;
    bool Moves;
  };
  // A batch counts as delivered only with HTTP status 200 and a body that says success; each of
  // the first three steps lacks one of these.
  const Step steps[] = {
      {200, R"({"success":false,"status":200})", false},
      {500, R"({"success":true,"status":200})", false},
      {200, "not json", false},
      {200, R"({"success":true,"status":200})", true},
  };
  std::string first;
  for (const Step& step : steps) {
    Reply("/data", step.Status, step.Body);
    hook.SetWebhook(Server.Url("/data"), 0);
    ASSERT_TRUE(Idle(hook));
    const auto requests = Server.Requests("/data");
    ASSERT_FALSE(requests.empty());
    if (first.empty()) first = requests.back().Body;
    // Every attempt carries the same batch.
    EXPECT_EQ(requests.back().Body, first);
    EXPECT_EQ(Store.GetValue<int64_t>("data_master_index"), step.Moves ? count : 0) << step.Body;
    EXPECT_EQ(hook.MasterIndex(), step.Moves ? count : 0);
  }
  EXPECT_EQ(Store.GetValue<std::string>("data_webhook"), Server.Url("/data"));

  const TJson body = TJson::parse(first);
  ASSERT_TRUE(body["changes"].is_array());
  bool sawDetails = false;
  for (const TJson& chain : body["changes"]) {
    for (const TJson& record : chain["data"]) {
      EXPECT_FALSE(record.contains("password_text")) << chain["name"];
      EXPECT_FALSE(record.contains("password_hash")) << chain["name"];
      EXPECT_FALSE(record.contains("pass_phrase")) << chain["name"];
    }
    if (chain["name"] == T.L.Chain<TDetailAccountChain>().DataName()) {
      sawDetails = true;
      EXPECT_EQ(chain["data"].size(), 2u);
    }
  }
  EXPECT_TRUE(sawDetails);
  // Searching the raw text also finds the secret under a member name not listed above.
  EXPECT_EQ(first.find("plain-secret"), std::string::npos);

  // Caught up: the next call builds nothing.
  hook.DoWebhook();
  EXPECT_FALSE(hook.Running());
  // The four steps made four requests, and the call after the confirmed one added none.
  EXPECT_EQ(Server.Requests("/data").size(), 4u);
}

TEST_F(DataWebhookTest, ANetworkWithoutStoredValuesStartsAtTheNextMasterBlock) {
  TDataWebhook hook(T.L, Store, Settings);
  hook.DoSwitchNetwork("testnet", nullptr);
  EXPECT_EQ(hook.MasterIndex(), MasterCount());
  EXPECT_TRUE(hook.Webhook().empty());

  // Once values are stored, they win over the default start at the master block count.
  Store.SetValue("data_webhook", Server.Url("/data"));
  Store.SetValue("data_master_index", int64_t{3});
  hook.DoSwitchNetwork("testnet", nullptr);
  EXPECT_EQ(hook.Webhook(), Server.Url("/data"));
  EXPECT_EQ(hook.MasterIndex(), 3);
}

TEST_F(DataWebhookTest, ASlowReceiverDoesNotHoldUpAStop) {
  TDataWebhook hook(T.L, Store, Settings);
  Reply("/slow", 200, kConfirmed, 3s);
  hook.SetWebhook(Server.Url("/slow"), 0);
  ASSERT_TRUE(hook.Running());
  // Without this wait the switch could come before the request was sent, and nothing slow would be
  // interrupted.
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests("/slow").size() == 1; }));
  const auto start = std::chrono::steady_clock::now();
  hook.DoSwitchNetwork("testnet", nullptr);
  // The limit lies below the 3-second delay of the answer, so the switch cannot have waited for
  // it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_FALSE(hook.Running());
  EXPECT_EQ(Store.GetValue<int64_t>("data_master_index"), 0);
}

}  // namespace
}  // namespace norvex::test
