// The interface through which the core and the services reach the screens. The slots keep their
// order: operation n of the list below is the n-th virtual of the class. Every operation runs on
// the main thread; an operation whose screen is not built yet has no effect.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/BalanceTypes.h"
#include "app/DexTypes.h"
#include "app/DialogTypes.h"
#include "app/NewsTypes.h"
#include "app/NftViewTypes.h"
#include "app/PaymentTypes.h"
#include "app/StakingTypes.h"
#include "app/SwapTypes.h"
#include "contracts/GameResults.h"
#include "lib/UnixTime.h"
#include "queries/StorageTypes.h"
#include "queries/TokenTypes.h"

namespace norvex {

using TTimeSpan = std::chrono::milliseconds;

// Declares what the core and the services can ask of the screens, as 251 abstract operations. Show
// operations open a screen or dialog, Set and Do operations pass data or events to screens that
// exist, and user decisions travel back through callbacks or IAppCore. Since a call for a screen
// not yet built has no effect, data sent too early must be sent again to appear there. Many
// operations mirror one in IAppCore, but argument order and types sometimes differ, so compare
// both declarations before passing values through.
class IUI {
 public:
  // Lets an implementation be deleted through an IUI pointer. It is not counted as a slot;
  // Terminate is operation 0.
  virtual ~IUI() = default;

  // Shell, dialogs and waiting (0-23).
  virtual void Terminate() = 0;
  virtual void Run() = 0;
  virtual bool IsDesktop() = 0;
  virtual bool IsMobile() = 0;
  virtual void ShowMessage(const std::string& AMessage) = 0;
  // The call returns nothing, so work that depends on the user's answer belongs in Proc. If Proc
  // runs after the caller has returned, locals captured by reference no longer exist.
  virtual void ShowMessageOK(const std::string& AMessage, TMessageOKProc Proc) = 0;
  virtual void ShowMessagePanic(const std::string& AMessage, TMessageOKProc Proc) = 0;
  // ImmediatelyOK stands after the callback, so a lambda written in the call is followed by one
  // more argument that is easy to overlook.
  virtual void ShowMessageOKCancel(const std::string& AMessage, TMessageOKCancelProc Proc,
                                   bool ImmediatelyOK) = 0;
  virtual void ShowToastMessage(const std::string& Text) = 0;
  virtual void ShowMessageWithLinks(const std::string& AMessage, TMessageLinkProc Proc) = 0;
  virtual void ShowQueryPassword(const std::string& AMessage, TMessageQueryStringProc Proc) = 0;
  virtual void ShowException(const std::string& AMessage) = 0;
  virtual void ShowNotification(const std::string& AMessage) = 0;
  virtual void Backward() = 0;
  virtual void Savepoint() = 0;
  virtual void Cancel() = 0;
  virtual void Copy(const std::string& Text) = 0;
  virtual void ShowRequestBlockchain(int64_t LocalMasterChainCount) = 0;
  virtual void ShowWaitingBlockchain() = 0;
  virtual void HideWaitingBlockchain() = 0;
  // The received count comes before the total, the reverse of DoProcessDownloadFile. With 250 and
  // 1000 a quarter is done. A percentage divides by TotalCount, so a total of zero needs its own
  // branch.
  virtual void SetWaitingReceivedBlockchain(int64_t ReceivedCount, int64_t TotalCount,
                                            TDateTime LeftTime) = 0;
  virtual void SetWaitingReceivedFile(int64_t ReceivedCount, int64_t TotalCount,
                                      TDateTime LeftTime) = 0;
  // Reports progress with a text for the current step, where the two operations above give the
  // time left. The order is again done first, total second.
  virtual void SetWaitingProcess(int64_t ReceivedCount, int64_t TotalCount,
                                 const std::string& Action) = 0;
  virtual void SetWaitingAvailableDownload(bool Visible) = 0;

