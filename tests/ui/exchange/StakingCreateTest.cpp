// The new stake: its range, the amount edit and slider, the estimates, the pickers and what is
// sent.
#include <QLineEdit>
#include <QPushButton>

#include "ExchangeFixture.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/staking/AmountSlider.h"
#include "ui/staking/StakingCreateForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Eq;
using ::testing::Return;

constexpr int kCreateSliderWidth = 115;

class StakingCreateTest : public FeatureTest {
 protected:
  // Each test calls this itself, because the miners and periods must be set before the form is
  // made: the edits take their first values from them.
  void Make(TMiners Miners = {11, 22}, TStakingPeriods Periods = {1, 3, 12}) {
    ON_CALL(*Core, GetMiners()).WillByDefault(Return(Miners));
    ON_CALL(*Core, GetStakingPeriods()).WillByDefault(Return(Periods));
    // Through the shell, which the pickers' rows answer to.
    Shell->RegisterScreen(TScreen::StakingCreate, [] {
      // The fixed leap day makes the day counts exact: twelve calendar months from 29 February
      // 2024 end on 28 February 2025, 365 days later.
      return new TStakingCreateForm(nullptr, [] { return QDate(2024, 2, 29); });
    });
    Shell->ShowStakingCreate();
    Form = dynamic_cast<TStakingCreateForm*>(Shell->Screen(TScreen::StakingCreate));
    ASSERT_NE(Form, nullptr);
    Form->resize(346, 900);
    Form->Slider()->setFixedWidth(kCreateSliderWidth);
    QCoreApplication::processEvents();
  }
  QLineEdit* Edit(const char* Name) { return Child<QLineEdit>(Form, Name); }
  TSteppedAnimationDriver Driver;
  // Not owned by the test: the form comes from the shell's screen and is never deleted here.
  TStakingCreateForm* Form = nullptr;
};

