/*
 * Drives the trading form as a user and an exchange would. Keys and clicks go in through the
 * widgets, requests land on a mocked core, and the exchange's answers are played by calling the
 * form's own methods. An order travels from SubmitClick to a count request, then
 * SetCountActiveOrders brings up the confirmation, NewestOrder sends it and OrderAlert reports the
 * outcome. The fixture controls the time and whether the screen is in front, so waiting periods
 * are tested without sleeping.
 */
#include <QLineEdit>

#include "../DexFixture.h"
#include "ui/dex/DexScreens.h"
#include "ui/dex/trading/BookRows.h"
#include "ui/dex/trading/OrderRow.h"
#include "ui/dex/trading/TradesForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

// Adds the requests that only the trading form's tests look at. The fixture wraps it in NiceMock,
// so calls without an expectation pass silently.
class TTradesCore : public TDexCore {
 public:
  MOCK_METHOD(void, DEXRequestPairConfig, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestSubscription, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestCandles, (const std::string&, int32_t, int32_t, int32_t), (override));
  MOCK_METHOD(void, DEXRequestCountActiveOrders, (), (override));
  MOCK_METHOD(void, DEXRequestOrder,
              (const TDexOrder&, const std::string&, const std::string&, long double, long double),
              (override));
};

// Records the confirmations and success notes, and hands a tapped book line back to the screen
// the way the shell does.
class TTradesUI : public TDexUI {
 public:
  int Confirms = 0, Successes = 0;
  // Not owned: the fixture keeps the form and sets this pointer. While it is null, a tapped line
  // goes nowhere.
  TDEXTradesForm* Form = nullptr;
  void ShowDEXConfirmOrder(const TDexOrder&, const std::string&, const std::string&, long double,
                           long double) override {
    ++Confirms;
  }
  void ShowDEXSuccess() override { ++Successes; }
  void SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& Line) override {
    if (Form) Form->SetOrder(DexPair, Line);
  }
};

class TradesTest : public DexTest {
 protected:
  // Both globals are replaced before the form is built, so the form only ever meets these mocks.
  // The pair comes before its config because rules are matched to the chosen pair by name. The
  // steps of 0.01 are what limit prices and totals to two decimals in the typing tests, and Pair
  // must be in the list or sending is blocked.
  void SetUp() override {
    DexTest::SetUp();
    Trades = std::make_shared<::testing::NiceMock<TTradesCore>>();
    norvex::AppCore = Trades;
    TradesUi = std::make_shared<TTradesUI>();
    norvex::UI = TradesUi;
    ON_CALL(*Trades, IsDEXReady()).WillByDefault(Return(true));
    ON_CALL(*Trades, GetBalance(_, _)).WillByDefault(Return(1000.0L));
    Form = std::make_unique<TDEXTradesForm>();
    Form->IsActiveForm = [this] { return FormActive; };
    Form->Now = [this] { return Clock; };
    TradesUi->Form = Form.get();
    Form->SetPair(Pair, true);
    TDexPairConfig config;
    config.Pair = "TKN/USDT";
    config.MinBase = config.MinCounter = 0.01L;
    config.MinOrder = 1;
    Form->SetPairConfig(config);
    Form->SetPairs({MakePair("OTHER", "USDT"), Pair}, TDexConfig{});
  }

  // The form is destroyed first, while the core and the UI it talks to are still alive.
  void TearDown() override {
    Form.reset();
    TradesUi.reset();
    Trades.reset();
    DexTest::TearDown();
  }

  QLineEdit* Edit(const char* Name) { return Child<QLineEdit>(Form.get(), Name); }
  // Key events are used because QLineEdit does not emit textEdited for setText, and because each
  // character has to pass the form's checks in turn. An empty Text just clears the field. To
  // append to what is there, call keyClicks directly.
  void Type(const char* Name, const char* Text) {
    Edit(Name)->clear();
    QTest::keyClicks(Edit(Name), Text);
  }
  // The layout also holds separator lines between the rows. The cast skips them, so this count is
  // smaller than layout->count() once there are two rows.
  std::vector<TDEXOrderTradingItemFrame*> ActiveRows() {
    std::vector<TDEXOrderTradingItemFrame*> rows;
    QLayout* layout = Form->ActiveOrdersLayout()->layout();
    for (int i = 0; i < layout->count(); ++i)
      if (auto* row = dynamic_cast<TDEXOrderTradingItemFrame*>(layout->itemAt(i)->widget()))
        rows.push_back(row);
    return rows;
  }