  // Screens (24-116).
  virtual void ShowRegistration() = 0;
  virtual void ShowSelectAccount() = 0;
  virtual void ShowEnterPassword() = 0;
  virtual void ShowTransferToken() = 0;
  virtual void ShowInstall() = 0;
  virtual void DoInstallAction(const std::string& Text, int32_t Threshold) = 0;
  virtual void ShowWelcome() = 0;
  virtual void ShowListWallet() = 0;
  virtual void ShowWallet(const std::string& Symbol) = 0;
  virtual void ShowCloudWallet(const std::string& Symbol) = 0;
  virtual void ShowStorageStart() = 0;
  virtual void ShowStorageExplorer() = 0;
  // Receives the files ready made, so the caller selects them; Category is passed separately and
  // should agree with the list, which may be empty.
  virtual void ShowStorageFolder(const std::vector<queries::TFileItem>& Files,
                                 queries::TFileCategory Category) = 0;
  virtual void ShowFolderSelection() = 0;
  virtual void ShowAddStorage() = 0;
  virtual void ShowStorageChange() = 0;
  virtual void ShowAddStorageFile(const std::string& FileName,
                                  queries::TFileCategory FileCategory) = 0;
  virtual void ShowOpenFile(queries::TFileCategory FileCategory, int32_t TargetID) = 0;
  virtual void ShowOpenPhoto(int32_t TargetID) = 0;
  // The content comes as bytes in memory, so there is no source file that must exist. The byte
  // vector is the same type as TBytes, an alias declared with IAppCore and not available from the
  // includes here.
  virtual void ShowSaveFile(const std::string& MimeType, const std::string& InitialDir,
                            const std::string& FileName, const std::vector<uint8_t>& Data) = 0;
  virtual void ShowShareText(const std::string& Text) = 0;
  // The chosen folder goes to Proc and not to the caller, so code after this call cannot assume
  // that a choice has been made.
  virtual void ShowSelectFolder(const std::string& Caption, const std::string& InitialDir,
                                TStringProc Proc) = 0;
  virtual void ShowSelectFile(const std::string& Caption, const std::string& InitialDir,
                              TStringProc Proc) = 0;
  virtual void ShowPreviewFile(const std::string& FileName) = 0;
  virtual void ShowMenu() = 0;
  virtual void ShowConnected(bool Active, const std::string& ServerAddress) = 0;
  virtual void ShowUnderConstruction() = 0;
  virtual void ShowEnterCorrectPass() = 0;
  virtual void ShowAccountAddress() = 0;
  virtual void ShowStart() = 0;
  virtual void ShowBlockchainStatus() = 0;
  virtual void ShowCongrats() = 0;
  virtual void ShowExportPrivateKey() = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void ShowImportKeySuccess() = 0;
  virtual void ShowImportAcc() = 0;
  virtual void ShowImportAccQR() = 0;
  virtual void ShowImportAccScanQR() = 0;
  virtual void ShowImportAccEnterPhrase() = 0;
  virtual void ShowSecretPhrase() = 0;
  virtual void ShowFaceID() = 0;
  virtual void ShowNode() = 0;
  virtual void ShowNodeSettings() = 0;
  virtual void ShowNodeStatistics() = 0;
  virtual void ShowNodeFiles() = 0;
  virtual void ShowStorageSettings() = 0;
  virtual void ShowWidgets() = 0;
  virtual void ShowLastActivity() = 0;
  virtual void ShowdApps() = 0;
  virtual void ShowStorageManage() = 0;
  virtual void ShowNodeMode() = 0;
  virtual void ShowWalletsWidget() = 0;
  virtual void ShowWalletSettings() = 0;
  virtual void ShowMerchant() = 0;
  virtual void ShowWalletsWithDrawList() = 0;
  virtual void ShowWalletsDeposit() = 0;
  virtual void ShowTwoFA() = 0;
  virtual void ShowPopupMail() = 0;
  virtual void ShowWalletsReplenish() = 0;
  virtual void ShowReplenishItem() = 0;
  virtual void ShowNetworkInit() = 0;
  virtual void ShowNetworkSelect() = 0;
  // Six strings in a row, amount and date included, so the caller does the formatting. Swapped
  // arguments compile and show up only as wrong text on the screen.
  virtual void ShowTransactionDetails(const std::string& kind, const std::string& token,
                                      const std::string& amount, const std::string& date,
                                      const std::string& address, const std::string& hash) = 0;
  // Takes the whole item, while IAppCore::ShowStorageFile takes an ID; the lookup is finished
  // before a screen is involved.
  virtual void ShowStorageFile(const queries::TFileItem& FileItem) = 0;
  virtual void ShowImportPWZ() = 0;
  virtual void ShowImportPWZ2() = 0;
  virtual void ShowImportPWZ2fa() = 0;
  virtual void ShowImportPWZ3() = 0;
  virtual void ShowImportPWZ4() = 0;
  virtual void ShowImportPWZ5() = 0;
  virtual void ShowTokenStart() = 0;
  virtual void ShowSafeTokenStart() = 0;
  virtual void ShowToken(int64_t IcoID) = 0;
  virtual void ShowTokenCreate() = 0;
  virtual void ShowTokenChange(int64_t IcoID) = 0;
  virtual void ShowTokenList() = 0;
  virtual void ShowQuickAccess() = 0;
  virtual void ShowProducts() = 0;
  virtual void ShowContractStart() = 0;
  virtual void ShowContractList() = 0;
  virtual void ShowContractCreate() = 0;
  virtual void ShowPaymentStart() = 0;
  virtual void ShowPaymentStartSafe() = 0;
  virtual void ShowPaymentList() = 0;
  // The payment is a const reference, so it cannot be null and the screen cannot change the
  // caller's object. A screen that needs it after the call has to keep a copy.
  virtual void ShowPaymentPaid(const TPayment& Payment) = 0;
  virtual void ShowPaymentWait(const TPayment& Payment) = 0;
  virtual void ShowPaymentUpdate(const TPayment& Payment) = 0;
  virtual void ShowStakingCreate() = 0;
  virtual void ShowStakingList() = 0;
  virtual void ShowStakingStatistic() = 0;
  virtual void HideStakingStatistic() = 0;
  virtual void DoUpdateStakings(const TStakings& Stakings) = 0;
  // Three neighbouring long double values are told apart by position: total profit, daily profit,
  // then APY.
  virtual void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                     long double APY, int32_t ProfitLeftDays) = 0;

