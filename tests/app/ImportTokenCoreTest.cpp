/*
 * Runs the token import service against a local HTTP server whose replies each test sets. Signing
 * in, reading the balance and importing are sent from workers, and the results come back on the
 * main thread, so the tests pump events until a UI counter or the error list changes. The fixture
 * points the service's three addresses at the server through the network configuration. Further
 * tests cover refusals, overlapping sign-ins and a service freed while a request is still open.
 */
#include "app/ImportTokenCore.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/AppTestSupport.h"
#include "app/NullAppCore.h"
#include "app/NullUI.h"
#include "lib/Encodings.h"
#include "support/HttpStandIn.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

// Counts the screens the service asks for. The tests wait on these counters, as they are the
// visible sign that an answer was handled.
struct TWatchUI : TNullUI {
  void ShowImportPWZ3() override { ++BalanceScreens; }
  void ShowImportPWZ2fa() override { ++CodeScreens; }
  void ShowImportPWZ5() override { ++Accepted; }
  int BalanceScreens = 0, CodeScreens = 0, Accepted = 0;
};

// Returns a fixed signature and keeps the bytes it was asked to sign. Errors passed on by the
// service are collected as message texts, so their number shows how many operations failed.
struct TWatchCore : TNullAppCore {
  int64_t GetAccountID() override { return 1; }
  TBytes SignedData(const TBytes& Bytes) override {
    Signed = Bytes;
    return {9, 9};
  }
  void HandleException(std::exception_ptr E) override { Errors.push_back(ExceptionMessage(E)); }
  TBytes Signed;
  std::vector<std::string> Errors;
};

// The form fields of a request body, in order.
std::vector<std::string> Names(const std::string& body) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < body.size()) {
    // The last field has no separator after it, so find returns npos and min cuts it to the body's
    // size. For "a=1&b=2" the names are a and b, and at ends at 8, past the size of 7, which stops
    // the loop.
    const size_t end = std::min(body.find('&', at), body.size());
    names.push_back(body.substr(at, body.find('=', at) - at));
    at = end + 1;
  }
  return names;
}

class ImportTokenCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppTestApp();
    ReopenMainCalls();
    const nlohmann::ordered_json config = {{"import",
                                            {{"authpath", Server.Url("/login")},
                                             {"balancepath", Server.Url("/balance")},
                                             {"importpath", Server.Url("/credit")}}}};
    Core.DoSwitchNetwork("testnet", &config);
  }
  // The workers must end while the server, the fakes and the service still exist, since the
  // members are destroyed after this.
  void TearDown() override { EXPECT_TRUE(WaitForWorkers(10s)); }
  static StandInReply Json(const std::string& body, int status = 200) {
    return StandInReply::Of(status, body, "application/json");
  }

  HttpStandIn Server;
  TWatchUI UI;
  TWatchCore App;
  TImportTokenSettings Settings{"import.example", "KEY0123456789ABCDEFG", 2000ms, 5000ms, true};
  TImportTokenCore Core{App, UI, Settings};
};

TEST(ImportTokenAddresses, PerNetwork) {
  TWatchUI ui;
  TWatchCore app;
  TImportTokenCore core(app, ui, {"import.example", "", 1000ms, 1000ms, false});
  // With no configuration the addresses are built from the host in the settings. Devnet shares the
  // testnet paths, and an unknown network leaves the address empty.
  core.DoSwitchNetwork("devnet", nullptr);
  EXPECT_EQ(core.AuthPath(), "https://import.example/api/v1/user/login");
  EXPECT_EQ(core.BalancePath(), "https://import.example/api/v1/finance/get-balance/testnet");
  EXPECT_EQ(core.ImportPath(), "https://import.example/api/v1/finance/credited/testnet");
  core.DoSwitchNetwork("mainnet", nullptr);
  EXPECT_EQ(core.ImportPath(), "https://import.example/api/v1/finance/credited/mainnet");
  core.DoSwitchNetwork("other", nullptr);
  EXPECT_EQ(core.AuthPath(), "");
}

