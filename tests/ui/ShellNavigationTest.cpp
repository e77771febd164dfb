// Navigation: the back stack, savepoints, forms left unremembered and dropped forms.
#include "ShellFixture.h"

namespace norvex::ui::test {

// Checks which screen shows, and where Back would lead, after sequences of shows, savepoints,
// drops, logout and locking. In the table tests Run turns short step words into shell calls, and
// the result is compared as screen names through Visible and Stack, together with the quit count.
// Visible walks Names in the order of the TScreen values, not the order of showing, and skips
// screens the shell doesn't hold, so looking creates none. The later tests call the shell directly
// for cases that the step words don't cover.
std::vector<std::string> ShellTest::Visible() const {
  std::vector<std::string> out;
  for (const auto& [screen, name] : Names)
    if (QWidget* form = Shell->Screen(screen); form && form->isVisible()) out.push_back(name);
  return out;
}

// Oldest entry first, without the screen now showing: after A, B and C the text is "A B". An empty
// stack gives an empty string.
std::string ShellTest::Stack() const {
  std::string out;
  for (QWidget* form : Shell->BackStack()) out += (out.empty() ? "" : " ") + NameOf(form);
  return out;
}

namespace {

// Steps: "A".."E" show that screen; "~X" shows X without remembering the screen left; "save",
// "cancel", "back"; "drop X" drops X at once.
struct TNavigationCase {
  // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
  // punctuation.
  const char* Name;
  std::vector<std::string> Steps;
  std::vector<std::string> Visible;
  std::string Stack;
  int Quits;
};

class NavigationTest : public ShellTest, public ::testing::WithParamInterface<TNavigationCase> {
 protected:
  // The base SetUp must run first, since StandIn registers with the shell it builds.
  void SetUp() override {
    ShellTest::SetUp();
    StandIn(TScreen::Start, "A");
    StandIn(TScreen::MainMenu, "B");
    StandIn(TScreen::Wallets, "C");
    StandIn(TScreen::Wallet, "D");
    // Never remembered: Backward from the screen after it skips it. Not the lock screen, which
    // holds every later show until it is unlocked.
    StandIn(TScreen::Congrats, "E");
  }

  QWidget* ByName(const std::string& Name) {
    for (const auto& [screen, name] : Names)
      if (name == Name) return Form(screen);
    return nullptr;
  }

