// The install screen's move and launcher, and the welcome screen's agreements.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <fstream>
#include <thread>

#include "OnboardingFixture.h"
#include "SaveFaults.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/onboarding/DesktopShortcut.h"
#include "ui/onboarding/InstallForm.h"
#include "ui/onboarding/Welcome.h"

namespace norvex::ui::test {
namespace {

using onboarding::TInstallForm;
using onboarding::TWelcome;
using ::testing::_;
using TLines = std::vector<std::pair<std::string, bool>>;

// Drives the install screen on the real shell with a mocked core. A test stubs DoMoveApp first,
// then calls Move, which clicks the button, waits for the worker and delivers what it posted; the
// log, the page and the moved path are read after that. The launcher tests need such a finished
// move before they click, and they swap the form's DesktopFolder and Launch hooks to steer where
// the shortcut goes and whether the start succeeds. The quoting test calls its function directly,
// and the welcome test uses the base fixture alone.
class InstallTest : public OnboardingTest {
 protected:
  void SetUp() override {
    OnboardingTest::SetUp();
    // Stubbed before ShowInstall so that the path is already there when the screen asks for it.
    // The first test expects this same path to reach DoMoveApp.
    ON_CALL(*Core, GetInstallPath()).WillByDefault(::testing::Return("/opt/norvex"));
    Shell->ShowInstall();
    Install = dynamic_cast<TInstallForm*>(Shell->Screen(TScreen::Install));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // Install.
    ASSERT_NE(Install, nullptr);
  }

