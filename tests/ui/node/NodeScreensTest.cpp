// The node tab, statistics and local files.
#include <QImage>
#include <QLabel>
#include <QTest>

#include "NodeFixture.h"
#include "text/LocaleFormat.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/node/NodeFilesForm.h"
#include "ui/node/NodeScreens.h"
#include "ui/node/NodeStatisticsForm.h"
#include "ui/node/NodeWidgets.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// 2026-03-05 12:00:45 as a date-time value.
constexpr TDateTime kNoon = 46086.0 + (12 * 3600 + 45) / 86400.0;

// Runs the node tab's screens inside the shell from the base fixture, on a clock the test owns, so
// times and timer intervals can be checked as exact values.
class NodeTest : public NodeShellTest {
 protected:
  // The base set-up has to run first, because the registration dereferences Shell. The lambda
  // captures the fixture and reads WallNow at every call, so a test can move the time after the
  // screens are registered.
  void SetUp() override {
    NodeShellTest::SetUp();
    RegisterNodeScreens(*Shell, [this] { return WallNow; });
  }
  // Starts 15 seconds before a full minute, which is what the clock test's first interval is
  // derived from.
  TDateTime WallNow = kNoon;
};

// The scrolled body shows the page with white captions, not the default light palette.
TEST_F(NodeTest, BodyShowsThePageColours) {
  // The style is loaded before the form is built, so the colours read below are those of the
  // application style. The form stands alone here, outside the shell.
  LoadAppStyle();
  TNodeForm form([] { return kNoon; });
  form.resize(346, 720);
  form.show();
  // Lets the pending show and layout events run, otherwise the picture and the tab bar's geometry
  // could be taken too early.
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  // Above the main tab bar, which takes the bottom of the screen.
  EXPECT_EQ(QColor(image.pixel(173, 620)).name().toStdString(),
            TokenColor(tok::color::page).name().toStdString());
  auto* tabs = form.findChild<QWidget*>("TabBarFrame");
  ASSERT_NE(tabs, nullptr);
  // In Qt a rectangle's bottom is top + height - 1, so a bar that ends flush with the 720 pixel
  // form has its bottom at 719.
  EXPECT_EQ(tabs->geometry().bottom(), form.height() - 1);
  auto* caption = form.findChild<QLabel*>("NodeStatsLabel");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->palette().color(caption->foregroundRole()).name().toStdString(),
            TokenColor(tok::color::text).name().toStdString());
}

TEST_F(NodeTest, ClockTicksOnTheNextFullMinuteThenEveryMinute) {
  Shell->ShowNode();
  auto* node = dynamic_cast<TNodeForm*>(Shell->Screen(TScreen::Node));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(TextOf(node, "TimeLabel"), FormatDayMonthTime(kNoon));
  EXPECT_TRUE(node->DateTimeTimer().isActive());
  // From 12:00:45 to 12:01:00 are 15 seconds, so the first interval is 15000 ms and not a whole
  // minute.
  EXPECT_EQ(node->DateTimeTimer().interval(), 15000);
  // The clock is moved before the handler is called by hand, so the test need not wait. At exactly
  // 12:01:00 the next turn is a full 60000 ms away.
  WallNow = kNoon + 15 / 86400.0;  // 12:01:00
  node->DateTimeTimerTimer();
  EXPECT_EQ(node->DateTimeTimer().interval(), 60000);
  EXPECT_EQ(TextOf(node, "TimeLabel"), FormatDayMonthTime(WallNow));
}

TEST_F(NodeTest, ClockOpenedInAMinutesLastHalfSecondTicksWhenItTurns) {
  // From 12:00:59.7 there are 300 ms left. An interval worked out in whole seconds would miss
  // this. The tolerance of 1 ms takes up the rounding of a time held as a fraction of a day.
  WallNow = kNoon + 14.7 / 86400.0;  // 12:00:59.7
  Shell->ShowNode();
  auto* node = dynamic_cast<TNodeForm*>(Shell->Screen(TScreen::Node));
  ASSERT_NE(node, nullptr);
  EXPECT_NEAR(node->DateTimeTimer().interval(), 300, 1);
}

TEST_F(NodeTest, SwitchCallsTheCoreOnlyForAChange) {
  Shell->SetUptime(TTimeSpan(3600 * 1000), true);
  Shell->ShowNode();
  auto* node = dynamic_cast<TNodeForm*>(Shell->Screen(TScreen::Node));
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->SwitchFrame()->IsChecked());
  // The reported state does not come back as a request.
  EXPECT_CALL(*Core, DoSetConnected(_)).Times(0);
  // The switch follows the reported state without calling the core. The SetIsChecked(false) below
  // then sets the value it already has, which must not call the core either.
  Shell->SetUptime(TTimeSpan(0), false);
  EXPECT_FALSE(node->SwitchFrame()->IsChecked());
  node->SwitchFrame()->SetIsChecked(false);
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  // The user turns it on (Space toggles the switch).
  EXPECT_CALL(*Core, DoSetConnected(true)).Times(1);
  QTest::keyClick(node->SwitchFrame(), Qt::Key_Space);
  EXPECT_TRUE(node->SwitchFrame()->IsChecked());
}

