// The coin game: the bet slider and edit, the roll, the landing on the result and the sheets.
#include <QLineEdit>
#include <QPushButton>
#include <QVariantAnimation>

#include "ExchangeFixture.h"
#include "lib/Types.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/games/CoinWidgets.h"
#include "ui/games/GameCoinForm.h"
#include "ui/staking/AmountSlider.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Eq;

// The slider's track is 100 px: from x 5 to x 105.
constexpr int kCoinSliderWidth = 115;

// Runs the real form against the mocked core. Animation time moves only when a test advances
// Driver, so a roll can be stopped at a chosen moment.
class GameCoinTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    Form = std::make_unique<TGameCoinForm>();
    Form->resize(346, 900);
    Form->show();
    // The width is fixed after the form is shown, and pending events are then handled so the
    // layout settles. The x positions and fill widths in the tests depend on this size.
    Form->Slider()->setFixedWidth(kCoinSliderWidth);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The form is destroyed before the base fixture is torn down, while the fixture's own objects
    // can still be used.
    Form.reset();
    FeatureTest::TearDown();
  }
  void Balance(long double Amount) { Form->SetWallet("KOB", "addr", "", Amount); }
  // X is in the slider's own pixels. Press and release fall on the same point, so this is a plain
  // click without a drag.
  void Press(double X) {
    QTest::mousePress(Form->Slider(), Qt::LeftButton, {}, QPoint(static_cast<int>(X), 20));
    QTest::mouseRelease(Form->Slider(), Qt::LeftButton, {}, QPoint(static_cast<int>(X), 20));
  }
  static TCoinResult Result(TGameStatus Status, TCoinSide Win, long double Bet = 100,
                            long double Payout = 0) {
    TCoinResult result;
    result.Status = Status;
    result.WinSide = Win;
    result.BetAmount = Bet;
    result.WinAmount = Payout;
    // The text is filled for every status, so a win or a loss carries it too; the error test is
    // the one that looks for it in a dialog.
    result.StatusText = "game failed";
    return result;
  }
  // Rolls, lets one turn pass, delivers the result and runs the landing; returns its length.
  qint64 RollAndLand(const TCoinResult& Result) {
    Click(Child<QPushButton>(Form.get(), "Path5"));
    EXPECT_TRUE(Form->Spinning());
    Driver.AdvanceBy(1200);
    EXPECT_TRUE(Form->Spinning());  // no result yet: it keeps turning
    Form->DoResult(Result);
    Driver.AdvanceBy(1000);  // the current turn ends
    QVariantAnimation* landing = Form->Animation();
    // The landing is read only while the coin still turns. A form that stopped too early returns
    // 0, which matches neither expected length, instead of reading an animation that may be gone.
    const qint64 duration = Form->Spinning() ? landing->duration() : 0;
    // 4000 ms outlasts the longest landing expected here, 3600 ms, so the coin must be at rest
    // afterwards.
    Driver.AdvanceBy(4000);
    EXPECT_FALSE(Form->Spinning());
    return duration;
  }
  TSteppedAnimationDriver Driver;
  std::unique_ptr<TGameCoinForm> Form;
};

TEST_F(GameCoinTest, SliderAndDoubleBet) {
  Balance(0);
  // With no balance the range is empty, and the fill stays at the track's start, x 5, instead of
  // dividing by zero.
  EXPECT_DOUBLE_EQ(Form->Slider()->FillWidth(), 5);
  Click(Child<QPushButton>(Form.get(), "Path4"));
  EXPECT_EQ(Form->Value(), 0);

  Balance(50);
  Form->BetEdit()->clear();
  QTest::keyClicks(Form->BetEdit(), "30");
  Click(Child<QPushButton>(Form.get(), "Path4"));
  // Twice 30 would be 60, which is above the balance, so the bet stops at 50.
  EXPECT_EQ(Form->Value(), 50);
  EXPECT_EQ(Form->BetEdit()->text(), "50");

  Balance(50.75L);
  // A press beyond the track's end at x 105 counts as the end and gives the exact balance,
  // decimals included.
  Press(200);
  EXPECT_EQ(Form->Value(), 50.75L);
  EXPECT_EQ(Form->BetEdit()->text(), "50.75");
  Press(55);
  // x 55 is halfway along the track: (55 - 5) / 100 of 50.75 is 25.375, cut to the whole number
  // 25. The fill then follows the 25, not the mouse, and ends near 54.26.
  EXPECT_EQ(Form->Value(), 25);  // 25.375 inside the range
  EXPECT_DOUBLE_EQ(Form->Slider()->FillWidth(), 5 + 25 / 50.75 * 100);
}

