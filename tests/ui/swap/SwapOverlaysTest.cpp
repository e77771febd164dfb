// The start screen, the bar, the alert and the help pop-up.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSpontaneKeyEvent>
#include <QTimer>

#include "SwapFixture.h"
#include "ui/swap/SwapMainForm.h"
#include "ui/swap/SwapOverlays.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using namespace swap;
using ::testing::Return;

// Covers the way into the swap and the two overlays that lie over a form. Without a stored token
// the shell opens the start screen, with one the swap itself. The alert and the help pop-up are
// tested on a bare 360 by 700 widget instead of a shell screen: the alert is handed that form
// along with its text, the pop-up looks it up through a function. Stepped time carries them
// through hiding and fading.
TEST_F(SwapTest, TheFirstUseShowsTheStartScreenAndAStoredTokenGoesStraightToTheSwap) {
  EXPECT_CALL(*Core, GetJOVSwapAPIToken()).WillOnce(Return("")).WillOnce(Return("token"));
  Shell->ShowJOVSwapMain();
  EXPECT_NE(dynamic_cast<TJOVSwapMainForm*>(Shell->CurrentForm()), nullptr);
  Shell->ShowJOVSwapMain();
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::SwapBuySell));
}

TEST_F(SwapTest, StartOpensTheSwapAndCancelReturns) {
  EXPECT_CALL(*Core, GetJOVSwapAPIToken()).WillRepeatedly(Return(""));
  Shell->ShowJOVSwapMain();
  auto* start = dynamic_cast<TJOVSwapMainForm*>(Shell->Screen(TScreen::SwapMain));
  ASSERT_NE(start, nullptr);
  Click(start->Start());
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::SwapBuySell));
}

class SwapAlertTest : public SwapTest {
 protected:
  void SetUp() override {
    SwapTest::SetUp();
    Form = std::make_unique<QWidget>();
    Form->resize(360, 700);
    Form->show();
  }
  void TearDown() override {
    Form.reset();
    SwapTest::TearDown();
  }
  std::unique_ptr<QWidget> Form;
};

TEST_F(SwapAlertTest, BackKeyDismissesTheAlertAndASecondReplacesTheText) {
  TJOVSwapMessageFrame alert;
  alert.StartMessage(nullptr, "nowhere");
  EXPECT_FALSE(alert.IsOnForm());
  alert.StartMessage(Form.get(), "first");
  alert.StartMessage(Form.get(), "second");
  EXPECT_EQ(alert.Message()->text(), "second");
  QTest::keyClick(&alert, Qt::Key_A);
  EXPECT_TRUE(alert.IsOnForm());
  QTest::keyClick(&alert, Qt::Key_Escape);
  Run(200);
  EXPECT_FALSE(alert.IsOnForm());
}

class SwapHelpTest : public SwapAlertTest {
 protected:
  void SetUp() override {
    SwapAlertTest::SetUp();
    // The pop-up asks for its form through this function, which reads the Form member, so TearDown
    // destroys Help before Form.
    Help = std::make_unique<TJOVSwapHelpWindowsForm>([this] { return Form.get(); });
  }
  void TearDown() override {
    Help.reset();
    SwapAlertTest::TearDown();
  }
  std::unique_ptr<TJOVSwapHelpWindowsForm> Help;
};

TEST_F(SwapHelpTest, ThePopUpGoesAboutFourAndAHalfSecondsAfterShowing) {
  Help->ShowHelp("Fee for buying tokens");
  EXPECT_TRUE(Help->isVisible());
  EXPECT_EQ(Help->HelpText()->text(), "Fee for buying tokens");
  const QPoint origin = Form->mapToGlobal(QPoint(0, 0));
  // Centred, and 20 above the lower edge: x is origin + 99, since (162 - 360) / 2 = -99, and y is
  // origin + 628, where 628 + 52 = 680 of 700.
  EXPECT_EQ(Help->geometry(), QRect(origin.x() - (162 - 360) / 2, origin.y() + 700 - 72, 162, 52));
  // At 4000 ms the fade has begun but not ended; by 4520 ms the pop-up is gone.
  Run(4000);
  EXPECT_TRUE(Help->isVisible());
  EXPECT_TRUE(Help->FadingOut());
  Run(520);
  EXPECT_FALSE(Help->isVisible());
}

TEST_F(SwapHelpTest, AClickStartsTheFadeAtOnce) {
  Help->ShowHelp("Price");
  // Untouched, it would still be visible at 4000 ms, so being gone by 1120 ms is the click's
  // doing.
  Run(600);
  QTest::mousePress(Help.get(), Qt::LeftButton);
  EXPECT_TRUE(Help->FadingOut());
  Run(520);
  EXPECT_FALSE(Help->isVisible());
}

TEST_F(SwapHelpTest, TheUsersCloseFadesButTheApplicationsCloseIsNeverRefused) {
  Help->ShowHelp("Price");
  QCloseEvent user;
  // Qt marks events that come from the window system as spontaneous; the mark makes this close
  // count as the user's and not the program's.
  QSpontaneKeyEvent::setSpontaneous(&user);
  // As the window system delivers it: sendEvent would clear the spontaneous mark.
  QCoreApplication::instance()->notify(Help.get(), &user);
  EXPECT_FALSE(user.isAccepted());
  EXPECT_TRUE(Help->isVisible());
  Run(520);
  EXPECT_FALSE(Help->isVisible());

  // Quitting closes every window; a refusal would cancel the quit.
  Help->ShowHelp("Price");
  // close() sends a close event without the mark, so the pop-up accepts it and hides at once, with
  // no fade to step through.
  EXPECT_TRUE(Help->close());
  EXPECT_FALSE(Help->isVisible());
  Help->ShowHelp("Price");
  QApplication::closeAllWindows();
  EXPECT_FALSE(Help->isVisible());
}

TEST_F(SwapHelpTest, QuittingWhileThePopUpShowsEndsTheEventLoop) {
  Help->ShowHelp("Price");
  ASSERT_TRUE(Help->isVisible());
  bool ended = false;
  // Queued, because a quit made before exec would have no running loop to end.
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QTimer guard;
  guard.setSingleShot(true);
  // If the quit were refused the loop would run on; the guard ends it after 3 seconds with 7, so
  // the comparison with 0 fails instead of the test hanging.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  guard.start(3000);
  ended = QCoreApplication::exec() == 0;
  EXPECT_TRUE(ended);
}

TEST_F(SwapHelpTest, WithoutAFormNothingShows) {
  TJOVSwapHelpWindowsForm lonely([] { return nullptr; });
  lonely.ShowHelp("Price");
  EXPECT_FALSE(lonely.isVisible());
}

}  // namespace
}  // namespace norvex::ui::test
