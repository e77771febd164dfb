/*
 * Builds the application's services, connects them to each other and to the screens, and takes
 * them down again. The constructor only prepares the exception sink, the language and the uptime
 * timer; Init creates the ledger, then the services that borrow it, and sets FStarted at the end.
 * Shutdown clears that flag, stops main-thread calls and drops the core, whose destructor stops
 * the services before freeing what they refer to. Methods called outside this span rely on
 * FStarted or on null tests.
 */
#include "core/AppCore.h"
#include "core/NodeLinkEvents.h"
#include "core/StockEvents.h"
#include "core/UpdateEvents.h"

#include <cassert>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/ImportTokenCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "blockchain/Blockchain.h"
#include "contracts/ContractCore.h"
#include "lib/ExceptionHandler.h"
#include "lib/Folder.h"
#include "lib/ValuesStorage.h"
#include "net/MainThread.h"
#include "net/NetRating.h"
#include "net/Timer.h"
#include "queries/QueriesCore.h"
#include "services/DEXEvents.h"
#include "services/DEXNode.h"
#include "services/DEXNodeLedger.h"
#include "services/DEXNodeWallet.h"
#include "services/HistoryClients.h"
#include "services/NftWebhook.h"
#include "services/PaymentsWebhook.h"
#include "services/SwapHost.h"
#include "storage/AppStorageEvents.h"
#include "storage/CloudAppHost.h"
#include "storage/CloudLedger.h"
#include "storage/StorageCore.h"
#include "storage/StorageQueries.h"
#include "text/TextLanguage.h"