TEST_F(GameCoinTest, NonNumberBetIsTheLowerBound) {
  Balance(50);
  Form->BetEdit()->clear();
  QTest::keyClicks(Form->BetEdit(), "abc");
  // Text that isn't a number counts as 0 but stays in the edit, so typing isn't disturbed.
  EXPECT_EQ(Form->Value(), 0);
  EXPECT_EQ(Form->BetEdit()->text(), "abc");
}

TEST_F(GameCoinTest, LandsOnTheWinningSide) {
  Balance(1000);
  // Each roll starts from where the last one left the coin.
  const struct {
    TCoinSide Win;
  } rolls[] = {{TCoinSide::Head}, {TCoinSide::Tail}, {TCoinSide::Tail}, {TCoinSide::Head}};
  // The starting face is read from the coin and not assumed, as the expected length of the first
  // landing depends on it.
  TCoinSide face = Form->Coin()->Face();
  for (const auto& roll : rolls) {
    const qint64 duration = RollAndLand(Result(TGameStatus::LOSE, roll.Win));
    EXPECT_EQ(Form->Coin()->Face(), roll.Win);
    // Landing on the face already shown takes twice as long as landing on the other. The third
    // roll is Tail after Tail and must take 3600 ms; the second and fourth change sides and take
    // 1800 ms.
    EXPECT_EQ(duration, face == roll.Win ? 3600 : 1800);
    face = roll.Win;
    // The result sheet must be closed and its glide finished before the next pass clicks the roll
    // button.
    Form->PickerView()->Close();
    RunGlides(400);
  }
}

TEST_F(GameCoinTest, WinSheetShowsThePayout) {
  Balance(1000);
  Form->BetEdit()->clear();
  QTest::keyClicks(Form->BetEdit(), "100");
  // No side is clicked, so Head is the form's default choice. The expectation must stand before
  // the roll, because the click on Path5 is what calls the core.
  EXPECT_CALL(*Core, DoCoinGame(TCoinSide::Head, Eq("KOB"), 0, 0, Eq(100.0L))).Times(1);
  RollAndLand(Result(TGameStatus::WIN, TCoinSide::Head, 100, 190));
  EXPECT_TRUE(Form->PickerView()->IsShowFrame(Form->WinFrame()));
  EXPECT_EQ(Form->WinFrame()->BetValue()->text(), "100 KOB");
  EXPECT_EQ(Form->WinFrame()->ResultValue()->text(), "+ 190 KOB");
  // The total is the payout less the bet, 190 - 100 = 90, while the result line shows the whole
  // payout.
  EXPECT_EQ(Form->WinFrame()->TotalValue()->text(), "+ 90 KOB");
  EXPECT_TRUE(Form->BetEdit()->isEnabled());
}

TEST_F(GameCoinTest, LoseSheetShowsTheBet) {
  Balance(1000);
  RollAndLand(Result(TGameStatus::LOSE, TCoinSide::Tail, 100));
  EXPECT_TRUE(Form->PickerView()->IsShowFrame(Form->LoseFrame()));
  // The trailing space belongs to the lose sheet's texts, and the comparison is exact. The win
  // sheet's texts have none.
  EXPECT_EQ(Form->LoseFrame()->BetValue()->text(), "100 KOB ");
  EXPECT_EQ(Form->LoseFrame()->ResultValue()->text(), "- 100 KOB ");
  EXPECT_EQ(Form->LoseFrame()->TotalValue()->text(), "- 100 KOB ");
  Click(Form->LoseFrame()->ContinueButton());
  RunGlides(400);
  EXPECT_FALSE(Form->PickerView()->DrawerShown());
}

TEST_F(GameCoinTest, ErrorShowsItsTextAndNoSheet) {
  Balance(1000);
  RollAndLand(Result(TGameStatus::ERROR, TCoinSide::Head));
  EXPECT_FALSE(Form->PickerView()->DrawerShown());
  // ASSERT stops the test here if no dialog came, since back() on an empty vector is undefined.
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.Messages.back().Text, "game failed");
}

