// TAppCore: the one implementation of IAppCore. It composes the services of the node and the
// wallet (Init), opens and switches networks, holds the state that the operations share and is
// the sink of every exception nobody else handles. Everything here runs on the main thread;
// DoException alone may be called from another one.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/IAppCore.h"
#include "app/LightNodeClient.h"
#include "app/NewsCore.h"
#include "app/NodeConfig.h"
#include "lib/Folder.h"
#include "net/NetCore.h"
#include "net/NetExchange.h"
#include "net/StockCore.h"
#include "net/UpdateCore.h"
#include "nft/NftCore.h"
#include "services/DEXClient.h"
#include "services/HistoryRequests.h"
#include "services/SwapClient.h"
#include "services/WebhookPost.h"
#include "storage/CloudCore.h"
#include "storage/StorageSettings.h"
#include "text/TextTable.h"

namespace norvex {

// These classes appear below just as unique_ptr targets, raw pointers or references, so a forward
// declaration is enough. The default deleter of unique_ptr needs the complete type, though, so the
// constructor and destructor of TAppCore have to be defined in a source that includes the real
// headers.
class TBlockchain;
class TContractCore;
class TNetRating;
class TQueriesCore;
class TTimer;
class TValuesStorage;
class TNodeLinkEvents;
class TAccountsCore;
class TBalancesCore;
class TTransactionCore;
class TDEXNode;
class TDEXNodeChainLedger;
class TDEXNodeAppWallet;
class TDEXAppCoreEvents;
class TJOVSwapAppCoreHost;
class TCloudChainLedger;
class TCloudAppHost;
class TTRONClient;
class TWalletClient;
class TLedgerStorageQueries;
class TAppStorageEvents;
class TStorageCore;
class TStakingCore;
class TImportTokenCore;
class TContractsResultCore;
class TPaymentsWebhook;
class TStakingRewardTask;
class TUpdateAppCoreEvents;
class TStockAppCoreEvents;

// Where the core keeps its data and how it reaches the network; the defaults are the program's.
struct TAppCoreSettings {
  // The data root; empty: TFolder::GetDataPath() joined with "networks".
  std::string DataPath;
  // The node link's seed hosts, port and limits.
  TNetCoreSettings NetCore;
  // The distributed storage's ports and intervals.
  TStorageSettings Storage;
  // The cloud exchange's hosts without a configuration.
  TCloudEndpoints Cloud;
  // The DEX server of each network.
  TDEXServers DEX = DefaultDEXServers();
  // Free space of the volume holding a path, in KiB.
  std::function<int64_t(const std::string&)> FreeSpaceKb = GetFreeSpaceKb;
  // The block explorer's web address; each network's pages are under a path of their own.
  std::string ExplorerURL = "https://explorer.norvex.network";
  // The snapshot manifest ("data.json"); empty: no snapshot is offered. Plain HTTP for a
  // loopback address only.
  std::string SnapshotManifestURL;
  // The full nodes that serve light mode, and their port.
  TLightNodeSettings LightNode;
  // The news service.
  TNewsSettings News;
  // The NFT marketplace host.
  TNftSettings Nft;
  // The swap service's hosts and HTTP options.
  TJOVSwapSettings JOVSwap;
  // The outside-chain explorers.
  THistorySettings History;
  // The webhooks' sign text, address rules and limits.
  TWebhookSettings Webhooks;
  // The websites the texts link to.
  TTextSiteSettings TextSites;
  // The update manifest, the update server's credentials and the publisher key; the program's
  // own path, version and folders when not the system's.
  TUpdateSettings Update;
  // The swap service's rate address and the rates' intervals.
  TStockSettings Stock;
  // The program's first command-line argument: "move" asks for the install screen.
  std::string StartArgument;
  // Whether a start from the downloads or a temporary folder shows the install screen instead of
  // starting the services ("move" shows it in any case). Only the desktop program, run as an
  // installed copy would be, asks for it; the node and every driver start wherever they are.
  bool InstallCheck = false;
};

// Requests whose confirmation by the chain the core waits for.
enum class TWaitItem : uint8_t { WaitRegistration, WaitSetAddress, WaitSetKey };
using TWaitData = std::set<TWaitItem>;

// Confirmation screens answer with these action IDs.
inline constexpr int32_t kActionNftForge = 95;
// DoConfirmation receives a flag and one of these numbers and nothing else. The values must
// therefore stay distinct, and what the user is being asked about has to be held in the core until
// the answer comes.
inline constexpr int32_t kActionNftBurn = 96;
inline constexpr int32_t kActionCloudExchange = 145;

// The core owns its services and stands between them and the program. Remote work is split in two
// here: a request method returns nothing, and its result comes back later through a Set... or
// Do...Data method of this class. State that must survive between the two halves is kept in the
// private members.
class TAppCore : public IAppCore {
 public:
  // Takes the settings by value, so a caller may pass a temporary or move its own copy in.
  // Construction and composition are separate steps: until Init has run, Started() is false and
  // the service accessors have no service to give.
  explicit TAppCore(TAppCoreSettings Settings = {});
  // The members are destroyed in reverse order of declaration, after the destructor's body. The
  // service members rely on this; see their order at the end of the class.
  ~TAppCore() override;
  // A copy would share FAlive with the original and could not share the unique_ptr services.
  // Deleting the copy operations also keeps the compiler from adding moves, so a core stays at one
  // address and pointers to it hold for its lifetime.
  TAppCore(const TAppCore&) = delete;
  TAppCore& operator=(const TAppCore&) = delete;

