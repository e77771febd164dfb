// The order arithmetic, alone and as the amount frame shows it while the user types.
#include <QLabel>
#include <QLineEdit>

#include "SwapFixture.h"
#include "ui/swap/AmountFrame.h"
#include "ui/swap/SwapAmounts.h"

namespace norvex::ui::test {
namespace {

using swap::TJOVSwapBuySellFrame;

// Puts the amount frame on screen without the shell, gives it gates and types into its edits to
// check both the texts it fills in and the raw figures in Values(). SetGates has to come before
// any typing, because the rates and fees come from the gates. The side typed last is kept and the
// other one is worked out from it. Values() can hold negative amounts where the edits show 0.
class AmountFrameTest : public SwapTest {
 protected:
  void SetUp() override {
    SwapTest::SetUp();
    Frame = std::make_unique<TJOVSwapBuySellFrame>();
    Frame->resize(360, 700);
    // A hidden widget gets its resize event only when shown, so the frame must be visible for a
    // later change of width to take effect at once.
    Frame->show();
  }
  void Open(const TJOVSwapGates& Buy, const TJOVSwapGates& Sell, bool BuyMode) {
    Frame->SetGates(Buy, Sell, {}, {}, BuyMode);
  }
  QLineEdit* Edit(const char* Name) { return Frame->findChild<QLineEdit*>(Name); }
  QString Text(const char* Name) { return Frame->findChild<QLabel*>(Name)->text(); }
  // Setting the text from code emits textChanged but not textEdited; the frame fills the other
  // side on this signal too.
  void Type(const char* Name, const char* Text) { Edit(Name)->setText(Text); }

