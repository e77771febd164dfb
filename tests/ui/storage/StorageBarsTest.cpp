// The storage bars: the active tab, tabs acting on press, the tab widths, the menu button.
#include <QLabel>
#include <cmath>

#include "StorageFixture.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/ToolButton.h"
#include "ui/storage/StorageExplorerForm.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageSettingsForm.h"

namespace norvex::ui::test {
namespace {

// Checks the tab bar on its own and inside the storage screens. Stand-alone bars are used for
// marks, widths and the create action; the navigation tests go through the shell and compare the
// form in front. The two outer tabs act as soon as the mouse is pressed, while the middle one
// waits for the release. The active state is read from a widget property, and a widget without
// that property counts as inactive.
bool Active(QWidget* Widget) {
  return Widget->property("active").toString() == "true";
}

using StorageBarsTest = StorageTest;

TEST_F(StorageBarsTest, SetActiveTabMarksLabelAndIcon) {
  // The middle label is active in every row, whichever tab is chosen, and choosing tab 1 lights
  // neither icon. Only tabs 0 and 2 move the mark, label and icon together.
  struct TCase {
    int Tab;
    bool Files, Create, Settings, FilesIcon, SettingsIcon;
  } cases[] = {{0, true, true, false, true, false},
               {1, false, true, false, false, false},
               {2, false, true, true, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tab);
    TStorageTabBarFrame bar;
    bar.SetActiveTab(c.Tab);
    EXPECT_EQ(Active(bar.TabLabel(0)), c.Files);
    EXPECT_EQ(Active(bar.TabLabel(1)), c.Create);
    EXPECT_EQ(Active(bar.TabLabel(2)), c.Settings);
    EXPECT_EQ(Active(bar.FilesIcon()), c.FilesIcon);
    EXPECT_EQ(Active(bar.SettingsIcon()), c.SettingsIcon);
  }
}

TEST_F(StorageBarsTest, TabsActOnPress) {
  // Opening the explorer asks for the files once. The way back to the settings must not ask again.
  EXPECT_CALL(*Core, GetFiles()).Times(1);
  Shell->ShowStorageSettings();
  auto* settings = Screen<TStorageSettings>(TScreen::StorageSettings);
  TStorageTabBarFrame* bar = settings->TabBarFrame();
  bar->resize(346, TStorageTabBarFrame::kHeight);
  // No release is sent, so the change of screen can come only from the press.
  QTest::mousePress(bar->FilesLayout(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::StorageExplorer));
  // The bar is looked up by object name as a plain widget and then cast, so the ASSERT covers both
  // a missing bar and one of another type.
  auto* explorerBar = dynamic_cast<TStorageTabBarFrame*>(
      Shell->Screen(TScreen::StorageExplorer)->findChild<QWidget*>("TabBarFrame"));
  ASSERT_NE(explorerBar, nullptr);
  QTest::mousePress(explorerBar->SettingsLayout(), Qt::LeftButton, {}, QPoint(5, 5));
  // The same settings object comes back, so switching tabs does not build the screen anew.
  EXPECT_EQ(Shell->CurrentForm(), settings);
}

TEST_F(StorageBarsTest, CreateActsOnClickOnly) {
  TStorageTabBarFrame bar;
  bar.resize(346, TStorageTabBarFrame::kHeight);
  int created = 0;
  bar.OnCreate = [&] { ++created; };
  QTest::mousePress(bar.CreateLayout(), Qt::LeftButton, {}, QPoint(5, 5));
  // Checked between press and release, because a count taken only at the end could not tell which
  // of the two called the handler.
  EXPECT_EQ(created, 0);
  QTest::mouseRelease(bar.CreateLayout(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(created, 1);
}

TEST_F(StorageBarsTest, TabWidthsFollowTheBar) {
  for (const int width : {346, 500}) {
    SCOPED_TRACE(width);
    TStorageTabBarFrame bar;
    bar.resize(width, TStorageTabBarFrame::kHeight);
    // The bar is not shown here, and Qt holds back resize events for hidden widgets, so the layout
    // step is called by hand.
    bar.PagesLayoutResized();
    const int tab = static_cast<int>(std::lround(width * TStorageTabBarFrame::kTabShare));
    std::vector<QWidget*> tabs{bar.FilesLayout(), bar.CreateLayout(), bar.SettingsLayout()};
    for (QWidget* t : tabs) EXPECT_NEAR(t->width(), tab, 1);
    // The empty ends and the gaps between every slot are equal on both sides.
    const int left = tabs[0]->x();
    // In Qt right() is the last column inside the rectangle, hence the extra 1: a tab ending at
    // column 319 of a 346 wide bar leaves 26 free.
    const int right = width - tabs[2]->geometry().right() - 1;
    EXPECT_GT(left, width * TStorageTabBarFrame::kEndShare);
    EXPECT_NEAR(left, right, 2);
    // Both gaps are measured with the same right(), so its offset of one cancels out in the
    // comparison.
    EXPECT_NEAR(tabs[1]->x() - tabs[0]->geometry().right(),
                tabs[2]->x() - tabs[1]->geometry().right(), 1);
  }
}

TEST_F(StorageBarsTest, MenuGoesBackToTheSavepoint) {
  std::vector<std::string> journal;
  Shell->RegisterScreen(TScreen::Node, [&] { return new TStandIn("home", journal); });
  // This screen is in front when storage is entered, which makes it the place the menu has to
  // return to.
  QWidget* before = Shell->CreateAndShowForm(TScreen::Node, false);
  Shell->ShowStorageStart();
  Shell->ShowStorageSettings();
  Shell->ShowAddStorage();
  auto* bar = dynamic_cast<TStorageNavigationBarFrame*>(
      Shell->CurrentForm()->findChild<QWidget*>("NavigationBarFrame"));
  ASSERT_NE(bar, nullptr);
  // Three storage screens were opened since, and one call must pass over them all and not step
  // back to the settings.
  bar->MenuLayoutClick();
  EXPECT_EQ(Shell->CurrentForm(), before);
}

}  // namespace
}  // namespace norvex::ui::test