  // Runs the move and lets its reports and its end arrive.
  void Move() {
    Click(Install->MoveButton());
    // The wait comes before the event rounds so that the worker's reports are already queued when
    // they are processed. The second round takes up events posted while the first one ran.
    Install->WaitMoved();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  TInstallForm* Install = nullptr;
};

TEST_F(InstallTest, StepsArriveInOrderAndTheMoveEndsOnTheDonePage) {
  EXPECT_CALL(*Core, DoMoveApp("/opt/norvex")).WillOnce([this](const std::string&) {
    // Reported from the worker thread, as the core does.
    for (const char* step : {"Creating destination folder", "Copying executable file", "Done"})
      Shell->DoInstallAction(step, 0);
    // The returned path is the one MovedApp gives back once the move has ended.
    return std::string("/opt/norvex/norvex");
  });
  Move();
  // The flag beside each text marks an error line: plain steps carry false, a refusal carries
  // true.
  EXPECT_EQ(Install->LogLines(), (TLines{{"Creating destination folder", false},
                                         {"Copying executable file", false},
                                         {"Done", false}}));
  EXPECT_EQ(Install->Page(), 2);
  EXPECT_EQ(Install->MovedApp(), "/opt/norvex/norvex");
}

TEST_F(InstallTest, TheMoveWorkerGoesWithTheScreen) {
  ON_CALL(*Core, DoMoveApp(_)).WillByDefault(::testing::Return("/opt/norvex/norvex"));
  Move();
  const QList<QThread*> workers = Install->findChildren<QThread*>();
  // The thread object is still a child of the form after its work has ended, so it is the form's
  // destruction that must take it away.
  ASSERT_EQ(workers.size(), 1);
  // QPointer turns null when its object is destroyed, so the check below never touches freed
  // memory.
  QPointer<QThread> worker = workers.front();
  delete Install;
  EXPECT_TRUE(worker.isNull());
}

TEST_F(InstallTest, RefusedTargetEndsWithAColouredLineAndBack) {
  // Two calls are expected, one for each Move below. Require throws on a false condition, so the
  // empty return only satisfies the lambda's return type.
  EXPECT_CALL(*Core, DoMoveApp(_)).Times(2).WillRepeatedly([](const std::string&) -> std::string {
    Require(false, "Destination folder is not empty");
    return {};
  });
  Move();
  EXPECT_EQ(Install->LogLines(), (TLines{{"Destination folder is not empty", true}}));
  // Page 0 holds the folder choice, 1 the log and 2 the finished move; a refusal stays on 1.
  EXPECT_EQ(Install->Page(), 1);
  ASSERT_FALSE(Install->BackButton()->isHidden());
  Click(Install->BackButton());
  EXPECT_EQ(Install->Page(), 0);
  // The next move starts a fresh log.
  Move();
  // Each refused move logs one line, so a log kept from the first move would give 2 here.
  EXPECT_EQ(Install->LogLines().size(), 1u);
}

TEST_F(InstallTest, ChangeTakesTheChosenFolder) {
  Dialogs.ChosenFolder = "/home/u/apps";
  Click(Find(Install, "NextRectangle1"));
  EXPECT_EQ(Install->TargetFolder()->text(), "/home/u/apps");
  // With no chosen folder the fake dialog acts as if it was cancelled, and the earlier choice must
  // stay.
  Dialogs.ChosenFolder.reset();
  Click(Find(Install, "NextRectangle1"));
  EXPECT_EQ(Install->TargetFolder()->text(), "/home/u/apps");
}

TEST_F(InstallTest, ShortcutIsReportedOnlyWhenWritten) {
  norvex::test::TempDir desktop;
  // The space in the path makes the quotes in the Exec line matter.
  ON_CALL(*Core, DoMoveApp(_)).WillByDefault(::testing::Return("/opt/my apps/norvex"));
  Move();
  // This folder does not exist, so the write fails and the error goes to the core's
  // HandleException, which fills Failures.
  Install->DesktopFolder = [&] { return desktop.Path().string() + "/missing"; };
  Click(Find(Install, "Rectangle1"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Failures.size(), 1u);

  Install->DesktopFolder = [&] { return desktop.Path().string(); };
  Click(Find(Install, "Rectangle1"));
  // Comparing the whole list also shows that the failed attempt added no message.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Shortcut created"});
  QFile file(QString::fromStdString(desktop.Path().string() + "/norvex.desktop"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Exec=\"/opt/my apps/norvex\"\n"));
  EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);
}

TEST_F(InstallTest, ShortcutFaultsLeaveAWholeLauncherAndAreReported) {
  norvex::test::TempDir desktop;
  const std::string target = desktop.Path().string() + "/norvex.desktop";
  ON_CALL(*Core, DoMoveApp(_)).WillByDefault(::testing::Return("/opt/new/norvex"));
  Move();
  Install->DesktopFolder = [&] { return desktop.Path().string(); };
  for (const TSaveFault& fault : kSaveFaults) {
    SCOPED_TRACE(fault.Name);
    // The temporary stream closes at the end of the statement, so "old" is on disk before the
    // click. Truncating also removes what the previous round left.
    std::ofstream(target, std::ios::trunc) << "old";
    Failures.clear();
    Dialogs.Messages.clear();
    {
      norvex::test::TFaultFileEnv files;
      // The count picks which call of that kind fails: for Sync, 1 is the file's own sync and 2
      // the folder's sync after the rename.
      files.FailAt(fault.Op, fault.N);
      Click(Find(Install, "Rectangle1"));
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Failures.size(), 1u);
    EXPECT_EQ(norvex::test::ReadFileText(target),
              fault.NewContent ? onboarding::ShortcutText("/opt/new/norvex") : "old");
    // A leftover temporary file would show up as a second name.
    EXPECT_EQ(FolderNames(desktop.Path()), std::vector<std::string>{"norvex.desktop"});
  }
}

TEST(DesktopShortcut, ExecKeepsThePathOneArgument) {
  // Two layers of escaping add up. A backslash becomes two inside the quotes and four in the file,
  // and a dollar sign gets two backslashes before it. A percent sign is doubled, and a line break
  // becomes a backslash and an n, which keeps the value on one line.
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/a b/norvex", "\"/opt/a b/norvex\""},
      {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\""},
      {"/opt/q\"uote", "\"/opt/q\\\\\"uote\""},
      {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
      {"/opt/100%", "\"/opt/100%%\""},
      {"/opt/line\nExec=evil", "\"/opt/line\\nExec=evil\""},
  };
  for (const auto& [path, quoted] : cases) EXPECT_EQ(onboarding::QuoteExecArgument(path), quoted);
}

TEST_F(InstallTest, LaunchEndsThisProgramOnlyOnceTheMovedOneStarted) {
  ON_CALL(*Core, DoMoveApp(_)).WillByDefault(::testing::Return("/opt/norvex/norvex"));
  Move();
  std::vector<std::string> launched;
  Install->Launch = [&](const std::string& Path) {
    // Recorded before the result is known, so failed attempts count too.
    launched.push_back(Path);
    return false;
  };
  EXPECT_CALL(*Core, Terminate()).Times(0);
  Click(Find(Install, "StartWorkRectangle"));
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  // Clearing the expectations above leaves the ON_CALL defaults in place; only the ban on
  // Terminate is lifted before the second attempt.
  Install->Launch = [&](const std::string& Path) {
    launched.push_back(Path);
    return true;
  };
  EXPECT_CALL(*Core, Terminate());
  Click(Find(Install, "StartWorkRectangle"));
  EXPECT_EQ(launched.size(), 2u);
}

TEST_F(OnboardingTest, WelcomeStartsOnlyWithAllThreeAgreements) {
  Shell->ShowWelcome();
  auto* welcome = Screen<TWelcome>(TScreen::Welcome);
  EXPECT_EQ(welcome->Page(), 0);
  Click(welcome->NextButton());
  EXPECT_EQ(welcome->Page(), 1);
  EXPECT_EQ(welcome->GetControlledScrollBox()->objectName(), "VertScrollBox4");
  EXPECT_CALL(*Core, ShowBlockchainStatus()).Times(0);
  // Round 0 has no box ticked, round 1 the first, round 2 the first two. Each click is refused
  // with one more message, so the counts run 1, 2, 3.
  for (int ticked = 0; ticked < 3; ++ticked) {
    if (ticked > 0) welcome->AgreeBox(ticked - 1)->setChecked(true);
    Click(welcome->StartWorkButton());
    EXPECT_EQ(Messages().size(), static_cast<size_t>(ticked + 1));
    EXPECT_EQ(Messages().back(), "Confirm your agreement to continue");
  }
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  welcome->AgreeBox(2)->setChecked(true);
  EXPECT_CALL(*Core, ShowBlockchainStatus());
  Click(welcome->StartWorkButton());
}

}  // namespace
}  // namespace norvex::ui::test
