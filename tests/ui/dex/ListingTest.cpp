// The listing wizard: unticked terms on every opening, which pairs can be ticked, the payment
// label and funds check, and a listing that fails half-way.
#include <QCheckBox>
#include <QLabel>

#include "DexFixture.h"
#include "lib/Types.h"
#include "ui/dex/ListingForms.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Drives the wizard's forms through their click handlers and reads the outcome from the recording
// UI and the mocked core. The terms form leads on with ShowDEXCreatePairs, the pair form hands the
// ticked pairs to ShowDEXSelectedPairs, and the payment form sends one DEXRequestAddListing for
// each pair before it shows the congratulations. Each form is created and filled directly by its
// test, so no step depends on the one before it. ListingEntry and Config fill only the fields
// these forms are tested with.
TDexToken ListingEntry(const std::string& Token, const std::string& Counter, int32_t Status = 0) {
  TDexToken entry;
  entry.Token = Token;
  entry.Counter = Counter;
  entry.Status = Status;
  return entry;
}

TDexConfig Config(long double Price, const std::string& Currency) {
  TDexConfig config;
  config.ListingPrice = Price;
  config.ListingCurrency = Currency;
  return config;
}

class ListingTest : public DexTest {};

TEST_F(ListingTest, TermsStartUntickedAndNeedAllThree) {
  TDEXTermsAndRulesForm terms;
  terms.SetIco(MakeIco(1, "ABC", "Alpha"));
  terms.Box(0)->setChecked(true);
  terms.Box(1)->setChecked(true);
  // With two of the three boxes ticked, Continue must not lead on.
  terms.ContinueRectangleClick();
  // TDexUI does not override this call, so it is looked up in the call log of the headless base.
  EXPECT_TRUE(Ui->Called("ShowDEXCreatePairs") == false);
  terms.Box(2)->setChecked(true);
  terms.ContinueRectangleClick();
  EXPECT_TRUE(Ui->Called("ShowDEXCreatePairs"));
  terms.UnChecked();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(terms.Box(i)->isChecked());
  // The log still holds the successful call from above; without clearing it the last check would
  // fail.
  Ui->Clear();
  terms.ContinueRectangleClick();
  EXPECT_FALSE(Ui->Called("ShowDEXCreatePairs"));
}

TEST_F(ListingTest, AwaitingOrListedPairsCannotBeTicked) {
  TDEXCreatePairsForm pairs;
  // The order of the counters fixes the order of the rows, which the indices below rely on.
  pairs.SetIcoAndCounters(MakeIco(7, "ABC", "Alpha"),
                          {{"KOB", 1}, {"USDT", 0}, {"BTC", 0}, {"ETH", 0}, {"TRX", 0}});
  // Awaiting (0) and listed (1) pairs lose their box, while rejected (4) and status 2 keep it. The
  // TRX entry belongs to XYZ, so it must not block TRX for ABC.
  pairs.SetTokensStatus({ListingEntry("ABC", "KOB", 0), ListingEntry("ABC", "USDT", 1),
                         ListingEntry("ABC", "BTC", 4), ListingEntry("ABC", "ETH", 2),
                         ListingEntry("XYZ", "TRX", 1)});
  std::vector<bool> tickable;
  // The form is never shown, so isVisible would be false for every box; isHidden tells whether the
  // box itself was hidden.
  for (auto* row : pairs.Rows()) tickable.push_back(!row->CheckBox()->isHidden());
  EXPECT_EQ(tickable, (std::vector<bool>{false, false, true, true, true}));
  auto rows = pairs.Rows();
  // The rating follows the counter's number: KOB comes with 1, USDT with 0.
  EXPECT_EQ(Child<QLabel>(rows[0], "TokenRatingNameText")->text().toStdString(), "Popular");
  EXPECT_EQ(Child<QLabel>(rows[1], "TokenRatingNameText")->text().toStdString(), "Standart");
  // The dividing line is left out on the last row.
  EXPECT_FALSE(rows[0]->Line()->isHidden());
  EXPECT_TRUE(rows[4]->Line()->isHidden());
  // With nothing ticked, Continue hands on nothing, not even an empty list.
  pairs.ContinueRectangleClick();
  EXPECT_TRUE(Ui->Selected.empty());
  rows[2]->CheckBox()->setChecked(true);
  rows[4]->CheckBox()->setChecked(true);
  pairs.ContinueRectangleClick();
  ASSERT_EQ(Ui->Selected.size(), 1u);
  ASSERT_EQ(Ui->Selected[0].size(), 2u);
  // Ticked rows are handed on in row order, with Token joined to the full pair and Counter
  // carrying the token's name.
  EXPECT_EQ(Ui->Selected[0][0].Token, "ABC/BTC");
  EXPECT_EQ(Ui->Selected[0][0].Counter, "Alpha");
  EXPECT_EQ(Ui->Selected[0][1].Token, "ABC/TRX");
  // A new opening unticks every box.
  pairs.SetIcoAndCounters(MakeIco(7, "ABC", "Alpha"), {{"KOB", 1}});
  EXPECT_FALSE(pairs.Rows()[0]->Checked());
}

