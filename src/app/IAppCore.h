// The one way in which the screens, the UI shell and the services reach the application core.
// The slots keep their order: operation n of the list below is the n-th virtual of the class.
// Every operation runs on the main thread; only DoException may be called from another thread.
// Failures are exceptions that reach HandleException; no operation waits for the network.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "app/BalanceTypes.h"
#include "app/DexTypes.h"
#include "app/ImportTokenTypes.h"
#include "app/LightNodeTypes.h"
#include "app/NftViewTypes.h"
#include "app/PaymentTypes.h"
#include "app/StakingTypes.h"
#include "contracts/GameResults.h"
#include "lib/UnixTime.h"
#include "queries/ContractTypes.h"
#include "queries/DeviceTypes.h"
#include "queries/StorageTypes.h"
#include "queries/TokenTypes.h"

namespace norvex {

using TBytes = std::vector<uint8_t>;
using TStringArray = std::vector<std::string>;

// Declares the application core as 245 abstract operations, so callers depend on this class and
// not on an implementation. Control enters from two sides: screens issue commands and queries,
// while services hand in what they received through the Set and DoLight operations. A network
// request returns nothing, and its answer arrives later as a separate call. The operations share
// the state behind them, such as account, network and connection, so results depend on earlier
// calls. Add a new operation after the last slot, since callers compiled against the old order
// would otherwise reach the wrong one.
class IAppCore {
 public:
  // Being virtual, it lets an implementation be deleted through an IAppCore pointer. The slot
  // count leaves it out: Init is operation 0, whatever entries the ABI gives the destructor.
  virtual ~IAppCore() = default;

  // Lifecycle, exceptions, network, accounts (0-17).
  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  virtual void DoCorrupted(const std::string& Msg) = 0;
  // The exception_ptr keeps the exception object alive after its catch block has ended, along with
  // its type, which DoException loses by taking text. std::rethrow_exception must not get a null
  // pointer, so take std::current_exception inside a handler; outside one it is null.
  virtual void HandleException(std::exception_ptr E) = 0;
  // Msg is a reference to the calling thread's string. An implementation that passes the report on
  // to the main thread has to copy the text first, because the original may be gone by the time it
  // is read.
  virtual void DoException(const std::string& Msg) = 0;  // any thread
  virtual void DoSwitchNetwork(const std::string& NetworkName) = 0;
  virtual std::string DoMoveApp(const std::string& ToPath) = 0;
  virtual void DoStartFullNode(const std::string& NetworkName) = 0;
  // A refusal comes through here too, with Confirmed false. ActionID is the one link to what was
  // asked, so the asker has to keep the details of the action until the answer arrives.
  virtual void DoConfirmation(bool Confirmed, int32_t ActionID) = 0;
  // Returns no value, so a failed check can reach the caller only as an exception. Do not catch it
  // between the check and the action that depends on it.
  virtual void CheckLoggedIn() = 0;
  virtual void DoLogout() = 0;
  virtual void DoLockScreen() = 0;
  virtual void DoUnlockScreen(const std::string& Password) = 0;
  // Five strings compile in any order, so match them by position. ConfirmPassword lets the two
  // password entries be compared in the core; DoRegistrationLight has no such parameter.
  virtual void DoRegistration(const std::string& Email, const std::string& Password,
                              const std::string& ConfirmPassword, const std::string& PassPhrase,
                              const std::string& Referrer) = 0;
  virtual void ShowMenu() = 0;
  virtual void DoSetAccountAddress(const std::string& Address) = 0;
  virtual void SetAccount(const std::string& AccountName) = 0;
  virtual void DoUpdate(const std::string& NodeIdentity, const std::string& UpdatePath) = 0;

