// The light-mode client of full nodes: reads what a signed-in account needs to see from a node's
// HTTP service. Each request runs on a worker of its own; its answer is applied on the main thread
// through the IAppCore operation of its kind.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/BalanceTypes.h"
#include "app/LightNodeTypes.h"
#include "app/PaymentTypes.h"
#include "app/StakingTypes.h"
#include "net/HttpClient.h"

namespace norvex {

class IAppCore;
class TTimer;

struct TLightNodeSettings {
  // The full-node hosts of each network.
  std::map<std::string, std::vector<std::string>> Hosts;
  // The hosts of any network not listed (a private-range node).
  std::vector<std::string> OtherHosts;
  uint16_t Port = 80;
  // How long an account check right after a switch waits for the probe.
  std::chrono::milliseconds ProbeWait{5000};
  // Timeouts of every call; the nodes speak plain HTTP, which is allowed whatever this says.
  THttpOptions Http = DefaultHttp();

  static THttpOptions DefaultHttp() {
    THttpOptions options;
    options.ConnectTimeout = std::chrono::milliseconds(10000);
    options.TotalTimeout = std::chrono::milliseconds(30000);
    options.MaxBodySize = std::size_t{16} << 20;
    return options;
  }
};

// Writes to the "lightnode" log.
void LightNodeLog(const std::string& Text);

class TLightNodeClient {
 public:
  explicit TLightNodeClient(IAppCore& Core, TLightNodeSettings Settings = {});
  // Answers still in flight are dropped.
  ~TLightNodeClient();
  TLightNodeClient(const TLightNodeClient&) = delete;
  TLightNodeClient& operator=(const TLightNodeClient&) = delete;

  void CheckAccountData(const std::string& Email, const std::string& Password,
                        const std::string& PassPhrase, const std::string& Referrer);
  void CheckAccountRegistration(const std::string& Email);
  void CheckPubKeyData(const std::string& PubKey);
  void GetTokenID(const std::string& Symbol, const std::string& Address, long double Amount);
  void GetLightCoinGameData(const TLightCoinData& LightCoinData);
  void GetTokenTransactions(const std::string& AAddress);
  void GetBalances(const std::string& AAddress);
  void GetPayments(int64_t Account);
  void GetStakings(int64_t Account);
  // The hosts and port a network's configuration names for the next switch; none: the settings'
  // hosts of the network and their port.
  void SetConfiguredHosts(std::optional<std::vector<std::string>> Hosts,
                          std::optional<uint16_t> Port);
  // Probes the network's hosts; ignored while a probe runs.
  void DoSwitchNetwork(const std::string& NetworkName);

  bool Probing() const { return FThreadStarted; }
  // The dotted addresses of the hosts that answered the probe.
  std::vector<std::string> Servers() const;

  // The answers' bodies; a missing key or a wrong type raises.
  static void ParseAccountData(const std::string& Body, bool WithReferrer, TAccountData& Into);
  static void ParseTokenData(const std::string& Body, TTokenData& Into);
  static void ParseCoinGameData(const std::string& Body, TLightCoinData& Into);
  static TTransactions ParseTransactions(const std::string& Body);
  static TBalances ParseBalances(const std::string& Body);
  static std::pair<TPayments, int64_t> ParsePayments(const std::string& Body);
  static std::pair<TStakings, TStakingInfo> ParseStakings(const std::string& Body);

 private:
  using TParse = std::function<void(const std::string& Body)>;
  using TEnd = std::function<void(bool Failed)>;

  // The request on a worker of its own: Parse fills the worker's result, End applies it here.
  void Start(const std::string& Name, const std::string& Path, TParse Parse, TEnd End);
  // Account checks right after a switch: run once the probe ends or its wait is over.
  void AfterProbe(std::function<void()> Request);
  void RunAfterProbe();
  void ProbeEnded(std::exception_ptr Error);
  bool IsDevnet() const { return FNetworkName == "devnet"; }
  std::string PickServer();

  IAppCore& Core;
  TLightNodeSettings FSettings;
  std::optional<std::vector<std::string>> FConfiguredHosts;
  uint16_t FPort = 80;
  TAccountData FAccountData;
  std::string FNetworkName;
  TTokenData FTokenData;
  TLightCoinData FLightCoinData;
  bool FThreadStarted = false;
  TTransactions FTransactions;
  TBalances FBalances;
  std::string FAddress;
  TPayments FPayments;
  TStakings FStakings;
  TStakingInfo FStakingInfo;
  int64_t FAccount = 0;
  int64_t FContractID = 0;
  std::string FReferrer;
  // URL_API: the probe adds hosts from its worker while early requests may already use them.
  struct TServerList {
    std::mutex Lock;
    std::vector<std::string> Items;
  };
  std::shared_ptr<TServerList> FServers = std::make_shared<TServerList>();
  std::vector<std::string> URL_API_NET;
  std::vector<std::function<void()>> FAfterProbe;
  std::unique_ptr<TTimer> FProbeWait;
  std::mt19937 FRandom;
  // End handlers of a freed client find it expired.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace norvex
