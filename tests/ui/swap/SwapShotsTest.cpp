// Every swap screen and frame in the four languages at 320, 360 and 375 wide, with long
// currencies, titles and amounts: no cut or clipped text, nothing past the edge.
#include <QLabel>

#include "../ShotSupport.h"
#include "SwapFixture.h"
#include "ui/swap/AmountFrame.h"
#include "ui/swap/OrderSteps.h"
#include "ui/swap/SwapBuySellForm.h"
#include "ui/swap/SwapControls.h"
#include "ui/swap/SwapMainForm.h"
#include "ui/swap/SwapOverlays.h"
#include "ui/swap/TransactionViews.h"

namespace norvex::ui::test {
namespace {

using namespace swap;
using ::testing::IsEmpty;

// Renders the swap screens and frames at these three widths in the shell's languages and fails on
// any problem the shots report. A test hands Check a function that builds the widget, a shot name
// and state, and the names of the parts that matter; Check repeats the shot for each width. The
// builders fill the widgets directly with long values. Frames are built without the form around
// them, so a heading, where one is wanted, is set by hand.
constexpr int kWidths[] = {320, 360, 375};

TJOVSwapGate LongGate(const std::string& Type = "crypto") {
  // Ten decimals in the rate, a seven-letter currency and a nine-digit maximum strain the layout.
  // The percentage and minimum fee are set whatever the type, so the same gate serves the card and
  // the crypto shots.
  TJOVSwapGate gate = Gate("USDTTRC", 1.0345678912L, 12.5L, Type);
  gate.Title = "Tether USD on the TRON network";
  gate.MinSum = 100;
  gate.MaxSum = 123456789;
  gate.PercentFee = 5;
  gate.MinFee = 3;
  return gate;
}

class SwapShotsTest : public SwapTest {
 protected:
  void Check(const std::function<std::unique_ptr<QWidget>()>& Make, const std::string& Screen,
             const std::string& State, const std::vector<std::string>& Names) {
    for (int width : kWidths) {
      SCOPED_TRACE(width);
      // The width goes into the name, so the shots of one screen at 320, 360 and 375 stay apart.
      EXPECT_THAT(ShotAllLanguages(Make, "swap", Screen + "-" + std::to_string(width), State, Names,
                                   kShotHeight, width),
                  IsEmpty());
    }
  }
};

TEST_F(SwapShotsTest, StartScreen) {
  Check([] { return std::make_unique<TJOVSwapMainForm>(); }, "JOVSwapMain", "default",
        {"StartRectangle", "CancelRectangle", "FastText", "BuySellText", "CloseButton"});
}

TEST_F(SwapShotsTest, BuySellScreenWithHistory) {
  Check(
      [] {
        // The clock given to the form stands still at the same value as Created in Transaction, so
        // texts that depend on the time do not change between runs.
        auto form = std::make_unique<TJOVSwapBuySellForm>([] { return 46000.5; });
        form->SetWallet("VORU", 123456789);
        TJOVSwapTransactionsData data;
        TJOVSwapTransaction buy = Transaction(1, 1, 4, LongGate());
        buy.Sum = 123456789;
        data.JOVSwapTransactions = {buy, Transaction(2, 2, 0, LongGate())};
        form->SetTransactionsData(1, 50, data);
        return form;
      },
      "JOVSwapBuySell", "history",
      {"BalanceDataText", "BuyRectangle", "SellRectangle", "LastText",
       "JOVSwapTransactionItemFrame1", "JOVSwapTransactionItemFrame2"});
}

TEST_F(SwapShotsTest, AmountFrameBothModes) {
  auto make = [](bool Buy) {
    // Buy is captured by value because this inner function runs after the outer one has returned.
    return [Buy] {
      auto frame = std::make_unique<TJOVSwapBuySellFrame>();
      // Buying goes through the fiat gate and selling through the crypto one, which is why the
      // first shot names phone and mail edits and the second a wallet edit.
      frame->SetGates({LongGate("fiat")}, {LongGate()}, {}, {}, Buy);
      return frame;
    };
  };
  Check(make(true), "JOVSwapBuySellFrame", "buy-card",
        {"PayEdit", "GetSellEdit", "PhoneEdit", "MailEdit", "BuyForRectangle", "PriceDataText"});
  Check(make(false), "JOVSwapBuySellFrame", "sell",
        {"SellEdit", "GetBuyEdit", "ReceiveWalletEdit", "SellForRectangle", "FeeAmountText"});
}

TEST_F(SwapShotsTest, OrderSteps) {
  Check(
      [] {
        auto frame = std::make_unique<TJOVSwapSelectTokenFrame>();
        // Three gates give items 0 to 2, so the item names asked for are the first and the last.
        frame->SetGates({LongGate(), Gate("BTC", 1), Gate("USDC", 1)}, true, {});
        return frame;
      },
      "JOVSwapSelectToken", "three", {"SearchEdit", "TokenItemFrame0", "TokenItemFrame2"});
  Check(
      [] {
        auto frame = std::make_unique<TJOVSwapTermsAndRulesFrame>();
        frame->SetType(true, "VORU");
        // The heading is the one for a width of 375 in the narrower shots too, so the 320 shot has
        // to fit it as well.
        frame->Header()->setText(QString::fromStdString(OrderHeading(true, 375)));
        return frame;
      },
      "JOVSwapTermsAndRules", "buy", {"IAgreeBox", "TermsTextFrame", "BuyContinueRectangle"});
  Check(
      [] {
        auto frame = std::make_unique<TJOVSwapCreateTransactionFrame>();
        frame->SetTransactionData(false, "USDTTRC", 123456789, 119328347.123456L, 0.9666L, 12.5L);
        frame->Header()->setText(QString::fromStdString(OrderHeading(false, 375)));
        return frame;
      },
      "JOVSwapCreateTransaction", "sell", {"FourDataText", "SellCreateTransactionRectangle"});
}

TEST_F(SwapShotsTest, TransactionDetails) {
  Check(
      [] {
        auto frame = std::make_unique<TJOVSwapDataForBuyFrame>();
        frame->SetTransactionData(Transaction(123456, 1, 0, LongGate()), {});
        frame->Header()->setText(QString::fromStdString(OrderHeading(true, 375)));
        return frame;
      },
      "JOVSwapDataForBuy", "pending", {"AttentionInfoText", "AdressText", "CopyButton"});
  Check(
      [] {
        auto frame = std::make_unique<TJOVSwapDataForSellFrame>();
        frame->SetTransactionData(Transaction(123456, 2, 0, LongGate()));
        frame->Header()->setText(QString::fromStdString(OrderHeading(false, 375)));
        return frame;
      },
      "JOVSwapDataForSell", "pending", {"WaitingText", "OpenButtonRectangle", "CopyButton"});
}

TEST_F(SwapShotsTest, Overlays) {
  for (int width : kWidths) {
    SCOPED_TRACE(width);
    // A builder passed to Check is not told the width, and this host needs it, so the loop is
    // written out here with the width captured.
    auto make = [width] {
      // The overlay covers the form it is shown on; the form is what the shot renders.
      auto host = std::make_unique<QWidget>();
      // Sized first, so the overlay is laid over a form that already has the width under test.
      host->resize(width, kShotHeight);
      // The host owns the overlay as its parent, so returning the host alone is enough and both
      // are destroyed together.
      auto* frame = new TJOVSwapPayFrame(host.get());
      TPayment payment;
      payment.PaymentContractName = "Treasury";
      payment.Detail = "burn";
      payment.Invoice = 123456789;
      frame->DoInvoice(host.get(), payment);
      return host;
    };
    EXPECT_THAT(
        ShotAllLanguages(make, "swap", "JOVSwapPay-" + std::to_string(width), "invoice",
                         {"PayRectangle", "DeclineRectangle", "BackRectangle"}, kShotHeight, width),
        IsEmpty());
  }
}

}  // namespace
}  // namespace norvex::ui::test