  // Storage, notes, news and updates (18-31).
  virtual void DoAddStorage(const std::string& Name, int64_t SizeKb) = 0;
  virtual void DoChangeStorage(int64_t SizeKb) = 0;
  virtual void DoEnableStorage(bool Enabled) = 0;
  virtual void DoDeleteStorage() = 0;
  // Identity is an output: a non-const reference, so the caller passes a named string and reads it
  // after the call. If the call throws, do not rely on its content.
  virtual void DoAddFile(const std::string& LocalFileName, const std::string& FileName,
                         const std::string& Description, const std::string& Password,
                         queries::TFileCategory Category, std::string& Identity) = 0;
  virtual void DoAddNote(const std::string& Note, const std::string& Hashtags, int32_t Flags) = 0;
  virtual void GetNews(bool Async) = 0;
  virtual void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                  TDateTime Date) = 0;
  virtual void ShowUpdate() = 0;
  virtual void DoGetUpdates(bool Async) = 0;
  virtual void DoStartUpdate(bool Force, bool Silent) = 0;
  virtual void DoCancelUpdate() = 0;
  // The screen side, IUI::ShowStorageFile, takes a whole queries::TFileItem, so the ID has to be
  // resolved to an item before a screen can show it.
  virtual void ShowStorageFile(int32_t FileID) = 0;
  virtual void DoUpdateWallets() = 0;

  // Transactions (32-48).
  virtual void DoStakingReward() = 0;
  // Amount is an int64_t, while the operations below take long double amounts; a fraction is cut
  // off on conversion, so 2.5 becomes 2. StartDate and EndDate share a type and compile when
  // swapped.
  virtual void DoCrowdsale(const std::string& Name, const std::string& ShortName,
                           const std::string& Symbol, int32_t Decimals, int64_t Amount,
                           long double Bounty, TDateTime StartDate, TDateTime EndDate,
                           long double FiatPrice, int32_t FiatCurrency, int32_t ImageID) = 0;
  virtual void DoIcoDetail(const std::string& Symbol, long double NewPrice, int32_t FiatCurrency,
                           int32_t ImageID) = 0;
  virtual void DoMineCoin(const std::string& Symbol, long double Amount) = 0;
  virtual void DoBurnToken(const std::string& Symbol, long double Amount) = 0;
  // Ignored: an argument the callers pass and the operation never reads.
  virtual void DoTransferToken(const std::string& Symbol, const std::string& FromAddress,
                               const std::string& ToAddress, int32_t Ignored, int32_t ToClientID,
                               long double Amount) = 0;
  virtual void DoTransfer(const std::string& Symbol, const std::string& ToAddress,
                          long double Amount) = 0;
  // The three numbers convert into one another silently, so position decides: 30, 7, 100 means
  // account 30, 7 days and an amount of 100.
  virtual void DoStakeToken(const std::string& Symbol, int64_t DelegateAccountID, int32_t StakeDays,
                            long double Amount) = 0;
  virtual void DoUnstakeToken(int64_t StakingID) = 0;
  // The commission goes in the fourth position, because the fifth is not read. With 100, 0.5, 0 at
  // the end the commission is 0.5; with the last two swapped it is 0.
  virtual void DoForgingBySymbol(int64_t ToClientID, const std::string& Symbol, long double Amount,
                                 long double Commission, long double Ignored) = 0;
  virtual void DoForging(int32_t AccountID, int32_t ToClientID, int64_t SymbolID,
                         long double Amount, long double Commission) = 0;
  virtual void DoRoyalty(int64_t TokenID, const std::string& HoldersSymbol) = 0;
  virtual void DoSignInto(const std::string& Email, const std::string& Password) = 0;
  virtual void DoAddContract(const std::string& Name, const std::string& URI,
                             const std::string& SourceHash) = 0;
  virtual void DoAddPaymentContract(const std::string& VendorName, const std::string& ContractName,
                                    const std::string& Agent) = 0;
  // Identity and ContractURI come back in IUI::DoContractResult together with the result data,
  // which lets a screen match a late result to its call. Two open calls with equal values could
  // not be told apart.
  virtual void DoContract(const std::string& Identity, const std::string& ContractURI,
                          const std::string& Method, const std::string& Params) = 0;
  virtual void DoContractAsOwner(const std::string& Identity, const std::string& ContractURI,
                                 const std::string& Method, const std::string& Params) = 0;