TEST_F(ListingTest, PaymentLabelAndFundsCheck) {
  struct TCase {
    TDexConfig Config;
    size_t Pairs;
    std::string Label;
    long double Balance, Main;
    bool Paid;
  };
  // Each pair costs the listing price plus 1 KOB. Priced in KOB, both parts add up: 2 x 100 + 2 =
  // 202, so 201.5 is too little. Priced in USDT they stay apart as 150 USDT and 3 KOB, and either
  // balance falling short stops the payment.
  const std::vector<TCase> cases = {
      {Config(100, "KOB"), 2, "202 KOB", 201.5L, 201.5L, false},
      {Config(100, "KOB"), 2, "202 KOB", 202, 202, true},
      {Config(50, "USDT"), 3, "150 USDT\r + 3 KOB", 150, 3, true},
      {Config(50, "USDT"), 3, "150 USDT\r + 3 KOB", 150, 2.9L, false},
      {Config(50, "USDT"), 3, "150 USDT\r + 3 KOB", 149, 3, false},
  };
  for (const TCase& c : cases) {
    // A new recorder for each case starts the counter and the alerts from zero; the global has to
    // follow it.
    Ui = std::make_shared<TDexUI>();
    norvex::UI = Ui;
    TDEXConfirmPaymentForm payment;
    TDexTokens tokens;
    for (size_t i = 0; i < c.Pairs; ++i)
      tokens.push_back(ListingEntry("ABC/C" + std::to_string(i), "A"));
    payment.ShowPayment(tokens, c.Config);
    EXPECT_EQ(payment.AmountText(), c.Label);
    ON_CALL(*Core, GetBalance(c.Config.ListingCurrency, true)).WillByDefault(Return(c.Balance));
    // When the listing is priced in KOB, one balance covers both parts, and a second default would
    // replace the first.
    if (c.Config.ListingCurrency != "KOB")
      ON_CALL(*Core, GetBalance("KOB", true)).WillByDefault(Return(c.Main));
    // Set before the click and verified within the same pass, so that the calls of one case are
    // not counted in the next.
    EXPECT_CALL(*Core, DEXRequestAddListing(_, _, _)).Times(c.Paid ? static_cast<int>(c.Pairs) : 0);
    payment.ContinueRectangleClick();
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
    EXPECT_EQ(Ui->Congratulations, c.Paid ? 1 : 0) << c.Label;
    EXPECT_EQ(Ui->Alerts,
              c.Paid ? std::vector<std::string>{} : std::vector<std::string>{"Insufficient funds"});
  }
}

TEST_F(ListingTest, FailedListingKeepsOnlyTheUnrequestedPairs) {
  TDEXConfirmPaymentForm payment;
  payment.ShowPayment(
      {ListingEntry("ABC/KOB", "A"), ListingEntry("ABC/USDT", "A"), ListingEntry("ABC/BTC", "A")},
      Config(100, "KOB"));
  // Three pairs cost 303 KOB, so the funds check passes and the failure can only come from the
  // second request.
  ON_CALL(*Core, GetBalance("KOB", true)).WillByDefault(Return(1000.0L));
  std::vector<std::string> paid;
  int calls = 0;
  ON_CALL(*Core, DEXRequestAddListing(_, _, _))
      .WillByDefault([&](const std::string& Token, const std::string& Counter, const TDexConfig&) {
        // The count goes up before the failure, so only the second call fails; the retry makes
        // calls three and four. A failed pair never reaches paid.
        if (++calls == 2) Require(false, "transfer failed");
        paid.push_back(Token + "/" + Counter);
      });
  // The failure stops at the screen and goes to the core's exception handling.
  EXPECT_CALL(*Core, HandleException(_));
  payment.ContinueRectangleClick();
  EXPECT_EQ(paid, std::vector<std::string>{"ABC/KOB"});
  // The pair already requested has left the list, while the failed one stays. The label follows: 2
  // x 100 + 2 = 202 KOB.
  ASSERT_EQ(payment.Pending().size(), 2u);
  EXPECT_EQ(payment.AmountText(), "202 KOB");
  EXPECT_EQ(Ui->Congratulations, 0);
  // Confirm again pays the rest, never the first pair twice.
  payment.ContinueRectangleClick();
  EXPECT_EQ(paid, (std::vector<std::string>{"ABC/KOB", "ABC/USDT", "ABC/BTC"}));
  EXPECT_EQ(Ui->Congratulations, 1);
}

}  // namespace
}  // namespace norvex::ui::test
