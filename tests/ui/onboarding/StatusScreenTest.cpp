// The blockchain status screen on the shell: mode, network caption, progress, ready, update.
#include <QLabel>
#include <QPointer>

#include "OnboardingFixture.h"
#include "ui/anim/SteppedDriver.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/onboarding/BlockchainStatus.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/style/Style.h"

namespace norvex::ui::test {
namespace {

using onboarding::TBlockchainStatus;
using ::testing::_;
using ::testing::Return;

// Drives the blockchain status screen as the shell does: a network is chosen, the mode is
// confirmed, then progress, ready and update reports come in. StatusTest opens the screen on
// "testnet" with the mode still unconfirmed, and much of the behaviour depends on whether Confirm
// has run. Time is controlled by hand: holds use the shell's clock through Now, and glides use a
// stepped animation driver. Requests to the core are checked on the mock, the rest on the widgets.
class StatusTest : public OnboardingTest {
 protected:
  void SetUp() override {
    OnboardingTest::SetUp();
    Shell->SetNetwork("testnet", nullptr);
    Shell->ShowBlockchainStatus();
    Status = dynamic_cast<TBlockchainStatus*>(Shell->Screen(TScreen::BlockchainStatus));
    ASSERT_NE(Status, nullptr);
  }

  // The switch is set before the confirm button is pressed, because confirming takes the mode from
  // it. Checked means light mode.
  void Confirm(bool Light) {
    Status->SwitchFrame()->SetIsChecked(Light);
    Click(Find(Status, "ConfirmModeRectangle"));
  }

  // Press, hold on the shell's clock, let go.
  void PressNetwork(int HeldMs) {
    QWidget* caption = Find(Status, "lytNetwork");
    QTest::mousePress(caption, Qt::LeftButton);
    // Moving the clock by hand makes the hold exact to the millisecond and costs no real waiting.
    Now += std::chrono::milliseconds(HeldMs);
    QTest::mouseRelease(caption, Qt::LeftButton);
  }

  // Full mode: the progress area is shown.
  void ConfirmFull() {
    Confirm(false);
    QCoreApplication::processEvents();
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(Status->ProgressArea()->isVisible());
  }

  std::string Text(const char* Name) { return Find<QLabel>(Status, Name)->text().toStdString(); }

