// The bars and buttons: their IUI calls, the press look, active tabs and the tab cells.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "FramesFixture.h"
#include "app/AppRefs.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/PressSqueeze.h"
#include "ui/frames/ToolButton.h"
#include "ui/resources/Resources.h"

namespace norvex::ui::test {
namespace {

using ::testing::StrictMock;

// Tests here run against a strict mock of the UI, so a bar or button that calls one of its mocked
// operations without a matching expectation fails the test at once. Several tests rely on that
// silence as a check.
class BarsTest : public FramesTest {
 protected:
  // The base runs first because it creates the form that the bars take as parent. The same mock is
  // held twice: the global pointer is what the widgets call through, the member keeps the mock
  // type that EXPECT_CALL needs.
  void SetUp() override {
    FramesTest::SetUp();
    UI = std::make_shared<StrictMock<TBarsUI>>();
    norvex::UI = UI;
  }
  // Both references go before the form does. A mock checks its remaining expectations when its
  // last owner lets go, so a reference left behind in the global would delay that check past the
  // test.
  void TearDown() override {
    norvex::UI.reset();
    UI.reset();
    FramesTest::TearDown();
  }
  // Press and release share the centre point, so the release falls inside the target and counts as
  // a click.
  void Click(QWidget* Target) {
    const QPoint at = Target->rect().center();
    Press(Target, at);
    Release(Target, at);
  }

