// The staking list and the statistic sheet: rows kept across rebuilds, the summary, unstaking
// from a row and from the sheet, and the chart.
#include <QDate>
#include <QLocale>
#include <QPushButton>

#include "ExchangeFixture.h"
#include "lib/Types.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/staking/StakingHomeFrames.h"
#include "ui/staking/StakingListForm.h"
#include "ui/staking/StakingStatisticFrame.h"
#include "ui/util/DateText.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;

// 2025-01-01 noon as a date-time value.
constexpr TDateTime kToday = 45658.5;

// By default a stake began ten days ago with a term of 30, so 20 days are left. UnstakeDate is set
// even on open stakes; the Unstaked flag decides whether a stake is closed.
TStaking ListStake(int64_t ID, long double Amount, TDateTime Date = kToday - 10, int32_t Days = 30,
                   bool Unstaked = false) {
  TStaking stake;
  stake.ID = ID;
  stake.Num = static_cast<int32_t>(ID);
  stake.Symbol = "KOB";
  stake.Amount = Amount;
  stake.StakeDate = Date;
  stake.StakeDays = Days;
  stake.Unstaked = Unstaked;
  stake.UnstakeDate = Date + 1;
  stake.DelegateAccountID = 7;
  return stake;
}

class StakingListTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    // The form takes its clock from this function, which makes the ages of the stakes exact and
    // independent of the real date.
    Form = std::make_unique<TStakingListForm>(nullptr, [] { return kToday; });
    Form->resize(346, 900);
    Form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Form.reset();
    FeatureTest::TearDown();
  }
  QLabel* RowLabel(TStakingItemFrame* Row, const char* Name) { return Child<QLabel>(Row, Name); }
  TSteppedAnimationDriver Driver;
  std::unique_ptr<TStakingListForm> Form;
};

TEST_F(StakingListTest, SameIdsKeepTheirRowsAndUnstakedGetNone) {
  Form->DoUpdateStakings(
      {ListStake(1, 100), ListStake(2, 200), ListStake(3, 50, kToday - 5, 30, true)});
  // The row pointers are kept to compare with those after the next update. The same address means
  // that the widget was reused and not built again.
  const auto first = Form->Rows();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(Text(Form.get(), "Label7"), "2");
  // Stake 1 changes its amount, 3 is gone and 4 is new, so one update covers a refresh, a removal
  // and an addition.
  Form->DoUpdateStakings({ListStake(1, 150), ListStake(2, 200), ListStake(4, 10)});
  const auto second = Form->Rows();
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], first[0]);
  EXPECT_EQ(second[1], first[1]);
  // A reused row must still take the new amount. The 7 in brackets is the stake's delegate
  // account.
  EXPECT_EQ(RowLabel(second[0], "Label12")->text(), "150 KOB (7)");
  Form->DoUpdateStakings({ListStake(2, 200)});
  ASSERT_EQ(Form->Rows().size(), 1u);
  EXPECT_EQ(Form->Rows()[0], first[1]);
  // The rows sit one under the other.
  EXPECT_EQ(Form->StakingList()->height(), Form->Rows()[0]->height());
}

TEST_F(StakingListTest, EndDateAndProfitColour) {
  // The first two stakes have no term and lie on either side of the 90-day limit, at 89 and 91
  // days. The third is 31 days into a term of 30, so one day over.
  Form->DoUpdateStakings({ListStake(1, 100, kToday - 89, 0), ListStake(2, 100, kToday - 91, 0),
                          ListStake(3, 100, kToday - 31, 30)});
  const auto rows = Form->Rows();
  ASSERT_EQ(rows.size(), 3u);
  // No term: the end is the start; late only after 90 days.
  const std::string start =
      FormatShortDate(QDate(1899, 12, 30).addDays(static_cast<int>(kToday - 89))).toStdString();
  // The expected date counts days from 30 December 1899, day zero of TDateTime, with the half day
  // for noon cut off. kToday - 89 is 45569.5, so day 45569, which is 4 October 2024.
  EXPECT_EQ(RowLabel(rows[0], "Label2")->text().toStdString(), "To " + start);
  EXPECT_EQ(RowLabel(rows[0], "Label13")->property("stakeTerm").toString(), "within");
  EXPECT_EQ(RowLabel(rows[1], "Label13")->property("stakeTerm").toString(), "over");
  EXPECT_EQ(RowLabel(rows[2], "Label13")->property("stakeTerm").toString(), "over");
}

