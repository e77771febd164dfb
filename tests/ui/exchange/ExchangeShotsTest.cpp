// Every cloud exchange, coin game and staking screen and sheet in the four languages at scale 1
// and 2, with long amounts: no cut or clipped text, nothing past the edge.
#include "../ShotSupport.h"
#include "ExchangeFixture.h"
#include "ui/exchange/CloudExchangeForm.h"
#include "ui/games/GameCoinForm.h"
#include "ui/staking/StakingCreateForm.h"
#include "ui/staking/StakingHomeFrames.h"
#include "ui/staking/StakingListForm.h"
#include "ui/staking/StakingStatisticFrame.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Return;

// Nine whole digits and four decimals make the amounts long enough to strain the labels. The tests
// divide it for related figures, so a half is 61728394.5617 and a tenth still has eight whole
// digits.
constexpr long double kLong = 123456789.1234L;

// Builds three stakes that differ in number, start day and open state. The third is already
// unstaked, so a screen that treats closed stakes differently gets both kinds from one call.
TStakings LongStakes() {
  TStakings stakes;
  for (int i = 1; i <= 3; ++i) {
    TStaking stake;
    stake.ID = i;
    stake.Num = i;
    stake.Symbol = "KOB";
    stake.Amount = kLong;
    stake.Profit = kLong / 10;
    stake.APY = 12.34L;
    stake.DelegateAccountID = 1234567;
    // The starts are days 45601 to 45603, so with 365 days the terms end on 45966 to 45968. That
    // lies past the 45700 clock given to the list form below, which keeps these stakes within
    // their term.
    stake.StakeDate = 45600 + i;
    stake.StakeDays = 365;
    // Only this flag closes a stake. UnstakeDate is filled on the open ones as well, so a date
    // there doesn't mean that the stake has ended.
    stake.Unstaked = i == 3;
    stake.UnstakeDate = 45650;
    stakes.push_back(stake);
  }
  return stakes;
}

class ExchangeShotsTest : public FeatureTest {
 protected:
  // These are defaults, not expectations: a form may ask for miners and periods as often as it
  // likes, or not at all, without failing a test.
  void SetUp() override {
    FeatureTest::SetUp();
    ON_CALL(*Core, GetMiners()).WillByDefault(Return(TMiners{1234567, 7654321}));
    ON_CALL(*Core, GetStakingPeriods()).WillByDefault(Return(TStakingPeriods{1, 3, 6, 12, 24}));
  }
};

// ShotAllLanguages gets a factory instead of a finished widget, so the texts are set inside the
// call. It hands back a collection that must be empty, and IsEmpty prints its contents when it
// isn't.
TEST_F(ExchangeShotsTest, CloudExchange) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TCloudExchangeForm>();
                    form->SetSymbol("KOB");
                    form->SetWallet("KOB", "a", "123456789.1234", kLong);
                    form->SetCloudBalance("a", kLong, "wKOB");
                    // A small amount with eight decimals strains the text differently from kLong,
                    // whose length is mostly whole digits.
                    form->SetCloudBalance("a", 0.00012345L, "ETH");
                    return form;
                  },
                  "exchange", "CloudExchange", "long",
                  {"TitleLabel", "TopMiddleRectangle", "Rectangle2", "Panel3", "AmountEdit",
                   "CommissionEdit", "ExchangeButton"}),
              IsEmpty());
  // One table holds three different frame classes because each Make returns a plain QWidget
  // pointer. State serves both as the name of the shot and as the message on a failure.
  const struct {
    const char* State;
    std::function<std::unique_ptr<QWidget>()> Make;
  } overlays[] = {
      {"confirm",
       [] {
         auto frame = std::make_unique<TExchangeConfirmFrame>();
         frame->DescriptionLabel()->setText(Q(GetTextFmt(750, {"123456789.1234 KOB"})));
         // DescriptionLabel() needs the typed pointer, so the text is set first and ownership
         // passes to the QWidget pointer afterwards.
         return std::unique_ptr<QWidget>(std::move(frame));
       }},
      {"success",
       [] { return std::unique_ptr<QWidget>(std::make_unique<TExchangeSuccessFrame>()); }},
      {"error",
       [] {
         auto frame = std::make_unique<TExchangeErrorFrame>();
         // This text is a literal and stays English in all four languages, unlike the confirm
         // text, which is looked up through GetTextFmt on each run of its factory.
         frame->DescriptionLabel()->setText("The service refused the exchange: not enough ETH");
         return std::unique_ptr<QWidget>(std::move(frame));
       }},
  };
  // EXPECT lets the loop go on after a bad overlay, and the streamed State tells which of the
  // three failed.
  for (const auto& overlay : overlays)
    EXPECT_THAT(ShotAllLanguages(overlay.Make, "exchange", "ExchangeOverlay", overlay.State,
                                 {"MessageLabel", "DescriptionLabel"}, 360),
                IsEmpty())
        << overlay.State;
}