TEST_F(GameCoinTest, RefusedBetDoesNotSpin) {
  Balance(10);
  // The core refuses the bet from inside the call. The message must reach the user, and the button
  // and edit must stay enabled so that another bet can be made.
  ON_CALL(*Core, DoCoinGame(_, _, _, _, _)).WillByDefault([](auto&&...) {
    Require(false, "Minimum bet is 1 KOB");
  });
  Click(Child<QPushButton>(Form.get(), "Path5"));
  EXPECT_FALSE(Form->Spinning());
  EXPECT_EQ(Shown, std::vector<std::string>{"Minimum bet is 1 KOB"});
  EXPECT_TRUE(Child<QPushButton>(Form.get(), "Path5")->isEnabled());
  EXPECT_TRUE(Form->BetEdit()->isEnabled());
}

TEST_F(GameCoinTest, LightModeAsksForLightData) {
  Balance(10);
  Form->BetEdit()->clear();
  QTest::keyClicks(Form->BetEdit(), "5");
  Click(Child<QPushButton>(Form.get(), "Path1"));
  // In this mode the same roll button asks the core for light coin data and must not start the
  // game itself, hence Times(0) on DoCoinGame.
  ON_CALL(*Core, GetNodeMode()).WillByDefault(::testing::Return(true));
  TLightCoinData sent;
  // The data is copied out of the callback so that its fields can be checked after the click
  // returns.
  EXPECT_CALL(*Core, RequestLightCoinData(_)).WillOnce([&](const TLightCoinData& D) { sent = D; });
  EXPECT_CALL(*Core, DoCoinGame(_, _, _, _, _)).Times(0);
  Click(Child<QPushButton>(Form.get(), "Path5"));
  EXPECT_EQ(sent.Side, TCoinSide::Tail);
  EXPECT_EQ(sent.Amount, 5);
  EXPECT_EQ(sent.Currency, "KOB");
}

TEST_F(GameCoinTest, CurrencyChangesOnlyWhileIdleAndBalancesOfOthersAreIgnored) {
  Balance(10);
  Form->SetWallet("TEV", "addr", "", 99);
  EXPECT_EQ(Text(Form.get(), "BalanceLabel"), "10 KOB");
  Click(Child<QPushButton>(Form.get(), "Path5"));
  Form->SetCurrency("TEV");
  // The roll is still running, so the change of currency is ignored and the result is settled in
  // the currency that was bet.
  EXPECT_EQ(Form->Symbol(), "KOB");
  Form->DoResult(Result(TGameStatus::LOSE, TCoinSide::Head));
  Driver.AdvanceBy(6000);
  Form->SetCurrency("TEV");
  EXPECT_EQ(Form->Symbol(), "TEV");
  // The 99 TEV sent earlier were dropped, not kept for later, so the new currency starts from zero
  // until its own balance arrives.
  EXPECT_EQ(Text(Form.get(), "BalanceLabel"), "0 TEV");
}

// OutlineText is static, so no form is needed. The points all lie between 0 and 1, and both texts
// begin with moves to the corners 0,0 and 1,1.
TEST(CoinSideButtonTest, OutlineFollowsTheSelection) {
  EXPECT_EQ(TCoinSideButton::OutlineText(true, 0).toStdString(),
            "M0,0 M1,1 M0.05,0 L1,0.1 L0.97,0.9 L0,1 Z");
  EXPECT_EQ(TCoinSideButton::OutlineText(false, 1).toStdString(),
            "M0,0 M1,1 M0.05,0.2 L0.95,0.1 L1,0.95 L0.03,0.9 Z");
}

TEST_F(GameCoinTest, EscapeClosesTheSheetAndArrowsStepTheBet) {
  Balance(1000);
  RollAndLand(Result(TGameStatus::LOSE, TCoinSide::Tail, 100));
  ASSERT_TRUE(Form->PickerView()->DrawerShown());
  // The key goes to a button inside the sheet, so the sheet must react to Escape even when a child
  // gets it first.
  QTest::keyClick(Form->LoseFrame()->ContinueButton(), Qt::Key_Escape);
  RunGlides(400);
  EXPECT_FALSE(Form->PickerView()->DrawerShown());

  Form->BetEdit()->clear();
  QTest::keyClicks(Form->BetEdit(), "0");
  QTest::keyClick(Form->Slider(), Qt::Key_Right);
  EXPECT_EQ(Form->Value(), 50);  // a twentieth of the balance
  QTest::keyClick(Form->Slider(), Qt::Key_Left);
  // The first Left returns from 50 to 0, and this second one must stay at 0 instead of going
  // negative.
  QTest::keyClick(Form->Slider(), Qt::Key_Left);
  EXPECT_EQ(Form->Value(), 0);
  EXPECT_EQ(Form->BetEdit()->text(), "0");
}

}  // namespace
}  // namespace norvex::ui::test
