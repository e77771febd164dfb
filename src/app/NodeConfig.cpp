/*
 * Turns the parsed configuration document into typed settings. The typed readers share one lookup
 * along a dotted path: it yields null for a missing or null value, so that a default can apply,
 * and raises when a step on the way is not an object. Each reader then checks the type of the
 * value itself, and the section readers at the end are built from these. Nothing is cached, so a
 * bad value surfaces only when its own reader runs.
 */
#include "app/NodeConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"
#include "lib/Types.h"

namespace norvex {

namespace {

using TJson = TNodeConfigDocument;

// Never returns, and the callers rely on it: the code after each check uses the value as if its
// type were right.
[[noreturn]] void WrongType(std::string_view Path, const char* Expected, const TJson& Value) {
  ThrowRequire(
      "config \"" + std::string(Path) + "\": " + Expected + " expected, found " + Value.type_name(),
      0);
}

// The value at a dotted path, or null when a member is missing or null. A member on the way that
// is not an object is a wrong type.
const TJson* Find(const TJson* Config, std::string_view Path) {
  if (Config == nullptr) return nullptr;
  const TJson* node = Config;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = Path.find('.', start);
    // Takes one name per round: for "dex.port" first "dex", up to the dot at 3, then, with start
    // at 4 and no further dot, "port" to the end.
    const std::string name(Path.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (node->is_null()) return nullptr;
    // The error names only the part already walked: if "dex" holds a number, "dex.port" fails with
    // start at 4 and the first 3 characters are reported. For the root the reported path is empty.
    if (!node->is_object()) WrongType(Path.substr(0, start == 0 ? 0 : start - 1), "object", *node);
    const auto it = node->find(name);
    if (it == node->end() || it->is_null()) return nullptr;
    // Points into the document without copying, so the result holds only while the document lives
    // unchanged.
    node = &*it;
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
}

// An object that counts as missing when it is of another type.
const TJson* LenientObject(const TJson* Config, const char* Name) {
  // Serves as a gate for section readers, which then look up full paths from the root. It forgives
  // only the type of the section itself; a wrong type inside the section still raises.
  if (Config == nullptr || !Config->is_object()) return nullptr;
  const auto it = Config->find(Name);
  if (it == Config->end() || !it->is_object()) return nullptr;
  return &*it;
}

}  // namespace

std::optional<TNodeConfigDocument> ParseNodeConfig(const std::string& Text) {
  TJson document = TryParseJsonText(Text);
  // Only text that fails to parse gives none. Text such as [1] is valid JSON and is returned; the
  // first strict lookup in it raises.
  if (document.is_discarded()) return std::nullopt;
  return document;
}

bool ConfigBool(const TNodeConfigDocument* Config, std::string_view Path, bool Default) {
  const TJson* value = Find(Config, Path);
  if (value == nullptr) return Default;
  if (!value->is_boolean()) WrongType(Path, "boolean", *value);
  return value->get<bool>();
}

int64_t ConfigInt(const TNodeConfigDocument* Config, std::string_view Path, int64_t Default) {
  const TJson* value = Find(Config, Path);
  if (value == nullptr) return Default;
  // Unsigned values are handled first because is_number_integer is true for them too, and reading
  // one above the signed maximum as int64_t would wrap it to a negative number.
  if (value->is_number_unsigned()) {
    const uint64_t number = value->get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      WrongType(Path, "64-bit integer", *value);
    return static_cast<int64_t>(number);
  }
  // A number written as 5.0 is stored as floating point and is refused here, not truncated.
  if (!value->is_number_integer()) WrongType(Path, "integer", *value);
  return value->get<int64_t>();
}

std::string ConfigString(const TNodeConfigDocument* Config, std::string_view Path,
                         const std::string& Default) {
  // An empty string in the document is a value and wins over the default.
  return ConfigOptString(Config, Path).value_or(Default);
}

std::optional<std::string> ConfigOptString(const TNodeConfigDocument* Config,
                                           std::string_view Path) {
  const TJson* value = Find(Config, Path);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) WrongType(Path, "string", *value);
  return value->get<std::string>();
}

std::optional<std::vector<std::string>> ConfigStrings(const TNodeConfigDocument* Config,
                                                      std::string_view Path) {
  const TJson* value = Find(Config, Path);
  if (value == nullptr) return std::nullopt;
  if (!value->is_array()) WrongType(Path, "array of strings", *value);
  std::vector<std::string> result;
  // One item that is not a string, null included, rejects the whole array. An empty array gives an
  // empty list, which differs from none.
  for (const TJson& item : *value) {
    if (!item.is_string()) WrongType(Path, "array of strings", *value);
    result.push_back(item.get<std::string>());
  }
  return result;
}

uint16_t ConfigPort(const TNodeConfigDocument* Config, std::string_view Path, uint16_t Default) {
  // The default passes the same check but always fits. 0 is accepted; 65536 would become 0 if it
  // were cast unchecked.
  const int64_t port = ConfigInt(Config, Path, Default);
  // A wrapped number would silently point the service at another port.
  Require(port >= 0 && port <= 65535,
          "config \"" + std::string(Path) + "\": port out of range: " + std::to_string(port));
  return static_cast<uint16_t>(port);
}

bool ReadBlockchainDiscard(const TNodeConfigDocument* Config) {
  return ConfigBool(Config, "blockchain.discard", false);
}

TNetConfig ReadNetConfig(const TNodeConfigDocument* Config) {
  TNetConfig result;
  // Servers stays optional so that an empty array can be told from a missing key; for Services
  // both give an empty list.
  result.Servers = ConfigStrings(Config, "servers");
  result.Services = ConfigStrings(Config, "services").value_or(std::vector<std::string>{});
  result.Ip4 = ConfigOptString(Config, "net.ip4");
  result.ServerEnabled = ConfigBool(Config, "net.server-enabled", true);
  return result;
}

TCloudConfig ReadCloudConfig(const TNodeConfigDocument* Config) {
  TCloudConfig result;
  result.Host = ConfigOptString(Config, "cloud.host");
  result.Port = ConfigPort(Config, "cloud.port", result.Port);
  result.KeepAlive = ConfigBool(Config, "cloud.keepalive", false);
  result.NotifyTransactions = ConfigBool(Config, "cloud.notify_transactions", false);
  return result;
}

TImportConfig ReadImportConfig(const TNodeConfigDocument* Config) {
  TImportConfig result;
  if (LenientObject(Config, "import") == nullptr) return result;
  result.AuthPath = ConfigOptString(Config, "import.authpath");
  result.BalancePath = ConfigOptString(Config, "import.balancepath");
  result.ImportPath = ConfigOptString(Config, "import.importpath");
  return result;
}

TMinerConfig ReadMinerConfig(const TNodeConfigDocument* Config) {
  TMinerConfig result;
  if (LenientObject(Config, "miner") == nullptr) return result;
  result.UseStaking = ConfigBool(Config, "miner.use_staking", false);
  result.StakingRewardPeriod = ConfigInt(Config, "miner.staking_reward_period", 3600);
  return result;
}

TDexFeedConfig ReadDexFeedConfig(const TNodeConfigDocument* Config) {
  TDexFeedConfig result;
  result.Server = ConfigString(Config, "dex.server", result.Server);
  result.Port = ConfigPort(Config, "dex.port", result.Port);
  result.Key = ConfigString(Config, "dex.key", {});
  result.Email = ConfigString(Config, "dex.email", {});
  result.Pass = ConfigString(Config, "dex.pass", {});
  result.AccountID = ConfigInt(Config, "dex.account_id", 0);
  return result;
}

TServiceAddresses ReadServiceAddresses(const TNodeConfigDocument* Config) {
  TServiceAddresses result;
  result.SnapshotManifest = ConfigOptString(Config, "snapshot.manifest");
  result.UpdateManifest = ConfigOptString(Config, "update.manifest");
  result.UpdateUser = ConfigOptString(Config, "update.user");
  result.UpdatePassword = ConfigOptString(Config, "update.password");
  result.UpdatePublisherKey = ConfigOptString(Config, "update.publisher-key");
  result.Rates = ConfigOptString(Config, "rates.url");
  result.News = ConfigOptString(Config, "news.url");
  result.LightNodeHosts = ConfigStrings(Config, "lightnode.hosts");
  // The port is read only when present, so a missing key stays none and does not become 0.
  if (Find(Config, "lightnode.port") != nullptr)
    result.LightNodePort = ConfigPort(Config, "lightnode.port", 0);
  return result;
}

bool ReadShowServerAddress(const TNodeConfigDocument* Config) {
  return ConfigBool(Config, "ui.show_server_address", false);
}

TAutoLoginConfig ReadAutoLoginConfig(const TNodeConfigDocument* Config) {
  TAutoLoginConfig result;
  if (LenientObject(Config, "autologin") == nullptr) return result;
  result.Name = ConfigString(Config, "autologin.name", {});
  result.Password = ConfigString(Config, "autologin.password", {});
  return result;
}

}  // namespace norvex
