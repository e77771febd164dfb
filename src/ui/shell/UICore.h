// TUICore: the one object behind IUI. It creates screens on demand and keeps them, shows one at a
// time with a back stack, keeps the idle lock and the network header, turns dialogs into system
// notifications while the application is in the background and hands unhandled exceptions to
// the core. Everything runs on the main thread.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/IUI.h"
#include "ui/shell/Clock.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Notifier.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/Screens.h"

// Only declared here, and held through a unique_ptr below. Any code that creates or destroys the
// timer needs the full Qt header, which belongs in the source file.
class QTimer;

namespace norvex::ui {

// Also incomplete at this point; the class below names it as a friend and owns one instance, so
// its layout can change without rebuilding the files that include this header.
class TShellEvents;

// The outside world of the shell; each default is the desktop's own.
struct TUICoreSeams {
  // A seams object made with {} starts with this null, yet TUICore::Clock() dereferences it
  // without a test, so it has to be filled before a screen asks for the time.
  std::unique_ptr<IMonotonicClock> Clock;
  std::unique_ptr<IDialogs> Dialogs;
  std::unique_ptr<INotifier> Notifier;
  // Ends the event loop.
  std::function<void()> Quit;
};

// What the header strip draws.
struct THeaderState {
  std::string NetworkText;
  // In Qt's QRgb layout (0xAARRGGBB) this is opaque black and the text default below is opaque
  // white, so a header that has not yet been given network colours is still readable. The top byte
  // is alpha: a colour written as 0x00RRGGBB would be fully transparent.
  uint32_t FillColor = 0xFF000000;
  uint32_t TextColor = 0xFFFFFFFF;
  bool Connected = false;
  bool ShowServerAddress = false;
  std::string ConnectionText;
};

inline constexpr int kHeaderHeight = 30;
// Both limits are chrono durations, so they compare directly with a difference of two steady_clock
// times whatever its unit. 300 seconds is five minutes: four minutes away (240 s) stays under the
// limit.
inline constexpr auto kLockAfterAway = std::chrono::seconds(300);
// Far longer than the limit above: 24 hours is 86400 seconds, 288 times the 300 allowed when away.
// Keep the two apart when changing either.
inline constexpr auto kLockAfterIdle = std::chrono::hours(24);
// A plain int of milliseconds, the form QTimer accepts, unlike the typed limits above. At 100 a
// timer fires about ten times a second, so 300 seconds spans about 3000 ticks.
inline constexpr int kLockTimerMs = 100;
inline constexpr const char* kNotificationTitle = "Norvex Node";
inline constexpr const char* kWindowTitle = "Norvex";

// Screens, overlays and the forms on the back stack are held through QPointer, which does not own:
// a widget can be destroyed elsewhere and its entry here turns null by itself. The seams, the
// event object and the lock timer are the parts this class owns outright.
class TUICore : public IUI {
 public:
  // Seams is taken by value because it carries unique_ptrs: a caller with its own set has to move
  // it in and gives up ownership. Without an argument it receives a set of null pointers and an
  // empty Quit.
  explicit TUICore(TUICoreSeams Seams = {});
  // Has to be defined in a source file that sees the full TShellEvents and QTimer. An inline or
  // defaulted body here would make the unique_ptr members delete incomplete types, which does not
  // compile.
  ~TUICore() override;
  // Declaring the copy operations deleted also suppresses the implicit moves, so the object keeps
  // one address for life and pointers to it held by callbacks stay valid until it is destroyed.
  TUICore(const TUICore&) = delete;
  TUICore& operator=(const TUICore&) = delete;