  // The command words are compared first; what is left is taken as a screen letter. Only "A" is
  // shown with true as the second argument, as the other tests do for the start screen.
  void Run(const std::string& Step) {
    if (Step == "save")
      Shell->Savepoint();
    else if (Step == "cancel")
      Shell->Cancel();
    else if (Step == "back")
      Shell->Backward();
    else if (Step.rfind("drop ", 0) == 0) {
      // The name starts after the five characters of "drop ". Names isn't changed by a drop, so
      // the loop can go on.
      for (const auto& [screen, name] : Names)
        if (name == Step.substr(5)) Shell->DropForm(screen, true);
    } else if (Step[0] == '~')
      Shell->ShowFormUnremembered(ByName(Step.substr(1)));
    else
      Shell->ShowForm(ByName(Step), Step == "A");
  }
};

TEST_P(NavigationTest, EndsOnTheExpectedScreenAndStack) {
  const TNavigationCase& c = GetParam();
  for (const std::string& step : c.Steps) Run(step);
  // Delivers pending deletions first, so the checks see the state after dropped forms are gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Visible(), c.Visible);
  EXPECT_EQ(Stack(), c.Stack);
  EXPECT_EQ(QuitCount, c.Quits);
}

// In the savepoint cases, B shows over "A" at the save; C and D grow the stack to "A B C", and
// cancel shows B with "A B" left. B's own entry is still on top, so the next back must skip it and
// land on A. Showing B again from D cuts "A B C" down to "A", and dropping B cuts it the same way
// while D stays visible. With "~C", B is never pushed, so back goes to A. Going back with nothing
// on the stack hides the screen and quits once.
INSTANTIATE_TEST_SUITE_P(
    Steps, NavigationTest,
    ::testing::Values(
        TNavigationCase{"ForwardPushesTheScreenLeft", {"A", "B", "C"}, {"C"}, "A B", 0},
        TNavigationCase{"BackReturnsAndPops", {"A", "B", "C", "back"}, {"B"}, "A", 0},
        TNavigationCase{"BackwardOnTheFirstScreenQuits", {"A", "back"}, {}, "", 1},
        TNavigationCase{"BackToTheFirstThenOnceMoreQuits", {"A", "B", "back", "back"}, {}, "", 1},
        TNavigationCase{
            "CancelReturnsToTheSavepoint", {"A", "B", "save", "C", "D", "cancel"}, {"B"}, "A B", 0},
        TNavigationCase{"BackwardAfterCancelSkipsTheSavepointEntry",
                        {"A", "B", "save", "C", "D", "cancel", "back"},
                        {"A"},
                        "",
                        0},
        TNavigationCase{
            "CancelWithoutSavepointChangesNothing", {"A", "B", "cancel"}, {"B"}, "A", 0},
        TNavigationCase{
            "UnrememberedShowSkipsTheScreenLeft", {"A", "B", "~C", "back"}, {"A"}, "", 0},
        TNavigationCase{"ScreenAfterAnUnrememberedShowStillReturnsToIt",
                        {"A", "~B", "C", "back"},
                        {"B"},
                        "",
                        0},
        TNavigationCase{"NeverRememberedScreenIsSkipped", {"A", "E", "B", "back"}, {"A"}, "", 0},
        TNavigationCase{"ReshowKeepsTheStack", {"A", "B", "B"}, {"B"}, "A", 0},
        // A finished NFT's congratulations lead forward to the NFT grid already passed: Back
        // from there goes on home, not into the finished steps.
        TNavigationCase{
            "ForwardToAPassedScreenReturnsToIt", {"A", "B", "C", "D", "B"}, {"B"}, "A", 0},
        TNavigationCase{"BackFromAScreenReturnedToSkipsTheStepsSince",
                        {"A", "B", "C", "D", "B", "back"},
                        {"A"},
                        "",
                        0},
        TNavigationCase{
            "DropMidStackCutsTheStackAtIt", {"A", "B", "C", "D", "drop B"}, {"D"}, "A", 0}),
    [](const ::testing::TestParamInfo<TNavigationCase>& Info) { return Info.param.Name; });

TEST_F(ShellTest, ReshowFiresTheShowEventAgainAndTitlesTheWindow) {
  StandIn(TScreen::Start, "A");
  QWidget* a = Form(TScreen::Start);
  int shows = 0;
  // Counts Show events without consuming them: returning false lets each one go on to the form.
  struct TShowCounter : QObject {
    int& Count;
    explicit TShowCounter(int& C) : Count(C) {}
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::Show) ++Count;
      return false;
    }
  } counter(shows);
  a->installEventFilter(&counter);
  Shell->ShowForm(a, true);
  Shell->ShowForm(a, true);
  // Calling show on a widget that is already visible sends no Show event in Qt, so the second
  // count depends on the shell doing more than that.
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(a->windowTitle().toStdString(), "Norvex");
  // A form shown over itself must not become its own way back.
  EXPECT_EQ(Stack(), "");
}

