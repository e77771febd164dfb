// The home screen's staking frames as the home screen gets them.
#include <QLabel>
#include <QPushButton>

#include "ExchangeFixture.h"
#include "ui/staking/StakingHomeFrames.h"

namespace norvex::ui::test {
namespace {

class HomeStakingFramesTest : public FeatureTest {};

TEST_F(HomeStakingFramesTest, StateFrameIgnoresOtherSymbolsAndKeepsItsBarInside) {
  QWidget host;
  auto frame = CreateStakingStateFrame(&host);
  // The factory returns the interface that the home screen uses; the cast reaches Bar() for
  // measuring.
  auto* state = dynamic_cast<TStakingStateFrame*>(frame.get());
  ASSERT_NE(state, nullptr);
  state->resize(300, 200);
  frame->SetStakingSymbol("KOB");
  frame->SetStakingBalance("KOB", 40);
  frame->SetWallet("TEV", 1000);
  host.resize(320, 300);
  host.show();
  // A 200 px bar makes the widths easy to work out: 40 of 100 KOB fills 80 px.
  state->Bar()->resize(200, state->Bar()->height());
  EXPECT_EQ(state->Bar()->Fill()->width(), 0);  // no balance yet
  EXPECT_EQ(Text(state, "Label2"), "40 / 0 KOB");
  frame->SetWallet("KOB", 100);
  EXPECT_EQ(state->Bar()->Fill()->width(), 80);
  frame->SetStakingBalance("KOB", 150);
  // 150 staked of 100 would be 300 px, so the fill is held at the bar's full width.
  EXPECT_EQ(state->Bar()->Fill()->width(), 200);
  EXPECT_EQ(Text(state, "Label4"), "KOB Staking");
}

TEST_F(HomeStakingFramesTest, HoursLeftByThePluralRule) {
  QWidget host;
  auto frame = CreateStakingStateFrame(&host);
  frame->SetStakingSymbol("KOB");
  const struct {
    int32_t Hours;
    const char* Text;
  } cases[] = {{1, "1 hour left"}, {2, "2 hours left"}, {5, "5 hours left"}};
  // The repeated calls also show that a new update replaces the old text. In English only 1 takes
  // the singular.
  for (const auto& c : cases) {
    frame->DoUpdateStakingProfit(10, 2, 8.5L, c.Hours);
    EXPECT_EQ(Text(frame->Widget(), "Label5"), c.Text);
  }
  EXPECT_EQ(Text(frame->Widget(), "Label3"), "Profit: + 2 KOB");
  EXPECT_EQ(Text(frame->Widget(), "Label1"), "+ 8.5% APY");
}

TEST_F(HomeStakingFramesTest, ProfitFrameNamesTheMinimumAndOpens) {
  QWidget host;
  auto frame = CreateStakingProfitFrame(&host);
  frame->SetStakingSymbol("KOB");
  frame->DoUpdateStakingProfit(3, 12);
  // The minimum in the text stays 100000 whatever the first argument is; here it is 3.
  EXPECT_EQ(Text(frame->Widget(), "Label2"), "Stake from 100000 KOB and getting profit");
  EXPECT_EQ(Text(frame->Widget(), "Label1"), "+ 12% APY");
  int opened = 0;
  frame->OnOpen = [&] { ++opened; };
  host.show();
  // The frame opens nothing itself: the click only calls OnOpen, which its host sets.
  Click(Child<QPushButton>(frame->Widget(), "StartWorkRectangle"));
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace norvex::ui::test
