// The history row and the buy and sell details.
#include <QLabel>

#include "SwapFixture.h"
#include "ui/swap/TransactionViews.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using namespace swap;

// Checks how a transaction is shown as a history row and as a buy or sell detail, filling each
// frame directly without opening the shell's screens. The second argument of Transaction picks the
// direction, 1 for a buy and 2 for a sell, and the third is the status that decides which parts
// are shown. Visibility is read with isHidden, which tells a child's own flag even though the
// frames are never shown. Times are counted in days, so a minute is 1/1440.
constexpr TDateTime kMinute = 1.0 / 1440;

// Ages of 0 and 1.5 minutes both read "1 minute ago"; from 2 minutes on the row shows the local
// date and time instead.
TEST_F(SwapTest, RowsTellTheTimeAndTheDirection) {
  const TDateTime created = 46000.5;
  struct TCase {
    TDateTime Age;
    bool JustNow;
  };
  for (const TCase& c : {TCase{0, true}, TCase{1.5 * kMinute, true}, TCase{2 * kMinute, false}}) {
    EXPECT_EQ(TimeAgo(created, created + c.Age) == "1 minute ago", c.JustNow) << c.Age;
  }
  // The row takes its clock as a function, so the test fixes its age at 1.5 minutes whatever the
  // real time is.
  TTransactionItemFrame buy([=] { return created + 1.5 * kMinute; });
  buy.SetTransaction(Transaction(1, 1, 0));
  EXPECT_EQ(buy.Amount()->text().toStdString(), "+ 10 VORU");
  EXPECT_EQ(buy.TimeAgoLabel()->text().toStdString(), "1 minute ago");
  TTransactionItemFrame sell([=] { return created + 2 * kMinute; });
  sell.SetTransaction(Transaction(2, 2, 1));
  EXPECT_EQ(sell.Amount()->text().toStdString(), "- 10 VORU");
  EXPECT_EQ(sell.TimeAgoLabel()->text().toStdString(), FormatDateTimeLocal(created));
}

// The gate's kind and the status together choose the parts: crypto shows the address in both
// states, a card shows the link only while pending, and the history button waits for a finished
// order.
TEST_F(SwapTest, TheBuyDetailTellsWhatIsLeftToDo) {
  struct TCase {
    const char* Case;
    TJOVSwapGate Gate;
    uint8_t Status;
    bool Attention, Address, Link, History;
    const char* Pay;
  };
  const TJOVSwapGate crypto = Gate("USDT", 2);
  const TJOVSwapGate card = FiatGate("RUB", 2, 5, 3);
  const TCase cases[] = {
      {"crypto pending", crypto, 0, true, true, false, false, "Amount for pay"},
      {"crypto done", crypto, 1, false, true, false, true, "You paid"},
      {"card pending", card, 0, false, false, true, true, "Amount for pay"},
      {"card done", card, 1, false, false, false, true, "You paid"},
  };
  TJOVSwapDataForBuyFrame frame;
  // One frame serves all the cases, so each pass also proves that parts shown by the case before
  // are hidden again.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Case);
    frame.SetTransactionData(Transaction(4, 1, c.Status, c.Gate), {});
    EXPECT_EQ(!frame.Attention()->isHidden(), c.Attention);
    EXPECT_EQ(!frame.Replenishment()->isHidden(), c.Address);
    EXPECT_EQ(!frame.OpenLayout()->isHidden(), c.Link);
    EXPECT_EQ(!frame.HistoryButton()->isHidden(), c.History);
    EXPECT_EQ(frame.findChild<QLabel*>("PayText")->text().toStdString(), c.Pay);
  }
  // A sell leaves the buy detail as it was.
  frame.SetTransactionData(Transaction(5, 2, 0), {});
  EXPECT_EQ(frame.Transaction().ID, 4);
}

// Status 0 is still waiting. Moving the same frame to status 3 must empty the waiting text and
// swap the one button for the other.
TEST_F(SwapTest, TheSellDetailWaitsForThePayment) {
  TJOVSwapDataForSellFrame frame;
  frame.SetTransactionData(Transaction(6, 2, 0));
  EXPECT_EQ(frame.Waiting()->text().toStdString(), "Waiting for confirmation of payment …");
  EXPECT_FALSE(frame.DiRivezida()->isHidden());
  EXPECT_TRUE(frame.HistoryButton()->isHidden());
  frame.SetTransactionData(Transaction(6, 2, 3));
  EXPECT_EQ(frame.Waiting()->text(), "");
  EXPECT_TRUE(frame.DiRivezida()->isHidden());
  EXPECT_FALSE(frame.HistoryButton()->isHidden());
}

// The clipboard fake keeps the copies in order, sell first and buy second, and each must be the
// full address with nothing cut or added.
TEST_F(SwapTest, CopyGivesExactlyTheShownAddress) {
  TJOVSwapDataForSellFrame sell;
  sell.SetTransactionData(Transaction(6, 2, 0));
  sell.CopyButton()->click();
  TJOVSwapDataForBuyFrame buy;
  buy.SetTransactionData(Transaction(7, 1, 0), {});
  buy.CopyButton()->click();
  EXPECT_THAT(Dialogs.Clipboard, ::testing::ElementsAre("TQ7xYk3xAddress0000000000001",
                                                        "TQ7xYk3xAddress0000000000001"));
}

TEST_F(SwapTest, AnUnknownStatusKeepsTheText) {
  EXPECT_EQ(StatusText(0), "Pending");
  EXPECT_EQ(StatusText(6), "Processed");
  // A code beyond the known ones gives an empty string rather than a made-up status.
  EXPECT_EQ(StatusText(7), "");
}

}  // namespace
}  // namespace norvex::ui::test