  TBlockchainStatus* Status = nullptr;
};

TEST_F(StatusTest, ChosenModeCaptionIsLitAndStandsOnTheThumbsSide) {
  LoadAppStyle();
  auto* light = Find<QLabel>(Status, "LightLabel");
  auto* normal = Find<QLabel>(Status, "NormalLabel");
  Status->resize(346, 720);
  QCoreApplication::processEvents();
  struct TCase {
    bool Light;
    QLabel* Lit;
    QLabel* Dimmed;
  };
  // Light, full and light again covers a change in both directions, so a caption that is lit but
  // never dimmed again would be caught.
  for (const TCase& c :
       {TCase{true, light, normal}, TCase{false, normal, light}, TCase{true, light, normal}}) {
    Status->SwitchFrame()->SetIsChecked(c.Light);
    EXPECT_EQ(c.Lit->property("tone").toString(), "text") << c.Light;
    EXPECT_EQ(c.Dimmed->property("tone").toString(), "text2") << c.Light;
    EXPECT_NE(c.Lit->font().weight(), c.Dimmed->font().weight()) << c.Light;
  }
  // Light mode is checked, and a checked thumb rests on the right: light's caption is there.
  EXPECT_GT(light->x(), Status->SwitchFrame()->x());
  EXPECT_LT(normal->x(), Status->SwitchFrame()->x());
}

TEST_F(StatusTest, NetworkCaptionHeldUpToThreeSecondsOpensTheNetworkList) {
  // The limit itself still counts as a short press: 3000 ms opens the network list, while 3001 ms
  // opens the actions instead.
  PressNetwork(3000);
  EXPECT_TRUE(Status->NetworkPicker()->isVisible());
  EXPECT_FALSE(Status->ActionsPicker()->isVisible());
  // The current network is the one marked.
  EXPECT_EQ(Status->NetworkPicker()->ItemIndex(), 1);
  // The list has to be closed before the second press, or the check that it stays hidden would see
  // the first one.
  ASSERT_TRUE(ClosePicker(Status->Picker()));
  EXPECT_FALSE(Status->NetworkPicker()->isVisible());
  PressNetwork(3001);
  EXPECT_FALSE(Status->NetworkPicker()->isVisible());
  EXPECT_TRUE(Status->ActionsPicker()->isVisible());
}

TEST_F(StatusTest, ChoosingANetworkSwitchesOnlyOnceTheModeIsConfirmed) {
  // Until the mode is confirmed a choice only changes the network the screen holds. Neither
  // closing the list nor picking a row may ask the core to switch.
  EXPECT_CALL(*Core, DoSwitchNetwork(_)).Times(0);
  Status->ShowNetworkSelect();
  // A press on the dim area beside the list closes it with no choice.
  QTest::mouseClick(Status->Picker(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_TRUE(WaitFor([this] { return !Status->Picker()->IsOnForm(); }));
  EXPECT_EQ(Status->Network(), "testnet");
  Status->ShowNetworkSelect();
  auto* list = Status->NetworkPicker();
  ChooseRow(list, 0);
  EXPECT_EQ(Status->Network(), "mainnet");
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // Confirming starts the node on the network picked before, "mainnet", and not on the "testnet"
  // from SetUp.
  EXPECT_CALL(*Core, DoStartNode("mainnet"));
  Confirm(true);
  ASSERT_TRUE(WaitFor([this] { return !Status->Picker()->IsOnForm(); }));
  // With the node started, the same kind of choice goes straight to the core as a switch.
  EXPECT_CALL(*Core, DoSwitchNetwork("testnet"));
  Status->ShowNetworkSelect();
  ChooseRow(list, 1);
}

// One combination of inputs, the chosen mode and whether the chain is to be deleted, with the
// expected state of the progress area.
struct TModeCase {
  bool Light;
  bool Deleting;
  bool ProgressShown;
};

class ModeTest : public StatusTest, public ::testing::WithParamInterface<TModeCase> {};

TEST_P(ModeTest, ProgressOnlyInFullModeWithAChainKept) {
  // This only sets the answer and does not demand the call, so a mode that never asks about
  // deletion passes as well.
  ON_CALL(*Core, GetDeleteBlockChain()).WillByDefault(Return(GetParam().Deleting));
  EXPECT_CALL(*Core, SetNodeMode(GetParam().Light));
  EXPECT_CALL(*Core, DoStartNode("testnet"));
  Confirm(GetParam().Light);
  EXPECT_TRUE(Find(Status, "CheckNodeModeRectangle")->isHidden());
  // Compares the widget's own hidden flag, which does not depend on whether its parents are on
  // screen.
  EXPECT_EQ(!Find(Status, "Layout1")->isHidden(), GetParam().ProgressShown);
}

// All four combinations are listed, and only full mode with the chain kept shows progress.
INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(TModeCase{true, false, false},
                                           TModeCase{true, true, false},
                                           TModeCase{false, false, true},
                                           TModeCase{false, true, false}));

TEST_F(StatusTest, ProgressMovesTheRingAndWritesTheLines) {
  Confirm(false);
  // The figures are bytes: 5242880 of 10485760 is 5 MB of 10 MB, which gives 50% and half a turn,
  // 180 degrees.
  Shell->SetWaitingReceivedFile(5242880, 10485760, 0);
  EXPECT_EQ(Text("Label1"), "Download blockchain 50%\n5MB from10MB");
  // With zero time left there is nothing to write on the second line, so it is hidden and not
  // shown as zero.
  EXPECT_TRUE(Find(Status, "Label2")->isHidden());
  EXPECT_DOUBLE_EQ(ArcTarget(Status->Arc()), 180);
  EXPECT_TRUE(Status->Arc()->AnimateStartAngle());

  // 10 of 1000 is 1% and would be an arc of 3.6 degrees, yet the target is 90: the arc does not
  // shrink below a quarter turn. The full 1000 of 1000 gives 360.
  Shell->SetWaitingReceivedBlockchain(10, 1000, 0);
  EXPECT_DOUBLE_EQ(ArcTarget(Status->Arc()), 90);
  Shell->SetWaitingReceivedBlockchain(1000, 1000, 0);
  EXPECT_DOUBLE_EQ(ArcTarget(Status->Arc()), 360);
}

TEST_F(StatusTest, WithoutATotalTheRingSpinsWithNoFigures) {
  Confirm(false);
  // A share cannot be worked out from a total of zero or less, so the text drops its figures and
  // the ring turns with a quarter arc.
  for (int64_t total : {0, -1}) {
    Shell->SetWaitingReceivedFile(5, total, 0);
    EXPECT_EQ(Text("Label1"), "Waiting blockchain data");
    EXPECT_TRUE(Status->Arc()->AnimateStartAngle());
    EXPECT_DOUBLE_EQ(ArcTarget(Status->Arc()), 90);
  }
}

TEST_F(StatusTest, TimeLeftOverADayCountsDays) {
  Confirm(false);
  // The time left is given in days: 26.0 / 24 is one whole day and a remainder of two hours.
  Shell->SetWaitingReceivedBlockchain(1, 4, 26.0 / 24);
  EXPECT_EQ(Text("Label2"), "1 d. 2 h. left");
  EXPECT_FALSE(Find(Status, "Label2")->isHidden());
}

TEST_F(StatusTest, OfferedDownloadStartsAtOnceOnce) {
  // The first report starts the download without a press. The second, with the other flag, must
  // not start it again.
  EXPECT_CALL(*Core, DoDownload()).Times(1);
  Shell->SetWaitingAvailableDownload(true);
  Shell->SetWaitingAvailableDownload(false);
}

TEST_F(StatusTest, ReadyOpensTheStartScreenOnlyFromTheFront) {
  Confirm(false);
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Shell->Screen(TScreen::Start) && Shell->Screen(TScreen::Start)->isVisible());
  EXPECT_FALSE(Status->isVisible());
  // Ready also enables the button area on the status screen, even though the start screen has come
  // to the front.
  EXPECT_TRUE(Find(Status, "StartBackgroundRectangle")->isEnabled());

  // A second ready report while another screen is in front changes nothing there.
  Shell->ShowRegistration();
  // The same report must not pull the user out of registration, so the shell has to look at which
  // screen is in front.
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Shell->Screen(TScreen::NewRegistration)->isVisible());
}

TEST_F(StatusTest, UpdateIsOfferedOnceAndKeepsTheScreen) {
  Shell->SetAvailableUpdate("2.0", "", 0);
  EXPECT_TRUE(Status->UpdateVersion()->isVisible());
  const std::string message =
      Find<QLabel>(Status->UpdateVersion(), "MessageLabel")->text().toStdString();
  // The first version is the one now running, the second the one offered.
  EXPECT_EQ(message, "Current version:\n1.2.3\n\nAvailable version:\n2.0");
  Click(Find(Status->UpdateVersion(), "BackRectangle"));
  // The frame takes time to go, so the test waits until it is hidden before sending the next
  // version.
  onboarding::TUpdateVersionFrame* offer = Status->UpdateVersion();
  EXPECT_TRUE(WaitFor([offer] { return !offer->isVisible(); }));
  EXPECT_FALSE(Find(Status, "StartBackgroundRectangle")->isHidden());

  // A newer version after a dismissed offer does not open the frame a second time.
  Shell->SetAvailableUpdate("2.1", "", 0);
  EXPECT_FALSE(Status->UpdateVersion()->isVisible());
  // After the offer, ready does not leave the screen.
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Status->isVisible());
}