  TDexPair Pair = MakePair("TKN", "USDT", 2);
  bool FormActive = true;
  // Moved by hand in the tests; the form reads it through Now.
  std::chrono::steady_clock::time_point Clock{std::chrono::hours(5)};
  std::shared_ptr<::testing::NiceMock<TTradesCore>> Trades;
  std::shared_ptr<TTradesUI> TradesUi;
  std::unique_ptr<TDEXTradesForm> Form;
};

TEST_F(TradesTest, ChoosingAPairAsksForItsDataInOrder) {
  // A form of its own, because the fixture's has already been given a pair in SetUp. InSequence
  // makes the order of the five requests part of the test.
  TDEXTradesForm form;
  InSequence order;
  EXPECT_CALL(*Trades, DEXRequestPairConfig("ABC/KOB"));
  EXPECT_CALL(*Trades, DEXRequestSubscription("ABC/KOB"));
  EXPECT_CALL(*Trades, DEXRequestCandles("ABC/KOB", 0, 0, 30));
  EXPECT_CALL(*Trades, DEXRequestHistoryOrders("ABC/KOB"));
  EXPECT_CALL(*Trades, DEXRequestActiveOrders("ABC/KOB"));
  form.SetPair(MakePair("ABC", "KOB"), false);
  EXPECT_EQ(Child<QLabel>(&form, "PairText")->text(), "ABC/KOB");
}

TEST_F(TradesTest, SamePairKeepsTheEntryAnotherClearsIt) {
  Type("PriceEdit", "1.5");
  Form->SetPair(Pair, true);
  EXPECT_EQ(Edit("PriceEdit")->text(), "1.5");
  // Only the base symbol changes here and the price would still be in USDT, yet the entry is
  // cleared.
  Form->SetPair(MakePair("ABC", "USDT"), true);
  EXPECT_EQ(Edit("PriceEdit")->text(), "");
  // The empty fields say what they take, in the pair's units.
  EXPECT_EQ(Edit("PriceEdit")->placeholderText(), "Price, USDT");
  EXPECT_EQ(Edit("AmountEdit")->placeholderText(), "Amount, ABC");
  EXPECT_EQ(Edit("TotalEdit")->placeholderText(), "Total in USDT");
}

TEST_F(TradesTest, TypingIsCheckedAgainstThePairsPrecision) {
  Type("PriceEdit", "0.5");
  QTest::keyClicks(Edit("AmountEdit"), "0.6");
  // 0.5 x 0.6 fits two decimals and loses its trailing zero.
  EXPECT_EQ(Edit("TotalEdit")->text(), "0.3");
  // 0.51 x 0.6 needs three decimals: the price is undone, price and total turn red.
  QTest::keyClicks(Edit("PriceEdit"), "1");
  EXPECT_EQ(Edit("PriceEdit")->text(), "0.5");
  EXPECT_EQ(Edit("PriceEdit")->property("rejected").toString(), "true");
  EXPECT_EQ(Edit("TotalEdit")->property("rejected").toString(), "true");
  // With no amount there is no total to check, so the next refusal can only come from the price's
  // own step. Of the two keys typed below, the first gives 0.51 and stays, and the second is
  // undone.
  Type("AmountEdit", "");
  QTest::keyClicks(Edit("PriceEdit"), "11");  // 0.511: a third decimal
  EXPECT_EQ(Edit("PriceEdit")->text(), "0.51");
  EXPECT_EQ(Edit("PriceEdit")->property("rejected").toString(), "true");
  EXPECT_EQ(Edit("AmountEdit")->property("rejected").toString(), "false");
}