namespace norvex {

namespace {

// The core whose sink is installed: a core freed after a newer one was made leaves that one's.
TAppCore* SinkOwner = nullptr;

void RegisterContractsOnce() {
  // Registration belongs to the process and not to a core, so the Init of a later core does not
  // repeat it.
  static std::once_flag once;
  std::call_once(once, [] { RegisterContracts(); });
}

}  // namespace

TAppCore::TAppCore(TAppCoreSettings Settings) : FSettings(std::move(Settings)) {
  // The sink holds a plain pointer to this core, which is why the destructor has to remove it
  // while this core is still the owner.
  SetExceptionSink([this](std::exception_ptr error) { HandleApplicationException(error); });
  SinkOwner = this;
  SetLanguage(GetSystemLanguage());
  SetTextSites(FSettings.TextSites.For({}));
  FUptimeTimer = std::make_unique<TTimer>(1000);
  FUptimeTimer->SetOnTimer([this] { UptimeTick(); });
  FDataPath = FSettings.DataPath.empty() ? TFolder::Combine(TFolder::GetDataPath(), "networks")
                                         : FSettings.DataPath;
}

// Two steps: first every service that runs workers, sockets or timers stops, reporters before
// the services they report to; only then goes the state they report into. A wait of a stopping
// service serves the events of the others, so each report still finds the whole core.
TAppCore::~TAppCore() {
  // From here queued core calls are dropped and reports that would start new work are ignored.
  FAlive.reset();
  if (SinkOwner == this) {
    SetExceptionSink(nullptr);
    SinkOwner = nullptr;
  }
  StopServices();
  FreeServiceState();
}

// A core that stopped at the install screen has most of these pointers empty, and reset() then
// does nothing. For the others reset() empties the pointer before the service is destroyed, so an
// event served during a wait finds null; that is what tests such as if (FNetExchange) are for.
void TAppCore::StopServices() {
  // Its answers go straight into core operations that reach the screens and the services: it
  // stops before the update core's wait serves them.
  FLightNodeClient.reset();
  FUpdateCore.reset();
  FNftCore.reset();
  // The link's last reports (served by the waits here) restart the uptime timer, freed later.
  FNetExchange.reset();
  FStorageCore.reset();
  // Its fetch writes to the values store: it waits for the fetch before the store goes.
  FStockCore.reset();
  FWalletClient.reset();
  FTRONClient.reset();
  FCloudCore.reset();
  FImportTokenCore.reset();
  FNewsCore.reset();
  // Must go before FPaymentsWebhook: the hooks it was given dereference that pointer without a
  // test.
  FContractsResultCore.reset();
  FPaymentsWebhook.reset();
  FStakingCore.reset();
  FStakingRewardTask.reset();
  // The node was built on references to FDEXNodeLedger and FDEXNodeWallet, so it ends here while
  // both live on until FreeServiceState.
  FDEXNode.reset();
  FDEXClient.reset();
  FJOVSwap.reset();
}

// Services holding the ledger or the queries are gone by now; these go before them.
void TAppCore::FreeServiceState() {
  FNodeLinkEvents.reset();
  FUpdateEvents.reset();
  FUptimeTimer.reset();
  FNetRating.reset();
  FStorageEvents.reset();
  FStorageQueries.reset();
  TransactionCores.clear();
  FTransactionCore.reset();
  FStockEvents.reset();
  FAccountsCore.reset();
  FBalancesCore.reset();
  FCloudHost.reset();
  FCloudLedger.reset();
  FDEXNodeWallet.reset();
  FDEXNodeLedger.reset();
  FDEXEvents.reset();
  FJOVSwapHost.reset();
  // From here the order is the reverse of Init: the contract core borrows the queries and the
  // chain, and the queries borrow the chain, so each goes before what it refers to. Swapping these
  // lines would leave dangling references during destruction.
  FContractCore.reset();
  FQueriesCore.reset();
  FBlockchain.reset();
  FValuesStorage.reset();
}

// Creation order is dependency order, since most constructors take references to objects made
// above them. UI has to be set before the call, because it is dereferenced here without a test.
void TAppCore::Init() {
  RegisterContractsOnce();
  FUpdateEvents = std::make_unique<TUpdateAppCoreEvents>(*this);
  FUpdateCore = std::make_unique<TUpdateCore>(FSettings.Update);
  FUpdateCore->SetEvents(FUpdateEvents.get());
  // Started from the downloads or a temporary folder, the program is installed first; "move"
  // asks for the install screen wherever the program is.
  const bool install = FSettings.InstallCheck
                           ? FUpdateCore->RunFromDownloads(FSettings.StartArgument)
                           : FSettings.StartArgument == "move";
  // Leaving here keeps FStarted false and the ledger and services uncreated; only the update core
  // and its events exist.
  if (install) {
    UI->ShowInstall();
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(FDataPath, error);
  // The error code is tested and not the return value, because create_directories also returns
  // false when the directory is already there.
  if (error)
    throw EInOutError("can't create data directory " + FDataPath, FDataPath, error.value());
  FValuesStorage = std::make_unique<TValuesStorage>();
  FBlockchain = std::make_unique<TBlockchain>();
  FQueriesCore = std::make_unique<TQueriesCore>(*FBlockchain);
  FAccountsCore = std::make_unique<TAccountsCore>(*FQueriesCore);
  // A confirmed registration or import changes the list the account screens show.
  FAccountsCore->OnSetAccounts = [this] {
    // Callbacks like this one can still fire while the destructor waits for a service, and the
    // Stopping() test keeps them from starting new work then.
    if (!Stopping()) SetAccounts();
  };
  FBalancesCore = std::make_unique<TBalancesCore>(*FBlockchain);
  FTransactionCore = std::make_unique<TTransactionCore>(*FBlockchain, *FQueriesCore);
  FContractCore = std::make_unique<TContractCore>(*FBlockchain, *FQueriesCore);
  FNetRating = std::make_unique<TNetRating>(*FQueriesCore, *FValuesStorage);
  CreateNodeLink();
  FDEXNodeLedger = std::make_unique<TDEXNodeChainLedger>(*FBlockchain, *FQueriesCore);
  FDEXNodeWallet = std::make_unique<TDEXNodeAppWallet>(*FBlockchain, *FQueriesCore);
  FDEXNode = std::make_unique<TDEXNode>(*FDEXNodeLedger, *FDEXNodeWallet,
                                        [this](const std::vector<uint8_t>& Transaction) {
                                          if (!Stopping()) SendTransaction(Transaction);
                                        });
  FDEXEvents = std::make_unique<TDEXAppCoreEvents>(*this);
  FDEXClient = std::make_unique<TDEXClient>(*FDEXEvents, FSettings.DEX);
  FStockEvents = std::make_unique<TStockAppCoreEvents>(*this);
  FStockCore =
      std::make_unique<TStockCore>(FValuesStorage.get(), FQueriesCore.get(), FSettings.Stock);
  FStockCore->SetEvents(FStockEvents.get());
  FCloudLedger = std::make_unique<TCloudChainLedger>(*FBlockchain);
  FCloudHost = std::make_unique<TCloudAppHost>();
  FCloudCore = std::make_unique<TCloudCore>(*FCloudHost, FCloudLedger.get(), FSettings.Cloud);
  FTRONClient = std::make_unique<TTRONClient>(
      FSettings.History, [this](const std::string& Symbol, const TTransactions& Rows) {
        if (!Stopping()) SetTronTxs(Symbol, Rows);
      });
  FWalletClient = std::make_unique<TWalletClient>(
      FSettings.History, [this](const std::string& Symbol, const TTransactions& Rows) {
        if (!Stopping()) SetTxs(Symbol, Rows);
      });
  FStorageQueries = std::make_unique<TLedgerStorageQueries>(FQueriesCore->Storage());
  FStorageEvents = std::make_unique<TAppStorageEvents>(*this, *UI);
  FStorageCore =
      std::make_unique<TStorageCore>(*FStorageQueries, *FStorageEvents, FSettings.Storage);
  FImportTokenCore = std::make_unique<TImportTokenCore>(*this, *UI);
  FNewsCore = std::make_unique<TNewsCore>(*UI, FSettings.News);
  FPaymentsWebhook = std::make_unique<TPaymentsWebhook>(*FBlockchain, *FQueriesCore,
                                                        *FValuesStorage, FSettings.Webhooks);
  // The result core reaches the webhook service through these functions instead of holding it.
  // Each looks up FPaymentsWebhook when called, so the service has to exist for as long as the
  // result core can call.
  TPaymentsWebhookHooks webhook;
  webhook.SetAccount = [this](int64_t AccountID) { FPaymentsWebhook->SetAccount(AccountID); };
  webhook.DoWebhook = [this] { FPaymentsWebhook->DoWebhook(); };
  webhook.SetWebhook = [this](const std::string& Url, const std::string& PayName) {
    FPaymentsWebhook->SetWebhook(Url, PayName);
  };
  webhook.SetGameWebhook = [this](const std::string& Url, const std::string& GameURI,
                                  const std::string& Game) {
    FPaymentsWebhook->SetGameWebhook(Url, GameURI, Game);
  };
  FContractsResultCore = std::make_unique<TContractsResultCore>(*FBlockchain, *FQueriesCore, *this,
                                                                *UI, std::move(webhook));
  FStakingCore = std::make_unique<TStakingCore>(*FBlockchain, *FQueriesCore, *UI);
  FStakingRewardTask = std::make_unique<TStakingRewardTask>(*FBlockchain, *FQueriesCore, [this] {
    if (!Stopping()) DoStakingReward();
  });
  FJOVSwapHost = std::make_unique<TJOVSwapAppCoreHost>(*this);
  FJOVSwap = std::make_unique<TJOVSwap>(*FJOVSwapHost, *UI, FSettings.JOVSwap);
  FNftCore = std::make_unique<TNftCore>(*FBlockchain, *FQueriesCore, *UI, FSettings.Nft);
  // The webhook client is handed over by unique_ptr, so the core keeps no pointer of its own to
  // reset for it.
  FNftCore->SetWebhookClient(std::make_unique<TNftWebhookOf<TNftWebhook>>(
      *FBlockchain, *FQueriesCore, *FValuesStorage, FSettings.Webhooks));
  FLightNodeClient = std::make_unique<TLightNodeClient>(*this, FSettings.LightNode);
  // Set once everything above exists, and before the launch step and the start screen, so that
  // calls they make back into the core already pass RequireStarted. If a constructor above throws,
  // the flag stays false.
  FStarted = true;
  FUpdateCore->DoLaunch();
  ShowStartScreen();
}

// FStarted falls first, so calls that require a started core are refused during the rest of the
// shutdown.
void TAppCore::Shutdown() {
  FStarted = false;
  // The main loop has ended: a worker's synchronous call (a socket's event, a name lookup's
  // result) would otherwise run while the services it reaches are taken down.
  ShutdownMainCalls();
  // The stored callbacks are released while the core is still whole, together with whatever they
  // captured.
  FAfterBlocksReceivedProc = nullptr;
  FNftForgeAfterUploadedProc = nullptr;
  FNftForgeConfirmationProc = nullptr;
  FNftBurnConfirmationProc = nullptr;
  FExchangeConfirmProc = nullptr;
  // This may destroy the very object the method runs on, so it has to stay the last statement and
  // no member may be touched after it.
  AppCore.reset();
}

void TAppCore::RequireStarted() const {
  Require(FStarted, "the application core has not started");
}

void TAppCore::PostToCore(std::function<void()> Proc) {
  // The queued call carries only a weak reference to FAlive and tests it when it runs. The
  // destructor resets FAlive first, so a call still queued by then ends without touching the freed
  // core.
  PostToMain([alive = std::weak_ptr<bool>(FAlive), Proc = std::move(Proc)] {
    if (alive.lock()) Proc();
  });
}

void TAppCore::UptimeTick() {
  // While connected the timer keeps running. After a disconnect SetConnected enables it once more,
  // and this tick shows the final total and switches it off.
  FUptimeTimer->SetEnabled(FConnected);
  // FUptimeElapsed holds the finished sessions and FUptimeStart the running one: 40 seconds from
  // before plus 20 in the current session show as 60. Without a running session the total stands
  // still.
  auto elapsed = FUptimeElapsed;
  if (FUptimeStart) elapsed += std::chrono::steady_clock::now() - *FUptimeStart;
  if (UI) UI->SetUptime(std::chrono::duration_cast<TTimeSpan>(elapsed), FConnected);
}

void TAppCore::SetConnected(bool Connected, const std::string& ServerAddress) {
  FConnected = Connected;
  if (UI) UI->ShowConnected(Connected, ServerAddress);
  if (Connected) {
    // A repeated report of a live link keeps the first start time; overwriting it would lose the
    // time counted so far.
    if (!FUptimeStart) FUptimeStart = std::chrono::steady_clock::now();
  } else if (FUptimeStart) {
    // The ended session is added to the total before its start is cleared, so the next connection
    // continues the count. A second disconnect report finds no start and adds nothing.
    FUptimeElapsed += std::chrono::steady_clock::now() - *FUptimeStart;
    FUptimeStart.reset();
  }
  // Enabled for a disconnect too, since it takes one more tick to show the stopped state.
  FUptimeTimer->SetEnabled(true);
}

void TAppCore::DoSetConnected(bool Active) {
  if (!Started()) return;
  if (FNetExchange) FNetExchange->DoSetConnected(Active);
  // Unlike a dropped link, a requested switch starts the count at zero. The reset follows the
  // exchange call, so time that a report adds during that call is cleared as well.
  FUptimeElapsed = {};
  FUptimeStart.reset();
  // A link that is up at this point counts from now; otherwise the next SetConnected(true) sets
  // the start.
  if (FConnected) FUptimeStart = std::chrono::steady_clock::now();
}

void TAppCore::Terminate() {
  if (UI) UI->Terminate();
}

void TAppCore::DropConnections() {
  if (!Started()) return;
  if (FNetExchange) FNetExchange->DropConnections();
}

int64_t TAppCore::GetAccountID() {
  // Answers 0 before the accounts core exists, where the network getters below raise instead.
  return FAccountsCore ? FAccountsCore->AccountID() : 0;
}
bool TAppCore::IsConnected() {
  return FConnected;
}
bool TAppCore::IsScreenLocked() {
  return FScreenLocked;
}
std::string TAppCore::GetExternalAddress() {
  // Two absences are kept apart: a core that has not started raises, while a started one without
  // an exchange answers an empty string. The getters down to GetNetClients follow the same
  // pattern.
  RequireStarted();
  return FNetExchange ? FNetExchange->GetExternalAddress() : std::string();
}
std::string TAppCore::GetServerAddress() {
  RequireStarted();
  return FNetExchange ? FNetExchange->GetServerAddress() : std::string();
}
std::string TAppCore::GetNetServers() {
  RequireStarted();
  return FNetExchange ? FNetExchange->GetNetServers() : std::string();
}
std::string TAppCore::GetNetServices() {
  RequireStarted();
  return FNetExchange ? FNetExchange->GetNetServices() : std::string();
}
std::string TAppCore::GetNetClients() {
  RequireStarted();
  return FNetExchange ? FNetExchange->GetNetClients() : std::string();
}
void TAppCore::SetNodeMode(bool Value) {
  FNodeMode = Value;
}
bool TAppCore::GetNodeMode() {
  return FNodeMode;
}
TTransactions TAppCore::GetTransactions() {
  return FTransactions;
}
TBalances TAppCore::GetBalances() {
  return FBalances;
}
bool TAppCore::GetBalancesLoaded() {
  return FBalancesLoaded;
}
bool TAppCore::GetTransactionsLoaded() {
  return FTransactionsLoaded;
}
void TAppCore::SetBalancesLoaded(bool Value) {
  // The flag is stored apart from FBalances, so setting it neither fills nor clears the list;
  // callers that change one must see to the other. The transactions flag works the same way.
  FBalancesLoaded = Value;
}
void TAppCore::SetTransactionsLoaded(bool Value) {
  FTransactionsLoaded = Value;
}
int64_t TAppCore::GetContractID() {
  return FContractID;
}
void TAppCore::SetMasterMode(bool Value) {
  FMasterMode = Value;
}
bool TAppCore::GetMasterMode() {
  return FMasterMode;
}
void TAppCore::SetDBConnectionStatus(bool Value) {
  FDBConnectionStatus = Value;
}
bool TAppCore::GetDBConnectionStatus() {
  return FDBConnectionStatus;
}
void TAppCore::SetDeleteBlockChain(bool Value) {
  FDeleteBlockChain = Value;
}
bool TAppCore::GetDeleteBlockChain() {
  return FDeleteBlockChain;
}
// This and the two methods after it accept the call and change nothing.
void TAppCore::DoSecondMenuItem() {}
void TAppCore::Reserved1() {}
void TAppCore::Reserved2() {}

}  // namespace norvex