TEST_F(ImportTokenCoreTest, SecondFactorSignInBalanceAndImport) {
  Server.Set("/login", [](const StandInRequest& r) {
    // The reply depends on the request: without a code the server asks for the second factor, and
    // with one it hands out the token.
    return r.Body.find("code=") == std::string::npos ? Json(R"({"success":false,"error":"is_2fa"})")
                                                     : Json(R"({"success":true,"token":"tok-1"})");
  });
  Server.Set("/balance",
             Json(R"({"balance_personal":1.5,"balance_partner":2,"balance_total":3.5})"));
  Core.Auth("web@mail.test", "secret", "");
  ASSERT_TRUE(WaitUntil([&] { return UI.CodeScreens == 1; }));
  EXPECT_EQ(Core.TokenKey(), "");
  EXPECT_RAISES(Core.Auth2fa(""), ERequireException, "empty code");
  // Only the code is passed here. The service repeats the identity and password kept from Auth, as
  // the fields of the second request show.
  Core.Auth2fa("123456");
  ASSERT_TRUE(WaitUntil([&] { return UI.BalanceScreens == 1; }));
  EXPECT_EQ(Core.TokenKey(), "tok-1");
  const auto logins = Server.Requests("/login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(Names(logins[0].Body), (std::vector<std::string>{"api_key", "identity", "password"}));
  EXPECT_EQ(Names(logins[1].Body),
            (std::vector<std::string>{"api_key", "identity", "password", "code"}));
  EXPECT_NE(logins[1].Body.find("identity=web%40mail.test"), std::string::npos);
  EXPECT_NE(logins[1].Body.find("password=secret"), std::string::npos);
  EXPECT_EQ(logins[1].Headers.find("Node")->second, "Import");

  // The balance was read with the sign-in: the step that shows it does not wait for the service.
  const TImportTokenBalance balance = Core.GetBalance();
  EXPECT_EQ(Server.Requests("/balance").size(), 1u);
  EXPECT_EQ(balance.PersBalance, 1.5L);
  EXPECT_EQ(balance.TotalBalance, 3.5L);
  EXPECT_NE(Server.Requests("/balance")[0].Body.find("token=tok-1"), std::string::npos);

  Server.Set("/credit", Json(R"({"success":true})"));
  Core.StartImport();
  ASSERT_TRUE(WaitUntil([&] { return UI.Accepted == 1; }));
  // The signed bytes are the account id 1 as a 64-bit little-endian number.
  EXPECT_EQ(App.Signed, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
  const std::string body = Server.Requests("/credit")[0].Body;
  EXPECT_NE(body.find("signdata=" + Base64UrlEncode(App.Signed)), std::string::npos);
  // The fake signature {9, 9} is CQk in Base64.
  EXPECT_NE(body.find("sign=CQk"), std::string::npos);
}

TEST_F(ImportTokenCoreTest, RefusalsAndFailures) {
  const struct {
    StandInReply Login;
    const char* Error;
  } signIns[] = {
      {Json(R"({"success":false,"error":"bad_credentials"})"), "bad_credentials"},
      {Json(R"({"success":false,"error":"e","message":"Wrong password"})"), "Wrong password"},
      {Json("busy", 503), "503 Service Unavailable"},
      {Json(R"({"success":true,"token":"t"})"), "no token"},
  };
  Server.Set("/balance", Json("no token", 401));
  for (const auto& c : signIns) {
    SCOPED_TRACE(c.Error);
    // Errors gather over all rows, so each row waits for exactly one more than before.
    const size_t before = App.Errors.size();
    Server.Set("/login", c.Login);
    Core.Auth("a@b.c", "x", "");
    ASSERT_TRUE(WaitUntil([&] { return App.Errors.size() == before + 1; }));
    EXPECT_EQ(App.Errors.back(), c.Error);
  }
  EXPECT_EQ(UI.BalanceScreens, 0);
  EXPECT_RAISES(Core.GetBalance(), ERequireException, "no token");
  App.Errors.clear();

  Server.Set("/credit", Json(R"({"success":false,"message":"already credited"})"));
  Core.StartImport();
  ASSERT_TRUE(WaitUntil([&] { return !App.Errors.empty(); }));
  EXPECT_EQ(App.Errors[0], "already credited");
  EXPECT_EQ(UI.Accepted, 0);
}

// A slow service does not hold the main thread, and only the last sign-in's answer counts.
TEST_F(ImportTokenCoreTest, SignInAnswersLaterOnTheMainThread) {
  StandInReply slow = Json(R"({"success":true,"token":"tok-2"})");
  slow.Delay = 300ms;
  Server.Set("/login", slow);
  Server.Set("/balance", Json(R"({"balance_personal":0,"balance_partner":0,"balance_total":7})"));
  Core.Auth("a@b.c", "x", "");
  Core.Auth("a@b.c", "y", "");
  // No events have been processed since Auth returned, so nothing can have been shown yet, while
  // the delayed replies keep workers alive.
  EXPECT_EQ(UI.BalanceScreens, 0);
  EXPECT_GT(LiveWorkers(), 0u);
  ASSERT_TRUE(WaitForWorkers(10s));
  // Both sign-ins are answered with success, yet one screen appears, because the answer to the
  // first was dropped when the second began.
  EXPECT_EQ(UI.BalanceScreens, 1);
  EXPECT_EQ(Core.GetBalance().TotalBalance, 7.0L);
}

// The program may close while an import waits for the service.
TEST_F(ImportTokenCoreTest, ImportEndingAfterTheServiceIsFreedTouchesNothing) {
  const struct {
    const char* Name;
    StandInReply Reply;
  } cases[] = {
      {"accepted", Json(R"({"success":true})")},
      {"refused", Json(R"({"success":false,"message":"already credited"})")},
  };
  // The server keeps its requests over both rows, so the expected count goes from 1 to 2.
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    StandInReply slow = c.Reply;
    slow.Delay = 300ms;
    Server.Set("/credit", slow);
    // Held by pointer so that the test can free the service before the reply, while App and UI
    // live on to show whether anything was still reported.
    auto core = std::make_unique<TImportTokenCore>(App, UI, Settings);
    const nlohmann::ordered_json config = {{"import", {{"importpath", Server.Url("/credit")}}}};
    core->DoSwitchNetwork("testnet", &config);
    core->StartImport();
    // The reply is held back for 300 ms, so the service is freed while the import is under way.
    // The request still reaches the server, but neither acceptance nor refusal may reach the UI or
    // the error list.
    core.reset();
    ASSERT_TRUE(WaitForWorkers(10s));
    EXPECT_EQ(Server.Requests("/credit").size(), ++sent);
  }
  EXPECT_EQ(UI.Accepted, 0);
  EXPECT_TRUE(App.Errors.empty());
}

}  // namespace
}  // namespace norvex::test
