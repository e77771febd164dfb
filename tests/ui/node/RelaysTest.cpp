// The shell's exchange, swap and NFT relays against stand-in screens and overlays that record
// what they are handed.
#include "NodeFixture.h"
#include "support/TempDir.h"
#include "ui/resources/Resources.h"
#include "ui/shell/RelayPorts.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// One stand-in for every relay target: the journal names the screen and the call.
class TRelayScreen : public TBaseForm,
                     public IDEXMarketsScreen,
                     public IDEXTradesScreen,
                     public IDEXTrendsScreen,
                     public IDEXOrdersScreen,
                     public IDEXMyTokensScreen,
                     public IDEXTermsAndRulesScreen,
                     public IDEXCreatePairsScreen,
                     public IDEXSelectedPairsScreen,
                     public IDEXConfirmPaymentScreen,
                     public IDEXYourZaZudiveScreen,
                     public ISwapBuySellScreen,
                     public IDownloadScreen,
                     public ISymbolImageScreen,
                     public INFTMainScreen,
                     public INFTItemScreen,
                     public INFTCongratulationsScreen,
                     public INFTCreateScreen,
                     public IWalletBalanceScreen,
                     public IPaymentListScreen,
                     public IMainMenuPayments,
                     public IPaymentPaidScreen {
 public:
  // The journal is held by reference and must outlive the screen. The object name is what
  // TRelayOverlay::Of reads back to say which screen it was shown over.
  TRelayScreen(std::string Name, std::vector<std::string>& Journal)
      : FName(std::move(Name)), FJournal(Journal) {
    setObjectName(QString::fromStdString(FName));
  }
  // Handed out by NftType, so a test can choose which kind of item the screen claims to show.
  int32_t Type = 0;
  // Handed out by PaymentID, so a test can make the paid screen match a payment or miss it.
  int64_t PaidID = 0;

  // Where several of the interfaces declare the same signature, one override serves them all. The
  // journal therefore tells which screen was called, not through which interface.
  void SetStatusOffline() override { Log("Offline"); }
  void SetStatusOnline() override { Log("Online"); }
  void SetPair(const std::string& Pair) override { Log("SetPair(" + Pair + ")"); }
  // Lists are logged by their size alone: two pairs and three counters give "SetPairs(2,3)". Tests
  // use different sizes to tell the lists apart.
  void SetPairs(const TDexPairs& P, const TDexCounters& C) override {
    Log("SetPairs(" + N(P) + "," + N(C) + ")");
  }
  void SetToken(const std::string& S) override { Log("SetToken(" + S + ")"); }
  void SetFirstConnection() override { Log("SetFirstConnection"); }
  // The overloads of SetPair and SetPairs write different texts, so an expected journal also pins
  // down which overload the shell picked.
  void SetPair(const TDexPair&, bool OrderType) override {
    Log(std::string("SetPair(pair,") + (OrderType ? "buy" : "sell") + ")");
  }
  void SetPairs(const TDexPairs& P, const TDexConfig&) override {
    Log("SetPairs(" + N(P) + ",config)");
  }
  void OrderBookFilling(const std::string& P, const TDexOrderBook&) override {
    Log("OrderBookFilling(" + P + ")");
  }
  void SetOrder(const TDexPair&, const TDexLineBook&) override { Log("SetOrder"); }
  void SetDEXActiveOrders(const std::string& P, const TDexInfoOrders&) override {
    Log("SetDEXActiveOrders(" + P + ")");
  }
  void SetDEXTradingHistory(const std::string& P, const TDexInfoOrders&) override {
    Log("SetDEXTradingHistory(" + P + ")");
  }
  void OrderAlert(const std::string& E) override { Log("OrderAlert(" + E + ")"); }
  void CancelAlert(const std::string& E) override { Log("CancelAlert(" + E + ")"); }
  void CandleUpdate(const TDexCandleUpdate&) override { Log("CandleUpdate"); }
  // Parameters left without a name are not recorded, so this entry proves the call and its two
  // texts but says nothing about the order or the amounts.
  void NewestOrder(const TDexOrder&, const std::string& S, const std::string& C, long double,
                   long double) override {
    Log("NewestOrder(" + S + "," + C + ")");
  }
  void CancelOrder(int32_t ID) override { Log("CancelOrder(" + std::to_string(ID) + ")"); }
  void OrdersAndTradesAlert() override { Log("OrdersAndTradesAlert"); }
  void SetCountActiveOrders(int32_t C) override {
    Log("SetCountActiveOrders(" + std::to_string(C) + ")");
  }
  void SetPairConfig(const TDexPairConfig&) override { Log("SetPairConfig"); }
  void SetPair(const TDexPair&) override { Log("SetPair(pair)"); }
  void SetPairs(const TDexPairs& P) override { Log("SetPairs(" + N(P) + ")"); }
  void SetDEXHistoryTrades(const std::string& P, const TDexTrades&) override {
    Log("SetDEXHistoryTrades(" + P + ")");
  }
  void SetCandles(const std::string& P, int32_t A, int32_t B, int32_t E,
                  const TDexCandles&) override {
    Log("SetCandles(" + P + "," + std::to_string(A) + "," + std::to_string(B) + "," +
        std::to_string(E) + ")");
  }
  void TradingAlert() override { Log("TradingAlert"); }
  // std::to_string promotes the byte to an int, so 3 is logged as the digit and not as a character
  // code.
  void SetIndicator(uint8_t I) override { Log("SetIndicator(" + std::to_string(I) + ")"); }
  void SetTimeframe(uint8_t T) override { Log("SetTimeframe(" + std::to_string(T) + ")"); }
  void SetOrdersTypes(bool T) override {
    Log(std::string("SetOrdersTypes(") + (T ? "1" : "0") + ")");
  }
  void PairsStatus() override { Log("PairsStatus"); }
  void SetCounters(const TDexCounters& C) override { Log("SetCounters(" + N(C) + ")"); }
  void SetTokensStatus(const TDexTokens& T) override { Log("SetTokensStatus(" + N(T) + ")"); }
  void UnChecked() override { Log("UnChecked"); }
  void SetIco(const queries::TIco&) override { Log("SetIco"); }
  void SetIcoAndCounters(const queries::TIco&, const TDexCounters& C) override {
    Log("SetIcoAndCounters(" + N(C) + ")");
  }
  void SetNewPairs(const TDexTokens& T) override { Log("SetNewPairs(" + N(T) + ")"); }
  void ShowPayment(const TDexTokens& T, const TDexConfig&) override {
    Log("ShowPayment(" + N(T) + ")");
  }
  void SetTokens(const TDexTokens& T) override { Log("SetTokens(" + N(T) + ")"); }
  void SetAccountAddress(const std::string& A) override { Log("SetAccountAddress(" + A + ")"); }
  // The entries for the two swap sides are shortened to Pay and Get, so expected journals must use
  // these words and not the method names.
  void SetCurrencyForPay(int32_t I) override { Log("Pay(" + std::to_string(I) + ")"); }
  void SetCurrencyForGet(int32_t I) override { Log("Get(" + std::to_string(I) + ")"); }
  void SetTransactionsData(int32_t, int32_t, const TJOVSwapTransactionsData&) override {
    Log("SetTransactionsData");
  }
  void SetBuyGatesData(const TJOVSwapGates&, bool) override { Log("SetBuyGatesData"); }
  void SetSellGatesData(const TJOVSwapGates&, bool) override { Log("SetSellGatesData"); }
  void SetBuy(const TJOVSwapTransaction&) override { Log("SetBuy"); }
  void SetSell(const TJOVSwapTransaction&) override { Log("SetSell"); }
  // The three SetWallet overloads log their texts in parameter order and leave the numeric amount
  // out. This one gives "SetWallet(KOB)", the others "SetWallet(K1,KOB)" and "SetWallet(KOB,K1,5
  // KOB)".
  void SetWallet(const std::string& S, long double) override { Log("SetWallet(" + S + ")"); }
  void SetPayments(const TPayments& P) override { Log("SetPayments(" + N(P) + ")"); }
  void BeginDownload(int64_t ID) override { Log("BeginDownload(" + std::to_string(ID) + ")"); }
  // Only the download's ID is kept; the two numbers after it are not checked by any journal.
  void DoProcessDownloadFile(int64_t ID, int64_t, int64_t) override {
    Log("DoProcessDownloadFile(" + std::to_string(ID) + ")");
  }
  void EndDownload(const queries::TFileItem&) override { Log("EndDownload"); }
  void UpdateSymbolImage(const std::string& S) override { Log("UpdateSymbolImage(" + S + ")"); }
  void NftOwnedUpdate(const TNftItems& L) override { Log("NftOwnedUpdate(" + N(L) + ")"); }
  void NftCreatedUpdate(const TNftsCreated& L) override { Log("NftCreatedUpdate(" + N(L) + ")"); }
  void NftMarketUpdate(const TNftsMarket& L) override { Log("NftMarketUpdate(" + N(L) + ")"); }
  void NftUpdated() override { Log("NftUpdated"); }
  void CreatedItemUpdate(const TNftCreated&) override { Log("CreatedItemUpdate"); }
  // Queries answer from a public field and write no entry, so the shell may ask as often as it
  // likes without changing the journal. PaymentID does the same.
  int32_t NftType() const override { return Type; }
  void SetNftCreated(const TNftCreated&) override { Log("SetNftCreated"); }
  void SetNftItem(const TNftItem&) override { Log("SetNftItem"); }
  void UpdateNftCreated(const TNftCreated&) override { Log("UpdateNftCreated"); }
  void ShowBurnConfirmation(const std::string& Name, int32_t) override {
    Log("ShowBurnConfirmation(" + Name + ")");
  }
  void SetNft(const TNftCreated&) override { Log("SetNft"); }
  void Reset() override { Log("Reset"); }
  void ShowForgeConfirmation(const std::string& S, long double, long double, int32_t) override {
    Log("ShowForgeConfirmation(" + S + ")");
  }
  void ShowGetAssetConfirmation(const std::string& S, long double, int32_t) override {
    Log("ShowGetAssetConfirmation(" + S + ")");
  }
  void SetWallet(const std::string& Address, long double, const std::string& S) override {
    Log("SetWallet(" + Address + "," + S + ")");
  }
  void SetWallet(const std::string& S, const std::string& A, const std::string& AS,
                 long double) override {
    Log("SetWallet(" + S + "," + A + "," + AS + ")");
  }
  void CreateTransactionsItems(const TPayments& P) override {
    Log("CreateTransactionsItems(" + N(P) + ")");
  }
  void CreatePaymentItems(const TPayments& P) override { Log("CreatePaymentItems(" + N(P) + ")"); }
  void PaymentUpdate(const TPayment& P) override {
    Log("PaymentUpdate(" + std::to_string(P.ID) + ")");
  }
  int64_t PaymentID() const override { return PaidID; }
  void setInfo(const TPayment& P) override { Log("setInfo(" + std::to_string(P.ID) + ")"); }

 private:
  // Works for anything with a size() method, which is why it takes counters as well as lists.
  template <class T>
  static std::string N(const T& List) {
    return std::to_string(List.size());
  }
  void Log(const std::string& Entry) { FJournal.push_back(FName + "." + Entry); }
  std::string FName;
  std::vector<std::string>& FJournal;
};