  // State passed to the screens (117-173). jsConfig is null when the network has no "config".
  virtual void SetNetwork(const std::string& NetworkName,
                          const nlohmann::ordered_json* jsConfig) = 0;
  virtual void SetAccounts(const std::vector<std::string>& Accounts) = 0;
  virtual void SetAccount(const std::string& AccountName) = 0;
  virtual void DoCreatedAccountAddress(const std::string& AccountAddress) = 0;
  virtual void DoSetAccountAddress(const std::string& AccountAddress) = 0;
  virtual void ShowAutoLogin(const std::string& AccountName) = 0;
  virtual void SetStorageScope(const queries::TStorage& Storage) = 0;
  // TTimeSpan counts milliseconds, so 90 seconds is 90000. Whole seconds convert implicitly; a
  // finer unit such as microseconds needs a duration_cast, which drops the remainder.
  virtual void SetUptime(TTimeSpan Uptime, bool Connected) = 0;
  virtual void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                  TDateTime Date) = 0;
  virtual void SetNewsList(const TNewsList& List) = 0;
  virtual void SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) = 0;
  virtual void DoStartWork() = 0;
  virtual void DoLogout() = 0;
  virtual void DoLockScreen() = 0;
  virtual void DoUnlockScreen() = 0;
  virtual void DoBeginUpdate() = 0;
  virtual void DoEndUpdate() = 0;
  virtual void DoCancelUpdate() = 0;
  // Abort is a non-const reference through which the UI can tell the caller to stop. Set it to
  // false before the call, because without a built screen the call leaves it as it was. The total,
  // ContentLength, comes before ReadCount.
  virtual void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) = 0;
  virtual void DoAddUploadFile(const std::string& FileIdentity) = 0;
  // The one upload event with both keys: DoAddUploadFile has just the identity, and the progress
  // events have just the FileID. A screen needs this call to find the entry to which later
  // progress belongs.
  virtual void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) = 0;
  virtual void DoBeginUploadFile(int64_t FileID) = 0;
  // Size is the total and Position the part done, in the same order as in IAppCore, so both can be
  // passed on unchanged.
  virtual void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  virtual void DoEndUploadFile(int64_t FileID, bool Success) = 0;
  virtual void DoBeginDownloadFile(int64_t FileID) = 0;
  virtual void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  // Ends a download whose earlier events carried a FileID by handing over the complete item, so
  // the screen need not look it up.
  virtual void DoEndDownloadFile(const queries::TFileItem& FileItem) = 0;
  virtual void DoEndDownloadSymbolImage(const std::string& Symbol,
                                        const std::string& LocalFileName) = 0;
  // Identity and ContractURI tell which contract call the bytes belong to. Compare them with the
  // pending call before using the data, since results arrive later than the calls.
  virtual void DoContractResult(const std::string& Identity, const std::string& ContractURI,
                                const std::vector<uint8_t>& ResultData) = 0;
  virtual void DoContractPayments(const TPayments& Payments) = 0;
  virtual void DoDiceResult(const TDiceResult& DiceResult) = 0;
  virtual void DoCoinResult(const TCoinResult& CoinResult) = 0;
  virtual void ShowAccount(const std::string& AccountText, bool AccountActive) = 0;
  virtual void DoTokensChange() = 0;
  virtual void DoContractsChange() = 0;
  // The amount is given twice, as text for display and as a number for calculation. Both must come
  // from the same value, or the screen will show one balance and compute with another.
  virtual void SetWalletBalance(const std::string& Symbol, const std::string& Address,
                                const std::string& AmountS, long double Amount) = 0;
  virtual void SetStakingBalance(const std::string& Symbol, long double Amount) = 0;
  virtual void DoUpdateLastTransactions(const TTransactions& LastTransactions) = 0;
  // WaitLock, WaitCancel and WaitUnlock take no argument, so nothing in the call tells whose wait
  // is meant. Make sure a started wait is also ended when the work in between throws.
  virtual void WaitLock() = 0;
  virtual void WaitCancel() = 0;
  virtual void WaitUnlock() = 0;
  virtual void ShowUpdate() = 0;
  virtual void ShowGameCoin() = 0;
  virtual void ShowGameDice() = 0;
  virtual void SetCloudConnected(bool Connected) = 0;
  virtual void SetCloudConnecting() = 0;
  virtual void SetCloudLogin() = 0;
  // Symbol comes first here and Address second, the opposite of IAppCore::SetCloudBalance. The
  // compiler cannot detect a swap, as both are strings.
  virtual void SetCloudBalance(const std::string& Symbol, const std::string& Address,
                               long double Amount) = 0;
  // Three ratios, one fewer than in IAppCore::SetCloudRatio. The order BTC, LTC, ETH is shared
  // with the commission operations below.
  virtual void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH) = 0;
  virtual void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                         long double CommissionETH) = 0;
  virtual void SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                        long double CommissionETH) = 0;
  virtual void ShowCloudExchange(const std::string& Symbol) = 0;
  // TargetID is an int32_t, the type in which IAppCore::DoConfirmation takes its ActionID. Reverse
  // gives the direction of the exchange, so Amount cannot be read correctly without it.
  virtual void ShowCloudExchangeConfirmation(const std::string& Symbol, bool Reverse,
                                             long double Amount, int32_t TargetID) = 0;
  virtual void ShowCloudExchangeResult(const std::string& Error) = 0;
  virtual void SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) = 0;
  virtual void SetTxs(const std::string& ASymbol, const TTransactions& Transactions) = 0;
  virtual void DoChangeHiddenWallets(const std::string& Symbols) = 0;

  // DEX (174-218).
  virtual void ShowDEXStart() = 0;
  virtual void ShowSafeDEXStart(const std::string& Pair) = 0;
  virtual void ShowDEXMarketsNew() = 0;
  // OrderType is a bool here and also in ShowDEXOrdersTypes and SetDEXOrdersTypes. The meaning of
  // true has to stay the same in all three.
  virtual void ShowDEXTrades(const TDexPair& DexPair, bool OrderType) = 0;
  virtual void ShowDEXTrends(const TDexPair& DexPair) = 0;
  virtual void ShowDEXOrderInfo(const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) = 0;
  // Takes the same five arguments, in the same order, as IAppCore::DEXRequestOrder, so a confirmed
  // order can be sent exactly as it was shown.
  virtual void ShowDEXConfirmOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                   const std::string& ACounter, long double AAmount,
                                   long double AComission) = 0;
  virtual void ShowDEXOrdersNew() = 0;
  virtual void ShowDEXSuccess() = 0;
  // A uint8_t holds 0 to 255, and a larger integer wraps without an error: 256 arrives as 0.
  // SetDEXIndicator and the two timeframe operations use the same type.
  virtual void ShowDEXIndicators(uint8_t AIndicator) = 0;
  virtual void ShowDEXTimeframes(uint8_t ATimeframe) = 0;
  virtual void ShowDEXOrdersTypes(bool OrderType) = 0;
  virtual void ShowDEXAlertMessage(const std::string& AMessage) = 0;
  virtual void ShowDEXMyTokens() = 0;
  virtual void ShowDEXTermsAndRules(const queries::TIco& AIco) = 0;
  virtual void ShowDEXCreatePairs(const queries::TIco& AIco) = 0;
  virtual void ShowDEXSelectedPairs(const TDexTokens& DexTokens) = 0;
  virtual void ShowDEXPayment(const TDexTokens& ADexTokens) = 0;
  virtual void ShowDEXCongratulations() = 0;
  virtual void ShowDEXEditTokens(const queries::TIco& AIco) = 0;
  virtual void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                           const TDexCounters& Counters) = 0;
  // APair says which pair the book belongs to. Compare it with the pair on display, because an
  // answer to an earlier request can arrive after the user has moved on.
  virtual void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) = 0;
  virtual void SetDEXMarketToken(const std::string& Symbol) = 0;
  virtual void SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& DexLineBook) = 0;
  virtual void SetDEXReady(const std::string& AError) = 0;
  virtual void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) = 0;
  virtual void SetDEXOrder(const std::string& AError) = 0;
  virtual void SetDEXOrderCancel(const std::string& AError) = 0;
  // Delivers the candles of a requested range together with its pair, period and bounds, while
  // SetDEXCandleUpdate brings a single update. The range has to be in place before an update can
  // be merged into it.
  virtual void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin,
                             int32_t AEnd, const TDexCandles& DexCandles) = 0;
  virtual void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) = 0;
  // Mirrors the arguments of ShowDEXConfirmOrder. It carries the order's data, which SetDEXOrder
  // does not, as that one passes just an error text.
  virtual void SetDexNewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                 const std::string& ACounter, long double AAmount,
                                 long double AComission) = 0;
  // Supplies the order ID that SetDEXOrderCancel lacks, so a screen can tell which line to change.
  virtual void SetDexCanceledOrder(int32_t AOrderID) = 0;
  virtual void SetDEXTradeAlert() = 0;
  virtual void SetDEXOrderAlert() = 0;
  // Announces both events in one call; sending the two separate alerts as well would report the
  // same events twice.
  virtual void SetDEXOrderAndTradeAlert() = 0;
  virtual void SetDEXCountActiveOrders(int32_t CountOrders) = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& DexPairConfig) = 0;
  virtual void SetDEXEditTokens(const TDexTokens& DexTokens) = 0;
  virtual void CheckDEXClosing() = 0;
  virtual void SetFirstConnection() = 0;
  virtual void SetDEXIndicator(uint8_t AIndicator) = 0;
  virtual void SetDEXTimeframe(uint8_t ATimeframe) = 0;
  virtual void SetDEXOrdersTypes(bool OrderType) = 0;

  // Swap (219-229).
  virtual void ShowJOVSwapMain() = 0;
  virtual void ShowJOVSwapBuySell() = 0;
  virtual void ShowJOVSwapAlertMessage(const std::string& AMessage) = 0;
  // TokenIndex is a position, so it is valid only for the list from which it was taken; a
  // reordered list gives the same number another token.
  virtual void SetJOVSwapSelectedToken(int32_t TokenIndex, bool TokenType) = 0;
  virtual void ShowJOVSwapHelpMessage(const std::string& Text) = 0;
  virtual void SetJOVSwapTransaction(const TJOVSwapTransaction& Transaction) = 0;
  // Page and Count repeat the values given to IAppCore::JOVSwapSetTransactionsListParams, which
  // shows what part of the list has arrived.
  virtual void SetJOVSwapTransactions(int32_t Page, int32_t Count,
                                      const TJOVSwapTransactionsData& Transactions) = 0;
  // OpenTransaction is also a parameter of IAppCore::JOVSwapGetBuyGates. Pass the value of the
  // request through unchanged, so the screen knows which request the gates answer.
  virtual void SetJOVSwapBuyGatesData(const TJOVSwapGates& BuyGatesData, bool OpenTransaction) = 0;
  virtual void SetJOVSwapSellGatesData(const TJOVSwapGates& SellGatesData,
                                       bool OpenTransaction) = 0;
  virtual void SetJOVSwapBuyData(const TJOVSwapTransaction& BuyData) = 0;
  virtual void SetJOVSwapSellData(const TJOVSwapTransaction& SellData) = 0;

  // NFT and staking choices (230-250).
  virtual void ShowNftStart() = 0;
  virtual void ShowNftMain() = 0;
  virtual void ShowNftCreate() = 0;
  virtual void ShowNftCongratulations(const TNftCreated& Nft) = 0;
  // One symbol covers both commissions, so they can be added: 10 for creation and 2.5 for the data
  // file make 12.5.
  virtual void ShowNftForgeConfirmation(const std::string& CommissionSymbol,
                                        long double CommissionCreate,
                                        long double CommissionDataFile, int32_t TargetID) = 0;
  virtual void ShowNftGetAssetConfirmation(const std::string& CommissionSymbol,
                                           long double Commission, int32_t TargetID) = 0;
  virtual void ShowNftCreated(const TNftCreated& Nft) = 0;
  virtual void ShowNftItem(const TNftItem& Nft) = 0;
  virtual void ShowNftBurnConfirmation(const std::string& Name, int32_t TargetID) = 0;
  virtual void NftOwnedUpdate(const TNftItems& Nfts) = 0;
  virtual void NftCreatedUpdate(const TNftsCreated& Nfts) = 0;
  virtual void NftMarketUpdate(const TNftsMarket& Nfts) = 0;
  // Has no argument, so a receiver has to fetch the current data itself; UpdateNftItem and
  // UpdateNftCreated bring the changed object along.
  virtual void NftUpdated() = 0;
  virtual void ShowNftMessage(const std::string& AMessage) = 0;
  virtual void ShowNftForgedItems(const TNftItems& Nfts) = 0;
  // Nft is the new state of a single item. A list that shows it has to find the matching entry
  // first, and the item may not be in that list.
  virtual void UpdateNftItem(const TNftItem& Nft) = 0;
  virtual void UpdateNftCreated(const TNftCreated& Nft) = 0;
  virtual void NftUploaded(int64_t NftID) = 0;
  virtual void ShowNftForging() = 0;
  // The selected miner is an int64_t and the period below an int32_t, the types of
  // DelegateAccountID and StakeDays in IAppCore::DoStakeToken.
  virtual void SetStakingSelectedMiner(int64_t ID) = 0;
  virtual void SetStakingSelectedPeriod(int32_t Period) = 0;
};

}  // namespace norvex
