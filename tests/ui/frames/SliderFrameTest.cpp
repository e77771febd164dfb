// The slider: snapping after drags and flicks, taps on partly hidden cards, locking and dots.
#include "FramesFixture.h"
#include "ui/frames/SliderFrame.h"

namespace norvex::ui::test {
namespace {

// Three cards 200 wide in a frame 300 wide make a row of 600, so the viewport can run from 0 to
// 300. A card rests with its centre at the frame's centre, at 200 * i + 100 - 150 held within that
// range: 0, 150 and 300 for the three cards. The positions expected in the tests follow from these
// numbers.
class SliderFrameTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Slider = new TSliderFrame(Form.get());
    Slider->resize(300, 100 + TSliderFrame::kDotsHeight);
    for (int i = 0; i < 3; ++i) {
      auto* card = new QWidget;
      card->resize(200, 100);
      Slider->AddControl(card);
      Cards.push_back(card);
    }
    Slider->OnCardClick = [this](QWidget* Card) { Clicked.push_back(Card); };
    Slider->show();
  }

  // Sends the event to the widget under the point, as the pointer would.
  void At(QEvent::Type Type, QPoint FramePoint) {
    // The lookup is repeated for each event because the row moves under the pointer. A point
    // outside the frame, such as x = -20, has no child there and goes to the slider itself.
    QWidget* w = Slider->childAt(FramePoint);
    if (!w) w = Slider;
    Mouse(w, Type, w->mapFrom(Slider, FramePoint));
  }
  // A drag of the pointer from From to To in Steps moves Ms apart; HoldMs still before release.
  void Drag(int From, int To, int Steps, int Ms, int HoldMs = 0) {
    At(QEvent::MouseButtonPress, {From, 50});
    // Multiplying before dividing makes the last move land exactly on To: 100 to 190 in 3 steps
    // gives 130, 160 and 190.
    for (int i = 1; i <= Steps; ++i) {
      Advance(Ms);
      At(QEvent::MouseMove, {From + (To - From) * i / Steps, 50});
    }
    // Moves that repeat the same point let time pass without distance, so the release after a hold
    // is not a flick. A hold of 200 sends ten of them.
    for (int held = 0; held < HoldMs; held += 20) {
      Advance(20);
      At(QEvent::MouseMove, {To, 50});
    }
    At(QEvent::MouseButtonRelease, {To, 50});
    // Plays the snap that follows the release to its end, so callers can check the resting place
    // straight away.
    Run(300);
  }
  void Tap(QPoint FramePoint) {
    At(QEvent::MouseButtonPress, FramePoint);
    At(QEvent::MouseButtonRelease, FramePoint);
  }

  TSliderFrame* Slider = nullptr;
  std::vector<QWidget*> Cards;
  std::vector<QWidget*> Clicked;
};

TEST_F(SliderFrameTest, RowCanMoveByItsWidthLessTheFrames) {
  EXPECT_EQ(Slider->ContentSize(), QPointF(300, 0));
  EXPECT_EQ(Cards[1]->pos(), QPoint(200, 0));
  // One card of 200 is narrower than the frame. The difference would be -100, but the range stops
  // at 0, so such a row cannot move.
  TSliderFrame narrow(Form.get());
  narrow.resize(300, 108);
  auto* card = new QWidget;
  card->resize(200, 100);
  narrow.AddControl(card);
  EXPECT_EQ(narrow.ContentSize().x(), 0);
}

