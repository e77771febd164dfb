/*
 * Posts sign-in, balance and import requests as forms to a web service and turns the JSON replies
 * into a token, balances or an exception. DoSwitchNetwork has to set the three addresses before a
 * request is made, and a finished sign-in leaves the token that the balance and import requests
 * send. Auth and StartImport do their network work on a worker with copied values. Their second
 * callback then brings the outcome back to the object and picks the next screen.
 */
#include "app/ImportTokenCore.h"

#include <nlohmann/json.hpp>

#include "app/IAppCore.h"
#include "app/IUI.h"
#include "lib/Encodings.h"
#include "lib/JsonText.h"
#include "lib/Types.h"
#include "net/HttpClient.h"
#include "net/WorkerThread.h"

namespace norvex {
namespace {

// Builds a new client for each request, so calls on different threads share no connection state.
// The reply body is capped at 1 << 20, that is 1,048,576 bytes.
THttpResponse PostForm(const TImportTokenSettings& settings, const std::string& url,
                       const std::vector<std::pair<std::string, std::string>>& fields) {
  THttpOptions options;
  options.ConnectTimeout = settings.ConnectTimeout;
  options.TotalTimeout = settings.TotalTimeout;
  options.AllowHttp = settings.AllowHttp;
  options.MaxBodySize = 1 << 20;
  THttpClient client(options);
  return client.PostForm(url, fields, {{"Node", "Import"}});
}

// Accepts 200 alone; another success code such as 204 raises too. The message is the code and its
// text, for example "404 Not Found".
void RequireOk(const THttpResponse& response) {
  Require(response.Status == 200, std::to_string(response.Status) + " " + response.StatusText);
}

// Reads optional text without raising: a missing key, a value of another type or an answer that is
// not an object gives an empty string.
std::string Text(const nlohmann::json& answer, const char* key) {
  const auto found = answer.find(key);
  return found != answer.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// FSelf is the only owning pointer to the cell that holds this. Worker callbacks keep weak
// pointers to it, so once the object is destroyed their lock() fails and they return without
// touching it.
TImportTokenCore::TImportTokenCore(IAppCore& AppCore, IUI& UI, TImportTokenSettings Settings)
    : AppCore(AppCore),
      UI(UI),
      Settings(std::move(Settings)),
      FSelf(std::make_shared<TImportTokenCore*>(this)) {}

void TImportTokenCore::DoSwitchNetwork(const std::string& NetworkName,
                                       const nlohmann::ordered_json* jsConfig) {
  // Devnet and testnet share the "testnet" path segment. An unknown name leaves net empty, which
  // clears the addresses instead of keeping those of the previous network.
  std::string net;
  if (NetworkName == "devnet" || NetworkName == "testnet")
    net = "testnet";
  else if (NetworkName == "mainnet")
    net = "mainnet";
  if (net.empty()) {
    cAuthpath.clear();
    cBalancepath.clear();
    cImportpath.clear();
  } else {
    const std::string base = "https://" + Settings.Host;
    cAuthpath = base + "/api/v1/user/login";
    cBalancepath = base + "/api/v1/finance/get-balance/" + net;
    cImportpath = base + "/api/v1/finance/credited/" + net;
  }
  // The configuration is applied after the defaults, so it can replace them one by one or supply
  // addresses for a network that has none.
  if (jsConfig == nullptr || !jsConfig->is_object()) return;
  const auto import = jsConfig->find("import");
  if (import == jsConfig->end() || !import->is_object()) return;
  // A missing or non-string value leaves the target as it was, while an empty string does replace
  // it.
  const auto take = [&](const char* key, std::string& target) {
    const auto value = import->find(key);
    if (value != import->end() && value->is_string()) target = value->get<std::string>();
  };
  take("authpath", cAuthpath);
  take("balancepath", cBalancepath);
  take("importpath", cImportpath);
}

namespace {

// Takes everything through parameters because it runs both on the sign-in worker and on the thread
// that calls GetBalance. A failed request raises the reply's body, not the status line that
// RequireOk would give.
TImportTokenBalance ReadBalance(const TImportTokenSettings& settings, const std::string& url,
                                const std::string& token) {
  const THttpResponse response =
      PostForm(settings, url, {{"api_key", settings.ApiKey}, {"token", token}});
  Require(response.Status == 200, response.Body);
  return TImportTokenCore::ParseBalance(response.Body);
}

// What a sign-in on the worker found.
struct TAuthAnswer {
  bool SecondFactor = false;
  std::string Token;
  TImportTokenBalance Balance;
};

}  // namespace

void TImportTokenCore::Auth(const std::string& Identity, const std::string& Password,
                            const std::string& Code) {
  // Kept for Auth2fa, which repeats the whole sign-in with a code added.
  AuthEmail = Identity;
  AuthPassword = Password;
  // The old token and balance go before the request starts, so a failed or unfinished sign-in does
  // not leave those of the previous account in use.
  FTokenKey.clear();
  FHasBalance = false;
  TFields fields{{"api_key", Settings.ApiKey}, {"identity", Identity}, {"password", Password}};
  if (!Code.empty()) fields.emplace_back("code", Code);
  // The worker gets its own copies; the main thread stays free while the service answers.
  const TImportTokenSettings settings = Settings;
  const std::string authUrl = cAuthpath;
  const std::string balanceUrl = cBalancepath;
  // Numbers the sign-ins. If run 1 is still waiting when run 2 starts, FAuthRun is 2 when the
  // first answer arrives, and that answer is dropped, its error included.
  const uint64_t run = ++FAuthRun;
  // Both callbacks own this: the worker fills it and the closing callback reads it after the
  // worker's part has ended.
  auto answer = std::make_shared<TAuthAnswer>();
  TWorkerThread::Start(
      [settings, authUrl, balanceUrl, fields, answer] {
        const THttpResponse response = PostForm(settings, authUrl, fields);
        RequireOk(response);
        const std::optional<std::string> token = ParseAuth(response.Body);
        if (!token) {
          answer->SecondFactor = true;
          return;
        }
        answer->Token = *token;
        answer->Balance = ReadBalance(settings, balanceUrl, answer->Token);
      },
      [self = std::weak_ptr<TImportTokenCore*>(FSelf), answer, run](std::exception_ptr error) {
        const auto owner = self.lock();
        if (!owner) return;
        TImportTokenCore& core = **owner;
        if (run != core.FAuthRun) return;
        // The error is tested first because the answer may be half filled: when the balance
        // request fails, Token is already set but must not be stored.
        if (error) {
          core.AppCore.HandleException(error);
        } else if (answer->SecondFactor) {
          core.UI.ShowImportPWZ2fa();
        } else {
          core.FTokenKey = answer->Token;
          core.FBalance = answer->Balance;
          core.FHasBalance = true;
          core.UI.ShowImportPWZ3();
        }
      });
}

// A missing or mistyped "success" raises from the JSON library. In a refusal "is_2fa" is the one
// error that is not thrown; for others "message" is preferred and the error code is used when it
// is empty.
std::optional<std::string> TImportTokenCore::ParseAuth(const std::string& Body) {
  const nlohmann::json reply = ParsePlainJsonText(Body);
  if (reply.at("success").get<bool>()) return reply.at("token").get<std::string>();
  const std::string error = Text(reply, "error");
  if (error == "is_2fa") return std::nullopt;
  const std::string message = Text(reply, "message");
  throw Exception(message.empty() ? error : message);
}

TImportTokenBalance TImportTokenCore::ParseBalance(const std::string& Body) {
  const nlohmann::json answer = ParsePlainJsonText(Body);
  TImportTokenBalance balance;
  balance.PersBalance = answer.at("balance_personal").get<long double>();
  balance.ParthBalance = answer.at("balance_partner").get<long double>();
  balance.TotalBalance = answer.at("balance_total").get<long double>();
  return balance;
}

void TImportTokenCore::ParseImport(const std::string& Body) {
  const nlohmann::json answer = ParsePlainJsonText(Body);
  if (!answer.at("success").get<bool>()) throw Exception(Text(answer, "message"));
}

void TImportTokenCore::Auth2fa(const std::string& Code) {
  Require(!Code.empty(), "empty code");
  // Auth gets references to the same fields it assigns, so these assignments are to themselves and
  // change nothing.
  Auth(AuthEmail, AuthPassword, Code);
}

TImportTokenBalance TImportTokenCore::GetBalance() {
  // Without a stored balance the request runs on the calling thread and blocks it. The result is
  // not stored, so the next call asks again.
  if (FHasBalance) return FBalance;
  return ReadBalance(Settings, cBalancepath, FTokenKey);
}

void TImportTokenCore::StartImport() {
  const int64_t account = AppCore.GetAccountID();
  std::vector<uint8_t> bytes(8);
  // Lowest byte first, whatever the machine's own order: account 258 gives 2, 1 and six zeros.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(account) >> (8 * i));
  const std::string signData = Base64UrlEncode(bytes);
  // The signature covers the eight raw bytes, not their Base64 text. It is made before the worker
  // starts, so the worker never calls AppCore.
  const std::string sign = Base64UrlEncode(AppCore.SignedData(bytes));
  // The worker gets its own copies: a sign-in meanwhile cannot change what it sends.
  const TImportTokenSettings settings = Settings;
  const std::string url = cImportpath;
  const TFields fields{
      {"api_key", Settings.ApiKey}, {"token", FTokenKey}, {"signdata", signData}, {"sign", sign}};
  TWorkerThread::Start(
      [settings, url, fields] {
        const THttpResponse response = PostForm(settings, url, fields);
        RequireOk(response);
        ParseImport(response.Body);
      },
      [self = std::weak_ptr<TImportTokenCore*>(FSelf)](std::exception_ptr error) {
        const auto owner = self.lock();
        if (!owner) return;
        if (error)
          (*owner)->AppCore.HandleException(error);
        else
          (*owner)->UI.ShowImportPWZ5();
      });
}

}  // namespace norvex
