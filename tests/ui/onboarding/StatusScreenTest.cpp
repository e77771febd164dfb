// The blockchain status screen on the shell: mode, network caption, progress, ready, update.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "OnboardingFixture.h"
#include "ui/onboarding/ArcSeam.h"
#include "ui/onboarding/BlockchainStatus.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/ListPopup.h"
#include "ui/onboarding/UpdateVersionFrame.h"

namespace norvex::ui::test {
namespace {

using onboarding::TBlockchainStatus;
using ::testing::_;
using ::testing::Return;

class StatusTest : public OnboardingTest {
 protected:
  void SetUp() override {
    OnboardingTest::SetUp();
    Shell->SetNetwork("testnet", nullptr);
    Shell->ShowBlockchainStatus();
    Status = dynamic_cast<TBlockchainStatus*>(Shell->Screen(TScreen::BlockchainStatus));
    ASSERT_NE(Status, nullptr);
  }

  void Confirm(bool Light) {
    Find<QCheckBox>(Status, "SwitchFrame")->setChecked(Light);
    Click(Find(Status, "ConfirmModeRectangle"));
  }

  // Press, hold on the shell's clock, let go.
  void PressNetwork(int HeldMs) {
    QWidget* caption = Find(Status, "lytNetwork");
    QTest::mousePress(caption, Qt::LeftButton);
    Now += std::chrono::milliseconds(HeldMs);
    QTest::mouseRelease(caption, Qt::LeftButton);
  }

  std::string Text(const char* Name) { return Find<QLabel>(Status, Name)->text().toStdString(); }

  TBlockchainStatus* Status = nullptr;
};

TEST_F(StatusTest, NetworkCaptionHeldUpToThreeSecondsOpensTheNetworkList) {
  PressNetwork(3000);
  EXPECT_TRUE(Status->NetworkPicker()->isVisible());
  EXPECT_FALSE(Status->ActionsPicker()->isVisible());
  // The current network is the one marked.
  EXPECT_EQ(Status->NetworkPicker()->List()->currentRow(), 1);
  Status->NetworkPicker()->Close();
  PressNetwork(3001);
  EXPECT_FALSE(Status->NetworkPicker()->isVisible());
  EXPECT_TRUE(Status->ActionsPicker()->isVisible());
}

TEST_F(StatusTest, ChoosingANetworkSwitchesOnlyOnceTheModeIsConfirmed) {
  EXPECT_CALL(*Core, DoSwitchNetwork(_)).Times(0);
  Status->ShowNetworkSelect();
  Click(Status->NetworkPicker()->List()->viewport());  // a press beside the rows does nothing
  auto* list = Status->NetworkPicker()->List();
  emit list->itemClicked(list->item(0));
  EXPECT_EQ(Status->Network(), "mainnet");
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  EXPECT_CALL(*Core, DoStartNode("mainnet"));
  Confirm(true);
  EXPECT_CALL(*Core, DoSwitchNetwork("testnet"));
  Status->ShowNetworkSelect();
  emit list->itemClicked(list->item(1));
}

struct TModeCase {
  bool Light;
  bool Deleting;
  bool ProgressShown;
};

class ModeTest : public StatusTest, public ::testing::WithParamInterface<TModeCase> {};

TEST_P(ModeTest, ProgressOnlyInFullModeWithAChainKept) {
  ON_CALL(*Core, GetDeleteBlockChain()).WillByDefault(Return(GetParam().Deleting));
  EXPECT_CALL(*Core, SetNodeMode(GetParam().Light));
  EXPECT_CALL(*Core, DoStartNode("testnet"));
  Confirm(GetParam().Light);
  EXPECT_TRUE(Find(Status, "CheckNodeModeRectangle")->isHidden());
  EXPECT_EQ(!Find(Status, "Layout1")->isHidden(), GetParam().ProgressShown);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(TModeCase{true, false, false},
                                           TModeCase{true, true, false},
                                           TModeCase{false, false, true},
                                           TModeCase{false, true, false}));

TEST_F(StatusTest, ProgressMovesTheRingAndWritesTheLines) {
  Confirm(false);
  Shell->SetWaitingReceivedFile(5242880, 10485760, 0);
  EXPECT_EQ(Text("Label1"), "Download blockchain 50%\n5MB from10MB");
  EXPECT_TRUE(Find(Status, "Label2")->isHidden());
  EXPECT_DOUBLE_EQ(Status->Arc()->EndAngle(), 180);
  EXPECT_TRUE(Status->Arc()->Spinning());

  Shell->SetWaitingReceivedBlockchain(10, 1000, 0);
  EXPECT_DOUBLE_EQ(Status->Arc()->EndAngle(), 90);
  Shell->SetWaitingReceivedBlockchain(1000, 1000, 0);
  EXPECT_DOUBLE_EQ(Status->Arc()->EndAngle(), 360);
}

TEST_F(StatusTest, WithoutATotalTheRingSpinsWithNoFigures) {
  Confirm(false);
  for (int64_t total : {0, -1}) {
    Shell->SetWaitingReceivedFile(5, total, 0);
    EXPECT_EQ(Text("Label1"), "Waiting blockchain data");
    EXPECT_TRUE(Status->Arc()->Spinning());
    EXPECT_DOUBLE_EQ(Status->Arc()->EndAngle(), 90);
  }
}

TEST_F(StatusTest, TimeLeftOverADayCountsDays) {
  Confirm(false);
  Shell->SetWaitingReceivedBlockchain(1, 4, 26.0 / 24);
  EXPECT_EQ(Text("Label2"), "1 d. 2 h. left");
  EXPECT_FALSE(Find(Status, "Label2")->isHidden());
}

TEST_F(StatusTest, OfferedDownloadStartsAtOnceOnce) {
  EXPECT_CALL(*Core, DoDownload()).Times(1);
  Shell->SetWaitingAvailableDownload(true);
  Shell->SetWaitingAvailableDownload(false);
}

TEST_F(StatusTest, ReadyOpensTheStartScreenOnlyFromTheFront) {
  Confirm(false);
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Shell->Screen(TScreen::Start) && Shell->Screen(TScreen::Start)->isVisible());
  EXPECT_FALSE(Status->isVisible());
  EXPECT_TRUE(Find(Status, "StartBackgroundRectangle")->isEnabled());