TEST_F(SliderFrameTest, ReleaseChoosesTheRestingCard) {
  struct TCase {
    const char* Name;
    int StartCard;
    int From, To, Steps, Ms, HoldMs;
    double Viewport;
  };
  // Position alone picks the card under the frame's centre, and a flick overrides it. Both 40
  // pixel drags leave the centre at 190, still on the first card: the quick one goes on to 150,
  // the held one returns to 0. The long drag moves the centre to 150 + 140 = 290, which is on the
  // second card. Flicks past either end stay at 0 or 300.
  const TCase cases[] = {
      {"flick right on the first card stays", 0, 100, 190, 3, 8, 0, 0},
      {"flick left on the last card stays", 2, 200, 110, 3, 8, 0, 300},
      {"flick left goes to the next card", 0, 180, 140, 4, 8, 0, 150},
      {"slow short drag snaps back to the nearest card", 0, 200, 160, 4, 60, 200, 0},
      {"slow long drag snaps to the card at the centre", 0, 250, 110, 7, 60, 200, 150},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Puts the row at the case's start card without a glide, so no case depends on where the one
    // before it came to rest.
    Slider->ScrollToControl(Cards[static_cast<size_t>(c.StartCard)], true);
    Drag(c.From, c.To, c.Steps, c.Ms, c.HoldMs);
    EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), c.Viewport);
    EXPECT_EQ(Slider->Content()->x(), -static_cast<int>(c.Viewport));
    // The list is not cleared between cases, so a click raised by an earlier drag would show here
    // too.
    EXPECT_TRUE(Clicked.empty());
  }
}

TEST_F(SliderFrameTest, TapOnAPartlyHiddenCardCentresAndClicksIt) {
  int gestures = 0;
  Slider->OnGestureHandled = [&] { ++gestures; };
  // The middle card covers 200 to 400, so only its left half is in view and 250 falls on it. The
  // position is checked before time runs: a tap centres the card at once, and running on must not
  // move it again or report a gesture.
  Tap({250, 50});
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 150);
  EXPECT_EQ(Clicked, std::vector<QWidget*>{Cards[1]});
  EXPECT_EQ(Slider->CurrentControl(), Cards[1]);
  Run(300);
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 150);
  EXPECT_EQ(gestures, 0);
}

TEST_F(SliderFrameTest, TapWhileLockedOrAfterADragClicksNothing) {
  Slider->Lock(true);
  Tap({250, 50});
  Run(300);
  EXPECT_TRUE(Clicked.empty());
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 0);
  Slider->Lock(false);
  int gestures = 0;
  Slider->OnGestureHandled = [&] { ++gestures; };
  // The drag starts and ends over the same card, so only its length of 30 tells it from a tap. It
  // reports one gesture for the whole drag, not one for each of its three moves.
  Drag(250, 220, 3, 8);
  EXPECT_TRUE(Clicked.empty());
  EXPECT_EQ(gestures, 1);
}

// A move of 8 is still within the dead zone: the row stays put, Moved() stays false and the
// release counts as a tap on the card under it.
TEST_F(SliderFrameTest, DragShorterThanTheDeadZoneMovesNothing) {
  At(QEvent::MouseButtonPress, {100, 50});
  Advance(8);
  At(QEvent::MouseMove, {92, 50});
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 0);
  EXPECT_FALSE(Slider->Motion().Moved());
  At(QEvent::MouseButtonRelease, {92, 50});
  EXPECT_EQ(Clicked, std::vector<QWidget*>{Cards[0]});
}

TEST_F(SliderFrameTest, PointerLeavingWhilePressedSnapsAndEndsThePress) {
  At(QEvent::MouseButtonPress, {200, 50});
  Advance(50);
  At(QEvent::MouseMove, {150, 50});
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 50);
  Advance(50);
  // The point outside the frame ends the press instead of dragging further. The content stays at
  // -50 rather than jumping to -220, while the current card is already the one the glide is
  // heading for.
  At(QEvent::MouseMove, {-20, 50});
  EXPECT_TRUE(Slider->Motion().IsMoving());
  EXPECT_EQ(Slider->CurrentControl(), Cards[1]);
  EXPECT_EQ(Slider->Content()->x(), -50);
  EXPECT_FALSE(Slider->Motion().Down());
  // The press has already ended, so this release must neither click nor disturb the glide to 150.
  At(QEvent::MouseButtonRelease, {-20, 50});
  Run(300);
  EXPECT_TRUE(Clicked.empty());
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 150);
}