TEST_F(NodeTest, UptimeReachesBothScreens) {
  // Both screens are made before the uptime arrives, so the single SetUptime call has to reach the
  // node screen as well, although statistics was shown after it.
  Shell->ShowNode();
  Shell->ShowNodeStatistics();
  Shell->SetUptime(TTimeSpan(0), false);
  for (TScreen screen : {TScreen::Node, TScreen::NodeStatistics})
    EXPECT_EQ(TextOf(Shell->Screen(screen), "UpTimeValueLabel"), "- : - : - : -");
  EXPECT_EQ(TextOf(Shell->Screen(TScreen::Node), "NodeStatusLabel"), GetText(158));
  EXPECT_EQ(TextOf(Shell->Screen(TScreen::NodeStatistics), "StatusModeLabel"), GetText(158));
}

// Pairs the address the core returns with whether the entry is enabled and opens it.
struct TExplorerCase {
  const char* Url;
  bool Enabled;
};

TEST_F(NodeTest, ExplorerEntryOpensOnlyWebAddresses) {
  const TExplorerCase cases[] = {{"https://explorer.test", true},
                                 {"http://127.0.0.1:8080", true},
                                 {"", false},
                                 {"file:///etc/passwd", false},
                                 {"javascript:alert(1)", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    Opened.clear();
    // A later ON_CALL with the same argument replaces the earlier one, so each round answers with
    // its own address. It is set before ShowNode because the enabled state is checked right after
    // that call.
    ON_CALL(*Core, GetExplorerURL("")).WillByDefault(Return(c.Url));
    Shell->ShowNode();
    QWidget* node = Shell->Screen(TScreen::Node);
    auto* entry = Child<TPressRow>(node, "OpenExplorerRectangle");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->isEnabled(), c.Enabled);
    // Disabled entries are clicked too: for them Opened has to stay empty.
    entry->Click();
    EXPECT_EQ(Opened, c.Enabled ? std::vector<std::string>{c.Url} : std::vector<std::string>{});
    node->hide();
  }
}

TEST_F(NodeTest, EntriesReachTheirOperations) {
  Shell->ShowNode();
  QWidget* node = Shell->Screen(TScreen::Node);
  EXPECT_CALL(*Core, ShowUpdate()).Times(1);
  Child<TPressRow>(node, "UpdateNodeRectangle")->Click();
  Child<TPressRow>(node, "NodeStatsRectangle")->Click();
  EXPECT_NE(Shell->Screen(TScreen::NodeStatistics), nullptr);
  // On the statistics screen the row with this name leads to the local files, while the row of the
  // same name on the node screen opens the explorer.
  Child<TPressRow>(Shell->Screen(TScreen::NodeStatistics), "OpenExplorerRectangle")->Click();
  EXPECT_NE(Shell->Screen(TScreen::NodeFiles), nullptr);
}

TEST_F(NodeTest, FilesListAndSharedTextAreTheShownLines) {
  // The sizes are bytes and the lines show KB: 2048 gives 2, 1024 * 1536 gives 1536, and the
  // summary adds them to 1538.
  queries::TLocalFiles files(2);
  files[0].FileName = "chain/master";
  files[0].FilePath = "/data/chain/master";
  files[0].FileSize = 2048;
  files[1].FileName = "norvex.log";
  files[1].FilePath = "/data/norvex.log";
  files[1].FileSize = 1024 * 1536;
  EXPECT_CALL(*Core, GetLocalFiles()).WillOnce(Return(files));
  Shell->ShowNodeFiles();
  auto* form = dynamic_cast<TNodeFilesForm*>(Shell->Screen(TScreen::NodeFiles));
  ASSERT_NE(form, nullptr);
  std::vector<std::string> shown;
  for (QLabel* line : form->findChild<QWidget*>("StackView")->findChildren<QLabel*>())
    shown.push_back(line->text().toStdString());
  const std::vector<std::string> expected{"chain/master " + FormatSizeKB(2),
                                          "norvex.log " + FormatSizeKB(1536),
                                          FormatFilesCount(2) + " " + FormatSizeKB(1538)};
  EXPECT_EQ(shown, expected);
  // The export shares one text made of the same three lines, joined by line breaks with none after
  // the last.
  form->ExportLayoutClick();
  ASSERT_EQ(Dialogs.Shared.size(), 1u);
  EXPECT_EQ(Dialogs.Shared[0], expected[0] + "\n" + expected[1] + "\n" + expected[2]);
}

TEST_F(NodeTest, NoFilesShowsOnlyTheSummary) {
  EXPECT_CALL(*Core, GetLocalFiles()).WillOnce(Return(queries::TLocalFiles{}));
  Shell->ShowNodeFiles();
  QWidget* stack = Shell->Screen(TScreen::NodeFiles)->findChild<QWidget*>("StackView");
  const auto lines = stack->findChildren<QLabel*>();
  // An assertion, not an expectation, because the next line indexes the list.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]->text().toStdString(), FormatFilesCount(0) + " " + FormatSizeKB(0));
}

}  // namespace
}  // namespace norvex::ui::test
