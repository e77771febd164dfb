// The choice of network at start-up, the network switch and the automatic sign-in.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/ContractsResultCore.h"
#include "app/ImportTokenCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "blockchain/Blockchain.h"
#include "contracts/ContractCore.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "core/NodeLinkEvents.h"
#include "lib/AtomicFile.h"
#include "lib/Folder.h"
#include "lib/Log.h"
#include "lib/Lookup.h"
#include "lib/ValuesStorage.h"
#include "net/NetCore.h"
#include "net/NetRating.h"
#include "queries/QueriesCore.h"
#include "services/DEXNode.h"
#include "services/HistoryClients.h"
#include "storage/StorageCore.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

const char* const kKnownNetworks[] = {"testnet", "mainnet"};

// Ignores ASCII case, so "MainNet" counts as known, yet the folder and the stored name keep the
// spelling given. Only a network without a config file needs to be on the list.
bool IsKnownNetwork(const std::string& Name) {
  return std::any_of(std::begin(kKnownNetworks), std::end(kKnownNetworks),
                     [&](const char* known) { return SameTextAscii(Name, known); });
}

// A network name becomes a folder of the data root: it must name one folder inside it.
bool IsSafeFolderName(const std::string& Name) {
  // "../x" fails because of the slash, while "..x" is an ordinary name and passes. A zero byte
  // would cut the path short in system calls. An empty name passes too, so the caller has to
  // handle it first.
  return Name != "." && Name != ".." && Name.find('/') == std::string::npos &&
         Name.find('\0') == std::string::npos;
}

