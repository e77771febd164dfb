// A core side that does nothing: tests derive from it and override what they watch.
#pragma once

#include "app/IAppCore.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace norvex::test {

// Answers calls with an empty body or with `return {}`, and holds no field, so nothing passed in
// is remembered and no method calls another. `return {}` value-initialises the return type: an
// empty string or vector, 0, 0.0 or false. A setter therefore never shows up in the matching
// getter, and a request is never followed by its answer; a test that needs such a link overrides
// both ends and keeps the state itself. Write `override` on those methods too: a signature that
// differs by one type then fails to build, instead of hiding the method here while callers through
// IAppCore still reach the empty body.
class TNullAppCore : public IAppCore {
 public:
  // Init and Shutdown can be called in any order or repeatedly with no effect. A derived class
  // that holds resources has to take and release them in its own overrides, constructor or
  // destructor.
  void Init() override {}
  void Shutdown() override {}
  void DoCorrupted(const std::string& Msg) override {}
  // The exception pointer is taken by value and let go on return: nothing is rethrown or recorded,
  // and the caller goes on as if the error had been dealt with. A test of an error path has to
  // override this and keep E, or hand it to std::rethrow_exception, to learn what was thrown.
  void HandleException(std::exception_ptr E) override {}
  void DoException(const std::string& Msg) override {}
  void DoSwitchNetwork(const std::string& NetworkName) override {}
  // The result is empty whatever ToPath holds, and no file is moved, so a caller can't take it for
  // the new location.
  std::string DoMoveApp(const std::string& ToPath) override { return {}; }
  void DoStartFullNode(const std::string& NetworkName) override {}
  // Both arguments are dropped, so consent and refusal look the same: DoConfirmation(true, 7) and
  // DoConfirmation(false, 7) leave the same state behind.
  void DoConfirmation(bool Confirmed, int32_t ActionID) override {}
  // With no return value, a check like this can only object by throwing, and this body doesn't.
  // Code behind it runs on even after DoLogout, so a test of the signed-out path needs an override
  // that throws.
  void CheckLoggedIn() override {}
  void DoLogout() override {}
  // Locking is not recorded: IsScreenLocked still answers false after this call, and
  // DoUnlockScreen accepts any password without comparing it.
  void DoLockScreen() override {}
  void DoUnlockScreen(const std::string& Password) override {}
  void DoRegistration(const std::string& Email, const std::string& Password,
                      const std::string& ConfirmPassword, const std::string& PassPhrase,
                      const std::string& Referrer) override {}
  void ShowMenu() override {}
  void DoSetAccountAddress(const std::string& Address) override {}
  void SetAccount(const std::string& AccountName) override {}
  void DoUpdate(const std::string& NodeIdentity, const std::string& UpdatePath) override {}
  void DoAddStorage(const std::string& Name, int64_t SizeKb) override {}
  void DoChangeStorage(int64_t SizeKb) override {}
  void DoEnableStorage(bool Enabled) override {}
  void DoDeleteStorage() override {}
  // Identity is a non-const reference, so it is a result slot, and it is left exactly as the
  // caller passed it. A string holding "x" before the call still holds "x" after it; an override
  // has to assign it if the code under test reads it.
  void DoAddFile(const std::string& LocalFileName, const std::string& FileName,
                 const std::string& Description, const std::string& Password,
                 queries::TFileCategory Category, std::string& Identity) override {}
  void DoAddNote(const std::string& Note, const std::string& Hashtags, int32_t Flags) override {}
  // Async makes no difference: either way the call returns at once and no news arrives later.
  void GetNews(bool Async) override {}
  void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                          TDateTime Date) override {}
  void ShowUpdate() override {}
  // No SetAvailableUpdate or ShowUpdate follows, so code waiting for the outcome of the search
  // gets none unless an override makes those calls.
  void DoGetUpdates(bool Async) override {}
  void DoStartUpdate(bool Force, bool Silent) override {}
  void DoCancelUpdate() override {}
  void ShowStorageFile(int32_t FileID) override {}
  void DoUpdateWallets() override {}
  void DoStakingReward() override {}
  void DoCrowdsale(const std::string& Name, const std::string& ShortName, const std::string& Symbol,
                   int32_t Decimals, int64_t Amount, long double Bounty, TDateTime StartDate,
                   TDateTime EndDate, long double FiatPrice, int32_t FiatCurrency,
                   int32_t ImageID) override {}
  void DoIcoDetail(const std::string& Symbol, long double NewPrice, int32_t FiatCurrency,
                   int32_t ImageID) override {}
  void DoMineCoin(const std::string& Symbol, long double Amount) override {}
  void DoBurnToken(const std::string& Symbol, long double Amount) override {}
  // The parameter called Ignored has to stay, since an override must repeat the parameter types in
  // order. It sits beside ToClientID and both are int32_t, so an override or a call that swaps the
  // two still compiles and puts the client number in the wrong place.
  void DoTransferToken(const std::string& Symbol, const std::string& FromAddress,
                       const std::string& ToAddress, int32_t Ignored, int32_t ToClientID,
                       long double Amount) override {}
  void DoTransfer(const std::string& Symbol, const std::string& ToAddress,
                  long double Amount) override {}
  void DoStakeToken(const std::string& Symbol, int64_t DelegateAccountID, int32_t StakeDays,
                    long double Amount) override {}
  void DoUnstakeToken(int64_t StakingID) override {}
  // The widths differ from DoForging: ToClientID is int64_t here and int32_t there, while
  // DoForging takes a numeric SymbolID in place of the symbol text. Amount comes directly before
  // Commission in both, with the same type, so the compiler won't notice if they are exchanged.
  void DoForgingBySymbol(int64_t ToClientID, const std::string& Symbol, long double Amount,
                         long double Commission, long double Ignored) override {}
  void DoForging(int32_t AccountID, int32_t ToClientID, int64_t SymbolID, long double Amount,
                 long double Commission) override {}
  void DoRoyalty(int64_t TokenID, const std::string& HoldersSymbol) override {}
  void DoSignInto(const std::string& Email, const std::string& Password) override {}
  void DoAddContract(const std::string& Name, const std::string& URI,
                     const std::string& SourceHash) override {}
  void DoAddPaymentContract(const std::string& VendorName, const std::string& ContractName,
                            const std::string& Agent) override {}
  void DoContract(const std::string& Identity, const std::string& ContractURI,
                  const std::string& Method, const std::string& Params) override {}
  void DoContractAsOwner(const std::string& Identity, const std::string& ContractURI,
                         const std::string& Method, const std::string& Params) override {}
  void DoPayment(int64_t PaymentID, TPaymentStatus Status) override {}
  queries::TContracts GetOwnedContracts() override { return {}; }
  void DoDiceGame(const TBytes& Sides, long double Amount, const std::string& Currency) override {}
  void DoCoinGame(TCoinSide Side, const std::string& Currency, int64_t MaxBet, int64_t ContractID,
                  long double Amount) override {}
  void ShowImportPrivateKey() override {}
  void DoUpdateBalances() override {}
  void DoUpdatePayments() override {}
  void DoUpdateStakings() override {}
  // Starts nothing, so DoBeginDownloadFile, DoProcessDownloadFile and DoEndDownloadFile are not
  // called as a result. A test that waits for the end of a download has to make those calls from
  // its own override.
  void DownloadFile(int64_t FileID, const std::string& Password) override {}
  void DownloadCache(int64_t FileID, const std::string& Password) override {}
  void DownloadSymbolImage(const std::string& Symbol, int64_t ImageID) override {}
  std::string GetCacheFileName(int64_t FileID) override { return {}; }
  // False even straight after DownloadCache for the same FileID. A loop that waits while a
  // download is running therefore ends at its first check, although GetCacheFileName still gives
  // an empty name.
  bool IsDownloadingCache(int64_t FileID) override { return {}; }
  void DropConnections() override {}
  void BlocksReceived() override {}
  void Unzip(const std::string& DataPath) override {}
  void DoDownload() override {}
  // Neither argument is kept: after SetConnected(true, "node") IsConnected still answers false and
  // GetServerAddress is still empty. A test that needs a connected core overrides the getters, not
  // only this.
  void SetConnected(bool Connected, const std::string& ServerAddress) override {}
  void DoSetConnected(bool Active) override {}
  void ShowRegistration() override {}
  void DoBeginDownloadFile(int64_t FileID) override {}
  // Size comes before Position and both are int64_t, as in DoProcessUploadFile, so exchanged
  // arguments compile without a warning. An override that works out a share of Size has to allow
  // for Size being 0.
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override {}
  void DoEndDownloadFile(int64_t FileID, const std::string& LocalFileName) override {}
  void CancelDownload(int64_t FileID) override {}
  void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) override {}
  void DoBeginUploadFile(int64_t FileID) override {}
  void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) override {}
  void DoEndUploadFile(int64_t FileID, bool Success) override {}
  void DoSecondMenuItem() override {}
  // Returns to the caller like any other method; the process isn't ended, so statements after the
  // call still run in a test.
  void Terminate() override {}
  void Reserved1() override {}
  std::string GetInstallPath() override { return {}; }
  std::string GetExplorerURL(const std::string& Path) override { return {}; }
  // Zero reads as a full disk: code that compares a needed size with it finds even 1 byte too
  // much. Override it before testing anything that writes only when there is room.
  int64_t GetFreeSpace() override { return {}; }
  TStringArray GetNetworks() override { return {}; }
  // The rate is 0, not 1, even when both symbols are equal. An amount of 250 converts to 0, and a
  // caller that divides by the rate has to cope with a zero divisor.
  long double GetRate(const std::string& SymbolFrom, const std::string& SymbolTo) override {
    return {};
  }
  long double GetBalance(const std::string& Symbol, bool Available) override { return {}; }
  // The check passes for any amount, although GetBalance reports 0: GetBalance("KOB", true) gives
  // 0, yet CheckBalance("KOB", 500) returns normally. CheckTransferBalance behaves the same way.
  // To test a refusal, override the check itself; changing GetBalance alone has no influence on
  // it.
  void CheckBalance(const std::string& Symbol, long double Amount) override {}
  void CheckTransferBalance(const std::string& Symbol, long double Amount) override {}
  std::string GetTokenName(const std::string& Symbol) override { return {}; }
  std::string GetCloudTokenName(const std::string& Symbol) override { return {}; }
  // Even the number is missing from the result: FormatAmount("KOB", true, 12.5) gives an empty
  // string, so text built from it loses the amount and the symbol alike. FormatCloudAmount does
  // the same.
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    return {};
  }
  std::string FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                long double Amount) override {
    return {};
  }
  std::string GetCloudDisplaySymbol(const std::string& Symbol) override { return {}; }
  std::string GetStakingSymbol() override { return {}; }
  TStringArray GetCoins() override { return {}; }
  TStringArray GetExchangeCoins() override { return {}; }
  // A new empty vector on each call. Looping over it is fine, but front() or an index of 0 is
  // undefined behaviour, so callers must test for empty first.
  std::vector<queries::TFileItem> GetFiles() override { return {}; }
  queries::TIcos GetOwnedIco() override { return {}; }
  // There is no sign of "not found": GetIco(1) and GetIco(999) both give a value-initialised TIco.
  // A caller can't tell a known id from an unknown one by the result.
  queries::TIco GetIco(int32_t IcoID) override { return {}; }
  // Zero is also the number the reward task tests pass to SetAccount to sign out, so code that
  // treats 0 as no account sees this core as signed out, even after SetAccount with a name.
  int64_t GetAccountID() override { return {}; }
  std::string GetAppVersion() override { return {}; }
  TDateTime GetAppDate() override { return {}; }
  bool IsConnected() override { return {}; }
  std::string GetExternalAddress() override { return {}; }
  std::string GetServerAddress() override { return {}; }
  std::string GetNetServers() override { return {}; }
  std::string GetNetServices() override { return {}; }
  std::string GetNetClients() override { return {}; }
  queries::TLocalFiles GetLocalFiles() override { return {}; }
  bool IsScreenLocked() override { return {}; }
  // The PIN isn't compared with anything; right or wrong, the result is an empty string.
  std::string ExportPrivateKey(const std::string& PIN) override { return {}; }
  void ImportPrivateKey(const std::string& KeyData, const std::string& Password) override {}
  TBytes GetPrivateKeyFileData(const std::string& Text) override { return {}; }
  std::string LoadPrivateKeyFile(const std::string& FileName) override { return {}; }
  void SetAccounts() override {}
  void ImportTokenAuth(const std::string& Email, const std::string& Pass,
                       const std::string& TwoFactorCode) override {}
  void ImportTokenAuth2fa(const std::string& Code) override {}
  TImportTokenBalance ImportTokenGetBalance() override { return {}; }
  // The input isn't passed through: 3 bytes in give 0 bytes out. Code that sends or parses the
  // result has to accept an empty array, or the test must override this.
  TBytes SignedData(const TBytes& Bytes) override { return {}; }
  // Returns normally for any Data and Sign, including the empty array that SignedData gives. A
  // test of a refused signature needs an override that throws.
  void CheckAccountSign(int32_t AccountID, const TBytes& Data, const TBytes& Sign) override {}
  void ImportTokenStart() override {}
  void SetCloudConnected(bool Connected) override {}
  void SetCloudConnecting() override {}
  void SetCloudLogin() override {}
  void SetCloudError(const std::string& Code, const std::string& Text) override {}
  // Only the asking half: SetCloudBalance isn't called in reply. The same holds for the other
  // CloudRequest methods and their SetCloud counterparts.
  void CloudRequestBalance(const std::string& Symbol) override {}
  void SetCloudBalance(const std::string& Address, const std::string& Symbol,
                       long double Amount) override {}
  void CloudRequestBalances() override {}
  void CloudRequestCommission() override {}
  // The order is BTC, LTC, ETH, and all three have one type, so a mix-up compiles silently.
  // SetCloudStaticCommission uses the same order, and SetCloudRatio adds TRX as a fourth value
  // after it.
  void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                 long double CommissionETH) override {}
  void SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                long double CommissionETH) override {}
  void CloudRequestTransfer(const std::string& Symbol, const std::string& Address, int32_t Confirms,
                            long double Amount, long double Commission) override {}
  void CloudRequestRatio() override {}
  void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH,
                     long double RatioTRX) override {}
  void DoCloudExchange(const std::string& Symbol, bool Reverse, long double Amount,
                       long double Commission) override {}
  void DoCloudExchangeTransfer(const std::string& Symbol, const std::string& Address,
                               long double Amount) override {}
  void SetCloudExchangeResult(const std::string& Text) override {}
  void SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) override {}
  void SetTxs(const std::string& ASymbol, const TTransactions& Transactions) override {}
  void GetTronTransactions(const std::string& Address, const std::string& Symbol) override {}
  void GetWalletTransactions(const std::string& Address, const std::string& Symbol) override {}
  void LoadNewsImages(float Scale) override {}
  void SetHiddenWallets(const std::string& Value) override {}
  void SendTransaction(const TBytes& Transaction) override {}
  // No SetDEXPairs follows. In general the DEXRequest methods end here and the SetDEX methods are
  // entered only when something outside this class calls them, so a test can feed answers in
  // whatever order it wants to check.
  void DEXRequestPairs() override {}
  void DEXRequestSubscription(const std::string& Pair) override {}
  void DEXRequestUnSubscription() override {}
  void DEXRequestOrder(const TDexOrder& Order, const std::string& SymbolToDEX,
                       const std::string& Counter, long double Amount,
                       long double Commission) override {}
  void DEXRequestOrderBook(const std::string& Pair) override {}
  void DEXRequestOrderCancel(int32_t OrderID) override {}
  // Stays false whatever was passed to SetDEXReady, and also after DEXConnectAndLogin. Code that
  // holds requests back until the exchange is ready never sends them unless this is overridden.
  bool IsDEXReady() override { return {}; }
  void DEXRequestActiveOrders(const std::string& Pair) override {}
  void DEXRequestHistoryOrders(const std::string& Pair) override {}
  void DEXRequestTrades(const std::string& Pair) override {}
  void DEXConnectAndLogin() override {}
  // Pair, period, begin and end appear again in SetDEXCandles in the same order, which lets an
  // override match an answer to its request. The three numbers share one type, so check their
  // order when copying them.
  void DEXRequestCandles(const std::string& Pair, int32_t Period, int32_t BeginTime,
                         int32_t EndTime) override {}
  void DEXDisconnect() override {}
  void DEXRequestCountActiveOrders() override {}
  void DEXRequestPairConfig(const std::string& Pair) override {}
  void DEXRequestAddListing(const std::string& Token, const std::string& Counter,
                            const TDexConfig& Config) override {}
  void DEXRequestUnListing(const std::string& Token, const std::string& Counter) override {}
  void DEXRequestViewListing() override {}
  void SetDEXReady(const std::string& AError) override {}
  void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                   const TDexCounters& Counters) override {}
  void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) override {}
  void SetDEXOrder(const std::string& AError) override {}
  void SetDEXOrderCancel(const std::string& AError) override {}
  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override {}
  void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override {}
  void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) override {}
  void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                     const TDexCandles& DexCandles) override {}
  void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override {}
  void SetDEXOrderAlert() override {}
  void SetDEXTradeAlert() override {}
  void SetDEXOrderAndTradeAlert() override {}
  void SetDEXPairConfig(const TDexPairConfig& DexPairConfig) override {}
  void SetDEXTokenNew() override {}
  void SetDEXEditTokens(const TDexTokens& DexTokens) override {}
  void SetDEXTokenDel() override {}
  void SetDEXCountActiveOrders(int32_t CountOrders) override {}
  // The token is dropped: GetJOVSwapAPIToken gives an empty string both before and after this
  // call.
  void SetJOVSwapAPIToken(const std::string& Token) override {}
  std::string GetJOVSwapAPIToken() override { return {}; }
  void JOVSwapSetTransactionsListParams(int32_t Page, int32_t Count) override {}
  void JOVSwapBuy(const std::string& Network, const std::string& Currency, const std::string& Phone,
                  const std::string& ClientMail, long double Sum) override {}
  void JOVSwapSell(const std::string& Network, const std::string& Currency,
                   const std::string& ReceiveWallet, long double Sum) override {}
  void JOVSwapSetActive(bool Active) override {}
  void JOVSwapGetBuyGates(bool OpenTransaction) override {}
  void JOVSwapGetSellGates(bool OpenTransaction) override {}
  void JOVSwapGetTransactions() override {}
  void JOVSwapSetStatusWaiting(bool Waiting) override {}
  void DoChangeUploadFiles(const std::vector<int64_t>& Queue) override {}
  TNftCreated GetNftCreated(int64_t NftID) override { return {}; }
  TNftItem GetNftItem(int64_t ItemID) override { return {}; }
  void SetNftWebhook(const std::string& Url) override {}
  // Three bool values stand in a row, and the data, promo and cover files each come as an id
  // followed by a name, so misplaced arguments can easily compile. Supply is unsigned: a caller
  // passing -1 hands over 18446744073709551615, not a negative number that an override could
  // reject.
  void DoNftForge(const std::string& Name, const std::string& Description,
                  const std::string& ExtraURI, const std::string& UnlockContent,
                  bool UseUnlockContent, bool AvailableMarket, bool PromoIsFixed,
                  long double AuthorRoyalty, const TCoautors& Coauthors, uint64_t Supply,
                  const std::string& PairsKeys, int64_t DataFileID, const std::string& DataFileName,
                  int64_t PromoFileID, const std::string& PromoFileName, int64_t CoverFileID,
                  const std::string& CoverFileName) override {}
  void DoNftForgeItem(int64_t NftID, uint64_t Amount, const std::string& KeyPairs) override {}
  void DoNftBurn(int64_t ItemID) override {}
  void DoNftTransfer(int64_t ItemID, const std::string& Recipient) override {}
  void DoNftAddBid(int64_t ItemID, int64_t Number, const std::string& Currency,
                   long double PriceMin, long double Bonus, const std::string& AuctionPeriod,
                   const std::string& Ref) override {}
  void DoNftSetAvailable(int64_t ItemID, bool Available) override {}
  void DoNftApprove(int64_t ItemID) override {}
  void DoNftReject(int64_t ItemID) override {}
  void DoNftSetSale(int64_t ItemID) override {}
  void DoNftCancel(int64_t ItemID) override {}
  void DoNftBuy(int32_t Invoice, int64_t ItemID, const std::string& AddressTo, int64_t AccountTo,
                const std::string& AddressOwner, int64_t AccountOwner, const std::string& Currency,
                long double Amount) override {}
  void DoNftAddPayment(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                       int64_t AccountTo, const std::string& Currency,
                       long double Amount) override {}
  // Empty, while TStakingCore in its own tests names at least miner 1. Code that picks the first
  // miner has to check for an empty list.
  TMiners GetMiners() override { return {}; }
  void SetPaymentsWebhook(const std::string& Url, const std::string& PayName) override {}
  void SetGamesWebhook(const std::string& Url, const std::string& GameURI,
                       const std::string& Game) override {}
  // The value isn't kept, so GetNodeMode answers false after SetNodeMode(true). The master mode,
  // database status and delete-blockchain pairs further down act alike.
  void SetNodeMode(bool Value) override {}
  bool GetNodeMode() override { return {}; }
  void RequestLightTransactions(const std::string& Address) override {}
  void DoLightTransactionsData(const TTransactions& Transactions) override {}
  TTransactions GetTransactions() override { return {}; }
  void RequestLightBalances(const std::string& Address) override {}
  void DoLightBalancesData(const TBalances& Balances) override {}
  TBalances GetBalances() override { return {}; }
  // Remains false after SetBalancesLoaded(true) and after DoLightBalancesData, and
  // GetTransactionsLoaded does likewise. A loop that waits for either flag would not end, so a
  // test of loading has to override both the setter and the getter.
  bool GetBalancesLoaded() override { return {}; }
  bool GetTransactionsLoaded() override { return {}; }
  void SetBalancesLoaded(bool Value) override {}
  void SetTransactionsLoaded(bool Value) override {}
  void DoStartNode(const std::string& NetworkName) override {}
  void ShowBlockchainStatus() override {}
  void DoLightAccountData(const TAccountData& AccountData) override {}
  void DoLightPubKeyData(const TAccountData& AccountData) override {}
  void DoRegistrationLight(const std::string& Email, const std::string& Password,
                           const std::string& PassPhrase, const std::string& Referrer) override {}
  void ImportPrivateKeyLight(const std::string& KeyData, const std::string& Password) override {}
  void DoTransferLight(const std::string& Symbol, const std::string& Address,
                       long double Amount) override {}
  void DoLightTokenData(const TTokenData& TokenData) override {}
  void DoLightAccountRegistration(const TAccountData& AccountData) override {}
  void DoLightPaymentsData(const TPayments& Payments, int64_t ContractID) override {}
  void RequestLightPayments(int64_t Account) override {}
  void DoContractLight(const std::string& Identity, const std::string& Method,
                       const std::string& Params, int64_t ContractID) override {}
  void DoLightStakingsData(const TStakings& Stakings, const TStakingInfo& Info) override {}
  int64_t GetContractID() override { return {}; }
  void RequestLightCoinData(const TLightCoinData& LightCoinData) override {}
  void DoLightCoinData(const TLightCoinData& LightCoinData) override {}
  void SetMasterMode(bool Value) override {}
  bool GetMasterMode() override { return {}; }
  void SetDBConnectionStatus(bool Value) override {}
  bool GetDBConnectionStatus() override { return {}; }
  // An empty list offers no staking term at all; code that preselects one has to handle that.
  TStakingPeriods GetStakingPeriods() override { return {}; }
  void SetDeleteBlockChain(bool Value) override {}
  bool GetDeleteBlockChain() override { return {}; }
  void Reserved2() override {}
};

}  // namespace norvex::test

#pragma GCC diagnostic pop
