// The switch: taps, drags and flicks always rest at an end; OnChange once per change.
#include <QHBoxLayout>
#include <QLabel>

#include "FramesFixture.h"
#include "ui/frames/SwitchFrame.h"

namespace norvex::ui::test {
namespace {

// The tests drive a single switch with pointer, keys or calls, and Changes keeps the state it
// reports at each OnChange. Comparing that list with the final state shows both the outcome and
// how often it was raised.
class SwitchFrameTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Switch = new TStyledSwitchFrame(Form.get());
    Switch->show();
    Switch->OnChange = [this](TSwitchFrame* Frame) { Changes.push_back(Frame->IsChecked()); };
  }
  void Drag(int From, int To, int Steps, int Ms, int HoldMs = 0) {
    Press(Switch, QPoint(From, 20));
    // With no steps the loop is skipped and the drag is a plain press and release.
    for (int i = 1; i <= Steps; ++i) {
      Advance(Ms);
      Move(Switch, QPoint(From + (To - From) * i / Steps, 20));
    }
    for (int held = 0; held < HoldMs; held += 20) {
      Advance(20);
      Move(Switch, QPoint(To, 20));
    }
    Release(Switch, QPoint(To, 20));
    Run(300);
  }

  TStyledSwitchFrame* Switch = nullptr;
  std::vector<bool> Changes;
};

TEST_F(SwitchFrameTest, StartsOffWithTheThumbAtTheLeft) {
  // 87 wide with a 35 thumb: 52 of travel.
  EXPECT_DOUBLE_EQ(Switch->Travel(), 52);
  EXPECT_DOUBLE_EQ(Switch->TumbX(), 0);
  EXPECT_FALSE(Switch->ActiveImage()->isVisibleTo(Switch));
  EXPECT_TRUE(Switch->InactiveImage()->isVisibleTo(Switch));
}

TEST_F(SwitchFrameTest, PointerDecidesTheState) {
  struct TCase {
    const char* Name;
    int From, To, Steps, Ms, HoldMs;
    bool On;
  };
  // The middle of the travel is 26. The slow drags move the thumb by 30 and by 22, so they rest at
  // opposite ends. The flick covers only 14, short of the middle, but takes 16 ms, so its
  // direction decides.
  const TCase cases[] = {
      {"a tap toggles", 20, 20, 0, 0, 0, true},
      {"a move shorter than the dead zone is a tap", 20, 28, 1, 60, 0, true},
      {"slow drag just past the middle", 10, 40, 5, 60, 200, true},
      {"slow drag just before the middle", 10, 32, 5, 60, 200, false},
      {"a fast flick decides by its direction", 20, 34, 2, 8, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Switch->SetIsChecked(false);
    Run(300);
    // Returning to off after an "on" case raises a change of its own, which must not be counted
    // for the next drag.
    Changes.clear();
    Drag(c.From, c.To, c.Steps, c.Ms, c.HoldMs);
    EXPECT_EQ(Switch->IsChecked(), c.On);
    EXPECT_EQ(Changes.size(), c.On ? 1u : 0u);
    // Always at rest at an end.
    EXPECT_DOUBLE_EQ(Switch->TumbX(), c.On ? 52 : 0);
    EXPECT_EQ(Switch->ActiveImage()->isVisibleTo(Switch), c.On);
  }
}

TEST_F(SwitchFrameTest, FlickTowardsOffWinsOverThePosition) {
  Switch->SetIsChecked(true);
  Run(300);
  Changes.clear();
  // The thumb ends past the middle, but the flick runs towards off.
  Drag(60, 46, 2, 8);
  EXPECT_FALSE(Switch->IsChecked());
  EXPECT_EQ(Changes, std::vector<bool>{false});
}

TEST_F(SwitchFrameTest, SettingTheValueRaisesOnceBeforeTheGlideEnds) {
  bool moving = false;
  Switch->OnChange = [&](TSwitchFrame* Frame) {
    Changes.push_back(Frame->IsChecked());
    moving = Frame->Motion().IsMoving();
  };
  // Setting the value it already has raises nothing. A real change is reported inside the call,
  // while the thumb is still moving, so a handler must not expect it at its end yet.
  Switch->SetIsChecked(false);
  EXPECT_TRUE(Changes.empty());
  Switch->SetIsChecked(true);
  EXPECT_EQ(Changes, std::vector<bool>{true});
  EXPECT_TRUE(moving);
  Run(300);
  EXPECT_DOUBLE_EQ(Switch->TumbX(), 52);
  Switch->SetIsChecked(true);
  EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(SwitchFrameTest, ResizePutsTheThumbAtItsEndWithoutAGlide) {
  Switch->SetIsChecked(true);
  // No time runs after the value is set, so the resize arrives during the glide. It must end that
  // glide and put the thumb at the new end, 100 - 35 = 65.
  Switch->resize(100, 40);
  EXPECT_DOUBLE_EQ(Switch->TumbX(), 65);
  EXPECT_FALSE(Switch->Motion().IsMoving());
}

// The start, node and NFT screens put it between two stretching captions.
TEST_F(SwitchFrameTest, KeepsItsSizeBetweenStretchingCaptions) {
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  layout->addWidget(new QLabel(QStringLiteral("Light")), 1);
  // Made without a parent: the layout gives it to the row, which frees it. It has no stretch
  // factor, so the captions share the spare width.
  auto* inRow = new TStyledSwitchFrame;
  layout->addWidget(inRow);
  layout->addWidget(new QLabel(QStringLiteral("Normal")), 1);
  row.resize(346, 60);
  row.show();
  QApplication::processEvents();
  EXPECT_EQ(inRow->width(), TStyledSwitchFrame::kWidth);
  EXPECT_GE(inRow->height(), TStyledSwitchFrame::kTrackHeight);
}

TEST_F(SwitchFrameTest, SpaceToggles) {
  Key(Switch, Qt::Key_Space);
  // The second press comes before the first glide has ended and still toggles back, with one
  // change for each press.
  Key(Switch, Qt::Key_Space);
  EXPECT_EQ(Changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace norvex::ui::test
