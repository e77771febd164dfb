/*
 * Checks the touch animation, which paints a coloured layer inside a pressed widget, and the brush
 * animation, which draws into a bitmap. A touch goes from Start through a short delay into the
 * press, then after Leave into the release and back to idle, where the layer is gone. Time moves
 * only when a test advances the stepped clock, so every phase can be checked at an exact moment.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "ui/anim/BrushAnimation.h"
#include "ui/anim/SteppedDriver.h"
#include "ui/anim/TouchAnimation.h"

namespace norvex::ui {
namespace {

using TPhase = TTouchAnimation::TPhase;

// Members are destroyed in reverse order: the animation goes first, while its possible targets and
// the clock still exist.
class TouchAnimationTest : public ::testing::Test {
 protected:
  TouchAnimationTest() {
    row.resize(200, 40);
    other.resize(200, 40);
    animation.SetStartColor(Qt::white);
    animation.SetSelectedColor(QColor(0xED, 0xED, 0xED));
  }
  // The layer is a child of the widget it covers, so its parent tells which target has it. False
  // also when there is no layer.
  bool HasLayer(QWidget& Target) const {
    return animation.PaintLayer() && animation.PaintLayer()->parentWidget() == &Target;
  }
  // Pixel of the layer as the target shows it.
  QColor LayerPixel(QPoint At) {
    // Starts transparent, so alpha 0 means that nothing was painted there. The empty render flags
    // leave out the window background and child widgets. The image has row's size, so this suits
    // layers on row only.
    QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    animation.PaintLayer()->render(&image, {}, {}, QWidget::RenderFlags());
    return QColor::fromRgba(image.pixel(At));
  }

  TSteppedAnimationDriver clock;
  QWidget row;
  QWidget other;
  TTouchAnimation animation;
};

TEST_F(TouchAnimationTest, ATapShorterThanTheDelayPaintsNothing) {
  animation.Start(&row, {20, 20});
  clock.Advance(50);
  EXPECT_FALSE(HasLayer(row));
  animation.Leave(true);
  // Long enough for a whole delay and press, to prove that nothing starts late.
  clock.AdvanceBy(1200);
  EXPECT_FALSE(HasLayer(row));
  EXPECT_EQ(animation.Phase(), TPhase::Idle);
}

TEST_F(TouchAnimationTest, ReleaseAtHalfPressFadesInHalfTheTime) {
  auto* caption = new QWidget(&row);
  caption->show();
  animation.Start(&row, {20, 20});
  // 100 of delay, then half of a press of 900.
  clock.AdvanceBy(100 + 450);
  ASSERT_TRUE(HasLayer(row));
  // Qt keeps children in stacking order, lowest first. The caption existed before the layer, so
  // the layer must have been put beneath it.
  EXPECT_EQ(animation.PaintLayer(), row.children().first()) << "under the row's children";
  const QColor reached = animation.ProcessColor();
  EXPECT_NE(reached, QColor(Qt::white));
  animation.Leave(true);
  EXPECT_EQ(animation.Phase(), TPhase::Release);
  // The fade lasts in proportion to how far the press got. It is still visible after 40 of its 50
  // and gone after 60.
  EXPECT_EQ(animation.Animation().duration(), 50);
  EXPECT_EQ(LayerPixel({100, 20}), reached) << "the fade starts from the colour reached";
  clock.AdvanceBy(40);
  EXPECT_TRUE(HasLayer(row));
  clock.AdvanceBy(20);
  EXPECT_FALSE(HasLayer(row));
  EXPECT_EQ(animation.Phase(), TPhase::Idle);
}

TEST_F(TouchAnimationTest, LeaveWithoutImmediatelyLetsThePressEndAndActsOnce) {
  animation.Start(&row, {20, 20});
  clock.AdvanceBy(300);
  // Without the immediate flag the press runs to its end at 1000, which is 300 + 700 here, and
  // only then does the release begin, at full length.
  animation.Leave(false);
  animation.Leave(true);  // ignored: the first Leave decided
  EXPECT_EQ(animation.Phase(), TPhase::Press);
  clock.AdvanceBy(700);
  EXPECT_EQ(animation.Phase(), TPhase::Release);
  EXPECT_EQ(animation.Animation().duration(), TTouchAnimation::kUnpressingMs);
  clock.AdvanceBy(110);
  EXPECT_FALSE(HasLayer(row));
}

TEST_F(TouchAnimationTest, ANewTargetMidPressTakesTheLayer) {
  animation.Start(&row, {20, 20});
  clock.AdvanceBy(400);
  ASSERT_TRUE(HasLayer(row));
  animation.Start(&other, {5, 5});
  // The old target loses its layer at once, before the clock moves; the new one gets its own after
  // a fresh delay.
  EXPECT_TRUE(row.children().isEmpty());
  clock.AdvanceBy(150);
  EXPECT_TRUE(HasLayer(other));
  EXPECT_EQ(animation.Target(), &other);
}

TEST_F(TouchAnimationTest, ATransparentSelectedColourOpensAHole) {
  animation.SetSelectedColor(QColor(0, 0, 0, 0));
  animation.Start(&row, {100, 20});
  clock.AdvanceBy(100 + 200);
  ASSERT_TRUE(HasLayer(row));
  EXPECT_EQ(LayerPixel({100, 20}).alpha(), 0) << "the hole around the press point";
  // Far from the press point, so the hole has not reached it yet after 200 of the press.
  const QColor edge = LayerPixel({2, 20});
  EXPECT_GT(edge.alpha(), 0) << "a fading layer of the start colour around it";
  EXPECT_LT(edge.alpha(), 255);
}

TEST_F(TouchAnimationTest, RoundsLikeItsTarget) {
  row.setProperty("cornerRadius", 15);
  animation.Start(&row, {100, 20});
  // The press is complete by now, so the middle is fully opaque and only the corner can be clear.
  clock.AdvanceBy(1000);
  ASSERT_TRUE(HasLayer(row));
  EXPECT_EQ(LayerPixel({0, 0}).alpha(), 0) << "outside the rounded corner";
  EXPECT_EQ(LayerPixel({100, 20}).alpha(), 255);
}

TEST_F(TouchAnimationTest, SurvivesItsTargetBeingFreed) {
  auto* doomed = new QWidget;
  doomed->resize(100, 40);
  animation.Start(doomed, {10, 10});
  clock.AdvanceBy(300);
  // The layer, a child of the target, dies with it in mid press. The animation must forget both,
  // accept a stray Leave and still serve the next Start.
  delete doomed;
  clock.AdvanceBy(100);
  EXPECT_EQ(animation.Target(), nullptr);
  EXPECT_EQ(animation.Phase(), TPhase::Idle);
  animation.Leave(true);
  animation.Start(&row, {10, 10});
  clock.AdvanceBy(200);
  EXPECT_TRUE(HasLayer(row));
  // Takes the layer away at once, with no fade to wait for.
  animation.Cancel();
  EXPECT_FALSE(HasLayer(row));
}

TEST(BrushAnimation, PressesTowardsTheSelectedColourAndReleasesBack) {
  TSteppedAnimationDriver clock;
  QWidget shape;
  shape.resize(60, 30);
  // Owned by the shape, as the parent check shows, so the test does not delete it.
  TBrushAnimation* animation =
      CreateBrushAnimation(&shape, Qt::black, TBrushAnimationKind::Color, Qt::white);
  EXPECT_EQ(animation->parent(), &shape);
  animation->SetInverse(false);
  animation->StartAnimation({10, 10});
  clock.AdvanceBy(150);
  EXPECT_EQ(QColor(animation->Bitmap().pixel(30, 15)), QColor(Qt::white));
  // Inverse runs the same animation back from the selected colour to the starting one.
  animation->SetInverse(true);
  animation->StartAnimation({10, 10});
  clock.AdvanceBy(250);
  EXPECT_EQ(QColor(animation->Bitmap().pixel(30, 15)), QColor(Qt::black));

  TBrushAnimation* ripple =
      CreateBrushAnimation(&shape, Qt::black, TBrushAnimationKind::Ripple, Qt::white);
  ripple->StartAnimation({0, 0});
  clock.AdvanceBy(100);
  EXPECT_EQ(QColor(ripple->Bitmap().pixel(1, 1)), QColor(Qt::white)) << "grows from the point";
  // The corner opposite the starting point, which the ripple has not reached yet.
  EXPECT_NE(QColor(ripple->Bitmap().pixel(59, 29)), QColor(Qt::white));
}

TEST(AddTouchAnimation, LeavesTheControlAsItWas) {
  QWidget control;
  AddTouchAnimation(&control, TBrushAnimationKind::Ripple, QColor(0xF4, 0x33, 0x1A), true);
  EXPECT_TRUE(control.children().isEmpty());
}

}  // namespace
}  // namespace norvex::ui
