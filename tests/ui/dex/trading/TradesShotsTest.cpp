// The trading screen in the four languages, 320 and 375 wide, with long symbols and amounts.
#include "../../ShotSupport.h"
#include "../DexFixture.h"
#include "ui/dex/trading/TradesForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::IsEmpty;
using ::testing::Return;

// The wide default balance and the rate fill the funds and fee texts with long figures, which is
// where a narrow layout would overflow.
class TradesShotsTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    ON_CALL(*Core, GetRate(_, "USD")).WillByDefault(Return(1.25L));
    ON_CALL(*Core, GetBalance(_, _)).WillByDefault(Return(123456789.123456L));
  }

  // The pair is set first because the orders and the book are matched against it by name.
  // IsActiveForm is forced to true since a book is dropped when the form is not in front, and no
  // shell is there to put it in front. The percent click comes last, once pair and balances are in
  // place.
  static std::unique_ptr<QWidget> Make(bool Buying) {
    auto form = std::make_unique<TDEXTradesForm>();
    form->IsActiveForm = [] { return true; };
    form->SetPair(MakePair("LONGSYM", "USDT", 1.2345L, -2.5), Buying);
    TDexInfoOrder order = MakeOrder(1, "b", "", 1, 46000.25);
    order.Amount = 123456.12345678L;
    form->SetDEXActiveOrders("LONGSYM/USDT", {order, MakeOrder(2, "s", "", 0, 46000.3)});
    form->OrderBookFilling("LONGSYM/USDT",
                           {{{1234567.5L, 12345.125L}, {1.5L, 12346}}, {{999.123456L, 12344}}});
    form->PercentsLayoutClick(2);
    return form;
  }
};

TEST_F(TradesShotsTest, BuyingAndSelling) {
  const std::vector<std::string> required = {
      "PairText",           "PriceEdit",        "AmountEdit",        "TotalEdit",
      "MaxRectangle",       "Percents25Layout", "Percents100Layout", "FeeUSDTText",
      "AvailableUSDTText",  "OrderBookText",    "MarketHistoryText", "BuyRectangleForBuy",
      "SellRectangleForBuy"};
  // Each width is shot for both sides, and an empty result means no problem was found. The buying
  // shots carry the full list of required widgets, so the selling ones name only the bar that
  // differs.
  for (int width : {320, 375}) {
    EXPECT_THAT(ShotAllLanguages([] { return Make(true); }, "dex", "Trades",
                                 "buy" + std::to_string(width), required, kShotHeight, width),
                IsEmpty())
        << width;
    EXPECT_THAT(ShotAllLanguages([] { return Make(false); }, "dex", "Trades",
                                 "sell" + std::to_string(width), {"SellRectangleForSell"},
                                 kShotHeight, width),
                IsEmpty())
        << width;
  }
}

}  // namespace
}  // namespace norvex::ui::test