// The whole file; none when it cannot be read.
std::optional<std::string> ReadText(const std::string& Path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(Path, bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// The link's state is still shown while the core stops; blocks and commands are not acted on.
void TNodeLinkEvents::BlocksReceived() {
  if (!FCore.Stopping()) FCore.BlocksReceived();
}

void TNodeLinkEvents::SetConnected(bool Active, const std::string& ConnectionText) {
  FCore.SetConnected(Active, ConnectionText);
}

void TNodeLinkEvents::Terminate() {
  if (!FCore.Stopping()) FCore.Terminate();
}

void TNodeLinkEvents::DoStartUpdate(bool Force, bool Silent) {
  if (!FCore.Stopping()) FCore.DoStartUpdate(Force, Silent);
}

// The exchange gets plain pointers to the events object and the rating, while the core keeps
// ownership. Both must therefore exist before the exchange and outlive it.
void TAppCore::CreateNodeLink() {
  FNodeLinkEvents = std::make_unique<TNodeLinkEvents>(*this);
  TNetExchangeSettings settings;
  settings.NetCore = FSettings.NetCore;
  settings.SnapshotManifestURL = FSettings.SnapshotManifestURL;
  FNetExchange =
      std::make_unique<TNetExchange>(*FBlockchain, *FContractCore, FNetRating.get(), settings);
  FNetExchange->SetEvents(FNodeLinkEvents.get());
}

// The network's own addresses win over the program's settings. The fallback applies only when a
// value is absent: an empty text in the config counts as given and replaces the setting. Since
// every address is set on each switch, none remains from the previous network.
void TAppCore::ApplyServiceAddresses(const TNodeConfigDocument* Config) {
  const TServiceAddresses addresses = ReadServiceAddresses(Config);
  if (FNetExchange)
    FNetExchange->SetSnapshotManifest(
        addresses.SnapshotManifest.value_or(FSettings.SnapshotManifestURL));
  FUpdateCore->SetService(addresses.UpdateManifest.value_or(FSettings.Update.ManifestURL),
                          addresses.UpdateUser.value_or(FSettings.Update.UserName),
                          addresses.UpdatePassword.value_or(FSettings.Update.Password),
                          addresses.UpdatePublisherKey.value_or(FSettings.Update.PublisherKeyPem));
  FStockCore->SetRateURL(addresses.Rates.value_or(FSettings.Stock.RateURL));
  FNewsCore->SetBaseURL(addresses.News.value_or(FSettings.News.BaseURL));
  FLightNodeClient->SetConfiguredHosts(addresses.LightNodeHosts, addresses.LightNodePort);
}

void TAppCore::FreeNetExchange() {
  // Released before the events object it points to. Afterwards the pointer is null, which is why
  // the other methods test it before each use.
  FNetExchange.reset();
  FNodeLinkEvents.reset();
}

// The "use" file contains the name of the chosen network. A missing or unreadable file, and the
// name "devnet", all count as no choice.
std::string TAppCore::ReadSelectedNetwork() const {
  const std::string path = TFolder::Combine(FDataPath, "use");
  if (!std::filesystem::exists(path)) return {};
  std::string text = ReadText(path).value_or(std::string());
  // Drops a UTF-8 byte order mark, the three bytes EF BB BF, which would otherwise become part of
  // the name.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text == "devnet" ? std::string() : text;
}

void TAppCore::ShowStartScreen() {
  const std::string name = ReadSelectedNetwork();
  if (name.empty()) {
    UI->ShowWelcome();
  } else {
    UI->ShowBlockchainStatus();
    // The config is null because only DoSwitchNetwork reads it, and no network is open yet.
    UI->SetNetwork(name, nullptr);
  }
}

void TAppCore::ShowBlockchainStatus() {
  RequireStarted();
  const std::string name = ReadSelectedNetwork();
  UI->ShowBlockchainStatus();
  UI->SetNetwork(name, nullptr);
}

void TAppCore::DoStartFullNode(const std::string& NetworkName) {
  RequireStarted();
  UI->DoStartWork();
  if (NetworkName.empty())
    UI->ShowNetworkSelect();
  else
    DoSwitchNetwork(NetworkName);
}

// Checks the name and the config first, so a refused name leaves the ledger, FNetwork and the
// "use" file as they were. Then it closes the old network, opens the new ledger and passes the
// network on to each service. Sign-in follows later, through AutoLogin.
void TAppCore::DoSwitchNetwork(const std::string& NetworkName) {
  RequireStarted();
  // An empty name also returns here while no network is open, so the branch below is only for
  // leaving an open one.
  if (NetworkName == FNetwork) return;
  const std::string usePath = TFolder::Combine(FDataPath, "use");
  if (NetworkName.empty()) {
    std::filesystem::remove(usePath);
    // Raised as a general panic, which HandleException passes to DoPanic: the exchange is freed,
    // and the program ends after the message.
    PanicIfCode(true, GetText(texts::kRestartApplication), kPanicGeneral);
  }
  const std::string unknown = "unknown network \"" + NetworkName + "\"";
  Require(IsSafeFolderName(NetworkName), unknown);
  const std::string netFolder = TFolder::Combine(FDataPath, NetworkName);
  const std::string configPath = TFolder::Combine(netFolder, "config");
  FTransactions.clear();

  // A config file that exists must be readable and valid; there is no fallback to the defaults.
  // Without a file only the known networks are accepted, so a network of another name needs its
  // own config.
  std::optional<TNodeConfigDocument> config;
  if (std::filesystem::exists(configPath)) {
    if (const auto text = ReadText(configPath)) config = ParseNodeConfig(*text);
    Require(config.has_value(), NetworkName + ": error reading node configuration");
  } else {
    Require(IsKnownNetwork(NetworkName), unknown);
  }
  // Two views of one config, typed and plain JSON, as the services take one or the other. Both are
  // null without a config file, and both point to locals, so they are valid only until this method
  // returns.
  const TNodeConfigDocument* jsConfig = config ? &*config : nullptr;
  const nlohmann::json plainConfig = config ? nlohmann::json(*config) : nlohmann::json();
  const nlohmann::json* jsPlain = config ? &plainConfig : nullptr;

  // Written only after all checks, so a refused name is not found again at the next start.
  WriteFileAtomic(
      usePath, std::span(reinterpret_cast<const uint8_t*>(NetworkName.data()), NetworkName.size()));
  FAfterBlocksReceivedProc = [this] { AutoLogin(); };
  // In node mode the blocks count as received from the start, so RunAfterBlocksReceived runs its
  // procedure at once; otherwise it waits.
  FBlocksReceived = FNodeMode;
  // Keeps SendTransaction from reporting a missing connection during the switch; it is turned on
  // again at the end.
  FShowDisconnected = false;
  FShowCloudDisconnected = false;
  FNetwork = NetworkName;
  FNetDataPath = netFolder;
  SetTextSites(FSettings.TextSites.For(NetworkName));
  // The part thread applies blocks to the ledger that is about to close.
  if (FNetExchange) FNetExchange->StopCatchUp();
  FBlockchain->Close();
  TransactionCores.clear();
  MapSymbols.clear();
  MapFiles.clear();
  FAutoLoginName.clear();
  FAutoLoginPassword.clear();
  DoLogout();
  SetLogFolder({});
  SetLogFolder(TFolder::Combine(netFolder, "logs"));
  FValuesStorage->Open(TFolder::Combine(netFolder, "values"));
  // Comes before the stock core opens and before news and updates are requested below, so that
  // they use the new network's addresses.
  ApplyServiceAddresses(jsConfig);
  FStockCore->Open();
  FAccountsCore->DoSwitchNetwork(NetworkName, netFolder, FNodeMode);
  FBlockchain->Open(NetworkName, TFolder::Combine(netFolder, "data"), jsConfig, FNodeMode);
  // Tested right after Open. DoCorrupted frees the exchange and leads to the end of the program,
  // whichever answer the user gives, so the remaining services are not switched.
  if (FDeleteBlockChain) {
    DoCorrupted({});
    return;
  }
  HookChains();
  FBlockchain->Discard();
  FCloudCore->SetNetwork(NetworkName, jsConfig);
  FStorageCore->DoSwitchNetwork(NetworkName, TFolder::Combine(netFolder, "data-storage"),
                                TFolder::Combine(netFolder, "upload"),
                                TFolder::Combine(netFolder, "cache"),
                                ConfiguredNodeAddress(jsPlain));
  if (FNetExchange)
    FNetExchange->DoSwitchNetwork(NetworkName, jsPlain, TFolder::Combine(netFolder, "temp"),
                                  FNodeMode);
  FWalletClient->DoSwitchNetwork(NetworkName);
  FImportTokenCore->DoSwitchNetwork(NetworkName, jsConfig);
  FStakingRewardTask->DoSwitchNetwork(NetworkName, jsConfig);
  FUpdateCore->DoSwitchNetwork();
  FContractCore->DoSwitchNetwork();
  FContractsResultCore->DoSwitchNetwork(NetworkName);
  FStakingCore->DoSwitchNetwork(NetworkName);
  FQueriesCore->DoSwitchNetwork(NetworkName, jsConfig);
  FDEXNode->DoSwitchNetwork(NetworkName, netFolder, jsConfig);
  FDEXClient->SetNetwork(NetworkName, jsConfig);
  FLightNodeClient->DoSwitchNetwork(NetworkName);
  FJOVSwap->DoSwitchNetwork(NetworkName);
  // The start screen asked for the news and the update before any network was chosen; a
  // network with services of its own is asked again.
  const TServiceAddresses addresses = ReadServiceAddresses(jsConfig);
  if (addresses.News && !addresses.News->empty()) FNewsCore->GetNewsAsync();
  if (addresses.UpdateManifest && !addresses.UpdateManifest->empty())
    FUpdateCore->DoGetUpdatesAsync(true);
  UI->SetNetwork(FNetwork, jsConfig);
  // Read for AutoLogin, which waits in FAfterBlocksReceivedProc. An empty name makes it only
  // release the wait lock.
  const TAutoLoginConfig autoLogin = ReadAutoLoginConfig(jsConfig);
  FAutoLoginName = autoLogin.Name;
  FAutoLoginPassword = autoLogin.Password;
  FShowDisconnected = true;
  UI->WaitLock();
}

void TAppCore::AutoLogin() {
  if (FAutoLoginName.empty()) {
    UI->WaitUnlock();
    return;
  }
  const std::string prefix = "autologin: ";
  // Each handler adds the prefix but keeps the type and code, by which HandleException chooses its
  // way out: a panic with kPanicGeneral still ends in DoPanic. The general handler must stay last,
  // because the first one that matches is taken.
  try {
    UI->SetAccount(FAutoLoginName);
    UI->ShowAutoLogin(FAutoLoginName);
    DoSignInto(FAutoLoginName, FAutoLoginPassword);
  } catch (const EPanicException& e) {
    throw EPanicException(prefix + e.what(), e.Code());
  } catch (const ERequireException& e) {
    throw ERequireException(prefix + e.what(), e.Code());
  } catch (const std::exception& e) {
    throw Exception(prefix + e.what());
  }
}

void TAppCore::RunAfterBlocksReceived(std::function<void()> Proc) {
  if (FBlocksReceived) {
    // Cleared before the call, so a procedure that Proc itself registers is not wiped out
    // afterwards.
    FAfterBlocksReceivedProc = nullptr;
    Proc();
  } else {
    // A later request replaces an earlier one still waiting.
    FAfterBlocksReceivedProc = std::move(Proc);
    UI->ShowWaitingBlockchain();
  }
}

}  // namespace norvex