TEST_F(StakingListTest, SummaryOfOtherSymbolsIsIgnored) {
  Form->SetWallet("KOB", "a", "", 1000);
  Form->SetStakingBalance("KOB", 250);
  Form->SetStakingBalance("TEV", 999);
  Form->DoUpdateStakingProfit(12, 1.5L, 10, 5);
  EXPECT_EQ(Text(Form.get(), "Label3"), "250 / 1000 KOB");
  // 250 of 1000 is 25.00%. Had the 999 TEV been accepted, this would be 99.90%.
  EXPECT_EQ(Text(Form.get(), "Label8"), "25.00%");
  EXPECT_EQ(Text(Form.get(), "Label4"), "+ 10% APY");
  EXPECT_EQ(Text(Form.get(), "Label2"), "+ 12 KOB");
  EXPECT_EQ(Text(Form.get(), "Label15"), "5 hours");
}

TEST_F(StakingListTest, BarIsEmptyBeforeTheBalance) {
  Form->SetStakingBalance("KOB", 250);
  // The staked amount can arrive before the balance. The share is then 0 instead of a division by
  // zero.
  EXPECT_EQ(Text(Form.get(), "Label8"), "0.00%");
  EXPECT_EQ(Child<QWidget>(Form.get(), "Rectangle3")->width(), 0);
}

TEST_F(StakingListTest, StopUnstakesOnceThenFades) {
  Form->DoUpdateStakings({ListStake(1, 100), ListStake(2, 200)});
  TStakingItemFrame* row = Form->Rows()[0];
  // A click on the row shows its stop button.
  QTest::mouseClick(Form->StakingList(), Qt::LeftButton, {}, QPoint(20, row->height() / 2));
  // The button slides in over time, so the animation must run before the button can be clicked.
  Driver.AdvanceBy(300);
  EXPECT_TRUE(row->ActionsShown());
  ASSERT_TRUE(row->StopButton()->isVisible());
  EXPECT_CALL(*Core, DoUnstakeToken(1)).Times(1);
  Click(row->StopButton());
  // The second click comes while the row is leaving and must not send another unstake, which
  // Times(1) above checks.
  Click(row->StopButton());
  // 100 ms is partway through the fade, so its value must be strictly between the two ends.
  Driver.AdvanceBy(100);
  EXPECT_GT(row->Fade(), 0);
  EXPECT_LT(row->Fade(), 1);
  // The row below slides up while it fades.
  EXPECT_LT(Form->Rows()[1]->y(), row->height());
  Driver.AdvanceBy(300);
  // The faded row is removed by a deferred delete, which these pending events carry out. Row 2 is
  // then alone and sits at the top.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Form->Rows().size(), 1u);
  EXPECT_EQ(Form->Rows()[0]->StakeID(), 2);
  EXPECT_EQ(Form->Rows()[0]->y(), 0);
}

class StakingStatisticTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    Frame = std::make_unique<TStakingStatisticFrame>();
    Frame->resize(346, 600);
    Frame->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Frame.reset();
    FeatureTest::TearDown();
  }
  std::unique_ptr<TStakingStatisticFrame> Frame;
};

TEST_F(StakingStatisticTest, StopStakingUnstakesEveryOpenStake) {
  Frame->DoUpdateStakings(
      {ListStake(1, 100), ListStake(2, 50, kToday - 3, 30, true), ListStake(3, 10)});
  ::testing::InSequence order;
  EXPECT_CALL(*Core, DoUnstakeToken(1));
  EXPECT_CALL(*Core, DoUnstakeToken(3));
  Click(Child<QPushButton>(Frame.get(), "StartWorkRectangle"));
}