  // Payments, games, balances and block events (49-79).
  virtual void DoPayment(int64_t PaymentID, TPaymentStatus Status) = 0;
  virtual queries::TContracts GetOwnedContracts() = 0;
  virtual void DoDiceGame(const TBytes& Sides, long double Amount, const std::string& Currency) = 0;
  virtual void DoCoinGame(TCoinSide Side, const std::string& Currency, int64_t MaxBet,
                          int64_t ContractID, long double Amount) = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void DoUpdateBalances() = 0;
  virtual void DoUpdatePayments() = 0;
  virtual void DoUpdateStakings() = 0;
  // Returns before the data has arrived. The begin, process and end operations below carry a
  // FileID, which keeps the events of parallel downloads apart.
  virtual void DownloadFile(int64_t FileID, const std::string& Password) = 0;
  virtual void DownloadCache(int64_t FileID, const std::string& Password) = 0;
  virtual void DownloadSymbolImage(const std::string& Symbol, int64_t ImageID) = 0;
  virtual std::string GetCacheFileName(int64_t FileID) = 0;
  // A name from GetCacheFileName does not show by itself that the file is complete; this query
  // tells whether its download is still running.
  virtual bool IsDownloadingCache(int64_t FileID) = 0;
  virtual void DropConnections() = 0;
  virtual void BlocksReceived() = 0;
  virtual void Unzip(const std::string& DataPath) = 0;
  virtual void DoDownload() = 0;
  virtual void SetConnected(bool Connected, const std::string& ServerAddress) = 0;
  virtual void DoSetConnected(bool Active) = 0;
  virtual void ShowRegistration() = 0;
  virtual void DoBeginDownloadFile(int64_t FileID) = 0;
  // Size, the total, comes before Position. With 1000 and 250 a quarter is done; swapped, the same
  // numbers would read as 400 percent.
  virtual void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  // Has no success flag, unlike DoEndUploadFile, and names the finished file on disk. The screen
  // counterpart takes a queries::TFileItem instead, so the ID and name have to be turned into an
  // item first.
  virtual void DoEndDownloadFile(int64_t FileID, const std::string& LocalFileName) = 0;
  virtual void CancelDownload(int64_t FileID) = 0;
  // Links the two keys of an upload: the text identity and the numeric FileID. The begin, process
  // and end events carry the number alone, so without this link they could not be tied to the
  // identity.
  virtual void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) = 0;
  virtual void DoBeginUploadFile(int64_t FileID) = 0;
  virtual void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  virtual void DoEndUploadFile(int64_t FileID, bool Success) = 0;
  virtual void DoSecondMenuItem() = 0;
  virtual void Terminate() = 0;
  // Keeps slot 79 occupied. Removing it would move GetInstallPath from 80 to 79 and shift each
  // later operation with it.
  virtual void Reserved1() = 0;

  // Queries, balance checks and keys (80-120).
  virtual std::string GetInstallPath() = 0;
  virtual std::string GetExplorerURL(const std::string& Path) = 0;
  virtual int64_t GetFreeSpace() = 0;
  virtual TStringArray GetNetworks() = 0;
  virtual long double GetRate(const std::string& SymbolFrom, const std::string& SymbolTo) = 0;
  // A long double is binary, so an amount such as 0.1 has no exact form. Compare computed amounts
  // with that in mind and not by plain equality.
  virtual long double GetBalance(const std::string& Symbol, bool Available) = 0;
  // Like CheckTransferBalance below, it returns nothing: a normal return means the amount is
  // covered, and a shortage is reported as an exception.
  virtual void CheckBalance(const std::string& Symbol, long double Amount) = 0;
  virtual void CheckTransferBalance(const std::string& Symbol, long double Amount) = 0;
  virtual std::string GetTokenName(const std::string& Symbol) = 0;
  virtual std::string GetCloudTokenName(const std::string& Symbol) = 0;
  // WithSymbol stands before Amount, and the two convert into each other. Swapped arguments 1.5
  // and true compile and would format the amount 1 with the symbol switched on.
  virtual std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                                   long double Amount) = 0;
  virtual std::string FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                        long double Amount) = 0;
  virtual std::string GetCloudDisplaySymbol(const std::string& Symbol) = 0;
  virtual std::string GetStakingSymbol() = 0;
  virtual TStringArray GetCoins() = 0;
  virtual TStringArray GetExchangeCoins() = 0;
  virtual std::vector<queries::TFileItem> GetFiles() = 0;
  virtual queries::TIcos GetOwnedIco() = 0;
  // The result is a value, so there is no null to stand for an unknown ID; under the rule for
  // failures that case is an exception.
  virtual queries::TIco GetIco(int32_t IcoID) = 0;
  virtual int64_t GetAccountID() = 0;
  virtual std::string GetAppVersion() = 0;
  virtual TDateTime GetAppDate() = 0;
  virtual bool IsConnected() = 0;
  virtual std::string GetExternalAddress() = 0;
  virtual std::string GetServerAddress() = 0;
  virtual std::string GetNetServers() = 0;
  virtual std::string GetNetServices() = 0;
  virtual std::string GetNetClients() = 0;
  virtual queries::TLocalFiles GetLocalFiles() = 0;
  virtual bool IsScreenLocked() = 0;
  // The types of the key operations fit together: this returns text, GetPrivateKeyFileData turns
  // text into bytes, LoadPrivateKeyFile gives text for a file name, and ImportPrivateKey takes
  // text.
  virtual std::string ExportPrivateKey(const std::string& PIN) = 0;
  virtual void ImportPrivateKey(const std::string& KeyData, const std::string& Password) = 0;
  virtual TBytes GetPrivateKeyFileData(const std::string& Text) = 0;
  virtual std::string LoadPrivateKeyFile(const std::string& FileName) = 0;
  virtual void SetAccounts() = 0;
  virtual void ImportTokenAuth(const std::string& Email, const std::string& Pass,
                               const std::string& TwoFactorCode) = 0;
  // Takes the code alone, so it relies on the account details from an earlier ImportTokenAuth
  // call.
  virtual void ImportTokenAuth2fa(const std::string& Code) = 0;
  virtual TImportTokenBalance ImportTokenGetBalance() = 0;
  virtual TBytes SignedData(const TBytes& Bytes) = 0;
  // Data and Sign have the same type, with the signed data first. A signature that does not match
  // can be reported only by an exception, as there is no result to test.
  virtual void CheckAccountSign(int32_t AccountID, const TBytes& Data, const TBytes& Sign) = 0;
  virtual void ImportTokenStart() = 0;

  // Cloud exchange, outside wallets and sending (121-143).
  virtual void SetCloudConnected(bool Connected) = 0;
  virtual void SetCloudConnecting() = 0;
  virtual void SetCloudLogin() = 0;
  virtual void SetCloudError(const std::string& Code, const std::string& Text) = 0;
  virtual void CloudRequestBalance(const std::string& Symbol) = 0;
  // Address comes before Symbol here, while IUI::SetCloudBalance takes Symbol first. Both are
  // strings, so arguments passed on in the same order would compile with their meanings exchanged.
  virtual void SetCloudBalance(const std::string& Address, const std::string& Symbol,
                               long double Amount) = 0;
  virtual void CloudRequestBalances() = 0;
  virtual void CloudRequestCommission() = 0;
  virtual void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                         long double CommissionETH) = 0;
  virtual void SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                        long double CommissionETH) = 0;
  virtual void CloudRequestTransfer(const std::string& Symbol, const std::string& Address,
                                    int32_t Confirms, long double Amount,
                                    long double Commission) = 0;
  virtual void CloudRequestRatio() = 0;
  // The four ratios share one type and are told apart by position. IUI::SetCloudRatio takes the
  // first three and has no parameter for RatioTRX.
  virtual void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH,
                             long double RatioTRX) = 0;
  virtual void DoCloudExchange(const std::string& Symbol, bool Reverse, long double Amount,
                               long double Commission) = 0;
  virtual void DoCloudExchangeTransfer(const std::string& Symbol, const std::string& Address,
                                       long double Amount) = 0;
  virtual void SetCloudExchangeResult(const std::string& Text) = 0;
  virtual void SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) = 0;
  virtual void SetTxs(const std::string& ASymbol, const TTransactions& Transactions) = 0;
  // Returns nothing despite its name. A list enters the core through SetTronTxs, whose own
  // arguments give the symbol but not the address that was asked for.
  virtual void GetTronTransactions(const std::string& Address, const std::string& Symbol) = 0;
  virtual void GetWalletTransactions(const std::string& Address, const std::string& Symbol) = 0;
  virtual void LoadNewsImages(float Scale) = 0;
  virtual void SetHiddenWallets(const std::string& Value) = 0;
  virtual void SendTransaction(const TBytes& Transaction) = 0;

  // DEX and swap (144-189).
  virtual void DEXRequestPairs() = 0;
  virtual void DEXRequestSubscription(const std::string& Pair) = 0;
  // Takes no pair, so the implementation has to remember which subscription is open.
  virtual void DEXRequestUnSubscription() = 0;
  virtual void DEXRequestOrder(const TDexOrder& Order, const std::string& SymbolToDEX,
                               const std::string& Counter, long double Amount,
                               long double Commission) = 0;
  // The answer, SetDEXOrderBook, repeats the pair. That lets a late book for a pair the user has
  // already left be recognised.
  virtual void DEXRequestOrderBook(const std::string& Pair) = 0;
  virtual void DEXRequestOrderCancel(int32_t OrderID) = 0;
  virtual bool IsDEXReady() = 0;
  virtual void DEXRequestActiveOrders(const std::string& Pair) = 0;
  virtual void DEXRequestHistoryOrders(const std::string& Pair) = 0;
  virtual void DEXRequestTrades(const std::string& Pair) = 0;
  virtual void DEXConnectAndLogin() = 0;
  // SetDEXCandles carries the same pair, period and time bounds with the candles, so an answer can
  // be matched to the range that was requested.
  virtual void DEXRequestCandles(const std::string& Pair, int32_t Period, int32_t BeginTime,
                                 int32_t EndTime) = 0;
  virtual void DEXDisconnect() = 0;
  virtual void DEXRequestCountActiveOrders() = 0;
  virtual void DEXRequestPairConfig(const std::string& Pair) = 0;
  virtual void DEXRequestAddListing(const std::string& Token, const std::string& Counter,
                                    const TDexConfig& Config) = 0;
  virtual void DEXRequestUnListing(const std::string& Token, const std::string& Counter) = 0;
  virtual void DEXRequestViewListing() = 0;
  virtual void SetDEXReady(const std::string& AError) = 0;
  virtual void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                           const TDexCounters& Counters) = 0;
  virtual void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) = 0;
  // Carries an error text and no order ID, so two orders sent without waiting for the first answer
  // cannot be told apart by this call.
  virtual void SetDEXOrder(const std::string& AError) = 0;
  virtual void SetDEXOrderCancel(const std::string& AError) = 0;
  virtual void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) = 0;
  virtual void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin,
                             int32_t AEnd, const TDexCandles& DexCandles) = 0;
  virtual void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) = 0;
  virtual void SetDEXOrderAlert() = 0;
  virtual void SetDEXTradeAlert() = 0;
  virtual void SetDEXOrderAndTradeAlert() = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& DexPairConfig) = 0;
  // Like SetDEXTokenDel it has no argument, so the handler must know from its own state which
  // token was meant.
  virtual void SetDEXTokenNew() = 0;
  virtual void SetDEXEditTokens(const TDexTokens& DexTokens) = 0;
  virtual void SetDEXTokenDel() = 0;
  virtual void SetDEXCountActiveOrders(int32_t CountOrders) = 0;
  virtual void SetJOVSwapAPIToken(const std::string& Token) = 0;
  virtual std::string GetJOVSwapAPIToken() = 0;
  // Call this before JOVSwapGetTransactions, which has no parameters and so depends on the page
  // and count stored here.
  virtual void JOVSwapSetTransactionsListParams(int32_t Page, int32_t Count) = 0;
  virtual void JOVSwapBuy(const std::string& Network, const std::string& Currency,
                          const std::string& Phone, const std::string& ClientMail,
                          long double Sum) = 0;
  virtual void JOVSwapSell(const std::string& Network, const std::string& Currency,
                           const std::string& ReceiveWallet, long double Sum) = 0;
  virtual void JOVSwapSetActive(bool Active) = 0;
  virtual void JOVSwapGetBuyGates(bool OpenTransaction) = 0;
  virtual void JOVSwapGetSellGates(bool OpenTransaction) = 0;
  virtual void JOVSwapGetTransactions() = 0;
  virtual void JOVSwapSetStatusWaiting(bool Waiting) = 0;

  // NFT (190-206).
  virtual void DoChangeUploadFiles(const std::vector<int64_t>& Queue) = 0;
  // NftID and the ItemID of GetNftItem are different keys of the same integer type, so mixing them
  // up compiles. DoNftForgeItem takes the first kind; burning, transfer and sale take the second.
  virtual TNftCreated GetNftCreated(int64_t NftID) = 0;
  virtual TNftItem GetNftItem(int64_t ItemID) = 0;
  virtual void SetNftWebhook(const std::string& Url) = 0;
  // Supply is unsigned, so a negative number turns into a huge one: -1 becomes
  // 18446744073709551615. The last six arguments are three pairs of file ID and file name, for
  // data, promo and cover.
  virtual void DoNftForge(const std::string& Name, const std::string& Description,
                          const std::string& ExtraURI, const std::string& UnlockContent,
                          bool UseUnlockContent, bool AvailableMarket, bool PromoIsFixed,
                          long double AuthorRoyalty, const TCoautors& Coauthors, uint64_t Supply,
                          const std::string& PairsKeys, int64_t DataFileID,
                          const std::string& DataFileName, int64_t PromoFileID,
                          const std::string& PromoFileName, int64_t CoverFileID,
                          const std::string& CoverFileName) = 0;
  virtual void DoNftForgeItem(int64_t NftID, uint64_t Amount, const std::string& KeyPairs) = 0;
  virtual void DoNftBurn(int64_t ItemID) = 0;
  virtual void DoNftTransfer(int64_t ItemID, const std::string& Recipient) = 0;
  virtual void DoNftAddBid(int64_t ItemID, int64_t Number, const std::string& Currency,
                           long double PriceMin, long double Bonus,
                           const std::string& AuctionPeriod, const std::string& Ref) = 0;
  virtual void DoNftSetAvailable(int64_t ItemID, bool Available) = 0;
  virtual void DoNftApprove(int64_t ItemID) = 0;
  virtual void DoNftReject(int64_t ItemID) = 0;
  virtual void DoNftSetSale(int64_t ItemID) = 0;
  virtual void DoNftCancel(int64_t ItemID) = 0;
  // Recipient and owner are each given as an address followed by an account. The two pairs have
  // the same types, so exchanging them compiles and reverses the roles.
  virtual void DoNftBuy(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                        int64_t AccountTo, const std::string& AddressOwner, int64_t AccountOwner,
                        const std::string& Currency, long double Amount) = 0;
  virtual void DoNftAddPayment(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                               int64_t AccountTo, const std::string& Currency,
                               long double Amount) = 0;
  virtual TMiners GetMiners() = 0;

  // Light mode, start and webhooks (207-244).
  virtual void SetPaymentsWebhook(const std::string& Url, const std::string& PayName) = 0;
  virtual void SetGamesWebhook(const std::string& Url, const std::string& GameURI,
                               const std::string& Game) = 0;
  virtual void SetNodeMode(bool Value) = 0;
  virtual bool GetNodeMode() = 0;
  // The answer comes in through DoLightTransactionsData, and GetTransactions reads the list.
  // RequestLightBalances, DoLightBalancesData and GetBalances form the same chain.
  virtual void RequestLightTransactions(const std::string& Address) = 0;
  virtual void DoLightTransactionsData(const TTransactions& Transactions) = 0;
  virtual TTransactions GetTransactions() = 0;
  virtual void RequestLightBalances(const std::string& Address) = 0;
  virtual void DoLightBalancesData(const TBalances& Balances) = 0;
  virtual TBalances GetBalances() = 0;
  // Tells an account without balances from one whose balances have not arrived; an empty
  // GetBalances result alone could mean either. GetTransactionsLoaded does this for transactions.
  virtual bool GetBalancesLoaded() = 0;
  virtual bool GetTransactionsLoaded() = 0;
  virtual void SetBalancesLoaded(bool Value) = 0;
  virtual void SetTransactionsLoaded(bool Value) = 0;
  virtual void DoStartNode(const std::string& NetworkName) = 0;
  virtual void ShowBlockchainStatus() = 0;
  virtual void DoLightAccountData(const TAccountData& AccountData) = 0;
  virtual void DoLightPubKeyData(const TAccountData& AccountData) = 0;
  // Has one password parameter, so the comparison with a repeated entry has to be made before this
  // call.
  virtual void DoRegistrationLight(const std::string& Email, const std::string& Password,
                                   const std::string& PassPhrase, const std::string& Referrer) = 0;
  virtual void ImportPrivateKeyLight(const std::string& KeyData, const std::string& Password) = 0;
  virtual void DoTransferLight(const std::string& Symbol, const std::string& Address,
                               long double Amount) = 0;
  virtual void DoLightTokenData(const TTokenData& TokenData) = 0;
  virtual void DoLightAccountRegistration(const TAccountData& AccountData) = 0;
  // The answer is labelled with a ContractID, whereas RequestLightPayments asks by account, so the
  // arguments do not show which account was asked for.
  virtual void DoLightPaymentsData(const TPayments& Payments, int64_t ContractID) = 0;
  virtual void RequestLightPayments(int64_t Account) = 0;
  virtual void DoContractLight(const std::string& Identity, const std::string& Method,
                               const std::string& Params, int64_t ContractID) = 0;
  virtual void DoLightStakingsData(const TStakings& Stakings, const TStakingInfo& Info) = 0;
  virtual int64_t GetContractID() = 0;
  // Question and answer share one type: the struct passed here is also what DoLightCoinData
  // receives.
  virtual void RequestLightCoinData(const TLightCoinData& LightCoinData) = 0;
  virtual void DoLightCoinData(const TLightCoinData& LightCoinData) = 0;
  virtual void SetMasterMode(bool Value) = 0;
  virtual bool GetMasterMode() = 0;
  virtual void SetDBConnectionStatus(bool Value) = 0;
  virtual bool GetDBConnectionStatus() = 0;
  virtual TStakingPeriods GetStakingPeriods() = 0;
  virtual void SetDeleteBlockChain(bool Value) = 0;
  virtual bool GetDeleteBlockChain() = 0;
  // Holds slot 244, the last one. It has to stay in front of operations added later, or those
  // would each move down by one.
  virtual void Reserved2() = 0;
};

}  // namespace norvex