TEST_F(ShellTest, DroppedFormIsCreatedAnewOnNextUse) {
  StandIn(TScreen::Start, "A");
  StandIn(TScreen::Wallets, "C");
  Shell->ShowForm(Form(TScreen::Start), true);
  // A QPointer turns null when its widget is destroyed, which lets the test tell deletion from
  // mere forgetting.
  QPointer<QWidget> first = Form(TScreen::Wallets);
  Shell->DropForm(TScreen::Wallets, false);
  // The shell gives up the form within the call, whether or not the object has been deleted yet.
  EXPECT_EQ(Shell->Screen(TScreen::Wallets), nullptr);
  Shell->ShowForm(Form(TScreen::Wallets), false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  // One creation for the start screen and two for Wallets, before and after the drop.
  EXPECT_EQ(Created, 3);
}

TEST_F(ShellTest, LogoutLeavesOnlyTheStartScreenAndForgetsTheSavepoint) {
  StandIn(TScreen::Start, "A");
  StandIn(TScreen::MainMenu, "B");
  StandIn(TScreen::Wallets, "C");
  StandIn(TScreen::Node, "N");
  Shell->ShowStart();
  Shell->ShowForm(Form(TScreen::MainMenu), false);
  Shell->Savepoint();
  Shell->ShowForm(Form(TScreen::Wallets), false);
  Shell->ShowForm(Form(TScreen::Node), false);
  Shell->DoLogout();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Visible(), std::vector<std::string>{"A"});
  EXPECT_EQ(Shell->Screen(TScreen::MainMenu), nullptr);
  EXPECT_EQ(Shell->Screen(TScreen::Wallets), nullptr);
  // Node outlives the logout, though hidden, while the other two are dropped.
  EXPECT_NE(Shell->Screen(TScreen::Node), nullptr);
  // The savepoint was taken on MainMenu, which no longer exists. Cancel must therefore change
  // nothing, as it does without a savepoint.
  Shell->Cancel();
  EXPECT_EQ(Visible(), std::vector<std::string>{"A"});
  EXPECT_EQ(QuitCount, 0);
}

TEST_F(ShellTest, TerminateClosesTheMainFormAndEndsTheRun) {
  StandIn(TScreen::Start, "A");
  Shell->ShowStart();
  Shell->Terminate();
  // The form is hidden but still held, so Screen can be dereferenced here.
  EXPECT_FALSE(Shell->Screen(TScreen::Start)->isVisible());
  EXPECT_EQ(QuitCount, 1);
}

}  // namespace
}  // namespace norvex::ui::test

namespace norvex::ui::test {
namespace {

TEST_F(ShellTest, LockScreenHoldsShowsUntilUnlocked) {
  StandIn(TScreen::Start, "A");
  StandIn(TScreen::MainMenu, "B");
  StandIn(TScreen::LockScreen, "L");
  Shell->ShowStart();
  Shell->ShowForm(Form(TScreen::LockScreen), false);
  // Form still creates the screen while locked; it is the show that is held back.
  Shell->ShowForm(Form(TScreen::MainMenu), false);
  EXPECT_EQ(Visible(), std::vector<std::string>{"L"});
  Shell->DoUnlockScreen();
  EXPECT_EQ(Visible(), std::vector<std::string>{"B"});
  // The lock screen leaves no entry of its own, so Back from B leads to A.
  EXPECT_EQ(Stack(), "A");
  EXPECT_EQ(QuitCount, 0);
}

}  // namespace
}  // namespace norvex::ui::test

namespace norvex::ui::test {
namespace {

// Two shows and a step back while locked: none uncovers the lock screen, and after the unlock
// they run in the order they came, so the back stack is the one the user would have built.
TEST_F(ShellTest, LockScreenReplaysEveryHeldStepInOrder) {
  // Replayed from A, the steps give B over "A", then C over "A B", then back to B over "A".
  // Replaying the step back alone would quit from the first screen, and replaying the shows alone
  // would end on C.
  StandIn(TScreen::Start, "A");
  StandIn(TScreen::MainMenu, "B");
  StandIn(TScreen::Wallets, "C");
  StandIn(TScreen::LockScreen, "L");
  Shell->ShowStart();
  Shell->ShowForm(Form(TScreen::LockScreen), false);
  Shell->ShowForm(Form(TScreen::MainMenu), false);
  Shell->ShowForm(Form(TScreen::Wallets), false);
  Shell->Backward();
  EXPECT_EQ(Visible(), std::vector<std::string>{"L"});
  Shell->DoUnlockScreen();
  EXPECT_EQ(Visible(), std::vector<std::string>{"B"});
  EXPECT_EQ(Stack(), "A");
  EXPECT_EQ(QuitCount, 0);
}

}  // namespace
}  // namespace norvex::ui::test
