// The frames in the four languages at scale 1 and 2 with their longest texts: nothing cut,
// nothing past the right edge, every hit area large enough.
#include <QFontInfo>
#include <QLabel>

#include "../ShotSupport.h"
#include "FramesFixture.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/ListFrame.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/WaitingFrame.h"
#include "ui/resources/Fonts.h"
#include "ui/style/Style.h"

namespace norvex::ui::test {
namespace {

// Numbers of entries in the text table. The page builders call GetText themselves, so a page reads
// its text at the moment it is built.
constexpr int kTextWaitingBlockchain = 478;
constexpr int kTextAvailableNetworks = 529;

class FrameShotsTest : public FramesTest {
 protected:
  // Reports each problem as a failure of its own that does not stop the test, so one run lists
  // them all. An empty list passes.
  void Expect(const std::vector<std::string>& Problems) {
    for (const std::string& problem : Problems) ADD_FAILURE() << problem;
  }
};

// The lint measures texts in the face the real window draws them in.
TEST_F(FrameShotsTest, DrawnInTheProgramsFont) {
  QLabel label(QStringLiteral("Ajustes"));
  Expect(TakeShot(label, "frames", "Font", "label", "en", 1).Problems);
  // QFontInfo tells which font was really matched, not which was asked for, so a silent fallback
  // to another family shows up here.
  EXPECT_EQ(QFontInfo(label.font()).family().toStdString(), kFiguresFamily);
}

TEST_F(FrameShotsTest, TabBar) {
  Expect(ShotAllLanguages(
      [] {
        auto page = std::make_unique<QWidget>();
        // The page owns the bar as its parent, so handing back the page alone keeps both alive for
        // the shot.
        auto* bar = new TMainTabBarFrame(page.get());
        bar->SetActiveTab(2);
        bar->setGeometry(0, 0, kShotWidth, TMainTabBarFrame::kHeight);
        return page;
      },
      "frames", "TabBar", "products",
      {"HomeLabel", "WalletsLabel", "ProductsLabel", "SettingsLabel", "BottomLogo"},
      TMainTabBarFrame::kHeight));
}

TEST_F(FrameShotsTest, BarsAndBackButton) {
  Expect(ShotAllLanguages(
      [] {
        auto page = std::make_unique<QWidget>();
        // Lets this plain QWidget paint a background that comes from the style sheet.
        page->setAttribute(Qt::WA_StyledBackground);
        Style::set(page.get(), "surface", "page");
        auto* nav = new TNavigationBarFrame(page.get());
        nav->setGeometry(0, 0, kShotWidth, TNavigationBarFrame::kHeight);
        auto* closed = new TClosedBarFrame(page.get());
        closed->ActionNameLabel()->setText(QString::fromStdString(GetText(kTextAvailableNetworks)));
        closed->setGeometry(0, 70, kShotWidth, TClosedBarFrame::kHeight);
        return page;
      },
      "frames", "Bars", "default", {"BackButton", "BackText", "ActionButton", "ActionNameLabel"},
      120));
}

TEST_F(FrameShotsTest, WaitingCard) {
  Expect(ShotAllLanguages(
      [this] {
        auto page = std::make_unique<QWidget>();
        // The page is both the parent and the form the card is shown on, so it gets its size
        // before ShowWait.
        page->resize(kShotWidth, kShotHeight);
        auto* waiting = new TWaitingFrame(page.get());
        // Has to come first: ShowWait resets the status line and the button, so calling it after
        // them would shoot a card without either.
        waiting->ShowWait(GetText(kTextWaitingBlockchain), page.get());
        waiting->ShowStatus(GetText(kTextWaitingBlockchain));
        waiting->ShowText(GetText(kTextWaitingBlockchain) + " 45%\n123456 / 987654");
        waiting->ShowButton(GetText(kTextAvailableNetworks));
        // Lets the card finish growing before the shot. The ticks add up to 304 ms on the fake
        // clock, more than the 200 ms after which the status line has settled in the overlay
        // tests.
        Run(300);
        return page;
      },
      "frames", "Waiting", "progress", {"Layout1", "Label1", "Label2", "Label4", "Circle"}));
}

TEST_F(FrameShotsTest, ListFrame) {
  Expect(ShotAllLanguages(
      [] {
        auto page = std::make_unique<QWidget>();
        page->setAttribute(Qt::WA_StyledBackground);
        Style::set(page.get(), "surface", "light");
        auto* list = new TListFrame(page.get());
        // Just the width matters here. SetContent works out the height from the rows and replaces
        // the 10.
        list->setGeometry(0, 0, 250, 10);
        list->SetContent(GetText(kTextAvailableNetworks), {"mainnet", "testnet", "devnet"});
        // Follows SetContent because a row must exist before it can be the current one. Index 1
        // puts the highlight on the middle row, with a plain row on either side.
        list->SetItemIndex(1);
        return page;
      },
      "frames", "List", "current", {"ListBox1", "Label1", "Line1"}, 240));
}

}  // namespace
}  // namespace norvex::ui::test