// The first press sends 1, is refused at 3 and stops before 4. The second goes on with 3 and 4 but
// not with 1. The third finds nothing left to send.
TEST_F(StakingStatisticTest, StopStakingTwiceSendsEachUnstakeOnce) {
  Frame->DoUpdateStakings({ListStake(1, 100), ListStake(3, 10), ListStake(4, 5)});
  // The core refuses stake 3 once: a second press retries it and what was not sent yet.
  bool refuse = true;
  ::testing::InSequence order;
  EXPECT_CALL(*Core, DoUnstakeToken(1));
  // Two expectations for stake 3 stand in sequence: this one takes the refused call, the next one
  // the retry. The flag is captured by reference, so the test can change it between presses.
  EXPECT_CALL(*Core, DoUnstakeToken(3)).WillOnce([&](int64_t) {
    Require(!refuse, "Not signed in");
  });
  EXPECT_CALL(*Core, DoUnstakeToken(3));
  EXPECT_CALL(*Core, DoUnstakeToken(4));
  auto* stop = Child<QPushButton>(Frame.get(), "StartWorkRectangle");
  Click(stop);
  EXPECT_EQ(Shown.size(), 1u);
  refuse = false;
  Click(stop);
  // Each expectation has already had its one call, so any unstake sent by this press would fail
  // the test.
  Click(stop);
}

TEST_F(StakingStatisticTest, ChartReservesThreeBarsAndCountsUnstakesTwice) {
  Frame->DoUpdateStakings({ListStake(1, 100)});
  const double column = TStakingChart::kColumnWidth;
  // One bar still gets the width of three columns, each with a 10 px gap, so a short chart doesn't
  // shrink.
  EXPECT_EQ(Frame->Chart()->width(), static_cast<int>(3 * (column + 10)));
  EXPECT_EQ(Frame->Chart()->Bars().size(), 1u);
  Frame->DoUpdateStakings({ListStake(1, 100), ListStake(2, 50, kToday - 3, 30, true)});
  // The open stake gives one bar and the unstaked one gives two, so two stakes make three bars.
  EXPECT_EQ(Frame->Chart()->Bars().size(), 3u);
  Frame->DoUpdateStakings({ListStake(1, 0), ListStake(2, 0)});
  // With every amount 0 there is no largest value to scale by; each bar then keeps a least height
  // equal to the column's width.
  for (const QRectF& bar : Frame->Chart()->Bars()) EXPECT_EQ(bar.height(), column);
}

TEST_F(StakingStatisticTest, ShownAndHiddenThroughTheShell) {
  auto host = std::make_unique<QWidget>();
  Shell->ShowForm(host.get(), false);
  Shell->ShowStakingStatistic();
  auto* picker = host->findChild<TPickerViewFrame*>("StakingStatisticPicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->DrawerShown());
  Shell->HideStakingStatistic();
  EXPECT_FALSE(picker->DrawerShown());
  // The host is destroyed inside the test, before the fixture is torn down.
  host.reset();
}

TEST_F(StakingStatisticTest, LogoutDropsTheSheetAndItsStakes) {
  auto host = std::make_unique<QWidget>();
  Shell->ShowForm(host.get(), false);
  Shell->ShowStakingStatistic();
  ASSERT_EQ(host->findChildren<QWidget*>("StakingStatisticFrame").size(), 1);
  // The stake reaches the sheet through the shell, so the first sheet holds something that it
  // could unstake.
  Shell->DoUpdateStakings({ListStake(7, 100)});
  Shell->DoLogout();
  // The old sheet is deleted by a posted event. Until that has run, findChildren could still
  // return it next to the new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The next account's sheet must not stop the last account's stakes.
  Shell->ShowForm(host.get(), false);
  Shell->ShowStakingStatistic();
  const auto sheets = host->findChildren<QWidget*>("StakingStatisticFrame");
  // Exactly one sheet proves that the old one is gone and that the click below lands on the new
  // one, which was given no stakes.
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_CALL(*Core, DoUnstakeToken(_)).Times(0);
  Click(Child<QPushButton>(sheets.front(), "StartWorkRectangle"));
  host.reset();
}

}  // namespace
}  // namespace norvex::ui::test