  // A second ready report while another screen is in front changes nothing there.
  Shell->ShowRegistration();
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Shell->Screen(TScreen::NewRegistration)->isVisible());
}

TEST_F(StatusTest, UpdateIsOfferedOnceAndKeepsTheScreen) {
  Shell->SetAvailableUpdate("2.0", "", 0);
  EXPECT_TRUE(Status->UpdateVersion()->isVisible());
  const std::string message =
      Find<QLabel>(Status->UpdateVersion(), "MessageLabel")->text().toStdString();
  EXPECT_EQ(message, "Current version:\n1.2.3\n\nAvailable version:\n2.0");
  Click(Find(Status->UpdateVersion(), "BackRectangle"));
  onboarding::TUpdateVersionFrame* offer = Status->UpdateVersion();
  EXPECT_TRUE(WaitFor([offer] { return !offer->isVisible(); }));
  EXPECT_FALSE(Find(Status, "StartBackgroundRectangle")->isHidden());

  Shell->SetAvailableUpdate("2.1", "", 0);
  EXPECT_FALSE(Status->UpdateVersion()->isVisible());
  // After the offer, ready does not leave the screen.
  Shell->HideWaitingBlockchain();
  EXPECT_TRUE(Status->isVisible());
}

TEST_F(StatusTest, DeleteBlockchainRunsAfterTheListClosed) {
  EXPECT_CALL(*Core, SetDeleteBlockChain(true));
  Click(Find(Status, "MenuLayout"));
  auto* list = Status->ActionsPicker()->List();
  emit list->itemClicked(list->item(0));
  EXPECT_FALSE(Status->ActionsPicker()->isVisible());
  QCoreApplication::processEvents();
}

TEST_F(StatusTest, NextWithoutANetworkOpensTheList) {
  Status->SetNetwork("");
  auto* start = Find(Status, "StartBackgroundRectangle");
  start->show();
  start->setEnabled(true);
  Click(Find(Status, "StartWorkRectangle"));
  EXPECT_TRUE(Status->NetworkPicker()->isVisible());
}

}  // namespace
}  // namespace norvex::ui::test