  using TScreenFactory = std::function<QWidget*()>;
  // A screen family makes its class known; the shell creates it when it is first needed.
  void RegisterScreen(TScreen Screen, TScreenFactory Factory);
  // The screen if it exists, else null; creates nothing.
  QWidget* Screen(TScreen Screen) const;
  // Creates the screen once (MakeMain: it becomes the main form); OnCreated runs only then.
  QWidget* CreateFormOnce(TScreen Screen, bool MakeMain,
                          const std::function<void(QWidget*)>& OnCreated = {});
  // The one way a screen is shown.
  void ShowForm(QWidget* Form, bool MakeMain);
  QWidget* CreateAndShowForm(TScreen Screen, bool MakeMain);
  // Shows a screen without remembering the one being left: Backward from the new screen skips it.
  void ShowFormUnremembered(QWidget* Form);
  // Takes the screen out of its slot, closes it and cuts the back stack at it; Now destroys it
  // at once, else before the next show.
  void DropForm(TScreen Screen, bool Now);
  // Takes the form itself, where DropForm takes a slot, so the caller needs no TScreen value for
  // it.
  void CloseForm(QWidget* Form);
  // The active form, else the last visible form; null when none is visible.
  QWidget* CurrentForm(const QWidget* Except = nullptr) const;
  // Read through a QPointer, so the result is null before a main form is set and again once that
  // form has been destroyed. Test it before use.
  QWidget* MainForm() const { return FMainForm; }
  // Returns a snapshot: changing the vector does not change the stack. Its pointers are plain
  // ones, without the QPointer guard of the stored entries, so use them before anything can
  // destroy a form.
  std::vector<QWidget*> BackStack() const;
  // A reference to the live state, not a copy: a caller that keeps it sees later header changes,
  // and one that wants to compare before and after has to copy it first.
  const THeaderState& Header() const { return FHeader; }
  // The shell's clock, for screens that time presses.
  IMonotonicClock& Clock() const { return *FSeams.Clock; }
  // Refers to the stored string, so the text a caller sees can change when the network does; copy
  // it to keep the old name.
  const std::string& Network() const { return FNetwork; }
  const std::string& AccountName() const { return FAccountName; }

  // The exchange, swap and NFT overlays: a family makes its frame known; the shell creates it
  // once on first use and keeps it.
  using TOverlayFactory = std::function<QWidget*()>;
  // Register before the overlay is first needed, since the shell has no other way to make the
  // frame. The factory is stored in an array of kOverlayCount entries, so a new TOverlay value
  // needs that count to grow with it.
  void RegisterOverlay(TOverlay Overlay, TOverlayFactory Factory);
  QWidget* Overlay(TOverlay Overlay) const;

  // True from construction, so the shell counts as in the foreground until it is told otherwise.
  bool AppActive() const { return FAppActive; }

  // The application's foreground state (application and main-form events reach these).
  void AppActivated();
  void AppDeactivated();
  void ApplicationBecameActive();
  // Hands an exception to the core; dropped when there is no core.
  static void PassException(std::exception_ptr Error) noexcept;