TEST_F(TradesTest, ATotalLongerThanTheTypingLimitIsShownWhole) {
  // 15 characters: the total may reach 16, while typing stops at 14.
  Type("PriceEdit", "1000000");
  Type("AmountEdit", "123456789.12");
  // 1000000 x 123456789.12 has 15 digits. The entry and the field must agree, as a field cut at 14
  // would show a tenth of the real total.
  EXPECT_EQ(Form->Entry().Total, "123456789120000");
  EXPECT_EQ(Edit("TotalEdit")->text().toStdString(), "123456789120000");
  // A written long text can still be shortened by hand (with the funds to keep the total).
  ON_CALL(*Trades, GetBalance(_, _)).WillByDefault(Return(1e16L));
  // The new default alone changes nothing in the form; SetWallet makes it read the balance again.
  Form->SetWallet("USDT", 1e16L);
  QLineEdit* total = Edit("TotalEdit");
  total->end(false);
  QTest::keyClick(total, Qt::Key_Backspace);
  EXPECT_EQ(total->text().toStdString(), "12345678912000");
  // Typed text stays within 14 characters.
  Type("AmountEdit", "");
  // Sixteen digits are typed and the last two are ignored.
  Type("PriceEdit", "1234567890123456");
  EXPECT_EQ(Edit("PriceEdit")->text().toStdString(), "12345678901234");
}

TEST_F(TradesTest, BookIsDroppedUnlessTheScreenIsInFront) {
  // A line is amount first, then price.
  const TDexOrderBook shown{{{4, 3}, {2, 3.1L}}, {{2, 2.9L}}};
  Form->OrderBookFilling("TKN/USDT", shown);
  FormActive = false;
  Form->OrderBookFilling("TKN/USDT", TDexOrderBook{{{1, 5}}, {}});
  EXPECT_EQ(Form->SellBook()->Model().rowCount(), 2);
  // New rules draw the stored book again: the one shown, not the dropped one.
  TDexPairConfig config;
  config.Pair = "TKN/USDT";
  config.MinBase = config.MinCounter = 0.1L;
  Form->SetPairConfig(config);
  ASSERT_EQ(Form->SellBook()->Model().rowCount(), 2);
  // Depth bars against the largest line of both sides.
  EXPECT_EQ(Form->SellBook()->Model().Row(0).AmountProgress(), 1);
  // The largest amount on either side is 4, so the lines of 2 fill half the bar, also in the buy
  // book where 2 is the largest. These quotients are exact in binary, which is why plain equality
  // works.
  EXPECT_EQ(Form->SellBook()->Model().Row(1).AmountProgress(), 0.5L);
  EXPECT_EQ(Form->BuyBook()->Model().Row(0).AmountProgress(), 0.5L);
  // A book for another pair is ignored.
  FormActive = true;
  Form->OrderBookFilling("ABC/USDT", TDexOrderBook{});
  EXPECT_EQ(Form->SellBook()->Model().rowCount(), 2);
}

TEST_F(TradesTest, AnotherPairsRulesDoNotRedrawTheLastPairsBook) {
  Form->OrderBookFilling("TKN/USDT", TDexOrderBook{{{4, 3}}, {{2, 3.1L}}});
  ASSERT_EQ(Form->SellBook()->Model().rowCount(), 1);
  // New rules redraw the stored book, as the test above shows, so changing the pair has to drop
  // that book before the rules arrive.
  Form->SetPair(MakePair("ABC", "USDT"), true);
  TDexPairConfig config;
  config.Pair = "ABC/USDT";
  config.MinBase = config.MinCounter = 0.01L;
  Form->SetPairConfig(config);
  // TKN's lines must not stand in ABC's book, where a tap would price an ABC order.
  EXPECT_EQ(Form->SellBook()->Model().rowCount(), 0);
  EXPECT_EQ(Form->BuyBook()->Model().rowCount(), 0);
}