TEST_F(StatusTest, DeleteBlockchainRunsAfterTheListClosed) {
  EXPECT_CALL(*Core, SetDeleteBlockChain(true));
  Click(Find(Status, "MenuLayout"));
  EXPECT_TRUE(Status->ActionsPicker()->isVisible());
  ChooseRow(Status->ActionsPicker(), 0);
  // The request comes only after the list has closed, so the test waits for that and then runs the
  // remaining queued events before the mock is checked.
  EXPECT_TRUE(WaitFor([this] { return !Status->ActionsPicker()->isVisible(); }));
  QCoreApplication::processEvents();
}

TEST_F(StatusTest, NextWithoutANetworkOpensTheList) {
  Status->SetNetwork("");
  auto* start = Find(Status, "StartBackgroundRectangle");
  // The button is normally reached once the chain is ready. Showing and enabling it by hand lets
  // the test press it without that path.
  start->show();
  start->setEnabled(true);
  Click(Find(Status, "StartWorkRectangle"));
  EXPECT_TRUE(Status->NetworkPicker()->isVisible());
}

TEST_F(StatusTest, AreaGlidesInTwoTenthsOfASecondToFitItsTexts) {
  // The driver must exist before the screen starts a glide, so that the animation runs on stepped
  // time and not on real time.
  TSteppedAnimationDriver driver;
  ConfirmFull();
  QWidget* area = Status->ProgressArea();
  const int before = area->height();
  EXPECT_EQ(before, Status->ProgressHeight());
  // A status line appears under the main text: the area grows.
  Shell->SetWaitingReceivedBlockchain(1, 4, 26.0 / 24);
  // The height the texts need is known at once, while the area itself keeps its old height until
  // the driver advances.
  const int target = Status->ProgressHeight();
  ASSERT_GT(target, before);
  EXPECT_EQ(area->height(), before);
  // At 100 ms the glide is half way and the height lies between both ends. A further 120 ms brings
  // it to 220, past the 200 ms the glide lasts.
  driver.AdvanceBy(100);
  EXPECT_GT(area->height(), before);
  EXPECT_LT(area->height(), target);
  driver.AdvanceBy(120);
  EXPECT_EQ(area->height(), target);
  // Every text stays whole once the glide ended.
  for (const char* name : {"Label1", "Label2"}) {
    auto* label = Find<QLabel>(Status, name);
    // For wrapped text the height needed depends on the width, so it is asked for at the label's
    // present width; less would cut off a line.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
  }
}

