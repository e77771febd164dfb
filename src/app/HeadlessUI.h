// An IUI without screens: it records every call with its arguments, answers OK/Cancel dialogs
// with a scripted choice, runs the procedures of message boxes at once and ends the event loop on
// Terminate. Tests and the headless node program drive the whole core through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/IUI.h"

namespace norvex {

// Overrides of IUI hand their name and arguments to the private Record, which turns the arguments
// into text, so a test can check a screen, a list or a progress report by comparing strings. The
// same class is both the core's user interface and the test's window on it: set the public fields
// first, let the core run, then read the result back through Calls, Names, CallsOf or Called.
// Clear separates one step of a scenario from the next. OnCall is the live path for programs that
// keep no record.
class THeadlessUI : public IUI {
 public:
  // One recorded call, reduced to plain strings so that it stays readable after the objects passed
  // to the call are gone. ShowWallet with the symbol ABC becomes Name ShowWallet and Args "ABC",
  // with the quotes being part of Args.
  struct TCall {
    // Lookups compare against this text, so it has to match the method's name letter for letter.
    // The compiler does not check it, so renaming a method means updating this text and the tests
    // that search for it.
    std::string Name;
    // The quotes keep strings apart from the separators: one argument "a, b" differs from the two
    // arguments "a", "b". They also tell an empty string argument, which leaves a pair of quotes,
    // from a call without arguments, which leaves Args empty.
    std::string Args;  // the arguments as text, ", " between them; strings in double quotes
  };

  // The answer of every OK/Cancel dialog that is not confirmed in advance.
  bool OKCancelAnswer = true;
  // A long-running program keeps no record of its calls, it only watches them.
  bool KeepCalls = true;
  // Empty until a program sets it, and calling an empty std::function throws, so it has to be
  // tested before use. The handler gets a reference to the call; it should copy whatever it needs
  // after it returns.
  std::function<void(const TCall&)> OnCall;

  // Gives the live record, not a snapshot: a reference taken at two calls shows three after the
  // next one is kept. References to single elements are weaker, since a growing vector may move
  // its contents; copy a TCall before letting the core go on.
  const std::vector<TCall>& Calls() const { return FCalls; }
  // The names of the calls in order, without the queries IsDesktop and IsMobile.
  std::vector<std::string> Names() const;
  // "Name(args)" of every call with that name, in order.
  std::vector<std::string> CallsOf(const std::string& Name) const;
  // Looks at the name alone, so ShowWallet("A") and ShowWallet("B") both satisfy
  // Called("ShowWallet"); use CallsOf to check arguments. The answer covers what is in the record
  // now, so calls dropped by Clear, or made while KeepCalls was false, do not count.
  bool Called(const std::string& Name) const { return !CallsOf(Name).empty(); }
  // Empties the record but leaves OKCancelAnswer, KeepCalls and OnCall as they were, so a test can
  // go to its next step with the same script. References to elements obtained from Calls become
  // invalid, while the reference to the vector itself stays usable.
  void Clear() { FCalls.clear(); }

