// Popup, picker and drawer: placement, the Back key, dim presses, fades and the form's keys.
#include <QPushButton>
#include <QResizeEvent>

#include "FramesFixture.h"
#include "ui/frames/PickerFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/PopupFrame.h"

namespace norvex::ui::test {
namespace {

// The parent owns the box. It is never shown, since the frames need just its geometry to place a
// panel.
QWidget* Box(QWidget* Parent, QRect Geometry) {
  auto* w = new QWidget(Parent);
  w->setGeometry(Geometry);
  return w;
}

using TPopupPos = TPopupFrame::TTargetPosition;
using TPickerPos = TPickerFrame::TTargetPosition;

class PopupFramesTest : public FramesTest {};

// The panel is the control plus 40 in width and 50 in height, and its top overlaps the target by
// 5: a target from 100 to 140 gives 135. Near the bottom 595 would not fit, so it moves up to 600
// - 4 - 150 = 446.
TEST_F(PopupFramesTest, PopupPanelIsPlacedUnderTheTargetAndKeptInsideTheFrame) {
  struct TCase {
    const char* Name;
    QRect Target;
    QSize Control;
    TPopupPos Position;
    // Alignment uses the control's width, not the panel's. Trailing: the target ends at 326, less
    // 200 is 126, then pushed left to 346 - 4 - 240 = 102. When a panel is too wide for both
    // margins the right one wins: 346 - 4 - 440 = -98.
    QRect Panel;
  };
  // The form is 346 x 600; the panel stays 4 inside it, moved but never resized.
  const TCase cases[] = {
      {"leading", {20, 100, 100, 40}, {200, 100}, TPopupPos::Leading, {20, 135, 240, 150}},
      {"center pushed right",
       {20, 100, 100, 40},
       {200, 100},
       TPopupPos::Center,
       {4, 135, 240, 150}},
      {"center", {120, 100, 100, 40}, {100, 100}, TPopupPos::Center, {120, 135, 140, 150}},
      {"trailing pushed left",
       {226, 100, 100, 40},
       {200, 100},
       TPopupPos::Trailing,
       {102, 135, 240, 150}},
      {"near the bottom", {20, 560, 100, 40}, {100, 100}, TPopupPos::Leading, {20, 446, 140, 150}},
      {"wider than the frame",
       {20, 100, 100, 40},
       {400, 50},
       TPopupPos::Leading,
       {-98, 135, 440, 100}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPopupFrame popup(Form.get());
    QWidget* target = Box(Form.get(), c.Target);
    auto* control = new QWidget;
    control->resize(c.Control);
    popup.Popup(control, target, c.Position);
    // Checked without moving the clock: the place is final as soon as Popup returns, and the fade
    // does not shift it.
    EXPECT_EQ(popup.PanelRect(), c.Panel);
    EXPECT_EQ(control->parentWidget(), popup.Rectangle1());
    EXPECT_EQ(control->pos(), QPoint(TPopupFrame::kControlLeft, TPopupFrame::kControlTop));
    EXPECT_EQ(popup.geometry(), Form->rect());
    // Keeps targets from piling up on the form. The popup is still open at this point, so it has
    // to survive the loss of its target.
    delete target;
  }
}

// The picker adds a 1 px border on each side, so 200 x 100 becomes 202 x 102, and it starts right
// at the target's lower edge. Inside centres the control on the target: the centre 150, 120 gives
// 50, 70. A target at the top would give y -30, which is raised to the margin of 2.
TEST_F(PopupFramesTest, PickerPanelIsPlacedNextToOrOnTheTarget) {
  struct TCase {
    const char* Name;
    QRect Target;
    QSize Control;
    TPickerPos Position;
    // Too wide for the frame, a centred control would start at -130. The left margin raises that
    // to 2, and the right one, which wins, then pulls it to 346 - 2 - 402 = -58.
    QRect Panel;
  };
  const TCase cases[] = {
      {"leading", {20, 100, 100, 40}, {200, 100}, TPickerPos::Leading, {20, 140, 202, 102}},
      {"inside", {100, 100, 100, 40}, {200, 100}, TPickerPos::Inside, {50, 70, 202, 102}},
      {"inside near the top", {100, 0, 100, 40}, {200, 100}, TPickerPos::Inside, {50, 2, 202, 102}},
      {"trailing pushed left",
       {246, 100, 100, 40},
       {200, 100},
       TPickerPos::Trailing,
       {142, 140, 202, 102}},
      {"wider than the frame",
       {20, 100, 100, 40},
       {400, 50},
       TPickerPos::Center,
       {-58, 140, 402, 52}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPickerFrame picker(Form.get());
    QWidget* target = Box(Form.get(), c.Target);
    auto* control = new QWidget;
    control->resize(c.Control);
    picker.Popup(control, target, c.Position);
    EXPECT_EQ(picker.PanelRect(), c.Panel);
    EXPECT_EQ(control->pos(), QPoint(1, 1));
    delete target;
  }
}

TEST_F(PopupFramesTest, BackKeyClosesAndStopsThere) {
  TPopupFrame popup(Form.get());
  TPickerFrame picker(Form.get());
  QWidget* target = Box(Form.get(), {20, 100, 100, 40});
  for (TOverlayFrame* frame :
       {static_cast<TOverlayFrame*>(&popup), static_cast<TOverlayFrame*>(&picker)}) {
    auto* control = new QWidget;
    control->resize(100, 50);
    // The two Popup methods take different position types, so the call cannot go through the
    // common base pointer.
    if (frame == &popup)
      popup.Popup(control, target, TPopupPos::Leading);
    else
      picker.Popup(control, target, TPickerPos::Leading);
    Run(100);
    ASSERT_TRUE(frame->IsOnForm());
    // Goes to the focused widget, so the key has to be caught on its way up before it reaches the
    // form.
    Key(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(Form->Keys.empty());
    // The fade runs first; the frame leaves the form when it has ended.
    EXPECT_TRUE(frame->IsOnForm());
    Run(100);
    EXPECT_FALSE(frame->IsOnForm());
    EXPECT_FALSE(frame->isVisible());
    // Closing leaves the control in its panel, unlike the drawer, which lets go of its control.
    EXPECT_EQ(control->parentWidget()->parentWidget(), frame);
  }
}

TEST_F(PopupFramesTest, PressOnTheDimAreaHidesAPressOnThePanelDoesNot) {
  TPopupFrame popup(Form.get());
  QWidget* target = Box(Form.get(), {20, 100, 100, 40});
  auto* control = new QWidget;
  control->resize(100, 50);
  popup.Popup(control, target, TPopupPos::Leading);
  Run(100);
  const QPoint inside = popup.PanelRect().center();
  // Sent to the frame itself even though the point is over the panel, so the frame has to decide
  // by position.
  Press(&popup, inside);
  Release(&popup, inside);
  Run(100);
  EXPECT_TRUE(popup.IsOnForm());
  // The panel covers x 20 to 160 and y 135 to 235, so this point is well outside it.
  Press(&popup, {300, 550});
  Release(&popup, {300, 550});
  Run(100);
  EXPECT_FALSE(popup.IsOnForm());
  // Hiding a frame that is no longer on a form changes nothing.
  popup.Hide();
  Run(100);
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupFramesTest, WindowResizeHidesThePopupButNotThePicker) {
  TPopupFrame popup(Form.get());
  TPickerFrame picker(Form.get());
  QWidget* target = Box(Form.get(), {20, 100, 100, 40});
  auto* a = new QWidget;
  a->resize(100, 50);
  auto* b = new QWidget;
  b->resize(100, 50);
  popup.Popup(a, target, TPopupPos::Leading);
  picker.Popup(b, target, TPickerPos::Leading);
  Run(100);
  // Both frames are open when the form changes size. The popup goes away, while the picker stays
  // and stretches to the new 400 x 700.
  Form->resize(400, 700);
  Run(100);
  EXPECT_FALSE(popup.IsOnForm());
  EXPECT_TRUE(picker.IsOnForm());
  EXPECT_EQ(picker.geometry(), Form->rect());
}

TEST_F(PopupFramesTest, PickerReplacesWhatItsPanelHeld) {
  TPickerFrame picker(Form.get());
  QWidget* target = Box(Form.get(), {20, 100, 100, 40});
  auto* first = new QWidget;
  first->resize(100, 50);
  auto* second = new QWidget;
  second->resize(120, 60);
  picker.Popup(first, target, TPickerPos::Leading);
  // Shown again without a hide. The first control must leave the panel but stay alive, because its
  // parent is read right below.
  picker.Popup(second, target, TPickerPos::Leading);
  EXPECT_NE(first->parentWidget(), picker.Rectangle1());
  EXPECT_EQ(second->parentWidget(), picker.Rectangle1());
  EXPECT_EQ(picker.PanelRect().size(), QSize(122, 62));
}

TEST_F(PopupFramesTest, TabStaysInsideTheOpenPicker) {
  auto* outside = new QPushButton("outside", Form.get());
  outside->setGeometry(0, 0, 100, 40);
  TPickerFrame picker(Form.get());
  auto* control = new QWidget;
  control->resize(200, 100);
  auto* one = new QPushButton("one", control);
  auto* two = new QPushButton("two", control);
  two->move(0, 50);
  // The button outside serves as the target too, so even the widget that opened the picker must be
  // unreachable by Tab.
  picker.Popup(control, outside, TPickerPos::Leading);
  one->setFocus();
  std::vector<QWidget*> seen;
  for (int i = 0; i < 4; ++i) {
    Key(Focused(), Qt::Key_Tab);
    seen.push_back(Form->focusWidget());
  }
  for (QWidget* w : seen) EXPECT_TRUE(w == one || w == two);
  // Without this, a focus that never moved would pass the loop above.
  EXPECT_NE(seen[0], seen[1]);
}

class DrawerTest : public FramesTest {
 protected:
  // The probe is shared by all drawers and a test's lambda captures a local variable by reference.
  // Left in place, it would be called by a later test after that variable is gone.
  void TearDown() override {
    TPickerViewFrame::SetKeyboardVisibleProbe({});
    FramesTest::TearDown();
  }
};

TEST_F(DrawerTest, HeightIsTheFormLessTheGapOrTheControlsOwn) {
  TPickerViewFrame drawer(Form.get());
  auto* control = new QWidget;
  control->resize(346, 200);
  // The last argument asks for full height, so the control's own 200 is ignored and the view takes
  // the form's 600 less the gap.
  drawer.ShowFrame(Form.get(), control, true);
  Run(200);
  EXPECT_EQ(drawer.MultiView1()->height(), 600 - TPickerViewFrame::kFullScreenGap);
  EXPECT_EQ(drawer.MultiView1()->geometry().bottom(), Form->rect().bottom());
  EXPECT_TRUE(drawer.IsShowFrame(control));
  EXPECT_TRUE(drawer.Close());
  Run(200);
  // The same control is shown a second time, so closing must release it without deleting it. At
  // its own height it sits at the bottom: 600 - 200 = 400.
  drawer.ShowFrame(Form.get(), control, false);
  Run(200);
  EXPECT_EQ(drawer.MultiView1()->height(), 200);
  EXPECT_EQ(drawer.MultiView1()->y(), 400);
}

TEST_F(DrawerTest, BackKeyClosesUnlessTheOnScreenKeyboardShows) {
  bool keyboard = true;
  TPickerViewFrame::SetKeyboardVisibleProbe([&] { return keyboard; });
  TPickerViewFrame drawer(Form.get());
  auto* control = new QWidget;
  control->resize(346, 200);
  drawer.ShowFrame(Form.get(), control, false);
  Run(200);
  // While the on-screen keyboard is up the drawer stays open, but the key is still consumed and
  // the form never sees it.
  Key(Focused(), Qt::Key_Escape);
  EXPECT_TRUE(drawer.IsShowFrame(control));
  keyboard = false;
  Key(Focused(), Qt::Key_Escape);
  // False as soon as the key is handled, before the slide-out has run. The control itself is let
  // go when the slide ends.
  EXPECT_FALSE(drawer.IsShowFrame(control));
  Run(200);
  EXPECT_FALSE(drawer.IsOnForm());
  EXPECT_EQ(drawer.ViewControl(), nullptr);
  EXPECT_TRUE(Form->Keys.empty());
}

TEST_F(DrawerTest, CloseOnAHiddenDrawerReturnsFalse) {
  TPickerViewFrame drawer(Form.get());
  EXPECT_FALSE(drawer.Close());
  EXPECT_FALSE(drawer.IsOnForm());
  // An empty drawer holds a null control, so a plain comparison would wrongly report null as
  // shown.
  EXPECT_FALSE(drawer.IsShowFrame(nullptr));
}

TEST_F(DrawerTest, FormGetsItsKeysBackAfterTwoShowsAndAClose) {
  TPickerViewFrame drawer(Form.get());
  auto* control = new QWidget;
  control->resize(346, 200);
  drawer.ShowFrame(Form.get(), control, false);
  // A second show while open must not take the keys twice, or the single Close below would leave
  // the form without them.
  drawer.ShowFrame(Form.get(), control, false);
  Run(200);
  // Sent straight to the form, not to the focused widget, and still it must not arrive while the
  // drawer is open.
  Key(Form.get(), Qt::Key_A);
  EXPECT_TRUE(Form->Keys.empty());
  EXPECT_TRUE(drawer.Close());
  Run(200);
  Key(Form.get(), Qt::Key_A);
  Key(Form.get(), Qt::Key_Escape);
  EXPECT_EQ(Form->Keys, (std::vector<int>{Qt::Key_A, Qt::Key_Escape}));
}

TEST_F(DrawerTest, HiddenRunsOnceTheSlideOutEndsWithTheControlReleased) {
  TPickerViewFrame drawer(Form.get());
  auto* control = new QWidget;
  control->resize(346, 200);
  std::vector<QWidget*> seen;
  // Stores what the drawer holds at the moment of the call. A null entry proves that the control
  // was released before the handler ran, so the handler may show it elsewhere.
  drawer.OnHidden = [&] { seen.push_back(drawer.ViewControl()); };
  drawer.ShowFrame(Form.get(), control, false);
  Run(200);
  EXPECT_TRUE(drawer.Close());
  EXPECT_TRUE(seen.empty());
  // Two ticks more than the slide, so the last step falls safely past its end.
  Run(TPickerViewFrame::kSlideMs + 16);
  EXPECT_EQ(seen, std::vector<QWidget*>{nullptr});
  EXPECT_FALSE(control->isVisible());
  // A show during the slide-out cancels it: no hidden report for a drawer that stays.
  drawer.ShowFrame(Form.get(), control, false);
  Run(200);
  EXPECT_TRUE(drawer.Close());
  // Stops partway through the slide-out, after 13 ticks or 104 ms, so that the next show
  // interrupts it.
  Run(100);
  drawer.ShowFrame(Form.get(), control, false);
  Run(300);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(drawer.IsShowFrame(control));
  EXPECT_TRUE(drawer.Close());
  Run(300);
  // The interrupted close must leave nothing pending: the completed one adds exactly one report.
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace norvex::ui::test
