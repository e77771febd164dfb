// The busy, waiting and dialog overlays.
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "FramesFixture.h"
#include "app/AppRefs.h"
#include "ui/frames/DialogFrame.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/frames/WaitingFrame.h"

namespace norvex::ui::test {
namespace {

// The overlays are driven by the form and the fake clock of the shared fixture, with no setup
// beyond that.
class OverlaysTest : public FramesTest {};

TEST_F(OverlaysTest, ExecuteProgressAngles) {
  struct TCase {
    const char* Name;
    int64_t Size, Position;
    // The expected target, ignored for the busy cases. Progress maps to a share of 360 degrees,
    // but nothing done still shows 1 degree. The largest file guards the arithmetic: multiplying
    // its position by 360 as an integer would overflow.
    double Angle;
    bool Busy;
  };
  const TCase cases[] = {
      {"nothing done", 100, 0, 1, false},
      {"half", 100, 50, 180, false},
      {"all", 100, 100, 360, false},
      {"largest file", INT64_MAX, INT64_MAX / 2, 180, false},
      // No length to measure against: the busy ring, never a NaN angle.
      {"size 0", 0, 5, 1, true},
      {"size -1", -1, 5, 1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TExecuteFrame frame(Form.get());
    frame.Show(Form.get());
    frame.DoProcess(c.Size, c.Position);
    EXPECT_EQ(frame.IsBusyLoop(), c.Busy);
    if (!c.Busy) {
      // Reads the angle the ring is heading for, so the check holds without moving the clock.
      EXPECT_NEAR(frame.TargetAngle(), c.Angle, 1e-6);
    }
    EXPECT_FALSE(std::isnan(frame.TargetAngle()));
    frame.Hide();
  }
}

TEST_F(OverlaysTest, ExecuteBackKeyCancelsOnlyWhenOffered) {
  TExecuteFrame frame(Form.get());
  int cancels = 0;
  frame.SetOnCancel([&] { ++cancels; });
  frame.Show(Form.get());
  EXPECT_EQ(frame.geometry(), Form->rect());
  // Sent to whatever has the focus inside the form, so this also proves that the overlay took the
  // keyboard when it was shown.
  Key(Focused(), Qt::Key_Escape);
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(frame.IsOnForm());
  frame.SetCanCancel(true);
  Key(Focused(), Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  // Both Escapes stop at the overlay, including the first one, which cancelled nothing.
  EXPECT_TRUE(Form->Keys.empty());
  frame.Hide();
  EXPECT_FALSE(frame.IsOnForm());
}

TEST_F(OverlaysTest, WaitingNeverShowsLessThanAQuarter) {
  struct TCase {
    int64_t Current, Total;
    double Angle;
  };
  // 10 of 100 would be 36 degrees and is raised to 90, while 50 of 100 is above the floor and
  // stays at 180. A total of 0 or -1 cannot be divided by and also gives 90.
  const TCase cases[] = {{0, 100, 90},    {10, 100, 90}, {50, 100, 180},
                         {100, 100, 360}, {10, 0, 90},   {10, -1, 90}};
  for (const TCase& c : cases) {
    TWaitingFrame frame(Form.get());
    frame.ShowWait("Loading", Form.get());
    frame.DoProcess(c.Current, c.Total);
    EXPECT_NEAR(frame.TargetAngle(), c.Angle, 1e-6) << c.Current << "/" << c.Total;
  }
}

TEST_F(OverlaysTest, WaitingStatusLineGrowsAndShrinksTheCard) {
  TWaitingFrame frame(Form.get());
  frame.ShowWait("Loading", Form.get());
  Run(200);
  // Measured after the card has settled, so the later heights compare against a finished layout.
  const int base = frame.Layout1()->height();
  EXPECT_EQ(base, static_cast<int>(frame.SpaceHeight()) + TWaitingFrame::kActionHeight);
  frame.ShowStatus("12 of 40");
  Run(200);
  EXPECT_EQ(frame.Layout1()->height(), base + TWaitingFrame::kStatusHeight);
  frame.ShowStatus("");
  // One step of 100 ms lands in the middle of the glide, so the height must lie strictly between
  // the two ends. The second step completes the 200 ms.
  Advance(100);
  EXPECT_GT(frame.Layout1()->height(), base);
  EXPECT_LT(frame.Layout1()->height(), base + TWaitingFrame::kStatusHeight);
  Advance(100);
  EXPECT_EQ(frame.Layout1()->height(), base);
  // isVisibleTo looks at the label's own state up to the frame, so it does not depend on the form
  // being on screen.
  EXPECT_FALSE(frame.Label2()->isVisibleTo(&frame));
}

TEST_F(OverlaysTest, WaitingAgainOnTheSameFormAfterHideShowsAgain) {
  TWaitingFrame frame(Form.get());
  frame.ShowWait("First", Form.get());
  // Takes the frame off the form at once, with no fade to wait for. The next ShowWait must not
  // take the same form as a sign that it is still up.
  frame.HideWait();
  EXPECT_FALSE(frame.IsOnForm());
  frame.ShowWait("Second", Form.get());
  EXPECT_TRUE(frame.IsOnForm());
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.Label1()->text(), "Second");
}

TEST_F(OverlaysTest, WaitingSecondShowKeepsTheFrameAndResetsTheHead) {
  TWaitingFrame frame(Form.get());
  frame.ShowWait("First", Form.get());
  frame.ShowStatus("status");
  frame.ShowButton("Download");
  Run(200);
  // Called without a hide in between: the frame stays where it is, but the status and the button
  // of the first wait must not leak into the second.
  frame.ShowWait("Second", Form.get());
  Run(200);
  EXPECT_EQ(frame.Form(), Form.get());
  EXPECT_EQ(frame.Label1()->text(), "Second");
  EXPECT_FALSE(frame.Label2()->isVisibleTo(&frame));
  EXPECT_FALSE(frame.Rectangle1()->isVisibleTo(&frame));
  EXPECT_EQ(frame.Layout2()->height(), TWaitingFrame::kActionHeight);
}

TEST_F(OverlaysTest, WaitingBackKeyIsConsumedAndTheButtonStartsTheDownload) {
  auto core = std::make_shared<::testing::StrictMock<TDownloadCore>>();
  // The button reaches the core through this global. The strict mock would fail if Escape or
  // showing the button started a download.
  norvex::AppCore = core;
  TWaitingFrame frame(Form.get());
  frame.ShowWait("Loading", Form.get());
  Key(Focused(), Qt::Key_Escape);
  EXPECT_TRUE(frame.IsOnForm());
  EXPECT_TRUE(Form->Keys.empty());
  frame.ShowButton("Download");
  // The button row needs time to open before it can be pressed.
  Run(200);
  EXPECT_CALL(*core, DoDownload()).Times(1);
  const QPoint at = frame.Rectangle1()->rect().center();
  Press(frame.Rectangle1(), at);
  Release(frame.Rectangle1(), at);
  // Drops the global reference so that the local one is the last, and the mock checks its
  // expectation as this test ends.
  norvex::AppCore.reset();
}

TEST_F(OverlaysTest, DialogReplacesItsControlAndClosesOnTheTint) {
  TDialogFrame dialog(Form.get());
  auto* first = new QWidget;
  first->resize(200, 100);
  auto* second = new QWidget;
  second->resize(200, 120);
  dialog.ShowFrame(first, Form.get());
  dialog.ShowFrame(second, Form.get());
  EXPECT_EQ(dialog.DialogControl(), second);
  EXPECT_EQ(second->parentWidget(), &dialog);
  // The replaced control is hidden but still alive, since it is read here after the swap.
  EXPECT_FALSE(first->isVisible());
  Run(100);
  // The control is now a child of the dialog, so its geometry is already in the dialog's
  // coordinates.
  const QPoint inside = second->geometry().center();
  Press(&dialog, inside);
  Release(&dialog, inside);
  Run(100);
  EXPECT_TRUE(dialog.IsOnForm());
  // The corner lies outside the control, on the tint. The dialog leaves the form after the fade
  // that the next Run plays.
  Press(&dialog, {5, 5});
  Release(&dialog, {5, 5});
  Run(100);
  EXPECT_FALSE(dialog.IsOnForm());
}

TEST_F(OverlaysTest, DialogBackKeyHidesAndTabStaysInside) {
  auto* outside = new QPushButton("outside", Form.get());
  outside->move(0, 0);
  TDialogFrame dialog(Form.get());
  auto* control = new QWidget;
  control->resize(200, 100);
  auto* ok = new QPushButton("OK", control);
  auto* cancel = new QPushButton("Cancel", control);
  cancel->move(100, 0);
  dialog.ShowFrame(control, Form.get());
  // Three Tabs over two buttons force at least one wrap, which is where the focus could escape to
  // the button outside.
  for (int i = 0; i < 3; ++i) {
    Key(Focused(), Qt::Key_Tab);
    EXPECT_TRUE(Form->focusWidget() == ok || Form->focusWidget() == cancel);
  }
  Key(Focused(), Qt::Key_Escape);
  Run(100);
  EXPECT_FALSE(dialog.IsOnForm());
  EXPECT_TRUE(Form->Keys.empty());
}

}  // namespace
}  // namespace norvex::ui::test