class TRelayOverlay : public QWidget,
                      public IDEXOrderInfoOverlay,
                      public IDEXConfirmOrderOverlay,
                      public IDEXIndicatorsOverlay,
                      public IDEXTimeframesOverlay,
                      public IDEXOrdersTypesOverlay,
                      public IMessageOverlay,
                      public IConnectionWaitingOverlay,
                      public ISwapHelpWindow {
 public:
  TRelayOverlay(std::string Name, std::vector<std::string>& Journal)
      : FName(std::move(Name)), FJournal(Journal) {}
  // Both Show overloads log the form, but this one adds ",order", so the order overlay's call can
  // be told from a plain Show.
  void Show(QWidget* Form, const TDexInfoOrder&, const TDexPair&) override {
    Log("Show(" + Of(Form) + ",order)");
  }
  void ConfirmOrder(QWidget* Form, const TDexOrder&, const std::string& S, const std::string& C,
                    long double, long double) override {
    Log("ConfirmOrder(" + Of(Form) + "," + S + "," + C + ")");
  }
  void Show(QWidget* Form) override { Log("Show(" + Of(Form) + ")"); }
  void SetIndicator(uint8_t I) override { Log("SetIndicator(" + std::to_string(I) + ")"); }
  void SetTimeframe(uint8_t T) override { Log("SetTimeframe(" + std::to_string(T) + ")"); }
  void SetOrderType(bool T) override { Log(std::string("SetOrderType(") + (T ? "1" : "0") + ")"); }
  void StartMessage(QWidget* Form, const std::string& M) override {
    Log("StartMessage(" + Of(Form) + "," + M + ")");
  }
  void ConnectWaiting(QWidget* Form) override { Log("ConnectWaiting(" + Of(Form) + ")"); }
  void Ready() override { Log("Ready"); }
  void ShowSwapHelp(const std::string& T) override { Log("ShowSwapHelp(" + T + ")"); }

 private:
  // A null form is logged as "-", so a call without a screen shows up as a failed comparison
  // instead of a crash.
  static std::string Of(QWidget* Form) { return Form ? Form->objectName().toStdString() : "-"; }
  void Log(const std::string& Entry) { FJournal.push_back(FName + "." + Entry); }
  std::string FName;
  std::vector<std::string>& FJournal;
};