  std::shared_ptr<StrictMock<TBarsUI>> UI;
};

TEST_F(BarsTest, TabsGoOnPressAndTheLogoOnClick) {
  TMainTabBarFrame bar(Form.get());
  bar.show();
  struct TCase {
    int Cell;
    // Kept just to be compared: it tells which of the four expectations below gets Times(1) and
    // which get Times(0).
    void (TBarsUI::*Expected)();
  };
  const TCase cases[] = {{0, &TBarsUI::ShowMenu},
                         {1, &TBarsUI::ShowListWallet},
                         {3, &TBarsUI::ShowProducts},
                         {4, &TBarsUI::ShowNode}};
  for (const TCase& c : cases) {
    QWidget* cell = bar.Cells()[static_cast<size_t>(c.Cell)];
    // All four operations are set for each tab. For cell 3, ShowProducts must run once and the
    // other three not at all, so a tab wired to a neighbour's page fails.
    EXPECT_CALL(*UI, ShowMenu()).Times(c.Expected == &TBarsUI::ShowMenu ? 1 : 0);
    EXPECT_CALL(*UI, ShowListWallet()).Times(c.Expected == &TBarsUI::ShowListWallet ? 1 : 0);
    EXPECT_CALL(*UI, ShowProducts()).Times(c.Expected == &TBarsUI::ShowProducts ? 1 : 0);
    EXPECT_CALL(*UI, ShowNode()).Times(c.Expected == &TBarsUI::ShowNode ? 1 : 0);
    Press(cell, cell->rect().center());
    ::testing::Mock::VerifyAndClearExpectations(UI.get());
    // The expectations were checked and cleared after the press, so a tab that also acted on
    // release would hit the strict mock here.
    Release(cell, cell->rect().center());
  }
  QWidget* logo = bar.Cells()[2];
  // No expectation stands during this press. The logo, cell 2, has to wait for the release, unlike
  // the tabs around it.
  Press(logo, logo->rect().center());
  ::testing::Mock::VerifyAndClearExpectations(UI.get());
  EXPECT_CALL(*UI, ShowStakingStatistic()).Times(1);
  Release(logo, logo->rect().center());
}

TEST_F(BarsTest, ActiveTabsTurnWhiteAndStay) {
  TMainTabBarFrame bar(Form.get());
  // Activation adds up: turning on tab 1 afterwards must leave tab 2 on. Tab numbers skip the
  // logo, so products is tab 2 here but cell 3 in Cells().
  bar.SetActiveTab(2);
  bar.SetActiveTab(1);
  EXPECT_FALSE(bar.IsTabActive(0));
  EXPECT_TRUE(bar.IsTabActive(1));
  EXPECT_TRUE(bar.IsTabActive(2));
  EXPECT_FALSE(bar.IsTabActive(3));
  EXPECT_EQ(bar.TabLabels()[2]->property("active").toString(), "true");
  // A tab that was never activated carries no property at all, rather than one set to "false".
  EXPECT_FALSE(bar.TabLabels()[0]->property("active").isValid());
  EXPECT_EQ(bar.TabLabels()[2]->objectName(), "ProductsLabel");
}

TEST_F(BarsTest, FiveCellsShareTheWidthWithEqualGaps) {
  TMainTabBarFrame bar(Form.get());
  bar.resize(346, TMainTabBarFrame::kHeight);
  bar.show();
  // 0.174 of the 326 inside the padding, rounded; the gaps differ only by rounding.
  std::vector<int> gaps;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(bar.Cells()[i]->width(), 57);
    // QRect::right() is the last column inside the cell, hence the extra 1. A cell at 10 that is
    // 57 wide ends at column 66, and a neighbour at 77 leaves a gap of 77 - 66 - 1 = 10.
    if (i > 0) gaps.push_back(bar.Cells()[i]->x() - bar.Cells()[i - 1]->geometry().right() - 1);
  }
  EXPECT_EQ(bar.Cells()[0]->x(), 10);
  // The last cell fills the row to the padding: 326 - 57 = 269, so it starts at 279 and ends at
  // 336, which is 10 short of 346.
  EXPECT_EQ(bar.Cells()[4]->x(), 10 + 269);
  for (int gap : gaps) EXPECT_NEAR(gap, 0.0325 * 326, 1.0);
}

TEST_F(BarsTest, BackButtonSqueezesWhilePressedAndGoesBackOnClick) {
  TBackButton back(Form.get());
  back.show();
  EXPECT_EQ(back.size(), QSize(140, 60));
  Press(&back, {50, 30});
  // The look glides on the fake clock, so time has to be moved by hand. Ticks of 8 ms overshoot a
  // little: 50 takes 7 ticks, or 56 ms.
  Run(50);
  EXPECT_DOUBLE_EQ(back.Press().Opacity(), TPressSqueeze::kPressedOpacity);
  EXPECT_DOUBLE_EQ(back.Press().ScaleX(), 0.96);
  EXPECT_DOUBLE_EQ(back.Press().LeftShift(), TBackButton::kShift);
  // Released off the button: the look comes back and nothing happens.
  Release(&back, {200, 30});
  // The clock has not moved since the release, so the normal look must return at once and not
  // glide back.
  EXPECT_DOUBLE_EQ(back.Press().Opacity(), 1);
  EXPECT_DOUBLE_EQ(back.Press().ScaleX(), 1);
  ::testing::Mock::VerifyAndClearExpectations(UI.get());
  EXPECT_CALL(*UI, Backward()).Times(1);
  Click(&back);
}

TEST_F(BarsTest, BackButtonWithItsOwnClickDoesNotGoBack) {
  TBackButton back(Form.get());
  int clicks = 0;
  back.OnClick = [&] { ++clicks; };
  back.show();
  // A handler set by the owner replaces the default action, so one click must not do both.
  EXPECT_CALL(*UI, Backward()).Times(0);
  Click(&back);
  EXPECT_EQ(clicks, 1);
}

TEST_F(BarsTest, ToolButtonRunsItsClickAndTheNavigationActionCancels) {
  TToolButton tool(Form.get());
  int clicks = 0;
  tool.OnClick = [&] { ++clicks; };
  tool.show();
  Press(&tool, {30, 30});
  Run(50);
  // The shift follows the tool button's width, where the back button uses a fixed one.
  EXPECT_DOUBLE_EQ(tool.Press().LeftShift(), tool.width() * TToolButton::kShiftOfWidth);
  Release(&tool, {30, 30});
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(tool.Press().Opacity(), 1);

  TNavigationBarFrame nav(Form.get());
  nav.show();
  EXPECT_CALL(*UI, Cancel()).Times(1);
  Click(nav.ActionButton());
  ::testing::Mock::VerifyAndClearExpectations(UI.get());
  EXPECT_CALL(*UI, Backward()).Times(1);
  Click(nav.BackButton());
}

// A tab whose picture is missing from the bundle draws the same placeholder square as the others.
TEST_F(BarsTest, TabIconsAreTheirOwnPictures) {
  TMainTabBarFrame bar(Form.get());
  bar.resize(346, TMainTabBarFrame::kHeight);
  bar.show();
  std::vector<QImage> shown;
  for (QWidget* path : bar.TabPaths()) {
    SCOPED_TRACE(path->objectName().toStdString());
    EXPECT_TRUE(TResourcesForm::Instance().Has(path->objectName().toStdString()));
    const QImage image = path->grab().toImage();
    // The corner pixel stands for the background, and one pixel of another colour is enough to
    // count as ink. A picture that is in the bundle but draws as a flat square still fails.
    const QRgb first = image.pixel(0, 0);
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
      for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixel(x, y) != first;
    EXPECT_TRUE(inked);
    // Comparing with the earlier tabs covers each pair once. QImage compares contents, so two tabs
    // sharing a picture are caught.
    for (const QImage& other : shown) EXPECT_NE(image, other);
    shown.push_back(image);
  }
}

// The wide logo keeps its proportions in the middle of the bar: stretched to the panel, its bars
// ran under the close cross.
TEST_F(BarsTest, NavigationLogoStaysClearOfTheCloseCross) {
  for (const int scale : {1, 2}) {
    TNavigationBarFrame bar;
    bar.resize(TNavigationBarFrame::kWidth, TNavigationBarFrame::kHeight);
    bar.show();
    QApplication::processEvents();
    QWidget* logo = bar.Panel1();
    QImage painted(logo->size() * scale, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(scale);
    painted.fill(Qt::transparent);
    // Drawing the children without the window background leaves transparent whatever the logo did
    // not paint, so alpha alone tells where its ink ends.
    logo->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    // Stays -1 when nothing was painted, which the assertion below turns into a failure instead of
    // a trivially passing comparison.
    int right = -1;
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        if (qAlpha(painted.pixel(x, y)) != 0) right = std::max(right, x);
    ASSERT_GE(right, 0) << "no logo painted at scale " << scale;
    // The scan counts device pixels while widget positions are logical: column 301 at scale 2 is
    // logical column 150.
    EXPECT_LT(logo->x() + right / scale, bar.ActionButton()->x()) << scale;
  }
}

TEST_F(BarsTest, HitAreasAreAtLeastForty) {
  TClosedBarFrame closed(Form.get());
  TNavigationBarFrame nav(Form.get());
  closed.show();
  nav.show();
  for (QWidget* w :
       {static_cast<QWidget*>(closed.BackButton()), static_cast<QWidget*>(nav.ActionButton()),
        static_cast<QWidget*>(nav.BackButton())}) {
    EXPECT_GE(w->width(), 40);
    EXPECT_GE(w->height(), 40);
  }
}

}  // namespace
}  // namespace norvex::ui::test
