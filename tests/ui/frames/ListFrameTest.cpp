// The list frame: its size from the content, taps, keys and the highlighted current row.
#include <QImage>
#include <QLabel>
#include <QListWidget>

#include "FramesFixture.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/frames/ListFrame.h"

namespace norvex::ui::test {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ListFrameTest : public FramesTest {};

TEST_F(ListFrameTest, HeightFollowsTheItems) {
  struct TCase {
    std::vector<std::string> Items;
    int List;
  };
  // Three rows of 40 make a list 120 high. With no rows the list takes no height, yet the title,
  // the line and both margins still count in the frame's.
  const TCase cases[] = {{{}, 0}, {{"mainnet", "testnet", "devnet"}, 120}};
  for (const TCase& c : cases) {
    TListFrame list(Form.get());
    list.SetContent("Network", c.Items);
    EXPECT_EQ(list.ListBox1()->height(), c.List);
    EXPECT_EQ(list.height(), c.List + TListFrame::kTitleHeight + TListFrame::kLineHeight +
                                 2 * TListFrame::kListMargin);
    EXPECT_EQ(list.Label1()->text(), "Network");
    // Filling the list chooses nothing: -1 means no row yet.
    EXPECT_EQ(list.ItemIndex(), -1);
  }
}

TEST_F(ListFrameTest, TapSetsTheIndexAndReportsTheChoiceOnce) {
  TListFrame list(Form.get());
  list.resize(300, 10);
  list.SetContent("Network", {"mainnet", "testnet", "devnet"});
  list.show();
  std::vector<int> changes;
  list.SetOnChange([&](TListFrame* Frame) { changes.push_back(Frame->ItemIndex()); });
  // A list widget receives its mouse events on the viewport, so the points below are in the
  // viewport's coordinates.
  QWidget* viewport = list.ListBox1()->viewport();
  // The middle of the second row: 40 + 20 = 60.
  const QPoint row1(150, TListFrame::kItemHeight + TListFrame::kItemHeight / 2);
  Press(viewport, row1);
  // The press already moves the index, but the change is reported on release, when the choice is
  // final.
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_TRUE(changes.empty());
  Release(viewport, row1);
  EXPECT_EQ(changes, std::vector<int>{1});
  // A press that ends on another row chooses nothing.
  Press(viewport, {150, 10});
  // From row 0 at y 10 to row 2 at y 100. The list of changes must keep its single entry.
  Release(viewport, {150, 100});
  EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(ListFrameTest, PressRipplesUnderTheRowTextAndReleaseLetsItGo) {
  TListFrame list(Form.get());
  list.resize(300, 10);
  list.SetContent("Network", {"mainnet", "testnet"});
  list.show();
  QWidget* viewport = list.ListBox1()->viewport();
  const QPoint row1(40, TListFrame::kItemHeight + 5);
  Press(viewport, row1);
  ASSERT_NE(list.Row(1), nullptr);
  EXPECT_EQ(list.Ani().Target(), list.Row(1));
  EXPECT_EQ(list.Ani().Phase(), TTouchAnimation::TPhase::Press);
  // The ripple is the row's lowest child: the text label stays above it.
  QWidget* layer = list.Ani().PaintLayer();
  ASSERT_NE(layer, nullptr);
  // Qt paints children in list order, so index 0 lies under its siblings.
  EXPECT_EQ(list.Row(1)->children().indexOf(layer), 0);
  EXPECT_EQ(list.Row(1)->findChild<QLabel*>()->text(), "testnet");
  Release(viewport, row1);
  // No time has passed since the release, so the ripple must still be fading rather than cut off.
  EXPECT_NE(list.Ani().Phase(), TTouchAnimation::TPhase::Idle);
  // New content drops the rows, and the ripple with them.
  list.SetContent("Network", {"devnet"});
  // The layer was a child of a row that is now gone, so the animation has to forget it rather than
  // keep a dangling pointer.
  EXPECT_EQ(list.Ani().PaintLayer(), nullptr);
}

TEST_F(ListFrameTest, ArrowsMoveTheChoiceAndEnterMakesIt) {
  TListFrame list(Form.get());
  list.SetContent("Network", {"mainnet", "testnet"});
  int changes = 0;
  list.SetOnChange([&](TListFrame*) { ++changes; });
  // Starting from -1, three presses on two rows go 0, 1, 1: the choice stops at the last row and
  // does not wrap.
  Key(&list, Qt::Key_Down);
  Key(&list, Qt::Key_Down);
  Key(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 1);
  Key(&list, Qt::Key_Up);
  Key(&list, Qt::Key_Return);
  EXPECT_EQ(list.ItemIndex(), 0);
  // Moving with the arrows reports nothing; the single report comes from Return.
  EXPECT_EQ(changes, 1);
}

TEST_F(ListFrameTest, CurrentRowIsHighlighted) {
  TListFrame list(Form.get());
  list.resize(300, 10);
  list.SetContent("Network", {"mainnet", "testnet", "devnet"});
  list.SetItemIndex(2);
  list.show();
  QWidget* viewport = list.ListBox1()->viewport();
  const QImage image = viewport->grab().toImage();
  // Samples a point 4 px into the row's corner, clear of the text. Row 2 is read at y 2 * 40 + 4 =
  // 84.
  const auto at = [&](int Row) {
    return QColor(image.pixel(4, Row * TListFrame::kItemHeight + 4));
  };
  EXPECT_EQ(at(2), list.HighlightColor());
  EXPECT_NE(at(0), list.HighlightColor());
  EXPECT_NE(at(1), list.HighlightColor());
}

}  // namespace
}  // namespace norvex::ui::test