// With an odd number of dots the middle one sits at the frame's centre, 150, and its neighbours
// 1.5 diameters to either side. The active dot follows the current card.
TEST_F(SliderFrameTest, DotsSitCentredOneAndAHalfDiametersApart) {
  const auto dots = Slider->Dots();
  ASSERT_EQ(dots.size(), 3u);
  const double d = TSliderFrame::kDotsHeight;
  EXPECT_DOUBLE_EQ(dots[1].Center.x(), 150);
  EXPECT_DOUBLE_EQ(dots[0].Center.x(), 150 - 1.5 * d);
  EXPECT_DOUBLE_EQ(dots[2].Center.x(), 150 + 1.5 * d);
  EXPECT_TRUE(dots[0].Active);
  EXPECT_FALSE(dots[1].Active);
  Slider->ScrollToControl(Cards[2], true);
  EXPECT_TRUE(Slider->Dots()[2].Active);
  EXPECT_FALSE(Slider->Dots()[0].Active);
}

TEST_F(SliderFrameTest, ArrowKeysMoveOneCard) {
  Key(Slider, Qt::Key_Right);
  Run(300);
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 150);
  // Two presses with no time between them: the first leads to the last card at 300 and the second
  // has no further card to go to, so the row stops there.
  Key(Slider, Qt::Key_Right);
  Key(Slider, Qt::Key_Right);
  Run(300);
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 300);
  Key(Slider, Qt::Key_Left);
  Run(300);
  EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), 150);
}

TEST_F(SliderFrameTest, RemovedCardsLeaveTheRowAndComeBackInTheOrderAdded) {
  Tap({250, 50});  // the middle card centred
  Run(300);
  // A removed card is handed back hidden and without a parent, so the caller owns it from then on.
  // The two left make a row of 400, which can move by 100.
  Slider->RemoveControl(Cards[0]);
  EXPECT_EQ(Slider->Cards(), (std::vector<QWidget*>{Cards[1], Cards[2]}));
  EXPECT_EQ(Cards[0]->parentWidget(), nullptr);
  EXPECT_TRUE(Cards[0]->isHidden());
  EXPECT_EQ(Cards[1]->pos(), QPoint(0, 0));
  EXPECT_EQ(Slider->ContentSize().x(), 100);
  Slider->Clear();
  EXPECT_TRUE(Slider->Cards().empty());
  EXPECT_EQ(Slider->ContentSize().x(), 0);
  EXPECT_EQ(Slider->Motion().ViewportX(), 0);
  // The row keeps the order of the AddControl calls, not the order the cards had before: the third
  // card comes first and the first card follows at 200.
  for (QWidget* card : {Cards[2], Cards[0]}) Slider->AddControl(card);
  EXPECT_EQ(Slider->Cards(), (std::vector<QWidget*>{Cards[2], Cards[0]}));
  EXPECT_EQ(Cards[0]->pos(), QPoint(200, 0));
  // This card was not added again and has no parent, so nothing else would free it.
  delete Cards[1];
}

TEST_F(SliderFrameTest, RemovedCardGetsNoSliderPresses) {
  // Once removed, a card may live under another parent. Presses on it there must not start a drag
  // in the slider it came from. It has to be shown again because removal hid it.
  Slider->RemoveControl(Cards[0]);
  auto* holder = new QWidget(Form.get());
  Cards[0]->setParent(holder);
  Cards[0]->show();
  Press(Cards[0], {10, 10});
  EXPECT_FALSE(Slider->Motion().Down());
  Release(Cards[0], {10, 10});
  EXPECT_TRUE(Clicked.empty());
}

