/*
 * Checks the arc widget in two ways: by painting it into an image and sampling points on the ring,
 * and by moving a stepped clock forward and reading the angles. No test waits for real time, so
 * the position after a given number of milliseconds can be predicted. Angles are in degrees, with
 * -90 at the top and positive sweeps running clockwise.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtMath>

#include "ui/anim/SteppedDriver.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {
namespace {

class ArcFrameTest : public ::testing::Test {
 protected:
  // A 60 x 60 widget with a ring 6 wide puts the middle of the ring at radius 27. The disc is
  // transparent so that blue pixels can come from the ring alone.
  ArcFrameTest() {
    arc.resize(60, 60);
    arc.SetDiscColor(Qt::transparent);
    arc.SetRingColor(Qt::blue);
    arc.SetRingWidth(6);
  }
  // Whether the ring covers the point at Degrees (clockwise from three o'clock) in mid-ring.
  bool RingAt(double Degrees) {
    // A new QImage holds undefined pixels, so it is cleared before painting.
    QImage image(arc.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, which would otherwise fill the image
    // behind the ring.
    arc.render(&image, {}, {}, QWidget::RenderFlags());
    const double r = 30 - 3;
    const double a = qDegreesToRadians(Degrees);
    // Image y grows downwards, so growing angles run clockwise: 0 degrees samples (57, 30) and -90
    // samples (30, 3).
    const QPoint p(int(30 + r * std::cos(a)), int(30 + r * std::sin(a)));
    const QColor c = QColor::fromRgba(image.pixel(p));
    // The limits leave room for smoothed edges while still refusing a faint or differently
    // coloured pixel.
    return c.alpha() > 200 && c.blue() > 200 && c.red() < 50;
  }

  // Declared before the arc, so the clock exists when the arc is built and outlives it.
  TSteppedAnimationDriver clock;
  TArcFrame arc;
};

TEST_F(ArcFrameTest, PaintsTheSweepFromTheStartAngle) {
  ASSERT_EQ(arc.StartAngle(), -90) << "starts at the top";
  struct TCase {
    double Sweep;
    std::vector<double> On, Off;
  };
  // Sweeps count from the start angle: 90 covers -90 to 0, so -45 is painted and 90 is not. A
  // sweep of 720 is more than a full turn and paints the whole ring.
  const std::vector<TCase> cases = {
      {0, {}, {-90, 0, 90, 180}},
      {720, {-90, 0, 90, 180, 225}, {}},
      {-90, {-135, -170}, {-45, 0, 90}},  // a quarter counter-clockwise from the top
      {90, {-45, -10}, {-135, 90}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sweep);
    arc.SetEndAngle(c.Sweep);
    for (double at : c.On) EXPECT_TRUE(RingAt(at)) << at;
    for (double at : c.Off) EXPECT_FALSE(RingAt(at)) << at;
  }
}

TEST_F(ArcFrameTest, SpinsOnceAndStopsWhereItIs) {
  arc.SetAnimateStartAngle(true);
  clock.AdvanceBy(350);
  arc.SetAnimateStartAngle(true);  // already spinning: no restart from the angle reached
  clock.AdvanceBy(350);
  // The two steps make 700 ms, in which the arc turns by half a circle.
  EXPECT_NEAR(arc.StartAngle(), -90 + 180, 8);
  arc.SetAnimateStartAngle(false);
  const double stopped = arc.StartAngle();
  clock.AdvanceBy(500);
  EXPECT_EQ(arc.StartAngle(), stopped);
  EXPECT_FALSE(arc.AnimateStartAngle());
  arc.Reset();
  EXPECT_EQ(arc.StartAngle(), -90);
}

TEST_F(ArcFrameTest, BusyLoopGrowsTheSweepWhileSpinning) {
  arc.SetAnimateLoop(true);
  EXPECT_TRUE(arc.AnimateStartAngle());
  // The extra 50 ms take the clock past the end of the growth, so the sweep can be compared
  // exactly while the loop stays on.
  clock.AdvanceBy(TArcFrame::kLoopMs + 50);
  EXPECT_EQ(arc.EndAngle(), TArcFrame::kLoopSweep);
  EXPECT_TRUE(arc.AnimateLoop());
  arc.SetAnimateLoop(false);
  EXPECT_FALSE(arc.AnimateStartAngle());
}

TEST_F(ArcFrameTest, ARetargetedGlideStartsFromTheAngleReached) {
  arc.SetEndAngle(0);
  arc.AnimateEndAngleTo(200);
  // Halfway through a glide from 0 to 200 the angle is near 100. After the new target, 100 ms more
  // halve what was reached, and the last 150 ms run past the end, giving exactly 0.
  clock.AdvanceBy(100);
  const double reached = arc.EndAngle();
  EXPECT_NEAR(reached, 100, 12);
  arc.AnimateEndAngleTo(0);
  EXPECT_NEAR(arc.EndAngle(), reached, 12) << "no jump back to the first start";
  clock.AdvanceBy(100);
  EXPECT_NEAR(arc.EndAngle(), reached / 2, 12);
  clock.AdvanceBy(150);
  EXPECT_EQ(arc.EndAngle(), 0);
}

TEST_F(ArcFrameTest, CancelsOnlyWhenAllowedAndHandled) {
  int cancels = 0;
  auto click = [&] {
    // Sent directly to the arc, the event arrives even while the widget is transparent for the
    // mouse, so the arc's own check is what refuses it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), QPointF(30, 30),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&arc, &release);
  };
  click();  // CanCancel false, no handler
  arc.SetOnCancel([&](TArcFrame&) { ++cancels; });
  click();
  arc.DoCancel();
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(arc.testAttribute(Qt::WA_TransparentForMouseEvents));
  arc.SetCanCancel(true);
  EXPECT_FALSE(arc.testAttribute(Qt::WA_TransparentForMouseEvents));
  click();
  arc.DoCancel();
  // One from the click and one from DoCancel; the three refused attempts before left no trace.
  EXPECT_EQ(cancels, 2);
}

}  // namespace
}  // namespace norvex::ui