  std::unique_ptr<TJOVSwapBuySellFrame> Frame;
};

// One row of the table: the gate and mode, the edit typed into, the edit the frame fills, and the
// figures expected behind them. Swap keeps its sign, so it can be -0.5 where the edit shows 0.
struct TTyped {
  const char* Case;
  TJOVSwapGate Gate;
  bool Buy;
  const char* Edit;  // what the user types into
  const char* Value;
  const char* Other;     // the edit the frame fills
  const char* Expected;  // its text
  long double Swap;      // the VORU of the order
  long double Fee;       // the mode's fee
};

TEST_F(AmountFrameTest, EachTypedSideGivesTheOther) {
  // The fee of 50 is a fixed amount in the paying currency: 1000 * 1.25 + 50 = 1300, and back
  // (1300 - 50) / 1.25 = 1000.
  const TJOVSwapGate crypto = Gate("USDT", 1.25L, 50);
  // The fee is 5 percent but at least 3. Paying 100 costs 5 and gives 95 / 2 = 47.5. Typing 47.5
  // instead takes 5 percent of 95, which is 4.75, so the payment is 99.75 and not 100. Paying 40
  // would cost 2, so the minimum of 3 applies and 37 / 2 = 18.5 remains.
  const TJOVSwapGate fiat = FiatGate("RUB", 2, 5, 3);
  // A sale divides by the rate and then takes the fee: 10 / 2 - 1 = 4. The other way round it is
  // (4 + 1) * 2 = 10.
  const TJOVSwapGate sell = Gate("USDT", 2, 1);
  const TTyped cases[] = {
      {"crypto pay", crypto, true, "PayEdit", "1300", "GetSellEdit", "1000", 1000, 50},
      {"crypto get", crypto, true, "GetSellEdit", "1000", "PayEdit", "1300", 1000, 50},
      {"fiat pay", fiat, true, "PayEdit", "100", "GetSellEdit", "47.5", 47.5L, 5},
      {"fiat get", fiat, true, "GetSellEdit", "47.5", "PayEdit", "99.75", 47.5L, 4.75L},
      {"fiat minimum fee", fiat, true, "PayEdit", "40", "GetSellEdit", "18.5", 18.5L, 3},
      {"fiat below fee", fiat, true, "PayEdit", "2", "GetSellEdit", "0", -0.5L, 3},
      {"sell", sell, false, "SellEdit", "10", "GetBuyEdit", "4", 10, 1},
      {"sell receive", sell, false, "GetBuyEdit", "4", "SellEdit", "10", 10, 1},
      {"sell below fee", sell, false, "SellEdit", "1", "GetBuyEdit", "0", 1, 1},
      {"comma", crypto, true, "GetSellEdit", "12,5", "PayEdit", "65.625", 12.5L, 50},
      {"point", crypto, true, "GetSellEdit", "12.5", "PayEdit", "65.625", 12.5L, 50},
  };
  for (const TTyped& c : cases) {
    SCOPED_TRACE(c.Case);
    Open({c.Gate}, {c.Gate}, c.Buy);
    Type(c.Edit, c.Value);
    EXPECT_EQ(Edit(c.Other)->text().toStdString(), c.Expected);
    // EXPECT_NEAR compares doubles, so the long double figures are converted first; the tolerance
    // absorbs the rounding.
    EXPECT_NEAR(static_cast<double>(Frame->Values().SwapAmount), static_cast<double>(c.Swap), 1e-9);
    const long double fee = c.Buy ? Frame->Values().FeeBuy : Frame->Values().FeeSell;
    EXPECT_NEAR(static_cast<double>(fee), static_cast<double>(c.Fee), 1e-9);
  }
}

TEST_F(AmountFrameTest, ASellBelowTheFeeShowsZeroWithTheCurrency) {
  Open({Gate("USDT", 1)}, {Gate("USDT", 2, 1)}, false);
  Type("SellEdit", "1");
  EXPECT_EQ(Text("TransactionDataText").toStdString(), "0 USDT");
  // The text is held at zero, but the value stays 1 / 2 - 1 = -0.5, so code that reads Values()
  // can still tell that the fee was not covered.
  EXPECT_LT(Frame->Values().AltAmountSell, 0);
}

TEST_F(AmountFrameTest, TheSellPriceIsTheCurrencyOneVoruBrings) {
  Open({Gate("USDT", 1)}, {Gate("USDT", 2, 1)}, false);
  EXPECT_EQ(Text("PriceDataText").toStdString(), "0.5 USDT for 1 VORU");
  EXPECT_EQ(Text("FeeAmountText").toStdString(), "1 USDT + 1 KOB");
}

TEST_F(AmountFrameTest, AnotherGateKeepsTheTypedSide) {
  Open({Gate("USDT", 1.25L, 50), Gate("BTC", 2, 0)}, {Gate("USDT", 2, 1), Gate("BTC", 4, 0)}, true);
  Type("PayEdit", "1300");
  // The second gate has rate 2 and no fee, so the 1300 that was typed stays and the other side
  // becomes 1300 / 2 = 650.
  Frame->SetCurrencyForPay({}, 1);
  EXPECT_EQ(Edit("PayEdit")->text(), "1300");
  EXPECT_EQ(Edit("GetSellEdit")->text(), "650");
  EXPECT_EQ(Frame->Values().AltSymbolBuy, "BTC");

  // Choosing a currency to receive moves the frame to selling, and the index now counts in the
  // second list. The amount to receive is typed this time, so it stays at 4 and the next gate
  // gives 4 * 4 = 16.
  Frame->SetCurrencyForGet({}, 0);
  Type("GetBuyEdit", "4");
  Frame->SetCurrencyForGet({}, 1);
  EXPECT_EQ(Edit("GetBuyEdit")->text(), "4");
  EXPECT_EQ(Edit("SellEdit")->text(), "16");
}

TEST_F(AmountFrameTest, AFiatBuyKeepsItsContactsInSellModeAndACryptoGateClearsThem) {
  Open({FiatGate("RUB", 2, 5, 3), Gate("USDT", 1)}, {Gate("USDT", 2, 1)}, true);
  Type("PhoneEdit", "+1234567890");
  Type("MailEdit", "a@b.cd");
  EXPECT_TRUE(Frame->Values().Fiat);
  // The chosen buy gate is still the fiat one while the frame sells, so its contacts must survive.
  // They go only when a crypto gate is picked for paying.
  Frame->SetCurrencyForGet({}, 0);
  EXPECT_TRUE(Frame->Values().Fiat);
  EXPECT_EQ(Frame->Values().ClientPhone, "+1234567890");
  Frame->SetCurrencyForPay({}, 1);
  EXPECT_FALSE(Frame->Values().Fiat);
  EXPECT_EQ(Frame->Values().ClientPhone, "");
  EXPECT_EQ(Frame->Values().ClientMail, "");
}

TEST_F(AmountFrameTest, AGateWithoutRateGivesNoAmountsAndNoDollarLine) {
  TJOVSwapGate free = Gate("USDT", 0, 0);
  // Both rates are zero, and dividing by either has no result. The edits stay empty rather than
  // showing 0, which would mean an amount eaten up by the fee.
  free.RateUSD = 0;
  Open({free}, {free}, true);
  Type("PayEdit", "100");
  EXPECT_EQ(Edit("GetSellEdit")->text(), "");
  EXPECT_FALSE(Frame->Values().BuyPriced);
  EXPECT_EQ(Text("PayText"), "");
  Frame->SetCurrencyForGet({}, 0);
  Type("SellEdit", "10");
  EXPECT_EQ(Edit("GetBuyEdit")->text(), "");
  EXPECT_FALSE(Frame->Values().SellPriced);
  EXPECT_EQ(Text("GetBuyText"), "");
}

TEST_F(AmountFrameTest, PastedWalletIsTrimmedAndHeadingFollowsWidth) {
  Open({Gate("USDT", 1)}, {Gate("USDT", 2, 1)}, false);
  Type("ReceiveWalletEdit", "  TQ7xYk  \n");
  EXPECT_EQ(Frame->Values().ReceiveWallet, "TQ7xYk");
  EXPECT_EQ(Text("TransactionText").toStdString(), "Sell VORU with crypto");
  // The heading has to change with the width alone: the short form appears at 320, with no new
  // gates and no typing in between.
  Frame->resize(320, 700);
  EXPECT_EQ(Text("TransactionText").toStdString(), "Sell VORU");
}

// The amount is divided by the dollar rate, 10 / 2 = 5.00, so a rate of zero or below gives an
// empty text instead of a figure.
TEST(SwapAmounts, DollarsNeedADollarRate) {
  EXPECT_EQ(swap::DollarText(10, 0), "");
  EXPECT_EQ(swap::DollarText(10, -1), "");
  EXPECT_EQ(swap::DollarText(10, 2), "$ 5.00");
}

}  // namespace
}  // namespace norvex::ui::test