TEST_F(TradesTest, NoDataOnlyForAnEmptyBook) {
  QLabel* noData = Child<QLabel>(Form.get(), "NoDataText");
  Form->OrderBookFilling("TKN/USDT", TDexOrderBook{});
  EXPECT_FALSE(noData->isHidden());
  // One line on either side is enough to hide the note, even though the buy side is still empty.
  Form->OrderBookFilling("TKN/USDT", TDexOrderBook{{{1, 2}}, {}});
  EXPECT_TRUE(noData->isHidden());
  EXPECT_EQ(Form->BuyBook()->Model().rowCount(), 0);
}

TEST_F(TradesTest, EnterOnABookRowTakesItsLine) {
  Form->OrderBookFilling("TKN/USDT", TDexOrderBook{{{2.5L, 4}}, {}});
  Form->SellBook()->setCurrentIndex(Form->SellBook()->Model().index(0));
  // The key press goes from the book to SetDEXOrderData of the global UI, which hands the line
  // back to the form's SetOrder. The line carries amount 2.5 and price 4, and the total of 10 is
  // worked out by the form.
  QTest::keyClick(Form->SellBook(), Qt::Key_Return);
  EXPECT_EQ(Edit("PriceEdit")->text(), "4");
  EXPECT_EQ(Edit("AmountEdit")->text(), "2.5");
  EXPECT_EQ(Edit("TotalEdit")->text(), "10");
  // A line of another pair's book (from the trends screen) fills nothing.
  Form->SetOrder(MakePair("ABC", "USDT"), {1, 1});
  EXPECT_EQ(Edit("PriceEdit")->text(), "4");
}

TEST_F(TradesTest, TabOrderRunsFromPriceToTheBar) {
  const char* names[] = {"PriceEdit",         "AmountEdit",       "TotalEdit",
                         "Percents25Layout",  "Percents50Layout", "Percents75Layout",
                         "Percents100Layout", "MaxRectangle",     "BuyRectangleForBuy"};
  for (size_t i = 1; i < std::size(names); ++i) {
    QWidget* from = Child<QWidget>(Form.get(), names[i - 1]);
    // The focus chain also contains widgets that cannot take focus, such as labels, so the loop
    // steps over them to find where Tab would really stop.
    QWidget* next = from->nextInFocusChain();
    while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, Child<QWidget>(Form.get(), names[i])) << names[i - 1];
  }
}

TEST_F(TradesTest, APairListWithoutThePairBlocksSending) {
  // This list replaces the one from SetUp. The entry below is otherwise valid, 2 x 5 = 10 against
  // a minimum of 1 and a balance of 1000, so the missing pair is the only reason to refuse.
  Form->SetPairs({MakePair("OTHER", "USDT")}, TDexConfig{});
  Type("PriceEdit", "2");
  Type("AmountEdit", "5");
  EXPECT_CALL(*Trades, DEXRequestCountActiveOrders()).Times(0);
  Form->SubmitClick();
  EXPECT_EQ(TradesUi->Alerts, std::vector<std::string>{GetText(780)});
}

TEST_F(TradesTest, TooManyActiveOrdersAndOneConfirmationIn3Seconds) {
  Type("PriceEdit", "2");
  Type("AmountEdit", "5");
  // SubmitClick only asks for the count; the confirmation waits for SetCountActiveOrders. A single
  // request is expected although several answers are played below.
  EXPECT_CALL(*Trades, DEXRequestCountActiveOrders()).Times(1);
  Form->SubmitClick();
  TDexConfig config;
  config.MaxOrders = 10;
  Form->SetPairs({Pair}, config);
  // Reaching the limit is already too many: 10 open orders of 10 are refused.
  Form->SetCountActiveOrders(10);
  EXPECT_EQ(TradesUi->Alerts,
            std::vector<std::string>{GetText(784) + "\r\r" + GetTextFmt(785, {"10"})});
  EXPECT_EQ(TradesUi->Confirms, 0);
  // Confirms at once, so the refusal above did not start the 3 second wait. The answer 2 seconds
  // later is ignored, and the one at exactly 3 seconds confirms again, so the ignored answer did
  // not restart the wait.
  Form->SetCountActiveOrders(3);
  Clock += std::chrono::seconds(2);
  Form->SetCountActiveOrders(3);
  EXPECT_EQ(TradesUi->Confirms, 1);
  Clock += std::chrono::seconds(1);
  Form->SetCountActiveOrders(3);
  EXPECT_EQ(TradesUi->Confirms, 2);
}

