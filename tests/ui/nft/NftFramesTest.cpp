// The NFT frames: the ring's segment, the message box's taps, the busy overlay's back key and
// the delete confirmation.
#include <QImage>
#include <QPainter>

#include "NftFixture.h"
#include "ui/nft/NftPicture.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

// Ring pixels by quadrant: top-right, bottom-right, bottom-left, top-left.
std::array<int, 4> RingQuadrants(double Start, double End) {
  TNFTArcFrame ring;
  ring.SetRingColor(Qt::red);
  ring.SetStartAngle(Start);
  ring.SetEndAngle(End);
  // A 100 × 100 square puts the centre at 50, so the four quadrants are equal.
  ring.resize(100, 100);
  QImage image(100, 100, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Empty flags leave out the window background, which render() paints by default and which would
  // cover the transparent image.
  ring.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  std::array<int, 4> counts{};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Keeps solid red only; blended edge pixels and other colours are left out of the count.
      if (qRed(pixel) < 128 || qGreen(pixel) > 64 || qAlpha(pixel) < 128) continue;
      const bool right = x >= 50;
      const bool bottom = y >= 50;
      counts[right ? (bottom ? 1 : 0) : (bottom ? 2 : 3)]++;
    }
  return counts;
}

TEST_F(NftTest, RingPaintsItsSegment) {
  // Nothing for no sweep.
  EXPECT_EQ(RingQuadrants(-90, 0), (std::array<int, 4>{0, 0, 0, 0}));
  // Past a full turn: the whole ring, as at 360.
  const auto full = RingQuadrants(-90, 400);
  // Starting at -90 places the beginning at the top. A sweep of 400 must stop at 360 and not begin
  // a second turn.
  EXPECT_EQ(full, RingQuadrants(-90, 360));
  for (int q : full) EXPECT_GT(q, 50);
  // A quarter from the top counter-clockwise: only the top-left quadrant.
  const auto back = RingQuadrants(-90, -90);
  // Index 3 is the top-left quadrant, so a negative sweep runs counter-clockwise.
  EXPECT_GT(back[3], 50);
  EXPECT_EQ(back[0] + back[1] + back[2], 0);
}

TEST_F(NftTest, ProgressAngleHasAFloorAndNoOverflow) {
  // Half of the size gives 180 degrees, and position 0 is lifted to the floor of 10. INT64_MAX
  // times 360 would not fit in 64 bits, yet the answer must be 360. A size of zero or below gives
  // -1, meaning there is no figure to show.
  const struct {
    int64_t Size, Position;
    double Angle;
  } cases[] = {{1000, 0, 10}, {1000, 500, 180}, {1000, 1000, 360}, {INT64_MAX, INT64_MAX, 360},
               {0, 10, -1},   {-5, 1, -1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ProgressAngle(c.Size, c.Position, 10), c.Angle) << c.Size << " " << c.Position;
  TNFTArcFrame ring;
  ring.SetWaitingRing(true);
  // Turned off first, so that the spinning seen below can only come from ShowProgress.
  ring.SetSpinning(false);
  // No size: the ring spins instead of showing a figure.
  ring.ShowProgress(0, 0);
  EXPECT_TRUE(ring.AnimateStartAngle());
}

TEST_F(NftTest, MessageStaysOnAPanelTapAndClosesOnTheBackdrop) {
  // Declared before the frame, so it is destroyed after it; a parent that went first would try to
  // delete a child living on the stack.
  QWidget form;
  form.resize(375, 810);
  form.show();
  TNFTMessageFrame frame;
  frame.StartMessage(&form, "Under construction");
  ASSERT_TRUE(frame.IsOnForm());
  const QPoint panel = frame.Panel()->geometry().center();
  QTest::mouseClick(&frame, Qt::LeftButton, {}, panel);
  EXPECT_TRUE(frame.IsOnForm());
  // The corner lies outside the centred panel, so this tap lands on the backdrop.
  QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(5, 5));
  // The box fades out before it leaves the form, hence the wait.
  QTest::qWait(static_cast<int>(TOverlayFrame::kFadeMs) * 3);
  EXPECT_FALSE(frame.IsOnForm());
  // Escape closes it too.
  frame.StartMessage(&form, "again");
  QTest::keyClick(&frame, Qt::Key_Escape);
  QTest::qWait(static_cast<int>(TOverlayFrame::kFadeMs) * 3);
  EXPECT_FALSE(frame.IsOnForm());
}

TEST_F(NftTest, BusyOverlayCannotBeCancelledAndSaysSo) {
  QWidget form;
  form.resize(375, 810);
  form.show();
  TNftExecuteFrame busy(&form);
  busy.Show(&form);
  QTest::keyClick(&busy, Qt::Key_Escape);
  EXPECT_TRUE(busy.IsOnForm());
  // The key is answered with exactly one toast while the overlay stays.
  EXPECT_THAT(Dialogs.Toasts, ::testing::ElementsAre(GetText(971)));
}

TEST_F(NftTest, DeleteConfirmationRunsOnlyTheConfirm) {
  QWidget form;
  form.resize(375, 810);
  form.show();
  TNFTConfirmDeleteFrame frame;
  int confirmed = 0;
  // Set once and kept through all three openings below, so the counter covers cancel, backdrop and
  // confirm together.
  frame.OnConfirm = [&] { ++confirmed; };
  frame.Confirm(&form, MakeItem(7, 70, 1));
  EXPECT_EQ(frame.QuestionLabel()->text().toStdString(), GetText(953));
  EXPECT_EQ(frame.Picture()->Glyph(), kGlyphPicture);
  Click(frame.CancelButton());
  EXPECT_FALSE(frame.IsOnForm());
  EXPECT_EQ(confirmed, 0);
  frame.Confirm(&form, MakeItem(7, 70, 1));
  // A tap on the backdrop counts as cancel; the final count of 1 shows it ran nothing.
  QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(frame.IsOnForm());
  // Nothing here creates this file: the music glyph comes from the name alone, and the question
  // differs from the one for an item.
  frame.ConfirmDeleteFile(&form, "/tmp/song.mp3");
  EXPECT_EQ(frame.QuestionLabel()->text().toStdString(), GetText(964));
  EXPECT_EQ(frame.Picture()->Glyph(), kGlyphMusic);
  Click(frame.ConfirmButton());
  EXPECT_EQ(confirmed, 1);
}

}  // namespace
}  // namespace norvex::ui::test
