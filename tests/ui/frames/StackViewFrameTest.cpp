// The stack and scroll views: layout, the visible range and presses routed through the box.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include "FramesFixture.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"

namespace norvex::ui::test {
namespace {

// Counts the resizes of the object it is installed on. Returning false lets each event go on to
// that object, so watching does not change the layout.
class TCountResizes : public QObject {
 public:
  int Count = 0;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) ++Count;
    return false;
  }
};

// A scroll view 346 by 600 whose rows are plain children of its content: giving a button that
// parent is enough to put it in the stack. With rows of 40, fifteen fit in view.
class StackViewFrameTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    View = new TScrollViewFrame(Form.get());
    View->setGeometry(0, 0, 346, 600);
    View->show();
  }
  QPushButton* AddRow(int Height) {
    auto* row = new QPushButton(View->Content());
    row->setFixedHeight(Height);
    // The view is already on screen, and Qt does not show children added to a visible parent by
    // itself.
    row->show();
    return row;
  }
  std::vector<QPushButton*> Fill(int Count) {
    std::vector<QPushButton*> rows;
    for (int i = 0; i < Count; ++i) rows.push_back(AddRow(40));
    // Layout waits for the event loop, so the rows have their places only after this.
    QCoreApplication::processEvents();
    return rows;
  }
  QWidget* Viewport() const { return View->ScrollBox()->viewport(); }

  TScrollViewFrame* View = nullptr;
};

TEST_F(StackViewFrameTest, RowsStackAtTheirHeightsSkippingHiddenAndEmptyOnes) {
  QPushButton* a = AddRow(40);
  QPushButton* hidden = AddRow(40);
  hidden->hide();
  auto* empty = new QWidget(View->Content());
  empty->resize(100, 0);
  QPushButton* d = AddRow(30);
  // Builds 200 copies of "word ", a text of 1000 characters, long enough to wrap over several
  // lines at this width. Its height therefore depends on the width the stack gives it.
  auto* wrapped =
      new QLabel(QString(200, QChar('w')).replace(QChar('w'), "word "), View->Content());
  wrapped->setWordWrap(true);
  wrapped->show();
  QCoreApplication::processEvents();
  TStackViewFrame* stack = View->Content();
  EXPECT_EQ(a->geometry(), QRect(0, 0, stack->width(), 40));
  EXPECT_EQ(d->y(), 40);
  EXPECT_EQ(wrapped->y(), 70);
  EXPECT_EQ(wrapped->height(), wrapped->heightForWidth(stack->width()));
  EXPECT_GT(wrapped->height(), 40);
  EXPECT_EQ(stack->height(), 70 + wrapped->height() + TScrollViewFrame::kContentBottomPadding);
}

TEST_F(StackViewFrameTest, RefillRealignsOnceNotPerRow) {
  TCountResizes counter;
  View->Content()->installEventFilter(&counter);
  Fill(200);
  // Realigning for each row would resize the content 200 times. One resize shows that the
  // additions are gathered into a single pass.
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(View->Content()->height(), 200 * 40 + TScrollViewFrame::kContentBottomPadding);
  View->Content()->removeEventFilter(&counter);
}

TEST_F(StackViewFrameTest, VisibleRangeFollowsTheScrollBox) {
  TStackViewFrame* stack = View->Content();
  Fill(100);
  EXPECT_EQ(stack->FirstVisibleItem(), 0);
  // The last index is one past the last row in view. At 0 the bottom edge is 600, giving 15. At
  // 410 it is 1010, which cuts into row 25, so the result is 26, while row 10 is still partly
  // visible at the top. An empty stack gives 0 for both.
  EXPECT_EQ(stack->LastVisibleItem(), 15);
  View->ScrollBox()->verticalScrollBar()->setValue(400);
  EXPECT_EQ(stack->FirstVisibleItem(), 10);
  EXPECT_EQ(stack->LastVisibleItem(), 25);
  View->ScrollBox()->verticalScrollBar()->setValue(410);
  EXPECT_EQ(stack->FirstVisibleItem(), 10);
  EXPECT_EQ(stack->LastVisibleItem(), 26);
  stack->Clear();
  EXPECT_EQ(stack->FirstVisibleItem(), 0);
  EXPECT_EQ(stack->LastVisibleItem(), 0);
  EXPECT_TRUE(stack->Rows().empty());
}

TEST_F(StackViewFrameTest, PressReachesTheRowThroughTheBox) {
  const auto rows = Fill(100);
  int clicks = 0;
  QObject::connect(rows[2], &QPushButton::clicked, [&] { ++clicks; });
  // The middle of the row at index 2, which covers 80 to 120. The event goes to the viewport, so
  // the press reaches the button only if the stack passes it on.
  const QPoint at(50, 2 * 40 + 20);
  Press(Viewport(), at);
  EXPECT_TRUE(rows[2]->isDown());
  Release(Viewport(), at);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(rows[2]->isDown());
}

TEST_F(StackViewFrameTest, PressThatBecomesAScrollClicksNothing) {
  const auto rows = Fill(100);
  int clicks = 0;
  QObject::connect(rows[2], &QPushButton::clicked, [&] { ++clicks; });
  const QPoint at(50, 2 * 40 + 20);
  Press(Viewport(), at);
  // Scrolling while pressed must drop the pressed row at once, before the release, so that the
  // release finds nothing to click.
  View->ScrollBox()->verticalScrollBar()->setValue(30);
  EXPECT_FALSE(rows[2]->isDown());
  EXPECT_EQ(View->Content()->ClickControl(), nullptr);
  Release(Viewport(), at);
  EXPECT_EQ(clicks, 0);
}

TEST_F(StackViewFrameTest, PressOnAGlidingListOnlyStopsIt) {
  const auto rows = Fill(100);
  QScroller* scroller = QScroller::scroller(Viewport());
  scroller->scrollTo(QPointF(0, 2000), 2000);
  // Without a running glide the press would be an ordinary one and the checks below would prove
  // nothing.
  ASSERT_EQ(scroller->state(), QScroller::Scrolling);
  Press(Viewport(), {50, 20});
  EXPECT_EQ(View->Content()->ClickControl(), nullptr);
  // Every row is checked because the glide decides which one is under the point.
  for (QPushButton* row : rows) EXPECT_FALSE(row->isDown());
  Release(Viewport(), {50, 20});
  EXPECT_NE(scroller->state(), QScroller::Scrolling);
}

TEST_F(StackViewFrameTest, StackWithoutAScrollBoxShowsAndHitTestsEveryRow) {
  TStackViewFrame stack(Form.get());
  // The height of 10 is less than one row. The stack has to grow to hold all three, or the hit at
  // y = 50, inside the row from 40 to 80, would find nothing. With no scroll box the range covers
  // every row, 0 to 3.
  stack.resize(300, 10);
  std::vector<QPushButton*> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(new QPushButton(&stack));
    rows.back()->setFixedHeight(40);
  }
  stack.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(stack.ScrollBox(), nullptr);
  EXPECT_EQ(stack.FirstVisibleItem(), 0);
  EXPECT_EQ(stack.LastVisibleItem(), 3);
  EXPECT_EQ(stack.childAt(10, 50), rows[1]);
}

}  // namespace
}  // namespace norvex::ui::test