TEST_F(TradesTest, ALateCountAnswerDoesNotConfirmASentOrderAgain) {
  TDexConfig config;
  config.MaxOrders = 10;
  Form->SetPairs({Pair}, config);
  Type("PriceEdit", "2");
  Type("AmountEdit", "5");
  Form->SubmitClick();
  Form->SubmitClick();  // a second tap: a second count request
  Form->SetCountActiveOrders(3);
  ASSERT_EQ(TradesUi->Confirms, 1);
  TDexOrder order;
  order.Side = true;
  order.Amount = 5;
  order.Price = 2;
  // Sending the order empties the entry, which is what the late answer has to run into.
  Form->NewestOrder(order, "USDT", "USDT", 10, 0);
  // The second answer comes late: the order is gone, and the entry is empty.
  Clock += std::chrono::seconds(5);
  Form->SetCountActiveOrders(3);
  EXPECT_EQ(TradesUi->Confirms, 1);
}

TEST_F(TradesTest, ASentOrderShowsFirstUntilTheExchangeRefusesIt) {
  Form->SetDEXActiveOrders("TKN/USDT", {MakeOrder(7, "b", "", 0), MakeOrder(8, "s", "", 1)});
  Type("PriceEdit", "2");
  TDexOrder order;
  order.Side = true;
  order.Amount = 5;
  order.Price = 2;
  // The total passed on is 5 x 2 = 10. The expectation has to be in place before NewestOrder makes
  // the call.
  EXPECT_CALL(*Trades, DEXRequestOrder(_, "USDT", "USDT", 10.0L, 0.0L));
  Form->NewestOrder(order, "USDT", "USDT", 10, 0);
  EXPECT_EQ(Edit("PriceEdit")->text(), "");
  EXPECT_EQ(TradesUi->Successes, 1);
  auto rows = ActiveRows();
  ASSERT_EQ(rows.size(), 3u);
  auto* layout = Form->ActiveOrdersLayout()->layout();
  auto* first = dynamic_cast<TDEXOrderTradingItemFrame*>(layout->itemAt(0)->widget());
  ASSERT_NE(first, nullptr);
  // Tag 0 marks the provisional row, which has no number from the exchange yet. It stands above
  // the open orders and shows the waiting text.
  EXPECT_EQ(first->Tag(), 0);
  EXPECT_EQ(first->ComplitedText()->text().toStdString(), GetText(775));
  // The cancel link: open orders of status 0 and 1 have it, the provisional row not.
  for (auto* row : rows)
    EXPECT_EQ(row->CancelText()->isVisibleTo(row), row->Tag() != 0) << row->Tag();

  Form->OrderAlert("Not enough funds on the exchange");
  // A widget released with deleteLater stays until its deferred delete event is delivered. No
  // event loop runs here, so the event is sent by hand before the rows are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ActiveRows().size(), 2u);
  EXPECT_EQ(TradesUi->Alerts, std::vector<std::string>{"Not enough funds on the exchange"});
  Form->CancelAlert("Order not found");
  EXPECT_EQ(TradesUi->Alerts.back(), "Order not found");
  Form->OrderAlert("");  // accepted: nothing to say
  // Still the two alerts from before: an empty message adds none.
  EXPECT_EQ(TradesUi->Alerts.size(), 2u);
}

TEST_F(TradesTest, ARefusedOrderTakesItsSeparatorWithIt) {
  Form->SetDEXActiveOrders("TKN/USDT", {MakeOrder(7, "b", "", 0)});
  TDexOrder order;
  order.Side = true;
  order.Amount = 5;
  order.Price = 2;
  Form->NewestOrder(order, "USDT", "USDT", 10, 0);
  QLayout* layout = Form->ActiveOrdersLayout()->layout();
  ASSERT_EQ(layout->count(), 3);  // the new row, a line, the open order
  Form->OrderAlert("Refused");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // If the separator stayed behind, the count would be 2 and the first item would be a line
  // instead of order 7.
  ASSERT_EQ(layout->count(), 1);
  auto* row = dynamic_cast<TDEXOrderTradingItemFrame*>(layout->itemAt(0)->widget());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Tag(), 7);
}