TEST_F(StakingCreateTest, BalanceEqualToStakedGivesAnEmptyRange) {
  Make();
  Form->SetWallet("KOB", "a", "", 500);
  Form->SetStakingBalance("KOB", 500);
  EXPECT_EQ(Form->RangeEnd(), 0);
  EXPECT_DOUBLE_EQ(Form->Slider()->FillWidth(), 5);
  EXPECT_EQ(Text(Form, "Label10"), "0 KOB");
  // The press is near the far end of the track, yet an empty range can only give 0.
  QTest::mousePress(Form->Slider(), Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_EQ(Form->Value(), 0);
}

// The two amounts may arrive in either order. 300 staked against no balance gives 0 and not -300;
// once 1000 arrives, the range ends at 700. Balances of another symbol leave it alone.
TEST_F(StakingCreateTest, StakedBeforeBalanceNeverEndsBelowZero) {
  Make();
  Form->SetStakingBalance("KOB", 300);
  EXPECT_EQ(Form->RangeEnd(), 0);
  EXPECT_EQ(Text(Form, "Label9"), "0 KOB");
  Form->SetWallet("KOB", "a", "", 1000);
  EXPECT_EQ(Form->RangeEnd(), 700);
  Form->SetWallet("TEV", "a", "", 5);
  EXPECT_EQ(Form->RangeEnd(), 700);
}

TEST_F(StakingCreateTest, TypedAboveTheRangeKeepsTheText) {
  Make();
  Form->SetWallet("KOB", "a", "", 100);
  Edit("AmountEdit")->clear();
  QTest::keyClicks(Edit("AmountEdit"), "250");
  EXPECT_EQ(Edit("AmountEdit")->text(), "250");
  // The fill stops at the track's end, x 105, though 250 is more than the range of 100. The typed
  // text isn't corrected.
  EXPECT_DOUBLE_EQ(Form->Slider()->FillWidth(), 105);
  EXPECT_EQ(Text(Form, "Label10"), "100 KOB");
}

TEST_F(StakingCreateTest, SliderEndsAndMax) {
  Make();
  Form->SetWallet("KOB", "a", "", 100.5L);
  QTest::mousePress(Form->Slider(), Qt::LeftButton, {}, QPoint(110, 20));
  EXPECT_EQ(Form->Value(), 100.5L);
  EXPECT_EQ(Edit("AmountEdit")->text(), "100.5");
  // The button is still down from the press above, so this move is a drag.
  QTest::mouseMove(Form->Slider(), QPoint(56, 20));
  // (56 - 5) / 100 of 100.5 is 51.255, and positions inside the range give whole numbers. Only the
  // ends keep their decimals.
  EXPECT_EQ(Form->Value(), 51);  // 51.255 in between
  QTest::mouseRelease(Form->Slider(), Qt::LeftButton, {}, QPoint(56, 20));
  QTest::keyClick(Form->Slider(), Qt::Key_Left);
  // An arrow key moves by a twentieth of the range, 5.025 here. 51 less that is 45.975, which
  // comes out as 46.
  EXPECT_EQ(Form->Value(), 46);
  Click(Child<QPushButton>(Form, "Rectangle1"));
  EXPECT_EQ(Form->Value(), 100.5L);
}

TEST_F(StakingCreateTest, DollarLine) {
  Make();
  ON_CALL(*Core, GetRate(Eq("KOB"), Eq("USD"))).WillByDefault(Return(0.5L));
  Form->SetWallet("KOB", "a", "", 100);
  EXPECT_EQ(Text(Form, "Label5"), "$ 50.00");
  // The later ON_CALL takes precedence over the first, and the wallet is set again to make the
  // form work out the line anew. A rate of 0 means there is no rate, so no "$ 0.00" appears.
  ON_CALL(*Core, GetRate(_, _)).WillByDefault(Return(0));
  Form->SetWallet("KOB", "a", "", 100);
  EXPECT_EQ(Text(Form, "Label5"), "USD rate is not available");
}

TEST_F(StakingCreateTest, NoMinersStartsAtOneAndOpensNothing) {
  Make({});
  // With no miners to choose from, the edit falls back to 1 and the picker button does nothing.
  EXPECT_EQ(Edit("DelegateEdit")->text(), "1");
  Click(Child<QPushButton>(Form, "MinerRectangle"));
  EXPECT_FALSE(Form->MinerSheet()->DrawerShown());
}

TEST_F(StakingCreateTest, PickersWriteTheEditsAndClose) {
  Make();
  // The form starts with the first miner but the last period of the lists given to Make.
  EXPECT_EQ(Edit("DelegateEdit")->text(), "11");
  EXPECT_EQ(Edit("StakingPeriodEdit")->text(), "12");
  Click(Child<QPushButton>(Form, "MinerRectangle"));
  ASSERT_TRUE(Form->MinerSheet()->DrawerShown());
  // Two rows of 50 px and 138 px for the rest of the sheet make 238, so the height follows the
  // number of miners.
  EXPECT_EQ(Form->SelectMinerFrame()->height(), 2 * 50 + 138);
  Click(Form->SelectMinerFrame()->findChild<QPushButton*>("MinerItemFrame22"));
  // The drawer counts as shown until its glide has ended, so the animation runs before the check.
  RunGlides(400);
  EXPECT_EQ(Edit("DelegateEdit")->text(), "22");
  EXPECT_FALSE(Form->MinerSheet()->DrawerShown());
  Click(Child<QPushButton>(Form, "MonthsRectangle"));
  ASSERT_EQ(Form->SelectPeriodFrame()->Count(), 3u);
  EXPECT_EQ(Form->SelectPeriodFrame()->Rows()[0]->accessibleName(), "1 Month");
  EXPECT_EQ(Form->SelectPeriodFrame()->Rows()[1]->accessibleName(), "3 Months");
  Click(Form->SelectPeriodFrame()->Rows()[1]);
  EXPECT_EQ(Edit("StakingPeriodEdit")->text(), "3");
}

TEST_F(StakingCreateTest, SendsTwelveCalendarMonthsAndABadDelegateAsZero) {
  Make();
  Form->SetWallet("KOB", "a", "", 1000);
  Edit("AmountEdit")->clear();
  QTest::keyClicks(Edit("AmountEdit"), "200,5");
  Edit("DelegateEdit")->setText("miner");
  // Days are counted on the calendar from the fixed date, so twelve months give 365 and not 360.
  // The comma in "200,5" is read as a decimal point, and "miner", not being a number, is sent as
  // delegate 0.
  EXPECT_CALL(*Core, DoStakeToken(Eq("KOB"), 0, 365, Eq(200.5L))).Times(1);
  Click(Child<QPushButton>(Form, "StartWorkRectangle"));
  EXPECT_TRUE(Shown.empty());
}

TEST_F(StakingCreateTest, BadPeriodSendsNothing) {
  Make();
  Edit("AmountEdit")->clear();
  QTest::keyClicks(Edit("AmountEdit"), "5");
  // Negative or too long periods would reach the chain as negative or wrapped day counts.
  const char* periods[] = {"year", "-1", "-12", "69273667", "2147483647", "-2147483648"};
  EXPECT_CALL(*Core, DoStakeToken(_, _, _, _)).Times(0);
  for (const char* period : periods) {
    SCOPED_TRACE(period);
    // Emptied on each pass, so the size of 1 below means one message for this period and not a
    // running total.
    Shown.clear();
    Edit("StakingPeriodEdit")->setText(period);
    Click(Child<QPushButton>(Form, "StartWorkRectangle"));
    EXPECT_EQ(Shown.size(), 1u);
  }
}

// Zero is the lowest period accepted: it goes through as 0 days, while -1 in the test above is
// refused.
TEST_F(StakingCreateTest, ZeroMonthsSendsZeroDays) {
  Make();
  Form->SetWallet("KOB", "a", "", 1000);
  Edit("AmountEdit")->clear();
  QTest::keyClicks(Edit("AmountEdit"), "5");
  Edit("StakingPeriodEdit")->setText("0");
  EXPECT_CALL(*Core, DoStakeToken(Eq("KOB"), _, 0, Eq(5.0L))).Times(1);
  Click(Child<QPushButton>(Form, "StartWorkRectangle"));
}

}  // namespace
}  // namespace norvex::ui::test