  // Counterpart of Run: this is what lets the event loop finish, so a program driven through this
  // class needs some path that reaches it.
  void Terminate() override;
  void Run() override;
  // A question with a return value, not a request to show something. How often the core asks it
  // says little about its behaviour, and leaving it out of Names keeps expected sequences in tests
  // stable when the number of questions changes.
  bool IsDesktop() override;
  bool IsMobile() override;
  void ShowMessage(const std::string& AMessage) override;
  // Proc runs inside this call, not after it. The caller must therefore have its state ready
  // beforehand and must not hold a non-recursive lock that Proc also takes, and the code following
  // the call already sees the effects of Proc.
  void ShowMessageOK(const std::string& AMessage, TMessageOKProc Proc) override;
  void ShowMessagePanic(const std::string& AMessage, TMessageOKProc Proc) override;
  // ImmediatelyOK outranks the script: with OKCancelAnswer false, a dialog passed true is still
  // confirmed, while one passed false is cancelled. A test of the Cancel path therefore needs
  // ImmediatelyOK to be false, and OKCancelAnswer has to be set before the core opens the dialog,
  // because the answer is given at once.
  void ShowMessageOKCancel(const std::string& AMessage, TMessageOKCancelProc Proc,
                           bool ImmediatelyOK) override;
  void ShowToastMessage(const std::string& Text) override;
  void ShowMessageWithLinks(const std::string& AMessage, TMessageLinkProc Proc) override;
  void ShowQueryPassword(const std::string& AMessage, TMessageQueryStringProc Proc) override;
  void ShowException(const std::string& AMessage) override;
  void ShowNotification(const std::string& AMessage) override;
  void Backward() override;
  void Savepoint() override;
  void Cancel() override;
  void Copy(const std::string& Text) override;
  void ShowRequestBlockchain(int64_t LocalMasterChainCount) override;
  void ShowWaitingBlockchain() override;
  void HideWaitingBlockchain() override;
  // The amount received comes before the total here: 250 of 1000 is passed as 250, 1000. The file
  // transfer methods further down take the total first, so expected Args cannot be copied from one
  // group to the other.
  void SetWaitingReceivedBlockchain(int64_t ReceivedCount, int64_t TotalCount,
                                    TDateTime LeftTime) override;
  void SetWaitingReceivedFile(int64_t ReceivedCount, int64_t TotalCount,
                              TDateTime LeftTime) override;
  void SetWaitingProcess(int64_t ReceivedCount, int64_t TotalCount,
                         const std::string& Action) override;
  void SetWaitingAvailableDownload(bool Visible) override;
  void ShowRegistration() override;
  void ShowSelectAccount() override;
  void ShowEnterPassword() override;
  void ShowTransferToken() override;
  void ShowInstall() override;
  void DoInstallAction(const std::string& Text, int32_t Threshold) override;
  void ShowWelcome() override;
  void ShowListWallet() override;
  void ShowWallet(const std::string& Symbol) override;
  void ShowCloudWallet(const std::string& Symbol) override;
  void ShowStorageStart() override;
  void ShowStorageExplorer() override;
  void ShowStorageFolder(const std::vector<queries::TFileItem>& Files,
                         queries::TFileCategory Category) override;
  void ShowFolderSelection() override;
  void ShowAddStorage() override;
  void ShowStorageChange() override;
  void ShowAddStorageFile(const std::string& FileName,
                          queries::TFileCategory FileCategory) override;
  void ShowOpenFile(queries::TFileCategory FileCategory, int32_t TargetID) override;
  void ShowOpenPhoto(int32_t TargetID) override;
  void ShowSaveFile(const std::string& MimeType, const std::string& InitialDir,
                    const std::string& FileName, const std::vector<uint8_t>& Data) override;
  void ShowShareText(const std::string& Text) override;
  void ShowSelectFolder(const std::string& Caption, const std::string& InitialDir,
                        TStringProc Proc) override;
  void ShowSelectFile(const std::string& Caption, const std::string& InitialDir,
                      TStringProc Proc) override;
  void ShowPreviewFile(const std::string& FileName) override;
  void ShowMenu() override;
  void ShowConnected(bool Active, const std::string& ServerAddress) override;
  void ShowUnderConstruction() override;
  void ShowEnterCorrectPass() override;
  void ShowAccountAddress() override;
  void ShowStart() override;
  void ShowBlockchainStatus() override;
  void ShowCongrats() override;
  void ShowExportPrivateKey() override;
  void ShowImportPrivateKey() override;
  void ShowImportKeySuccess() override;
  void ShowImportAcc() override;
  void ShowImportAccQR() override;
  void ShowImportAccScanQR() override;
  void ShowImportAccEnterPhrase() override;
  void ShowSecretPhrase() override;
  void ShowFaceID() override;
  void ShowNode() override;
  void ShowNodeSettings() override;
  void ShowNodeStatistics() override;
  void ShowNodeFiles() override;
  void ShowStorageSettings() override;
  void ShowWidgets() override;
  void ShowLastActivity() override;
  void ShowdApps() override;
  void ShowStorageManage() override;
  void ShowNodeMode() override;
  void ShowWalletsWidget() override;
  void ShowWalletSettings() override;
  void ShowMerchant() override;
  void ShowWalletsWithDrawList() override;
  void ShowWalletsDeposit() override;
  void ShowTwoFA() override;
  void ShowPopupMail() override;
  void ShowWalletsReplenish() override;
  void ShowReplenishItem() override;
  void ShowNetworkInit() override;
  void ShowNetworkSelect() override;
  // Six strings in a row, so the compiler cannot notice two of them being swapped; the order in
  // the recorded Args is what reveals it. The amount and the date arrive as finished text, so a
  // test compares them exactly as the core formatted them.
  void ShowTransactionDetails(const std::string& kind, const std::string& token,
                              const std::string& amount, const std::string& date,
                              const std::string& address, const std::string& hash) override;
  void ShowStorageFile(const queries::TFileItem& FileItem) override;
  void ShowImportPWZ() override;
  void ShowImportPWZ2() override;
  void ShowImportPWZ2fa() override;
  void ShowImportPWZ3() override;
  void ShowImportPWZ4() override;
  void ShowImportPWZ5() override;
  void ShowTokenStart() override;
  void ShowSafeTokenStart() override;
  void ShowToken(int64_t IcoID) override;
  void ShowTokenCreate() override;
  void ShowTokenChange(int64_t IcoID) override;
  void ShowTokenList() override;
  void ShowQuickAccess() override;
  void ShowProducts() override;
  void ShowContractStart() override;
  void ShowContractList() override;
  void ShowContractCreate() override;
  void ShowPaymentStart() override;
  void ShowPaymentStartSafe() override;
  void ShowPaymentList() override;
  void ShowPaymentPaid(const TPayment& Payment) override;
  void ShowPaymentWait(const TPayment& Payment) override;
  void ShowPaymentUpdate(const TPayment& Payment) override;
  void ShowStakingCreate() override;
  void ShowStakingList() override;
  void ShowStakingStatistic() override;
  void HideStakingStatistic() override;
  void DoUpdateStakings(const TStakings& Stakings) override;
  void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit, long double APY,
                             int32_t ProfitLeftDays) override;
  // The configuration comes as a pointer, unlike the objects passed by reference elsewhere, so it
  // can be null and must be checked before it is read. Recording the pointer value itself would
  // give text that changes from run to run.
  void SetNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig) override;
  void SetAccounts(const std::vector<std::string>& Accounts) override;
  void SetAccount(const std::string& AccountName) override;
  void DoCreatedAccountAddress(const std::string& AccountAddress) override;
  void DoSetAccountAddress(const std::string& AccountAddress) override;
  void ShowAutoLogin(const std::string& AccountName) override;
  void SetStorageScope(const queries::TStorage& Storage) override;
  void SetUptime(TTimeSpan Uptime, bool Connected) override;
  void SetAvailableUpdate(const std::string& Version, const std::string& Description,
                          TDateTime Date) override;
  void SetNewsList(const TNewsList& List) override;
  void SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) override;
  void DoStartWork() override;
  void DoLogout() override;
  void DoLockScreen() override;
  void DoUnlockScreen() override;
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoCancelUpdate() override;
  // Abort is the one argument here that the core can read back after the call, since it is a
  // non-const reference. Record takes its arguments by const reference, so recording the value
  // cannot alter it; a change has to be assigned in this method.
  void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) override;
  void DoAddUploadFile(const std::string& FileIdentity) override;
  // The upload call that carries both keys. DoAddUploadFile knows the file by its text identity,
  // while the begin, process and end calls use the number, so a test following one upload needs
  // this entry to join the two halves.
  void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) override;
  void DoBeginUploadFile(int64_t FileID) override;
  // The total precedes the progress: file 7 at byte 250 of 1000 is passed as 7, 1000, 250.
  // DoProcessDownloadFile and DoReceiveUpdate also put the total first.
  void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void DoEndUploadFile(int64_t FileID, bool Success) override;
  void DoBeginDownloadFile(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  // Takes the whole file item, where DoEndUploadFile takes a number and a success flag. A test
  // that matches the start and the end of a download by FileID has to find the number within the
  // item instead.
  void DoEndDownloadFile(const queries::TFileItem& FileItem) override;
  void DoEndDownloadSymbolImage(const std::string& Symbol,
                                const std::string& LocalFileName) override;
  void DoContractResult(const std::string& Identity, const std::string& ContractURI,
                        const std::vector<uint8_t>& ResultData) override;
  void DoContractPayments(const TPayments& Payments) override;
  void DoDiceResult(const TDiceResult& DiceResult) override;
  void DoCoinResult(const TCoinResult& CoinResult) override;
  void ShowAccount(const std::string& AccountText, bool AccountActive) override;
  void DoTokensChange() override;
  void DoContractsChange() override;
  // The amount is passed twice, as text and as a number. SetCloudBalance and SetStakingBalance
  // have just the number, so their expected Args depend on how a long double is turned into text.
  void SetWalletBalance(const std::string& Symbol, const std::string& Address,
                        const std::string& AmountS, long double Amount) override;
  void SetStakingBalance(const std::string& Symbol, long double Amount) override;
  void DoUpdateLastTransactions(const TTransactions& LastTransactions) override;
  void WaitLock() override;
  void WaitCancel() override;
  void WaitUnlock() override;
  void ShowUpdate() override;
  void ShowGameCoin() override;
  void ShowGameDice() override;
  void SetCloudConnected(bool Connected) override;
  void SetCloudConnecting() override;
  void SetCloudLogin() override;
  void SetCloudBalance(const std::string& Symbol, const std::string& Address,
                       long double Amount) override;
  // Three values of the same type in the order BTC, LTC, ETH; for 1, 2, 3 the LTC ratio is 2. Both
  // commission setters below keep this order, and a mix-up would compile without complaint.
  void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH) override;
  void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                 long double CommissionETH) override;
  void SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                long double CommissionETH) override;
  void ShowCloudExchange(const std::string& Symbol) override;
  void ShowCloudExchangeConfirmation(const std::string& Symbol, bool Reverse, long double Amount,
                                     int32_t TargetID) override;
  void ShowCloudExchangeResult(const std::string& Error) override;
  void SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) override;
  void SetTxs(const std::string& ASymbol, const TTransactions& Transactions) override;
  void DoChangeHiddenWallets(const std::string& Symbols) override;
  void ShowDEXStart() override;
  void ShowSafeDEXStart(const std::string& Pair) override;
  void ShowDEXMarketsNew() override;
  void ShowDEXTrades(const TDexPair& DexPair, bool OrderType) override;
  void ShowDEXTrends(const TDexPair& DexPair) override;
  void ShowDEXOrderInfo(const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) override;
  // Has the same five parameters in the same order as SetDexNewestOrder. A test can compare the
  // Args of both calls to see whether the order shown for confirmation is the one reported later;
  // CallsOf is less handy for this, as its strings begin with the differing names.
  void ShowDEXConfirmOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                           const std::string& ACounter, long double AAmount,
                           long double AComission) override;
  void ShowDEXOrdersNew() override;
  void ShowDEXSuccess() override;
  // C++ streams treat uint8_t as a character, so 65 written directly comes out as A. To appear as
  // a number in Args it has to be widened to an integer first; the same goes for the timeframe
  // methods.
  void ShowDEXIndicators(uint8_t AIndicator) override;
  void ShowDEXTimeframes(uint8_t ATimeframe) override;
  void ShowDEXOrdersTypes(bool OrderType) override;
  void ShowDEXAlertMessage(const std::string& AMessage) override;
  void ShowDEXMyTokens() override;
  void ShowDEXTermsAndRules(const queries::TIco& AIco) override;
  void ShowDEXCreatePairs(const queries::TIco& AIco) override;
  void ShowDEXSelectedPairs(const TDexTokens& DexTokens) override;
  void ShowDEXPayment(const TDexTokens& ADexTokens) override;
  void ShowDEXCongratulations() override;
  void ShowDEXEditTokens(const queries::TIco& AIco) override;
  // Pairs, configuration and counters arrive together, so they make up one entry in the record and
  // a test cannot catch one of them updated ahead of the others.
  void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                   const TDexCounters& Counters) override;
  void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) override;
  void SetDEXMarketToken(const std::string& Symbol) override;
  void SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& DexLineBook) override;
  void SetDEXReady(const std::string& AError) override;
  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) override;
  void SetDEXOrder(const std::string& AError) override;
  void SetDEXOrderCancel(const std::string& AError) override;
  void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                     const TDexCandles& DexCandles) override;
  void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override;
  void SetDexNewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                         const std::string& ACounter, long double AAmount,
                         long double AComission) override;
  // Spelled Dex, as is SetDexNewestOrder, while the neighbouring methods use DEX. Searches by name
  // depend on the exact letters, and a misspelled name simply finds nothing, which can make a
  // check that a call did not happen pass by mistake.
  void SetDexCanceledOrder(int32_t AOrderID) override;
  void SetDEXTradeAlert() override;
  void SetDEXOrderAlert() override;
  void SetDEXOrderAndTradeAlert() override;
  void SetDEXCountActiveOrders(int32_t CountOrders) override;
  void SetDEXPairConfig(const TDexPairConfig& DexPairConfig) override;
  void SetDEXEditTokens(const TDexTokens& DexTokens) override;
  void CheckDEXClosing() override;
  void SetFirstConnection() override;
  void SetDEXIndicator(uint8_t AIndicator) override;
  void SetDEXTimeframe(uint8_t ATimeframe) override;
  void SetDEXOrdersTypes(bool OrderType) override;
  void ShowJOVSwapMain() override;
  void ShowJOVSwapBuySell() override;
  void ShowJOVSwapAlertMessage(const std::string& AMessage) override;
  void SetJOVSwapSelectedToken(int32_t TokenIndex, bool TokenType) override;
  void ShowJOVSwapHelpMessage(const std::string& Text) override;
  void SetJOVSwapTransaction(const TJOVSwapTransaction& Transaction) override;
  void SetJOVSwapTransactions(int32_t Page, int32_t Count,
                              const TJOVSwapTransactionsData& Transactions) override;
  void SetJOVSwapBuyGatesData(const TJOVSwapGates& BuyGatesData, bool OpenTransaction) override;
  void SetJOVSwapSellGatesData(const TJOVSwapGates& SellGatesData, bool OpenTransaction) override;
  void SetJOVSwapBuyData(const TJOVSwapTransaction& BuyData) override;
  void SetJOVSwapSellData(const TJOVSwapTransaction& SellData) override;
  void ShowNftStart() override;
  void ShowNftMain() override;
  void ShowNftCreate() override;
  void ShowNftCongratulations(const TNftCreated& Nft) override;
  void ShowNftForgeConfirmation(const std::string& CommissionSymbol, long double CommissionCreate,
                                long double CommissionDataFile, int32_t TargetID) override;
  void ShowNftGetAssetConfirmation(const std::string& CommissionSymbol, long double Commission,
                                   int32_t TargetID) override;
  void ShowNftCreated(const TNftCreated& Nft) override;
  void ShowNftItem(const TNftItem& Nft) override;
  void ShowNftBurnConfirmation(const std::string& Name, int32_t TargetID) override;
  void NftOwnedUpdate(const TNftItems& Nfts) override;
  void NftCreatedUpdate(const TNftsCreated& Nfts) override;
  void NftMarketUpdate(const TNftsMarket& Nfts) override;
  // Carries no data, so its entry has empty Args and tells just that the call happened and where
  // in the sequence. The lists come through the three update methods above, each with its own
  // type.
  void NftUpdated() override;
  void ShowNftMessage(const std::string& AMessage) override;
  void ShowNftForgedItems(const TNftItems& Nfts) override;
  void UpdateNftItem(const TNftItem& Nft) override;
  void UpdateNftCreated(const TNftCreated& Nft) override;
  void NftUploaded(int64_t NftID) override;
  void ShowNftForging() override;
  void SetStakingSelectedMiner(int64_t ID) override;
  void SetStakingSelectedPeriod(int32_t Period) override;

 private:
  // The pack may be empty, which yields empty Args. Every argument type used by a caller needs a
  // conversion to text, so an override with a new structure needs one for that structure too. As a
  // template, its definition must be visible where the overrides that use it are compiled.
  template <typename... A>
  void Record(const char* Name, const A&... Args);

  // Kept in the order the calls arrived, which Names and CallsOf rely on. It grows with every kept
  // call until Clear, which is why a long-running program switches KeepCalls off.
  std::vector<TCall> FCalls;
};

}  // namespace norvex