TEST_F(TradesTest, CancelMarksTheFirstRowOfTheOrderAndAlwaysSends) {
  Form->SetDEXActiveOrders("TKN/USDT", {MakeOrder(7, "b", ""), MakeOrder(7, "b", "")});
  EXPECT_CALL(*Trades, DEXRequestOrderCancel(7));
  // No row has the id 99, but the request must go out all the same, as the exchange may know an
  // order the list does not show.
  EXPECT_CALL(*Trades, DEXRequestOrderCancel(99));
  Form->CancelOrder(7);
  Form->CancelOrder(99);
  auto* layout = Form->ActiveOrdersLayout()->layout();
  // Index 1 is the separator, so the two rows of order 7 stand at 0 and 2.
  auto row = [&](int I) {
    return dynamic_cast<TDEXOrderTradingItemFrame*>(layout->itemAt(I)->widget());
  };
  EXPECT_EQ(row(0)->ComplitedText()->text().toStdString(), GetText(778));
  EXPECT_NE(row(2)->ComplitedText()->text().toStdString(), GetText(778));
}

TEST_F(TradesTest, WalletBalancesFeedTheChecks) {
  // ZZZ is neither side of the pair, so its balance must not make the form read any. The ban is
  // lifted right after, before TKN's balance arrives.
  EXPECT_CALL(*Trades, GetBalance(_, _)).Times(0);
  Form->SetWallet("ZZZ", 1);
  ::testing::Mock::VerifyAndClearExpectations(Trades.get());
  ON_CALL(*Trades, GetBalance("TKN", true)).WillByDefault(Return(4.0L));
  Form->SetWallet("TKN", 4);
  EXPECT_EQ(Form->Entry().BaseAvailable, 4.0L);
  // Selling 5 of 4 is now refused while typing.
  Form->SwitchToSellClick();
  // The entry is now on the selling side, where the amount is held against the 4 TKN available.
  // The 5 is undone as it is typed, which leaves the field empty.
  Type("PriceEdit", "2");
  Type("AmountEdit", "5");
  EXPECT_EQ(Edit("AmountEdit")->text(), "");
}

// Through the shell: its own idea of the screen in front, and the balances it relays.
TEST_F(TradesTest, TheShellFeedsBalancesAndBooksToTheScreenInFront) {
  // The shell builds its own trading form, so this test works on that one and not on the fixture's
  // Form. The global UI is switched to the shell for the length of the test.
  RegisterDEXScreens(*Shell);
  norvex::UI = Shell;
  Shell->ShowDEXTrades(Pair, false);
  auto* form = dynamic_cast<TDEXTradesForm*>(Shell->CurrentForm());
  ASSERT_NE(form, nullptr);
  ON_CALL(*Trades, GetBalance("TKN", true)).WillByDefault(Return(4.0L));
  Shell->SetWalletBalance("TKN", "addr", "4", 4);
  EXPECT_EQ(form->Entry().BaseAvailable, 4.0L);

  Shell->SetDEXOrderBook("TKN/USDT", TDexOrderBook{{{1, 2}}, {}});
  EXPECT_EQ(form->SellBook()->Model().rowCount(), 1);
  // Another screen now stands in front, so the book of two lines that follows is dropped and the
  // trading form keeps its one line.
  Shell->ShowDEXOrdersNew();
  Shell->SetDEXOrderBook("TKN/USDT", TDexOrderBook{{{1, 2}, {1, 3}}, {}});
  EXPECT_EQ(form->SellBook()->Model().rowCount(), 1);
  // Puts the fixture's UI back before TearDown runs.
  norvex::UI = TradesUi;
}

}  // namespace
}  // namespace norvex::ui::test