struct TSlot {
  TScreen Screen;
  const char* Name;
};
// The names are free labels and not the enum's spelling, so expected journals have to use them
// exactly: DEXYourZaZudive writes "Edit" and Products, the starting screen, writes "Entry".
constexpr TSlot kSlots[] = {{TScreen::DEXMarkets, "Markets"},
                            {TScreen::DEXTrades, "Trades"},
                            {TScreen::DEXTrends, "Trends"},
                            {TScreen::DEXOrders, "Orders"},
                            {TScreen::DEXMyTokens, "MyTokens"},
                            {TScreen::DEXTermsAndRules, "Terms"},
                            {TScreen::DEXCreatePairs, "Create"},
                            {TScreen::DEXSelectedPairs, "Selected"},
                            {TScreen::DEXConfirmPayment, "Payment"},
                            {TScreen::DEXCongratulations, "Congrats"},
                            {TScreen::DEXYourZaZudive, "Edit"},
                            {TScreen::SwapMain, "SwapMain"},
                            {TScreen::SwapBuySell, "BuySell"},
                            {TScreen::NFTMain, "NftMain"},
                            {TScreen::NFTItem, "NftItem"},
                            {TScreen::NFTCongratulations, "NftCongrats"},
                            {TScreen::NFTCreate, "NftCreate"},
                            {TScreen::Wallets, "Wallets"},
                            {TScreen::Wallet, "Wallet"},
                            {TScreen::MainMenu, "Home"},
                            {TScreen::GameCoin, "Coin"},
                            {TScreen::StakingList, "Stakes"},
                            {TScreen::StakingCreate, "Stake"},
                            {TScreen::CloudExchange, "Cloud"},
                            {TScreen::PaymentList, "Payments"},
                            {TScreen::PaymentPaid, "Paid"},
                            {TScreen::StorageFile, "File"},
                            {TScreen::Products, "Entry"}};