TEST_F(StatusTest, ReadyShrinksTheAreaOnceTheImportButtonIsGone) {
  TSteppedAnimationDriver driver;
  ConfirmFull();
  QWidget* area = Status->ProgressArea();
  const int before = area->height();
  // Calls the screen directly and not through the shell, so the status screen stays in front and
  // its area can be measured.
  Status->HideWait();
  ASSERT_TRUE(Find(Status, "Rectangle1")->isHidden());
  // Longer than the 200 ms glide, so the height read next is the final one.
  driver.AdvanceBy(250);
  EXPECT_LT(area->height(), before);
  EXPECT_EQ(area->height(), Status->ProgressHeight());
}

TEST_F(OnboardingTest, AnOpenListGoesWithItsScreen) {
  // While open the list sits on the window, not on the screen that owns it.
  QWidget window;
  auto* status = new TBlockchainStatus(Shell->Clock());
  status->setParent(&window);
  window.show();
  status->ShowNetworkSelect();
  // The guarded pointer turns null when the picker is destroyed, so it can still be asked after
  // the screen is gone.
  QPointer<TPickerFrame> picker = status->Picker();
  ASSERT_TRUE(picker->IsOnForm());
  ASSERT_EQ(picker->parentWidget(), &window);
  // Qt deletes children with their parent, but the open picker is a child of the window. It goes
  // only if the screen removes it itself.
  delete status;
  EXPECT_TRUE(picker.isNull());
}

}  // namespace
}  // namespace norvex::ui::test