  void Terminate() override;
  void Run() override;
  bool IsDesktop() override;
  bool IsMobile() override;
  void ShowMessage(const std::string& AMessage) override;
  // The call returns nothing and the answer travels through Proc, so work that depends on it
  // belongs in Proc and not after the call.
  void ShowMessageOK(const std::string& AMessage, TMessageOKProc Proc) override;
  void ShowMessagePanic(const std::string& AMessage, TMessageOKProc Proc) override;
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
  // The counts are 64-bit here and in the two operations below, so a total above 2147483647 does
  // not overflow. ShowProgress takes the same width, and nothing has to be narrowed on the way.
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
  // The call does not return the file. TargetID travels with the request, and DeliverChosenFile
  // takes the same kind of number, so the choice can be matched to whoever asked.
  void ShowOpenFile(queries::TFileCategory FileCategory, int32_t TargetID) override;
  void ShowOpenPhoto(int32_t TargetID) override;
  void ShowSaveFile(const std::string& MimeType, const std::string& InitialDir,
                    const std::string& FileName, const std::vector<uint8_t>& Data) override;
  void ShowShareText(const std::string& Text) override;
  // Here the requester passes a callback in place of a TargetID, so the result goes straight to
  // Proc.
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
  // jsConfig is a pointer where the other operations take references, so it can be null, and a
  // null has to be ruled out before it is read.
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
  // The content arrives apart from the list in SetNewsList, so NewsID is what ties the bytes to
  // their entry.
  void SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) override;
  void DoStartWork() override;
  void DoLogout() override;
  void DoLockScreen() override;
  void DoUnlockScreen() override;
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoCancelUpdate() override;
  // Abort is passed by reference and is the way back to the caller: the method returns void, so a
  // request to stop the download can be expressed only by setting it.
  void DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) override;
  void DoAddUploadFile(const std::string& FileIdentity) override;
  // Links the two names of an upload: DoAddUploadFile knows the file by its text identity alone,
  // while the begin, process and end calls below carry just the number. Without this pairing their
  // progress could not be assigned to the added entry.
  void DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) override;
  void DoBeginUploadFile(int64_t FileID) override;
  void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void DoEndUploadFile(int64_t FileID, bool Success) override;
  void DoBeginDownloadFile(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  // Delivers the whole file item, where the begin and process calls carry only its number. Unlike
  // DoEndUploadFile it has no success flag.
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
  void SetWalletBalance(const std::string& Symbol, const std::string& Address,
                        const std::string& AmountS, long double Amount) override;
  void SetStakingBalance(const std::string& Symbol, long double Amount) override;
  void DoUpdateLastTransactions(const TTransactions& LastTransactions) override;
  void WaitLock() override;
  void WaitCancel() override;
  // The body is empty, so this call changes nothing on screen; do not count on it to undo
  // WaitLock.
  void WaitUnlock() override;
  void ShowUpdate() override;
  void ShowGameCoin() override;
  void ShowGameDice() override;
  void SetCloudConnected(bool Connected) override;
  void SetCloudConnecting() override;
  void SetCloudLogin() override;
  void SetCloudBalance(const std::string& Symbol, const std::string& Address,
                       long double Amount) override;
  void SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH) override;
  void SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                 long double CommissionETH) override;
  // This one has an empty body, while the dynamic variant above is not among the empty operations.
  // The figures passed here are not stored.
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
  void ShowDEXConfirmOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                           const std::string& ACounter, long double AAmount,
                           long double AComission) override;
  void ShowDEXOrdersNew() override;
  void ShowDEXSuccess() override;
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
  void SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                   const TDexCounters& Counters) override;
  // APair says which pair the book belongs to, as in the order, trade and candle operations below,
  // so data for a pair other than the one on view can be told apart.
  void SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) override;
  void SetDEXMarketToken(const std::string& Symbol) override;
  void SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& DexLineBook) override;
  void SetDEXReady(const std::string& AError) override;
  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) override;
  void SetDEXOrder(const std::string& AError) override;
  void SetDEXOrderCancel(const std::string& AError) override;
  // Candles are identified by pair and period together; the same pair can have a separate series
  // for another period.
  void SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                     const TDexCandles& DexCandles) override;
  void SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override;
  void SetDexNewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                         const std::string& ACounter, long double AAmount,
                         long double AComission) override;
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
  // The friend reaches the private members directly, so renaming a private field or changing its
  // meaning can affect that class too.
  friend class TShellEvents;

  void FormBeforeShown(QWidget* Form);
  // Works on the forms that DropForm set aside with Now false. The delay matters when a form is
  // dropped from one of its own event handlers: deleting it there would let the handler return
  // into a destroyed object.
  void ReleaseForms();
  void ApplyHeader(QWidget* Form);
  void RepaintHeader();
  void EndRunIfMainClosed();
  // The answer comes back through Done, whose TDialogAnswer covers more than one kind of dialog,
  // so callers with differently shaped callbacks can wrap them to fit.
  void ShowDialog(TDialogKind Kind, TDialogButtons Buttons, const std::string& Message,
                  std::function<void(TDialogAnswer)> Done);
  void NotifySystem(const std::string& Message);
  void ShowProgress(const std::string& Status, const std::string& FirstLine,
                    const std::string& SecondLine, int64_t Received, int64_t Total);
  void OpenFileDialog(const std::function<void(const std::string&)>& Proc);
  void DeliverChosenFile(const std::string& FileName, int32_t TargetID, bool ToAllTargets);
  void AcceptNetworkInit(const std::string& Text);
  // Gives a screen's relay interface without creating the screen. The result is null in two cases:
  // the screen does not exist, since a dynamic_cast of null yields null, or it exists but does not
  // implement TPort. Callers therefore have to test it. The cast works sideways from QWidget to an
  // unrelated interface, which a static_cast could not do.
  template <class TPort>
  TPort* Port(TScreen Screen) const {
    // The parameter hides the member function of the same name, so this-> is required: a bare
    // Screen(Screen) would try to call the enum value and fail to compile.
    return dynamic_cast<TPort*>(this->Screen(Screen));
  }
  // The relays' helpers.
  QWidget* NewFrame(TOverlay Overlay);
  QWidget* CreateAndShowUnremembered(TScreen Screen);
  bool IsCurrent(TScreen Screen) const;
  void ReleaseOverlays();

  // Declared first and so destroyed last among the members: FLockTimer and FEvents are gone before
  // the clock, dialogs and notifier they may lead to. Keep this order when adding members.
  TUICoreSeams FSeams;
  std::unique_ptr<TShellEvents> FEvents;
  std::unique_ptr<QTimer> FLockTimer;

  bool FEnableBackward = true;
  bool FAppActive = true;
  bool FCanLock = true;
  bool FFiringShow = false;
  bool FEnded = false;
  // A destroyed form leaves a null entry rather than a shorter vector, so size() can exceed the
  // number of usable steps. Example: going from A to B to C with ShowForm leaves A, B and a step
  // back from C reaches B; opening C with ShowFormUnremembered leaves just A, and the step back
  // reaches A.
  std::vector<QPointer<QWidget>> FBackwardStack;
  // Guarded pointers prevent a double delete: if a waiting form is destroyed first, say by its
  // parent, its entry becomes null and deleting null does nothing.
  std::vector<QPointer<QWidget>> FReleaseForms;
  QPointer<QWidget> FCancelForm;
  QPointer<QWidget> FMainForm;
  // Shows and steps back that came while the lock screen was up, replayed in order on unlock.
  bool LockScreenInFront() const;
  // These closures run after the call that queued them has returned, so they have to hold their
  // arguments by value. A captured reference to the Symbol string of ShowWallet, for example,
  // could dangle by the time of the unlock.
  std::vector<std::function<void()>> FHeld;
  bool FUnlocking = false;
  // A step the back stack skips but the unlock returns to: its answer may be held meanwhile.
  QPointer<QWidget> FLockCovered;
  // Every form created, oldest first (the screen list that CurrentForm searches).
  std::vector<QPointer<QWidget>> FForms;
  // Indexed by TScreen, so the enum's values have to stay below kScreenCount. An entry turns null
  // when its form is destroyed, which makes the screen count as not existing.
  std::array<QPointer<QWidget>, kScreenCount> FScreens;
  // An unregistered screen has an empty std::function here, and calling an empty one throws
  // std::bad_function_call.
  std::array<TScreenFactory, kScreenCount> FFactories;

  // Starts as not granted, so until it is set the shell has to assume that system notifications
  // may not be shown.
  bool FNotificationIsGranted = false;
  // Has room for a single text: storing another replaces the one before.
  std::string FNotificationMessage;

  std::string FNetwork;
  THeaderState FHeader;
  // Hex SHA-256 of the network bootstrap phrase; empty: no bootstrap prompt.
  std::string FNetworkInitSha256;
  // Starts at the clock's epoch, not at the current time, so an idle span measured before it is
  // first set means nothing. Where steady_clock counts from boot, a machine up for 48 hours would
  // already seem idle beyond the 24-hour limit. It is a monotonic time, so changing the system
  // date does not move it.
  std::chrono::steady_clock::time_point FLockTime{};

  std::string FAccountName;
  std::string FAccountText;
  bool FAccountActive = false;
  std::string FAccountAddress;
  queries::TStorage FStorage;
  std::string FUptimeString;
  // Starts false together with FCloudConnecting: neither connected nor trying to connect. The two
  // are separate flags, so a change of state has to consider both.
  bool FCloudConnected = false;
  bool FCloudConnecting = false;

  // Kept for the exchange, swap and NFT screens opened later.
  std::array<QPointer<QWidget>, kOverlayCount> FOverlays;
  // Runs parallel to FOverlays with the same index: the factory stays here while the frame it made
  // is tracked there.
  std::array<TOverlayFactory, kOverlayCount> FOverlayFactories;
  // A copy, as are the counters and NFT lists below. The operations that deliver this data take
  // references, which need not outlive the call, while an overlay may be opened much later.
  TDexConfig ADexConfig;
  TDexCounters ADexCounters;
  // Owned, created and market items are kept in separate members with separate types, matching the
  // three update operations, so refreshing one list leaves the other two as they were.
  TNftItems FNftOwned;
  TNftsCreated FNftCreated;
  TNftsMarket FNftMarket;
};

}  // namespace norvex::ui