class RelaysTest : public NodeShellTest {
 protected:
  void SetUp() override {
    NodeShellTest::SetUp();
    // The factory keeps its own copy of the name as a string. It runs later, when the loop
    // variable is gone, so it must not refer to it.
    for (const TSlot& slot : kSlots)
      Shell->RegisterScreen(slot.Screen, [this, name = std::string(slot.Name)] {
        ++Created;
        return new TRelayScreen(name, Journal);
      });
    // Each overlay is named after its enum value, so tests build the expected name from the enum
    // as "Overlay" plus the number. The index is captured by value because the factory outlives
    // the loop.
    for (int i = 0; i < static_cast<int>(TOverlay::Count); ++i)
      Shell->RegisterOverlay(static_cast<TOverlay>(i), [this, i] {
        ++Overlays;
        return new TRelayOverlay("Overlay" + std::to_string(i), Journal);
      });
    // Comes last, because creating the starting screen needs its factory to be registered.
    Enter();
  }
  // The screen the user starts from.
  void Enter() { Shell->ShowForm(Shell->CreateFormOnce(TScreen::Products, false), false); }
  // Creates the screens without showing them, so the current screen stays the same. The journal is
  // cleared afterwards, so whatever the shell feeds to a new screen does not count.
  void Make(std::initializer_list<TScreen> Screens) {
    for (TScreen s : Screens) Shell->CreateFormOnce(s, false);
    Journal.clear();
  }
  // Gives null when the cast fails, so a test has to create the screen before it sets Type or
  // PaidID through this.
  TRelayScreen* Get(TScreen Screen) { return dynamic_cast<TRelayScreen*>(Shell->Screen(Screen)); }
  std::string Current() { return NameOf(Shell->CurrentForm()); }
  // Counts runs of the overlay factories. Showing the same overlay again must not raise it.
  int Overlays = 0;
};

