// The node configuration of a network: the JSON document "config" in the network folder. The
// program only reads it. Keys are dotted paths into nested objects; a missing key or null takes
// the default, a value of another JSON type is an error (raised by the reader of that key), and
// "autologin", "import" and "miner" of a wrong type count as missing. The file may hold secrets
// ("autologin"."password", "dex.pass"): keep it readable by its owner only (mode 0600).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace norvex {

using TNodeConfigDocument = nlohmann::ordered_json;

// The parsed text of "config"; none when it is not JSON (an empty text included).
std::optional<TNodeConfigDocument> ParseNodeConfig(const std::string& Text);

// Typed reads by dotted path. Config may be null (no "config" file). A value of another type
// raises ERequireException naming the path and the type found.
bool ConfigBool(const TNodeConfigDocument* Config, std::string_view Path, bool Default);
int64_t ConfigInt(const TNodeConfigDocument* Config, std::string_view Path, int64_t Default);
std::string ConfigString(const TNodeConfigDocument* Config, std::string_view Path,
                         const std::string& Default);
std::optional<std::string> ConfigOptString(const TNodeConfigDocument* Config,
                                           std::string_view Path);
std::optional<std::vector<std::string>> ConfigStrings(const TNodeConfigDocument* Config,
                                                      std::string_view Path);
// A number that must fit a TCP port.
uint16_t ConfigPort(const TNodeConfigDocument* Config, std::string_view Path, uint16_t Default);

// "blockchain.discard".
bool ReadBlockchainDiscard(const TNodeConfigDocument* Config);

// "servers", "services" and "net": the node link.
struct TNetConfig {
  std::optional<std::vector<std::string>> Servers;  // none: the built-in seed hosts
  std::vector<std::string> Services;
  std::optional<std::string> Ip4;  // none: the address of the machine's host name
  bool ServerEnabled = true;
};
TNetConfig ReadNetConfig(const TNodeConfigDocument* Config);

// "cloud": the cloud exchange client.
struct TCloudConfig {
  std::optional<std::string> Host;  // none: the network's built-in host
  uint16_t Port = 8765;
  bool KeepAlive = false;
  bool NotifyTransactions = false;
};
TCloudConfig ReadCloudConfig(const TNodeConfigDocument* Config);

// "import": the legacy-token import service's addresses; none: the built-in ones.
struct TImportConfig {
  std::optional<std::string> AuthPath;
  std::optional<std::string> BalancePath;
  std::optional<std::string> ImportPath;
};
TImportConfig ReadImportConfig(const TNodeConfigDocument* Config);

// "miner": the staking reward task; without the object the task stays off.
struct TMinerConfig {
  bool UseStaking = false;
  int64_t StakingRewardPeriod = 3600;  // seconds
};
TMinerConfig ReadMinerConfig(const TNodeConfigDocument* Config);

// "dex": the DEX chain feed of this node.
struct TDexFeedConfig {
  std::string Server = "127.0.0.1";
  uint16_t Port = 20000;
  std::string Key;
  std::string Email;
  std::string Pass;
  int64_t AccountID = 0;
  // The feed connects only with all four given.
  bool CanConnect() const {
    return !Server.empty() && !Key.empty() && !Email.empty() && !Pass.empty();
  }
};
TDexFeedConfig ReadDexFeedConfig(const TNodeConfigDocument* Config);

// "snapshot", "update", "rates", "news" and "lightnode": the outside services' addresses; none:
// the core's own setting for the network.
struct TServiceAddresses {
  std::optional<std::string> SnapshotManifest;             // "snapshot.manifest"
  std::optional<std::string> UpdateManifest;               // "update.manifest"
  std::optional<std::string> UpdateUser;                   // "update.user"
  std::optional<std::string> UpdatePassword;               // "update.password"
  std::optional<std::string> UpdatePublisherKey;           // "update.publisher-key" (PEM)
  std::optional<std::string> Rates;                        // "rates.url"
  std::optional<std::string> News;                         // "news.url"
  std::optional<std::vector<std::string>> LightNodeHosts;  // "lightnode.hosts"
  std::optional<uint16_t> LightNodePort;                   // "lightnode.port"
};
TServiceAddresses ReadServiceAddresses(const TNodeConfigDocument* Config);

// "ui.show_server_address".
bool ReadShowServerAddress(const TNodeConfigDocument* Config);

// "autologin": the account signed in once the network's first blocks have arrived.
struct TAutoLoginConfig {
  std::string Name;
  std::string Password;
};
TAutoLoginConfig ReadAutoLoginConfig(const TNodeConfigDocument* Config);

}  // namespace norvex
