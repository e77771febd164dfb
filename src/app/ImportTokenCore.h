// Client of the legacy-token service's import interface: sign-in (with a second factor when the
// service asks for one), the legacy balances, and the request to credit them to the signed-in
// account, proven with the account's signature.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/ImportTokenTypes.h"

namespace norvex {

class IAppCore;
class IUI;

struct TImportTokenSettings {
  // Host of the import service; the three addresses are "https://" + Host + their paths.
  std::string Host;
  // The key the service issued to this application, sent as "api_key".
  std::string ApiKey;
  std::chrono::milliseconds ConnectTimeout{10000};
  std::chrono::milliseconds TotalTimeout{30000};
  // Plain http for addresses from the node configuration (loopback test services).
  bool AllowHttp = false;
};

class TImportTokenCore {
 public:
  TImportTokenCore(IAppCore& AppCore, IUI& UI, TImportTokenSettings Settings = {});
  TImportTokenCore(const TImportTokenCore&) = delete;
  TImportTokenCore& operator=(const TImportTokenCore&) = delete;

  void DoSwitchNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig);
  // Signs in on a worker and, once signed in, reads the balance there too; the answer opens the
  // balance or the second-factor step on the main thread, a failure goes to the core's handler.
  // A newer sign-in makes the answer of an older one void.
  void Auth(const std::string& Identity, const std::string& Password, const std::string& Code);
  void Auth2fa(const std::string& Code);
  // The balance read by the last sign-in; without one it is read here.
  TImportTokenBalance GetBalance();
  void StartImport();

  const std::string& AuthPath() const { return cAuthpath; }
  const std::string& BalancePath() const { return cBalancepath; }
  const std::string& ImportPath() const { return cImportpath; }
  const std::string& TokenKey() const { return FTokenKey; }

  // The service's answers. A sign-in gives its token, none when a second factor is asked for;
  // a refusal raises its message, as do the balance and the import when not a success.
  static std::optional<std::string> ParseAuth(const std::string& Body);
  static TImportTokenBalance ParseBalance(const std::string& Body);
  static void ParseImport(const std::string& Body);

 private:
  using TFields = std::vector<std::pair<std::string, std::string>>;

  IAppCore& AppCore;
  IUI& UI;
  TImportTokenSettings Settings;
  std::string cAuthpath;
  std::string cBalancepath;
  std::string cImportpath;
  std::string FTokenKey;
  std::string AuthEmail;
  std::string AuthPassword;
  bool FHasBalance = false;
  TImportTokenBalance FBalance;
  uint64_t FAuthRun = 0;
  // A running import ends on the main thread; it reaches the service only while this lives.
  std::shared_ptr<TImportTokenCore*> FSelf;
};

}  // namespace norvex