using Journal_t = std::vector<std::string>;

// One feed to try: the screens to create first, the call on the shell, and the exact journal it
// has to leave.
struct TFeedCase {
  const char* Name;
  std::vector<TScreen> Existing;
  std::function<void(TUICore&)> Call;
  Journal_t Expected;
};

TEST_F(RelaysTest, FeedsReachOnlyExistingTargetsInOrder) {
  // The order of this list is not the order of the feeds. Trades is created before Trends, yet the
  // pairs reach Trends first, so the expected order is the relay's own.
  const std::vector<TScreen> all{
      TScreen::DEXMarkets,  TScreen::DEXTrades,      TScreen::DEXTrends,      TScreen::DEXOrders,
      TScreen::DEXMyTokens, TScreen::DEXCreatePairs, TScreen::DEXYourZaZudive};
  // The cases share one shell, so values it has stored live on from case to case, while the
  // screens are dropped after each one.
  const TFeedCase cases[] = {
      {"pairs stored and fed",
       all,
       [](TUICore& S) { S.SetDEXPairs(TDexPairs(2), TDexConfig{}, TDexCounters(3)); },
       {"Markets.SetPairs(2,3)", "Trends.SetPairs(2)", "Trades.SetPairs(2,config)",
        "MyTokens.PairsStatus"}},
      {"only the trading screen exists",
       {TScreen::DEXTrades},
       [](TUICore& S) { S.SetDEXOrderBook("KOB/USDT", {}); },
       {"Trades.OrderBookFilling(KOB/USDT)"}},
      {"edit tokens take the stored counters",
       all,
       [](TUICore& S) {
         // Stores four counters right before the edit tokens, because an earlier case left three
         // behind. The first four expected entries come from this call, the other four from
         // SetDEXEditTokens.
         S.SetDEXPairs({}, {}, TDexCounters(4));
         S.SetDEXEditTokens(TDexTokens(1));
       },
       {"Markets.SetPairs(0,4)", "Trends.SetPairs(0)", "Trades.SetPairs(0,config)",
        "MyTokens.PairsStatus", "MyTokens.SetCounters(4)", "MyTokens.SetTokensStatus(1)",
        "Edit.SetTokens(1)", "Create.SetTokensStatus(1)"}},
      {"canceled order",
       all,
       [](TUICore& S) { S.SetDexCanceledOrder(7); },
       {"Trades.CancelOrder(7)", "Orders.CancelOrder(7)"}},
      {"candles",
       all,
       [](TUICore& S) { S.SetDEXCandles("P", 60, 1, 2, {}); },
       {"Trends.SetCandles(P,60,1,2)"}},
      {"swap token side",
       {TScreen::SwapBuySell},
       [](TUICore& S) {
         // The flag picks the side: true goes to the pay currency, false to the get currency.
         S.SetJOVSwapSelectedToken(2, true);
         S.SetJOVSwapSelectedToken(3, false);
       },
       {"BuySell.Pay(2)", "BuySell.Get(3)"}},
      {"nothing exists",
       {},
       [](TUICore& S) {
         // With no target screen these calls must neither create one nor fail, so the journal
         // stays empty.
         S.SetDEXPairs({}, {}, {});
         S.NftUpdated();
         S.SetJOVSwapBuyData({});
       },
       {}},
      {"downloads",
       {TScreen::StorageFile, TScreen::NFTItem},
       [](TUICore& S) {
         // Both the file screen and the NFT item screen get each step, and one step reaches both
         // before the next begins.
         S.DoBeginDownloadFile(5);
         S.DoProcessDownloadFile(5, 10, 1);
       },
       {"File.BeginDownload(5)", "NftItem.BeginDownload(5)", "File.DoProcessDownloadFile(5)",
        "NftItem.DoProcessDownloadFile(5)"}},
      {"address",
       {TScreen::SwapBuySell, TScreen::NFTMain},
       [](TUICore& S) { S.DoSetAccountAddress("K1"); },
       {"BuySell.SetAccountAddress(K1)", "NftMain.SetAccountAddress(K1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Make(std::initializer_list<TScreen>{});
    // Make takes an initializer list and cannot be given a vector, so the screens are created here
    // and the journal is cleared once more after them.
    for (TScreen s : c.Existing) Shell->CreateFormOnce(s, false);
    Journal.clear();
    c.Call(*Shell);
    EXPECT_EQ(Journal, c.Expected);
    // Removes the case's screens so that the next case starts with only its own targets. The
    // starting screen is kept, as it is the one in front.
    for (const TSlot& slot : kSlots)
      if (slot.Screen != TScreen::Products) Shell->DropForm(slot.Screen, true);
  }
}

TEST_F(RelaysTest, ShowsCreateShowAndRemember) {
  Shell->ShowDEXStart();
  EXPECT_EQ(Current(), "Markets");
  Shell->ShowDEXTrades(TDexPair{}, true);
  EXPECT_EQ(Current(), "Trades");
  // Cleared so that only the second ShowDEXTrades can write. It passes the other order type, which
  // would appear as a SetPair entry if the screen were touched.
  Journal.clear();
  // Already in front: not even the pair changes.
  Shell->ShowDEXTrades(TDexPair{}, false);
  EXPECT_EQ(Journal, Journal_t{});
  // Unremembered: the trading screen left is not on the back stack, and the congratulations
  // screen is never on it.
  Shell->ShowDEXCongratulations();
  EXPECT_EQ(Current(), "Congrats");
  // Leaves the congratulations screen for the orders. One step back from there lands on the
  // markets, so neither Trades nor Congrats was put on the back stack.
  Shell->ShowDEXOrdersNew();
  Shell->Backward();
  EXPECT_EQ(Current(), "Markets");
  // The savepoint is the screen the exchange was entered from.
  Shell->Cancel();
  EXPECT_EQ(Current(), "Entry");
}

// Both ways back end on the markets for different reasons. The first time the markets were
// remembered when they were left; the second time the orders screen was left without being
// remembered, so the step back passes over it.
TEST_F(RelaysTest, MyTokensRememberedOnlyFromTheMarkets) {
  Shell->ShowDEXStart();
  Shell->ShowDEXMyTokens();
  Shell->Backward();
  EXPECT_EQ(Current(), "Markets");
  Shell->ShowDEXOrdersNew();
  Shell->ShowDEXMyTokens();
  Shell->Backward();
  EXPECT_EQ(Current(), "Markets");
}

TEST_F(RelaysTest, ReadyOnlyWithAnExchangeScreenInFront) {
  // Both exchange screens exist but the starting screen is in front, so the first SetDEXReady must
  // reach neither of them.
  Make({TScreen::DEXMarkets, TScreen::DEXTermsAndRules});
  Shell->SetDEXReady("down");
  EXPECT_EQ(Journal, Journal_t{});
  Shell->ShowDEXMarketsNew();
  Journal.clear();
  // A text means the exchange is not ready and an empty text means it is. Once the markets are in
  // front, the terms screen is told as well, although it was never shown.
  Shell->SetDEXReady("down");
  const std::string waiting = "Overlay" + std::to_string(int(TOverlay::DEXConnectionWaiting));
  EXPECT_EQ(Journal,
            (Journal_t{waiting + ".ConnectWaiting(Markets)", "Markets.Offline", "Terms.Offline"}));
  Journal.clear();
  // Ready is sent twice to show that a repeat is relayed in full and not filtered out as
  // unchanged.
  Shell->SetDEXReady("");
  Shell->SetDEXReady("");
  EXPECT_EQ(Journal, (Journal_t{waiting + ".Ready", "Markets.Online", "Terms.Online",
                                waiting + ".Ready", "Markets.Online", "Terms.Online"}));
  // Waiting and both ready calls go through the same overlay, which was created only once.
  EXPECT_EQ(Overlays, 1);
}

// The first check runs with the markets in front and must not disconnect. After going back to the
// starting screen the same call disconnects and resets the markets' first connection.
TEST_F(RelaysTest, ClosingOnlyOnTheSavepointScreen) {
  Shell->ShowDEXStart();
  EXPECT_CALL(*Core, DEXDisconnect()).Times(0);
  Shell->CheckDEXClosing();
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  // Drops what was logged while the markets were opened, so the last comparison sees only the
  // closing.
  Journal.clear();
  Shell->Backward();
  ASSERT_EQ(Current(), "Entry");
  EXPECT_CALL(*Core, DEXDisconnect()).Times(1);
  Shell->CheckDEXClosing();
  EXPECT_EQ(Journal, Journal_t{"Markets.SetFirstConnection"});
}

TEST_F(RelaysTest, SwapMainWithAndWithoutAToken) {
  // Sent before any swap screen exists. The address must be stored and handed over when the buy
  // and sell screen is created, as the journal shows later.
  Shell->DoSetAccountAddress("K9");
  // The token is asked for on each entry: the empty answer leads to the swap's main screen, the
  // second answer straight to buying and selling.
  EXPECT_CALL(*Core, GetJOVSwapAPIToken()).WillOnce(Return("")).WillOnce(Return("tok"));
  Shell->ShowJOVSwapMain();
  EXPECT_EQ(Current(), "SwapMain");
  // Returns to the starting screen, so the second entry begins from the same place as the first.
  Shell->Cancel();
  Journal.clear();
  Shell->ShowJOVSwapMain();
  EXPECT_EQ(Current(), "BuySell");
  EXPECT_EQ(Journal, Journal_t{"BuySell.SetAccountAddress(K9)"});
  Shell->Cancel();
  EXPECT_EQ(Current(), "Entry");
}

TEST_F(RelaysTest, NftMainFilledFromStoredListsBeforeAndAfterThey) {
  // Nothing has been stored yet, so the new screen is filled with an empty address and lists of
  // size 0, followed by one NftUpdated.
  Shell->ShowNftStart();
  EXPECT_EQ(Journal, (Journal_t{"NftMain.SetAccountAddress()", "NftMain.NftOwnedUpdate(0)",
                                "NftMain.NftCreatedUpdate(0)", "NftMain.NftMarketUpdate(0)",
                                "NftMain.NftUpdated"}));
  Shell->NftOwnedUpdate(TNftItems(2));
  Shell->NftCreatedUpdate(TNftsCreated(3));
  Journal.clear();
  // The list of nine passed here does not appear in the journal. The main screen is filled again
  // from the stored lists, two owned and three created.
  Shell->ShowNftForgedItems(TNftItems(9));
  EXPECT_EQ(Journal, (Journal_t{"NftMain.NftOwnedUpdate(2)", "NftMain.NftCreatedUpdate(3)",
                                "NftMain.NftUpdated"}));
}

TEST_F(RelaysTest, CreatedNftReachesTheItemScreenOnlyInFrontAndCreated) {
  // Creates the item screen and puts it in front, which is needed before Get can reach it and
  // before an update may go to it.
  Shell->ShowNftCreated(TNftCreated{});
  Get(TScreen::NFTItem)->Type = 1;
  // Adds the main screen without showing it, so the item screen stays in front, and clears the
  // entries from opening it.
  Make({TScreen::NFTMain});
  Shell->UpdateNftCreated(TNftCreated{});
  EXPECT_EQ(Journal, (Journal_t{"NftMain.CreatedItemUpdate", "NftItem.UpdateNftCreated"}));
  Journal.clear();
  // The item screen is still in front and only its type has changed, so the missing second entry
  // can come only from the type.
  Get(TScreen::NFTItem)->Type = 0;
  Shell->UpdateNftCreated(TNftCreated{});
  EXPECT_EQ(Journal, Journal_t{"NftMain.CreatedItemUpdate"});
}

TEST_F(RelaysTest, PaymentsMatchThePaidScreenById) {
  Make({TScreen::PaymentList, TScreen::MainMenu, TScreen::PaymentPaid, TScreen::SwapBuySell});
  TPayments payments(2);
  payments[0].ID = 4;
  payments[1].ID = 8;
  // Equals the second payment's ID, so the paid screen gets setInfo(8). With 5, which is no
  // payment's ID, it gets nothing, while the lists are fed both times.
  Get(TScreen::PaymentPaid)->PaidID = 8;
  Shell->DoContractPayments(payments);
  Get(TScreen::PaymentPaid)->PaidID = 5;
  Shell->DoContractPayments(payments);
  // The journal is not cleared between the two calls, so it holds four entries from the first and
  // three from the second.
  EXPECT_EQ(Journal, (Journal_t{"Payments.CreateTransactionsItems(2)", "Home.CreatePaymentItems(2)",
                                "Paid.setInfo(8)", "BuySell.SetPayments(2)",
                                "Payments.CreateTransactionsItems(2)", "Home.CreatePaymentItems(2)",
                                "BuySell.SetPayments(2)"}));
}

TEST_F(RelaysTest, BalanceFetchesTheImageFirstThenFeedsInOrder) {
  // Apart from Trades, the screens are created in the reverse of the order they are fed in, so the
  // expected order cannot come from the order of creation.
  Make({TScreen::NFTCreate, TScreen::SwapBuySell, TScreen::CloudExchange, TScreen::StakingList,
        TScreen::GameCoin, TScreen::MainMenu, TScreen::Wallet, TScreen::Wallets,
        TScreen::DEXTrades});
  // The check runs inside the mocked call: an empty journal at that moment proves that the image
  // is requested before any screen gets the balance.
  EXPECT_CALL(*Core, DownloadSymbolImage("KOB", 0)).WillOnce([this] {
    EXPECT_EQ(Journal, Journal_t{});
  });
  Shell->SetWalletBalance("KOB", "K1", "5 KOB", 5);
  EXPECT_EQ(Journal, (Journal_t{"Wallets.SetWallet(KOB,K1,5 KOB)", "Wallet.SetWallet(KOB,K1,5 KOB)",
                                "Home.SetWallet(KOB,K1,5 KOB)", "Coin.SetWallet(KOB,K1,5 KOB)",
                                "Stakes.SetWallet(KOB,K1,5 KOB)", "Cloud.SetWallet(KOB,K1,5 KOB)",
                                "BuySell.SetWallet(KOB)", "NftCreate.SetWallet(K1,KOB)",
                                "Trades.SetWallet(KOB)"}));
}

TEST_F(RelaysTest, SymbolImageGoesToTheStoreThenTheScreens) {
  norvex::test::TempDir dir;
  const std::string file = (dir.Path() / "voru.png").string();
  // A real picture is written to disk, because the shell gets only its path and the store has to
  // load it from there.
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  Make({TScreen::NFTMain, TScreen::Wallets});
  Shell->DoEndDownloadSymbolImage("VORUX", file);
  // The store's key is "wallet_emblem_" followed by the symbol, and the screens are told only the
  // symbol.
  EXPECT_TRUE(TResourcesForm::Instance().Has("wallet_emblem_VORUX"));
  EXPECT_EQ(Journal,
            (Journal_t{"Wallets.UpdateSymbolImage(VORUX)", "NftMain.UpdateSymbolImage(VORUX)"}));
  // The store is a single instance that outlives this test, so the picture is removed again to
  // keep later tests independent.
  TResourcesForm::Instance().ClearCacheResources();
}

TEST_F(RelaysTest, OverlaysAreMadeOnceAndShownOverTheCurrentScreen) {
  // Each show is followed by its value, first 3 and then 4, on the same overlay. The message
  // overlay is the second one created, which gives the final count of two.
  Shell->ShowDEXIndicators(3);
  Shell->ShowDEXIndicators(4);
  Shell->ShowNftMessage("hi");
  const std::string ind = "Overlay" + std::to_string(int(TOverlay::DEXIndicators));
  const std::string msg = "Overlay" + std::to_string(int(TOverlay::NFTMessage));
  EXPECT_EQ(Journal,
            (Journal_t{ind + ".Show(Entry)", ind + ".SetIndicator(3)", ind + ".Show(Entry)",
                       ind + ".SetIndicator(4)", msg + ".StartMessage(Entry,hi)"}));
  EXPECT_EQ(Overlays, 2);
}

TEST_F(RelaysTest, WithoutAFamilyAShowDoesNothing) {
  // A shell of its own, without registered screens or overlays. The shows find no factory and have
  // to return quietly, leaving no current form.
  TUICore bare;
  bare.ShowDEXStart();
  bare.ShowDEXIndicators(1);
  bare.ShowNftMain();
  EXPECT_EQ(bare.CurrentForm(), nullptr);
}

}  // namespace
}  // namespace norvex::ui::test