// A row rebuilt while the pointer drags a card: the grab stays with the removed card, so the
// slider never hears its release and must end the press itself.
TEST_F(SliderFrameTest, RemovingTheDraggedCardEndsThePress) {
  struct TCase {
    const char* Name;
    bool ClearAll;
    double Viewport;
  };
  const TCase cases[] = {{"remove the dragged card", false, 100}, {"clear the row", true, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case leaves two cards in the row, so each case empties it and adds all three again
    // in order.
    Slider->Clear();
    for (QWidget* card : Cards) Slider->AddControl(card);
    Slider->ScrollToControl(Cards[1], true);
    QWidget* grabbed = Cards[1];
    At(QEvent::MouseButtonPress, {150, 50});
    for (int x : {140, 120, 100}) {
      Advance(8);
      // Moves go straight to the pressed card, as a grab would send them. The point is mapped anew
      // each time because the card travels with the row.
      Move(grabbed, grabbed->mapFrom(Slider, QPoint(x, 50)));
    }
    ASSERT_TRUE(Slider->Motion().Down());
    if (c.ClearAll)
      Slider->Clear();
    else
      Slider->RemoveControl(grabbed);
    EXPECT_FALSE(Slider->Motion().Down());
    EXPECT_NE(Slider->CurrentControl(), grabbed);
    // The late release lands on the slider's own content, not the gone card.
    Advance(8);
    At(QEvent::MouseButtonRelease, {60, 50});
    Run(300);
    // The drag of 50 took the viewport from 150 to 200. With one card gone the row of 400 allows
    // at most 100, and an empty row only 0.
    EXPECT_DOUBLE_EQ(Slider->Motion().ViewportX(), c.Viewport);
    EXPECT_FALSE(Slider->Motion().IsMoving());
    EXPECT_TRUE(Clicked.empty());
  }
  for (QWidget* card : Cards) Slider->AddControl(card);  // the slider frees them again
}

// Four columns in 300 give cells 75 wide. Each tile keeps its own height, the row takes the
// highest, 60, and the second row adds 40, so the frame grows from 50 to 100. There is nothing
// left to scroll.
TEST_F(SliderFrameTest, ColumnsWrapTheCardsIntoEqualCellsInView) {
  TSliderFrame grid(Form.get());
  grid.resize(300, 50);
  std::vector<QWidget*> tiles;
  for (int i = 0; i < 5; ++i) {
    auto* tile = new QWidget;
    tile->setMinimumHeight(i == 1 ? 60 : 40);
    grid.AddControl(tile);
    tiles.push_back(tile);
  }
  grid.SetColumns(4);
  grid.show();
  EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 75, 40));
  EXPECT_EQ(tiles[3]->geometry(), QRect(225, 0, 75, 40));
  // The second row starts under the highest card of the first.
  EXPECT_EQ(tiles[4]->geometry(), QRect(0, 60, 75, 40));
  EXPECT_EQ(grid.height(), 100);
  EXPECT_EQ(grid.ContentSize(), QPointF(0, 0));
  EXPECT_FALSE(grid.Layout1()->isVisible());
  std::vector<QWidget*> clicked;
  grid.OnCardClick = [&](QWidget* Card) { clicked.push_back(Card); };
  QWidget* under = grid.childAt(260, 20);
  Press(under, under->mapFrom(&grid, QPoint(260, 20)));
  Release(under, under->mapFrom(&grid, QPoint(260, 20)));
  EXPECT_EQ(clicked, std::vector<QWidget*>{tiles[3]});
  // With all cards in view a tap clicks without centring, so the tile is still where it was.
  EXPECT_EQ(tiles[3]->geometry().topLeft() + grid.Content()->pos(), QPoint(225, 0));
  // A card wider than its cell takes fewer columns rather than being cut.
  tiles[2]->setMinimumWidth(120);
  grid.DoRealign();
  // Three columns would give 100, less than the 120 needed, so two of 150 are used. The rows then
  // start at 0, 60 and 100.
  EXPECT_EQ(tiles[1]->geometry(), QRect(150, 0, 150, 60));
  EXPECT_EQ(tiles[4]->geometry(), QRect(0, 100, 150, 40));
}

}  // namespace
}  // namespace norvex::ui::test