TEST_F(ExchangeShotsTest, CoinGame) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TGameCoinForm>();
                    form->SetWallet("KOB", "a", "", kLong);
                    return form;
                  },
                  "games", "GameCoin", "long",
                  {"BalanceLabel", "Path2", "Path1", "Path5", "Path4", "BetEdit",
                   "CurrencyRectangle", "Layout4", "Viewport3D_1", "imgExit"},
                  900),
              IsEmpty());
  // The flag picks the win or the lose sheet in the constructor, and the shot's name follows it,
  // so the two outcomes get separate names.
  for (bool win : {true, false})
    EXPECT_THAT(ShotAllLanguages(
                    [win] {
                      auto sheet = std::make_unique<TCoinSheetFrame>(win);
                      sheet->SetBalance("KOB", kLong);
                      // All three amounts are at full length together, so no line of the sheet is
                      // left with a short text.
                      sheet->SetAmounts("KOB", kLong, kLong, kLong);
                      return sheet;
                    },
                    "games", win ? "CoinWin" : "CoinLose", "long", {"Label5", "CloseLayout"}, 420),
                IsEmpty());
}

TEST_F(ExchangeShotsTest, StakingScreens) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    // The fixed clock keeps the shots the same whatever day the tests run. Day
                    // 45700 falls between the start and the end of every stake from LongStakes.
                    auto form = std::make_unique<TStakingListForm>(nullptr, [] { return 45700.0; });
                    form->SetWallet("KOB", "a", "", kLong);
                    form->SetStakingBalance("KOB", kLong / 2);
                    form->DoUpdateStakingProfit(kLong, kLong / 100, 12.34L, 5);
                    // Open stakes alone get rows in this list, as StakingListTest checks, so the
                    // three stakes passed here give two rows.
                    form->DoUpdateStakings(LongStakes());
                    return form;
                  },
                  "staking", "StakingList", "long",
                  {"CaptionLabel", "TopMiddleRectangle", "StartWorkRectangle", "StakingList",
                   "TabBarFrame"},
                  1000),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TStakingCreateForm>();
                    form->SetWallet("KOB", "a", "", kLong);
                    // The range that can be staked is the balance less what is staked already.
                    // With half of kLong staked, 61728394.5617 KOB remain, so the range's end is a
                    // long text too.
                    form->SetStakingBalance("KOB", kLong / 2);
                    form->DoUpdateStakingProfit(kLong / 100, 12.34L);
                    return form;
                  },
                  "staking", "StakingCreate", "long",
                  {"AmountEdit", "Rectangle1", "Layout4", "DelegateEdit", "MinerRectangle",
                   "StakingPeriodEdit", "MonthsRectangle", "StartWorkRectangle"},
                  1300),
              IsEmpty());
  EXPECT_THAT(
      ShotAllLanguages(
          [] {
            auto frame = std::make_unique<TStakingStatisticFrame>();
            frame->SetStakingBalance("KOB", kLong);
            frame->DoUpdateStakingProfit(kLong / 100, 12.34L);
            // The chart gives an unstaked stake two bars, as StakingListTest checks, so these
            // three stakes make four bars.
            frame->DoUpdateStakings(LongStakes());
            return frame;
          },
          "staking", "StakingStatistic", "long", {"ClosedBar", "Layout3", "StartWorkRectangle"}),
      IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto frame = std::make_unique<TStakingSelectMonthsFrame>();
                    // Rows are named after their period, so the last one is PeriodItemFrame24. A
                    // change to these numbers must be carried into the widget names passed below.
                    frame->SetPeriods({1, 3, 6, 12, 24});
                    return frame;
                  },
                  "staking", "SelectPeriod", "five", {"HeaderText", "PeriodItemFrame24"}, 400),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto frame = std::make_unique<TStakingSelectMinerFrame>();
                    // The row name passed below contains the first of these ids, so the two must
                    // change together.
                    frame->SetMiners({1234567, 7654321});
                    return frame;
                  },
                  "staking", "SelectMiner", "two", {"HeaderText", "MinerItemFrame1234567"}, 300),
              IsEmpty());
}

TEST_F(ExchangeShotsTest, HomeFrames) {
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto frame = std::make_unique<TStakingStateFrame>();
                    // The symbol has to come first: the state frame ignores a wallet balance of
                    // any symbol but its own, and the amounts after it would be lost.
                    frame->SetStakingSymbol("KOB");
                    frame->SetWallet("KOB", kLong);
                    frame->SetStakingBalance("KOB", kLong / 3);
                    // The last argument is the hours left. 23 gives the line two digits and a
                    // plural form to fit.
                    frame->DoUpdateStakingProfit(kLong, kLong / 100, 12.34L, 23);
                    return frame;
                  },
                  "staking", "HomeStakingState", "long", {"Label4", "Rectangle2"}, 260),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto frame = std::make_unique<TStakingProfitFrame>();
                    frame->SetStakingSymbol("KOB");
                    frame->DoUpdateStakingProfit(1, 12.34L);
                    return frame;
                  },
                  "staking", "HomeStakingProfit", "long", {"Label2", "StartWorkRectangle"}, 260),
              IsEmpty());
}

}  // namespace
}  // namespace norvex::ui::test