  // The sink installed for exceptions that escape posted calls, timers and worker ends.
  void HandleApplicationException(std::exception_ptr Error);

  // This and the next two return references to live members. After a network switch a kept
  // reference may show the new value, so copy the string when the old one is needed across a
  // switch.
  const std::string& DataPath() const { return FDataPath; }
  const std::string& NetDataPath() const { return FNetDataPath; }
  const std::string& Network() const { return FNetwork; }
  // Weaker than Started(): it looks at FBlockchain alone, which is the fourth service in the order
  // of composition. While composition is still going on it can be true with FNetExchange or
  // FStorageCore still null, so it is no licence to use those.
  bool Composed() const { return FBlockchain != nullptr; }
  // Every service exists and the core has not been shut down: only then do the operations that
  // need a service run. The others raise "the application core has not started"; the reports of
  // services and the stops of what is not running do nothing.
  bool Started() const { return FStarted; }
  // The service accessors lend a raw pointer and the core keeps the ownership. The result is null
  // while the service does not exist, so test it before use, do not delete it, and fetch it again
  // instead of keeping it past Shutdown.
  TBlockchain* Blockchain() const { return FBlockchain.get(); }
  // The node link is part of the exchange object, not a member of this class. Without the check
  // FNetExchange would be dereferenced while null; and the pointer returned here dies together
  // with the exchange.
  TNetCore* NodeLink() const { return FNetExchange ? &FNetExchange->Core() : nullptr; }
  TNetExchange* NetExchange() const { return FNetExchange.get(); }
  TStorageCore* StorageCore() const { return FStorageCore.get(); }
  TCloudCore* CloudCore() const { return FCloudCore.get(); }
  TDEXClient* DEXClient() const { return FDEXClient.get(); }
  TDEXNode* DEXNode() const { return FDEXNode.get(); }
  TJOVSwap* JOVSwap() const { return FJOVSwap.get(); }
  TContractsResultCore* ContractsResultCore() const { return FContractsResultCore.get(); }
  TImportTokenCore* ImportTokenCore() const { return FImportTokenCore.get(); }
  TStakingCore* StakingCore() const { return FStakingCore.get(); }
  TStakingRewardTask* StakingRewardTask() const { return FStakingRewardTask.get(); }
  TAccountsCore* AccountsCore() const { return FAccountsCore.get(); }
  TNewsCore* NewsCore() const { return FNewsCore.get(); }
  TLightNodeClient* LightNodeClient() const { return FLightNodeClient.get(); }
  // The light branch of the sign-in: keeps the password until the remote lookup answers.
  void DoSignIntoLight(const std::string& Email, const std::string& Password);
  TNftCore* NftCore() const { return FNftCore.get(); }
  TUpdateCore* UpdateCore() const { return FUpdateCore.get(); }
  TStockCore* StockCore() const { return FStockCore.get(); }
  const TWaitData& WaitData() const { return FWaitData; }
  const std::string& AutoLoginName() const { return FAutoLoginName; }
  // A std::function converts to true when it holds a call, so this tells whether work is parked
  // for the arrival of the blocks, without running it.
  bool HasAfterBlocksReceived() const { return static_cast<bool>(FAfterBlocksReceivedProc); }
  // Set first thing when the core goes: reports that would start new work are ignored then.
  bool Stopping() const { return !FAlive; }

  void Init() override;
  // Stopping() tests the FAlive pointer itself, not the bool it points to. Shutting down must
  // therefore reset the pointer for the reports to be ignored; writing false into the bool would
  // leave Stopping() at false.
  void Shutdown() override;
  void DoCorrupted(const std::string& Msg) override;
  // An exception_ptr keeps the type of the exception, so the handler can rethrow it and tell one
  // kind from another. DoException below gets just the text, where that distinction is already
  // lost.
  void HandleException(std::exception_ptr E) override;
  void DoException(const std::string& Msg) override;
  // State bound to the old network must not outlive the switch: TransactionCores is emptied, since
  // its signers belong to the ledger being left, and ApplyServiceAddresses points the remote
  // services at the new network.
  void DoSwitchNetwork(const std::string& NetworkName) override;
  std::string DoMoveApp(const std::string& ToPath) override;
  void DoStartFullNode(const std::string& NetworkName) override;
  // Shared by the different confirmation screens, with ActionID choosing the operation. The answer
  // brings no amounts or names, so those have to be parked beforehand, as in
  // FNftForgeConfirmationProc, FNftBurnConfirmationProc or FExchangeConfirmProc.
  void DoConfirmation(bool Confirmed, int32_t ActionID) override;
  void CheckLoggedIn() override;
  void DoLogout() override;
  void DoLockScreen() override;
  void DoUnlockScreen(const std::string& Password) override;
  void DoRegistration(const std::string& Email, const std::string& Password,
                      const std::string& ConfirmPassword, const std::string& PassPhrase,
                      const std::string& Referrer) override;
  void ShowMenu() override;
  void DoSetAccountAddress(const std::string& Address) override;
  void SetAccount(const std::string& AccountName) override;
  void DoUpdate(const std::string& NodeIdentity, const std::string& UpdatePath) override;
  // The size counts in the same unit as FreeSpaceKb in the settings, so the two compare without
  // conversion: 10 GiB is 10485760. Passing bytes would ask for 1024 times too much.
  void DoAddStorage(const std::string& Name, int64_t SizeKb) override;
  void DoChangeStorage(int64_t SizeKb) override;
  void DoEnableStorage(bool Enabled) override;
  void DoDeleteStorage() override;
  // Identity is a non-const reference through which the method can hand a value back, so the
  // caller must supply a string variable. The numeric file ID is a different thing and is reported
  // later, through DoUploadFileIdentity.
  void DoAddFile(const std::string& LocalFileName, const std::string& FileName,
                 const std::string& Description, const std::string& Password,
                 queries::TFileCategory Category, std::string& Identity) override;
  void DoAddNote(const std::string& Note, const std::string& Hashtags, int32_t Flags) override;
  void GetNews(bool Async) override;
  void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                          TDateTime Date) override;
  void ShowUpdate() override;
  void DoGetUpdates(bool Async) override;
  void DoStartUpdate(bool Force, bool Silent) override;
  void DoCancelUpdate() override;
  void ShowStorageFile(int32_t FileID) override;
  void DoUpdateWallets() override;
  void DoStakingReward() override;
  // Amount is a 64-bit integer here, while DoMineCoin, DoBurnToken and the transfers take long
  // double. A fractional argument is cut silently by the conversion: 10.75 arrives as 10.
  void DoCrowdsale(const std::string& Name, const std::string& ShortName, const std::string& Symbol,
                   int32_t Decimals, int64_t Amount, long double Bounty, TDateTime StartDate,
                   TDateTime EndDate, long double FiatPrice, int32_t FiatCurrency,
                   int32_t ImageID) override;
  void DoIcoDetail(const std::string& Symbol, long double NewPrice, int32_t FiatCurrency,
                   int32_t ImageID) override;
  void DoMineCoin(const std::string& Symbol, long double Amount) override;
  void DoBurnToken(const std::string& Symbol, long double Amount) override;
  // The recipient can be given as an address or as a client ID. Ignored has to stay in the list
  // because the signature must match IAppCore for override to compile. ToClientID has 32 bits, so
  // a caller holding a 64-bit ID must check that it is at most 2147483647 before passing it.
  void DoTransferToken(const std::string& Symbol, const std::string& FromAddress,
                       const std::string& ToAddress, int32_t Ignored, int32_t ToClientID,
                       long double Amount) override;
  void DoTransfer(const std::string& Symbol, const std::string& ToAddress,
                  long double Amount) override;
  void DoStakeToken(const std::string& Symbol, int64_t DelegateAccountID, int32_t StakeDays,
                    long double Amount) override;
  // Takes the ID of one staking and no symbol or amount, so the caller has to look the ID up
  // first; a symbol would not tell two stakes of the same token apart.
  void DoUnstakeToken(int64_t StakingID) override;
  // Names the token by its symbol, where DoForging below uses a numeric SymbolID and also an
  // AccountID. Mind the widths when going from one to the other: ToClientID has 64 bits here and
  // 32 there.
  void DoForgingBySymbol(int64_t ToClientID, const std::string& Symbol, long double Amount,
                         long double Commission, long double Ignored) override;
  void DoForging(int32_t AccountID, int32_t ToClientID, int64_t SymbolID, long double Amount,
                 long double Commission) override;
  void DoRoyalty(int64_t TokenID, const std::string& HoldersSymbol) override;
  void DoSignInto(const std::string& Email, const std::string& Password) override;
  void DoAddContract(const std::string& Name, const std::string& URI,
                     const std::string& SourceHash) override;
  void DoAddPaymentContract(const std::string& VendorName, const std::string& ContractName,
                            const std::string& Agent) override;
  void DoContract(const std::string& Identity, const std::string& ContractURI,
                  const std::string& Method, const std::string& Params) override;
  void DoContractAsOwner(const std::string& Identity, const std::string& ContractURI,
                         const std::string& Method, const std::string& Params) override;
  void DoPayment(int64_t PaymentID, TPaymentStatus Status) override;
  queries::TContracts GetOwnedContracts() override;
  void DoDiceGame(const TBytes& Sides, long double Amount, const std::string& Currency) override;
  void DoCoinGame(TCoinSide Side, const std::string& Currency, int64_t MaxBet, int64_t ContractID,
                  long double Amount) override;
  void ShowImportPrivateKey() override;
  void DoUpdateBalances() override;
  void DoUpdatePayments() override;
  void DoUpdateStakings() override;
  // Returns nothing: the course of a download is told by DoBeginDownloadFile,
  // DoProcessDownloadFile and DoEndDownloadFile, which carry the FileID so that several downloads
  // can be told apart.
  void DownloadFile(int64_t FileID, const std::string& Password) override;
  void DownloadCache(int64_t FileID, const std::string& Password) override;
  void DownloadSymbolImage(const std::string& Symbol, int64_t ImageID) override;
  std::string GetCacheFileName(int64_t FileID) override;
  bool IsDownloadingCache(int64_t FileID) override;
  void DropConnections() override;
  void BlocksReceived() override;
  void Unzip(const std::string& DataPath) override;
  void DoDownload() override;
  void SetConnected(bool Connected, const std::string& ServerAddress) override;
  void DoSetConnected(bool Active) override;
  void ShowRegistration() override;
  // Reports of one download run from begin through progress to end. In the progress report Size
  // comes before Position; both are int64_t, so a swapped pair compiles and shows a wrong share:
  // with Size 2000 and Position 500 the download stands at 25 percent, swapped at 400.
  void DoBeginDownloadFile(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void DoEndDownloadFile(int64_t FileID, const std::string& LocalFileName) override;
  void CancelDownload(int64_t FileID) override;
  // Joins the two names of an uploaded file, its identity and its numeric ID. A forge may be
  // waiting for this: its data, promo and cover files each have an identity member that is
  // compared by meaning with this one and an ID member beside it.
  void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) override;
  void DoBeginUploadFile(int64_t FileID) override;
  void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void DoEndUploadFile(int64_t FileID, bool Success) override;
  void DoSecondMenuItem() override;
  void Terminate() override;
  // The override keyword ties this entry to a virtual method of IAppCore. If the interface drops
  // or changes it, this declaration must go or change too, or the class no longer compiles.
  void Reserved1() override;
  std::string GetInstallPath() override;
  std::string GetExplorerURL(const std::string& Path) override;
  int64_t GetFreeSpace() override;
  TStringArray GetNetworks() override;
  long double GetRate(const std::string& SymbolFrom, const std::string& SymbolTo) override;
  long double GetBalance(const std::string& Symbol, bool Available) override;
  // There is no result to test, so a refusal has to reach the caller as an exception. Call it
  // ahead of the work that depends on the funds, and do not swallow what it raises.
  void CheckBalance(const std::string& Symbol, long double Amount) override;
  void CheckTransferBalance(const std::string& Symbol, long double Amount) override;
  std::string GetTokenName(const std::string& Symbol) override;
  std::string GetCloudTokenName(const std::string& Symbol) override;
  // WithSymbol stands before Amount, and bool and long double convert into each other without a
  // cast. Swapped arguments compile: passing 2.5 and then true would format the amount 1 with the
  // symbol shown, since 2.5 becomes true and true becomes 1.
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol, long double Amount) override;
  std::string FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                long double Amount) override;
  std::string GetCloudDisplaySymbol(const std::string& Symbol) override;
  std::string GetStakingSymbol() override;
  TStringArray GetCoins() override;
  TStringArray GetExchangeCoins() override;
  std::vector<queries::TFileItem> GetFiles() override;
  queries::TIcos GetOwnedIco() override;
  queries::TIco GetIco(int32_t IcoID) override;
  int64_t GetAccountID() override;
  // Whether a typed recipient (account ID or address) names an account in the local ledger;
  // nothing in light mode, where the ledger is not on this machine.
  std::optional<bool> NamesAccount(const std::string& Recipient);
  std::string GetAppVersion() override;
  TDateTime GetAppDate() override;
  bool IsConnected() override;
  std::string GetExternalAddress() override;
  std::string GetServerAddress() override;
  std::string GetNetServers() override;
  std::string GetNetServices() override;
  std::string GetNetClients() override;
  queries::TLocalFiles GetLocalFiles() override;
  bool IsScreenLocked() override;
  std::string ExportPrivateKey(const std::string& PIN) override;
  void ImportPrivateKey(const std::string& KeyData, const std::string& Password) override;
  TBytes GetPrivateKeyFileData(const std::string& Text) override;
  std::string LoadPrivateKeyFile(const std::string& FileName) override;
  void SetAccounts() override;
  // The import runs over several calls that carry no session argument: sign in here, give the code
  // through ImportTokenAuth2fa when a second factor is asked for, read the balance, then start.
  // What the sign-in obtained has to be kept between them by the service.
  void ImportTokenAuth(const std::string& Email, const std::string& Pass,
                       const std::string& TwoFactorCode) override;
  void ImportTokenAuth2fa(const std::string& Code) override;
  TImportTokenBalance ImportTokenGetBalance() override;
  TBytes SignedData(const TBytes& Bytes) override;
  // The counterpart of SignedData, with the account named by the caller. Data and Sign have the
  // same type, so the compiler does not catch a swapped pair; the signed bytes come first.
  void CheckAccountSign(int32_t AccountID, const TBytes& Data, const TBytes& Sign) override;
  void ImportTokenStart() override;
  void SetCloudConnected(bool Connected) override;
  void SetCloudConnecting() override;
  void SetCloudLogin() override;
  void SetCloudError(const std::string& Code, const std::string& Text) override;
  // The CloudRequest methods send and return nothing; the answers arrive through the SetCloud
  // methods. SetCloudBalance repeats the symbol, which lets the answers to several balance
  // requests arrive in any order.
  void CloudRequestBalance(const std::string& Symbol) override;
  void SetCloudBalance(const std::string& Address, const std::string& Symbol,
                       long double Amount) override;
  void CloudRequestBalances() override;
  void CloudRequestCommission() override;
  // The values are told apart by position alone: BTC, LTC, ETH, and for SetCloudRatio also TRX.
  // They share one type, so a changed order must be changed at the callers as well, without help
  // from the compiler.
  void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                 long double CommissionETH) override;
  void SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                long double CommissionETH) override;
  void CloudRequestTransfer(const std::string& Symbol, const std::string& Address, int32_t Confirms,
                            long double Amount, long double Commission) override;
  void CloudRequestRatio() override;
  void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH,
                     long double RatioTRX) override;
  // Reverse turns the direction of the exchange, so Symbol alone does not say which side is given
  // and which received. Read the two together wherever the amount or the commission is shown.
  void DoCloudExchange(const std::string& Symbol, bool Reverse, long double Amount,
                       long double Commission) override;
  void DoCloudExchangeTransfer(const std::string& Symbol, const std::string& Address,
                               long double Amount) override;
  void SetCloudExchangeResult(const std::string& Text) override;
  void SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) override;
  void SetTxs(const std::string& ASymbol, const TTransactions& Transactions) override;
  // Despite its name it returns no list. The transactions come back through SetTronTxs, and those
  // asked for by GetWalletTransactions through SetTxs, with the symbol repeated to show whose list
  // it is.
  void GetTronTransactions(const std::string& Address, const std::string& Symbol) override;
  void GetWalletTransactions(const std::string& Address, const std::string& Symbol) override;
  void LoadNewsImages(float Scale) override;
  void SetHiddenWallets(const std::string& Value) override;
  void SendTransaction(const TBytes& Transaction) override;
  // The DEXRequest methods follow one pattern: they send, and the matching SetDEX method delivers,
  // such as DEXRequestPairs with SetDEXPairs or DEXRequestOrder with SetDEXOrder. Answers that
  // concern one pair usually repeat its name, so a late one for a pair no longer shown can be
  // dropped.
  void DEXRequestPairs() override;
  void DEXRequestSubscription(const std::string& Pair) override;
  // Takes no pair, so it ends whatever subscription is in force. Before following another pair,
  // leave the current one first and then subscribe.
  void DEXRequestUnSubscription() override;
  void DEXRequestOrder(const TDexOrder& Order, const std::string& SymbolToDEX,
                       const std::string& Counter, long double Amount,
                       long double Commission) override;
  void DEXRequestOrderBook(const std::string& Pair) override;
  void DEXRequestOrderCancel(int32_t OrderID) override;
  bool IsDEXReady() override;
  void DEXRequestActiveOrders(const std::string& Pair) override;
  void DEXRequestHistoryOrders(const std::string& Pair) override;
  void DEXRequestTrades(const std::string& Pair) override;
  void DEXConnectAndLogin() override;
  // SetDEXCandles gives the pair, the period and both ends of the range back with the candles.
  // Compare them with what is on display: after a quick change of period the answer to the earlier
  // request may still arrive.
  void DEXRequestCandles(const std::string& Pair, int32_t Period, int32_t BeginTime,
                         int32_t EndTime) override;
  void DEXDisconnect() override;
  void DEXRequestCountActiveOrders() override;
  void DEXRequestPairConfig(const std::string& Pair) override;
  void DEXRequestAddListing(const std::string& Token, const std::string& Counter,
                            const TDexConfig& Config) override;
  void DEXRequestUnListing(const std::string& Token, const std::string& Counter) override;
  void DEXRequestViewListing() override;
  void SetDEXReady(const std::string& AError) override;
  void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                   const TDexCounters& Counters) override;
  void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) override;
  void SetDEXOrder(const std::string& AError) override;
  void SetDEXOrderCancel(const std::string& AError) override;
  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) override;
  void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                     const TDexCandles& DexCandles) override;
  void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override;
  void SetDEXOrderAlert() override;
  void SetDEXTradeAlert() override;
  void SetDEXOrderAndTradeAlert() override;
  void SetDEXPairConfig(const TDexPairConfig& DexPairConfig) override;
  void SetDEXTokenNew() override;
  void SetDEXEditTokens(const TDexTokens& DexTokens) override;
  void SetDEXTokenDel() override;
  void SetDEXCountActiveOrders(int32_t CountOrders) override;
  void SetJOVSwapAPIToken(const std::string& Token) override;
  std::string GetJOVSwapAPIToken() override;
  // The page and the count are state, not arguments of the request: JOVSwapGetTransactions takes
  // none. Set them first, or the list is fetched for the values set before.
  void JOVSwapSetTransactionsListParams(int32_t Page, int32_t Count) override;
  void JOVSwapBuy(const std::string& Network, const std::string& Currency, const std::string& Phone,
                  const std::string& ClientMail, long double Sum) override;
  void JOVSwapSell(const std::string& Network, const std::string& Currency,
                   const std::string& ReceiveWallet, long double Sum) override;
  void JOVSwapSetActive(bool Active) override;
  void JOVSwapGetBuyGates(bool OpenTransaction) override;
  void JOVSwapGetSellGates(bool OpenTransaction) override;
  void JOVSwapGetTransactions() override;
  void JOVSwapSetStatusWaiting(bool Waiting) override;
  void DoChangeUploadFiles(const std::vector<int64_t>& Queue) override;
  TNftCreated GetNftCreated(int64_t NftID) override;
  TNftItem GetNftItem(int64_t ItemID) override;
  void SetNftWebhook(const std::string& Url) override;
  // Forging can wait for the user's consent and for uploads, so it may finish long after this call
  // has returned. Each of the three files comes as an ID with a name. Supply is unsigned: a
  // negative count does not fail but wraps, -1 becoming 18446744073709551615, so check the sign
  // before converting.
  void DoNftForge(const std::string& Name, const std::string& Description,
                  const std::string& ExtraURI, const std::string& UnlockContent,
                  bool UseUnlockContent, bool AvailableMarket, bool PromoIsFixed,
                  long double AuthorRoyalty, const TCoautors& Coauthors, uint64_t Supply,
                  const std::string& PairsKeys, int64_t DataFileID, const std::string& DataFileName,
                  int64_t PromoFileID, const std::string& PromoFileName, int64_t CoverFileID,
                  const std::string& CoverFileName) override;
  void DoNftForgeItem(int64_t NftID, uint64_t Amount, const std::string& KeyPairs) override;
  void DoNftBurn(int64_t ItemID) override;
  void DoNftTransfer(int64_t ItemID, const std::string& Recipient) override;
  void DoNftAddBid(int64_t ItemID, int64_t Number, const std::string& Currency,
                   long double PriceMin, long double Bonus, const std::string& AuctionPeriod,
                   const std::string& Ref) override;
  void DoNftSetAvailable(int64_t ItemID, bool Available) override;
  void DoNftApprove(int64_t ItemID) override;
  void DoNftReject(int64_t ItemID) override;
  void DoNftSetSale(int64_t ItemID) override;
  void DoNftCancel(int64_t ItemID) override;
  // Each side is given twice, as an address and as an account ID, first the buyer's pair and then
  // the owner's. Invoice and ItemID are both integers, so a swapped pair compiles; Invoice comes
  // first.
  void DoNftBuy(int32_t Invoice, int64_t ItemID, const std::string& AddressTo, int64_t AccountTo,
                const std::string& AddressOwner, int64_t AccountOwner, const std::string& Currency,
                long double Amount) override;
  void DoNftAddPayment(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                       int64_t AccountTo, const std::string& Currency, long double Amount) override;
  TMiners GetMiners() override;
  void SetPaymentsWebhook(const std::string& Url, const std::string& PayName) override;
  void SetGamesWebhook(const std::string& Url, const std::string& GameURI,
                       const std::string& Game) override;
  // True means light mode, which the name does not suggest; see FNodeMode. In light mode the
  // ledger is not on this machine, so balances, transactions, payments and stakings are asked for
  // by the RequestLight methods and delivered by the DoLight ones.
  void SetNodeMode(bool Value) override;
  bool GetNodeMode() override;
  void RequestLightTransactions(const std::string& Address) override;
  void DoLightTransactionsData(const TTransactions& Transactions) override;
  // Returned by value, so a caller holds its own copy and does not see later arrivals. An empty
  // list is ambiguous: ask GetTransactionsLoaded whether there are no transactions or the answer
  // is still awaited. GetBalances and GetBalancesLoaded pair up in the same way.
  TTransactions GetTransactions() override;
  void RequestLightBalances(const std::string& Address) override;
  void DoLightBalancesData(const TBalances& Balances) override;
  TBalances GetBalances() override;
  bool GetBalancesLoaded() override;
  bool GetTransactionsLoaded() override;
  void SetBalancesLoaded(bool Value) override;
  void SetTransactionsLoaded(bool Value) override;
  void DoStartNode(const std::string& NetworkName) override;
  void ShowBlockchainStatus() override;
  void DoLightAccountData(const TAccountData& AccountData) override;
  void DoLightPubKeyData(const TAccountData& AccountData) override;
  void DoRegistrationLight(const std::string& Email, const std::string& Password,
                           const std::string& PassPhrase, const std::string& Referrer) override;
  void ImportPrivateKeyLight(const std::string& KeyData, const std::string& Password) override;
  void DoTransferLight(const std::string& Symbol, const std::string& Address,
                       long double Amount) override;
  void DoLightTokenData(const TTokenData& TokenData) override;
  void DoLightAccountRegistration(const TAccountData& AccountData) override;
  void DoLightPaymentsData(const TPayments& Payments, int64_t ContractID) override;
  void RequestLightPayments(int64_t Account) override;
  // The light counterpart of DoContract. It takes no contract URI but needs the numeric
  // ContractID, which has to be known before the call.
  void DoContractLight(const std::string& Identity, const std::string& Method,
                       const std::string& Params, int64_t ContractID) override;
  void DoLightStakingsData(const TStakings& Stakings, const TStakingInfo& Info) override;
  int64_t GetContractID() override;
  void RequestLightCoinData(const TLightCoinData& LightCoinData) override;
  void DoLightCoinData(const TLightCoinData& LightCoinData) override;
  void SetMasterMode(bool Value) override;
  bool GetMasterMode() override;
  void SetDBConnectionStatus(bool Value) override;
  bool GetDBConnectionStatus() override;
  TStakingPeriods GetStakingPeriods() override;
  void SetDeleteBlockChain(bool Value) override;
  bool GetDeleteBlockChain() override;
  void Reserved2() override;

 private:
  std::string ReadSelectedNetwork() const;
  void ShowStartScreen();
  void HookChains();
  void AutoLogin();
  void DoPanic(const std::string& Msg);
  void FreeNetExchange();
  // Stopping has to come before FreeServiceState: services report into the core and use one
  // another, and a report from one still running must not find its target already destroyed.
  void StopServices();
  void FreeServiceState();
  void CreateNodeLink();
  // Gives the snapshot, update, rates, news and light-node services the addresses of the network
  // being switched to: its "config" where it names them, else this core's settings.
  void ApplyServiceAddresses(const TNodeConfigDocument* Config);
  void UptimeTick();
  // There is one slot for such work, FAfterBlocksReceivedProc, and no queue. Parking a second call
  // before the blocks arrive takes the place of the first, so join two steps into one function
  // when both must run.
  void RunAfterBlocksReceived(std::function<void()> Proc);
  // Queues Proc behind the waiting events; dropped when the core is gone by then.
  void PostToCore(std::function<void()> Proc);
  // Returns 32 bits, while the public GetAccountID returns 64. Keep to one width when comparing
  // the result with other account IDs.
  int32_t SignedInID();
  void PushWalletBalances();
  void PushLastTransactions();
  std::string HiddenWalletsKey() const;
  std::string GetHiddenWallets() const;
  // The core that signs for the account: the signed-in one's own, or one kept per signer.
  TTransactionCore& GetSignerTransactionCore(int64_t AccountID);
  // Shows the price and, once the user agrees, checks the funds and sends the request.
  void SendCharged(TBytes Request, long double Price, const std::string& Currency);
  // The arguments of DoTransfer plus CheckFunds, which says whether the balance is looked at
  // before sending. A caller passing false takes over that duty.
  void SendTransfer(const std::string& Symbol, const std::string& ToAddress, bool CheckFunds,
                    long double Amount);
  void SignIntoFull(const std::string& Email, const std::string& Password);
  // Send is held by reference and is sure to exist just for the duration of the call. Copy the
  // function if the sending is ever to be put off until the cloud link is ready.
  void CloudRequest(const std::function<void()>& Send);
  void UpdateLightStakings();
  // The second half of the light sign-in, run with the account that the remote lookup returned.
  // DoSignIntoLight kept the password for this moment, so it must not be cleared before this has
  // used it.
  void DoSignInto_Light(const TAccountData& AccountData);
  void CopyUploadToCache(int64_t FileID);
  // One sender serves the changes of an item's state, and StateCode is what tells them apart. The
  // chain's readers have to know the same codes, so a number already in use must keep its meaning.
  void SendNftState(int64_t ItemID, uint8_t StateCode);

  // Raises the "has not started" error while FStarted is false. Call it as the first step of an
  // operation, before a service pointer is dereferenced, since those may still be null. Reports
  // from services and stops return quietly instead and should not use it.
  void RequireStarted() const;

  // The core's own copy, changed by no one outside. As the first member it is destroyed last, so
  // services may still refer to it while they are being torn down.
  TAppCoreSettings FSettings;
  // Becomes true when the last service exists, not the first; setting it earlier would let
  // operations through to null pointers. It goes back to false on shutdown.
  bool FStarted = false;
  // Calls queued to the main thread check it: a freed core does not run them.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

  bool FNodeMode = false;  // light mode
  TBalances FBalances;
  TTransactions FTransactions;
  // The loaded flags start as true because nothing is awaited yet. In full mode the data is read
  // locally, and a false start value would leave callers waiting for a remote answer that never
  // comes.
  bool FBalancesLoaded = true;
  bool FTransactionsLoaded = true;
  TPayments FPayments;
  TStakings FStakings;
  TStakingInfo FStakingInfo;
  bool FPaymentsLoaded = true;
  bool FStakingsLoaded = true;
  int64_t FContractID = 0;
  int64_t FCoinGameContractID = 0;
  std::string FCoinGameContractURI;
  // The resolved data root, never to be confused with the setting: an empty setting and a
  // TFolder::GetDataPath() of /home/user/app give /home/user/app/networks here.
  std::string FDataPath;
  std::string FNetDataPath;
  std::string FNetwork;
  // A set, so the same wait entered twice counts once: after adding WaitSetKey two times a single
  // erase ends it. Different waits can be open side by side.
  TWaitData FWaitData;
  bool FConnected = false;
  bool FShowDisconnected = false;
  bool FCloudConnected = false;
  bool FShowCloudDisconnected = false;
  bool FScreenLocked = false;
  std::string FUnlockPassword;  // memory only
  std::unique_ptr<TTimer> FUptimeTimer;
  // Empty while no span is being timed. The uptime is FUptimeElapsed plus the time since this
  // point: 40 seconds gathered earlier and a start 15 seconds ago make 55. The steady clock keeps
  // the sum right when the system time is changed.
  std::optional<std::chrono::steady_clock::time_point> FUptimeStart;
  std::chrono::steady_clock::duration FUptimeElapsed{};
  std::string FAutoLoginName;
  std::string FAutoLoginPassword;  // memory only
  std::vector<std::string> MapSymbols;
  std::vector<int64_t> MapFiles;
  int64_t ContractsChainCount = 0;
  int64_t IcoDetailChainCount = 0;
  int64_t IcoChainCount = 0;
  bool FMasterMode = false;
  bool FDBConnectionStatus = false;
  bool FDeleteBlockChain = false;
  bool FBlocksReceived = false;
  std::function<void()> FAfterBlocksReceivedProc;
  // These parked calls run after the method that set them has returned, so they must capture their
  // arguments by value; a captured reference to a parameter would dangle. Empty one before running
  // it if it must not run twice, and test it first, since calling an empty std::function throws.
  std::function<void()> FNftForgeAfterUploadedProc;
  std::function<void()> FNftForgeConfirmationProc;
  std::function<void()> FNftBurnConfirmationProc;
  // The forge's files: an identity is set while its upload waits for a file ID.
  int64_t FNftDataFileID = 0;
  // Zero means that no ID is known yet. The three IDs have to be in place before the forge request
  // is built, because the request refers to the uploaded files by ID.
  int64_t FNftPromoFileID = 0;
  int64_t FNftCoverFileID = 0;
  std::string FNftDataIdentity;
  std::string FNftPromoIdentity;
  std::string FNftCoverIdentity;
  // What the forge was short of, for the get-asset screen.
  std::string FNftFeeSymbol;
  long double FNftCommissionTotal = 0;
  // Marks an exchange in progress and has to be cleared on failure as well as on success, or the
  // next exchange would find the earlier one still waiting.
  bool FExchangeWait = false;
  std::function<void()> FExchangeConfirmProc;
  std::string SavedPassword;  // memory only
  // The two halves of one key pair, held while a light import waits for its remote answer. Set and
  // clear them together: a private key left beside the public key of another import would be a
  // mismatched pair.
  std::vector<uint8_t> SavedImportPrivateKey;
  std::vector<uint8_t> SavedImportPublicKey;

  // Services, in the order of composition.
  std::unique_ptr<TUpdateAppCoreEvents> FUpdateEvents;
  // Declared after the events object it reports to, so it is destroyed before it. The services
  // below keep to the same rule: whatever a service uses stands above it, and a new member has to
  // be placed accordingly.
  std::unique_ptr<TUpdateCore> FUpdateCore;
  std::unique_ptr<TValuesStorage> FValuesStorage;
  // The ledger stands above the query, account, balance and transaction cores that work on it, so
  // it outlives them on destruction. Moving it below them would leave them holding a destroyed
  // ledger for a moment.
  std::unique_ptr<TBlockchain> FBlockchain;
  std::unique_ptr<TQueriesCore> FQueriesCore;
  std::unique_ptr<TAccountsCore> FAccountsCore;
  std::unique_ptr<TBalancesCore> FBalancesCore;
  std::unique_ptr<TTransactionCore> FTransactionCore;
  // Signers other than the signed-in account; emptied on a network switch.
  std::map<int64_t, std::unique_ptr<TTransactionCore>> TransactionCores;
  std::unique_ptr<TContractCore> FContractCore;
  std::unique_ptr<TNetRating> FNetRating;
  // The sink of the node link comes before FNetExchange, so events raised while the link closes
  // still find it alive.
  std::unique_ptr<TNodeLinkEvents> FNodeLinkEvents;
  std::unique_ptr<TNetExchange> FNetExchange;
  std::unique_ptr<TDEXNodeChainLedger> FDEXNodeLedger;
  std::unique_ptr<TDEXNodeAppWallet> FDEXNodeWallet;
  // Needs the ledger and the wallet declared just above it; on destruction the node goes first and
  // then those two.
  std::unique_ptr<TDEXNode> FDEXNode;
  std::unique_ptr<TDEXAppCoreEvents> FDEXEvents;
  std::unique_ptr<TDEXClient> FDEXClient;
  std::unique_ptr<TStockAppCoreEvents> FStockEvents;
  std::unique_ptr<TStockCore> FStockCore;
  std::unique_ptr<TJOVSwapAppCoreHost> FJOVSwapHost;
  std::unique_ptr<TJOVSwap> FJOVSwap;
  std::unique_ptr<TCloudChainLedger> FCloudLedger;
  std::unique_ptr<TCloudAppHost> FCloudHost;
  // The cloud exchange works through the ledger and host adapters above it. They are separate
  // objects owned by the core, so reset FCloudCore before either of them when tearing down by
  // hand.
  std::unique_ptr<TCloudCore> FCloudCore;
  std::unique_ptr<TTRONClient> FTRONClient;
  std::unique_ptr<TWalletClient> FWalletClient;
  std::unique_ptr<TLedgerStorageQueries> FStorageQueries;
  std::unique_ptr<TAppStorageEvents> FStorageEvents;
  // Follows its queries and events adapters for the same reason: a transfer still open at
  // destruction may ask the one or report to the other.
  std::unique_ptr<TStorageCore> FStorageCore;
  std::unique_ptr<TImportTokenCore> FImportTokenCore;
  std::unique_ptr<TPaymentsWebhook> FPaymentsWebhook;
  std::unique_ptr<TContractsResultCore> FContractsResultCore;
  std::unique_ptr<TStakingCore> FStakingCore;
  std::unique_ptr<TStakingRewardTask> FStakingRewardTask;
  std::unique_ptr<TNewsCore> FNewsCore;
  std::unique_ptr<TLightNodeClient> FLightNodeClient;
  std::unique_ptr<TNftCore> FNftCore;
};

}  // namespace norvex
