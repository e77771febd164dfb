// The node, update and wizard screens in every language and scale: nothing clipped, every named
// component present.
#include "NodeFixture.h"
#include "ui/ShotSupport.h"
#include "ui/bootstrap/NetworkInitForm.h"
#include "ui/import/ImportForms.h"
#include "ui/node/NodeFilesForm.h"
#include "ui/node/NodeScreens.h"
#include "ui/node/NodeStatisticsForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Runs screen factories through ShotAllLanguages, giving it a folder, a screen name, a state name
// and the widget names it must find, and passes when the returned list of strings is empty. Each
// table row holds a factory rather than a widget, so the helper decides when a screen is built,
// and the factory puts that screen into the state being checked. The fixture's SetUp gives the
// mocked core fixed answers before a factory runs, with long texts where space is tight. Clock
// values are constants, so the pictures do not depend on the day of the run.
struct TShotCase {
  const char* Screen;
  const char* State;
  std::function<std::unique_ptr<QWidget>()> Make;
  std::vector<std::string> Names;
};

class NodeShotsTest : public NodeShellTest {
 protected:
  void SetUp() override {
    NodeShellTest::SetUp();
    queries::TLocalFiles files(2);
    files[0].FileName = "networks/mainnet/chain/transactions-history-extended.dat";
    // The LL suffix makes the whole product 64-bit: 7 * 1024 * 1024 * 1024 is 7516192768, which
    // would overflow a 32-bit int.
    files[0].FileSize = 1024LL * 1024 * 1024 * 7;
    files[1].FileName = "norvex.log";
    files[1].FileSize = 4096;
    ON_CALL(*Core, GetLocalFiles()).WillByDefault(Return(files));
    ON_CALL(*Core, GetExplorerURL(_)).WillByDefault(Return("https://explorer.test"));
    ON_CALL(*Core, GetRate(_, _)).WillByDefault(Return(0.0125L));
    // The same long text comes back for any amount, so the width being tested does not depend on
    // the balances a screen is given.
    ON_CALL(*Core, FormatAmount(_, _, _)).WillByDefault(Return("1 234 567 890.1234 KOB"));
  }
};

TEST_F(NodeShotsTest, EveryLanguageFits) {
  const TShotCase cases[] = {
      {"Node",
       "offline",
       [] {
         auto form = std::make_unique<TNodeForm>([] { return 46086.5; });
         form->SetUptime("- : - : - : -", false);
         return form;
       },
       {"TimeLabel", "UpTimeValueLabel", "UpTimeLabel", "NodeStatusLabel", "SwitchFrame", "Label1",
        "Label2", "NodeSettingsLabel", "NodeStatsLabel", "ExportPrKeyLabel", "UpdateNodeLabel",
        "OpenExplorerText", "MenuLayout", "TabBarFrame"}},
      {"NodeStatistics",
       "online",
       [] {
         auto form = std::make_unique<TNodeStatisticsForm>();
         form->SetUptime("12d 23h 59m 59s", true);
         return form;
       },
       {"lblNodeSettings", "Label1", "UpTimeValueLabel", "UpTimeLabel", "Label2", "Label3",
        "StatusModeLabel", "OpenExplorerText"}},
      {"NodeFiles",
       "two",
       [] { return std::make_unique<TNodeFilesForm>(); },
       {"NavigationBar", "ScrollView"}},
      {"NodeUpdate",
       "available",
       [] {
         auto form = std::make_unique<TNodeUpdateForm>();
         form->SetVersionInfo("2.4.1", 0);
         form->SetAvailableUpdate("2.5.0", "Faster sync and a new node screen.", 46086.0);
         // Jumps the opening animation to its end. Without this the picture could be taken while
         // the panel is still closed or half open, with its labels cut off.
         form->PanelAnimation().setCurrentTime(form->PanelAnimation().duration());
         return form;
       },
       {"TitleLabel", "Label3", "Text2", "Label4", "Label5", "Label6", "Label1", "Text1"}},
      {"ImportPWZ",
       "start",
       [] { return std::make_unique<TImportPWZForm>(); },
       {"Label2", "TextLabel1", "TextLabel2", "CreateAccButtonLabel", "CancelLabel"}},
      {"ImportPWZ2",
       "empty",
       [] { return std::make_unique<TImportPWZ2Form>(); },
       {"EnterLabel", "Label2", "AccountNameLabel", "AccNameEdit", "PasswordLabel", "PasswordEdit",
        "CreateAccButtonLabel"}},
      {"ImportPWZ2fa",
       "empty",
       [] { return std::make_unique<TImportPWZ2faForm>(); },
       {"EnterLabel", "Label2", "TwoFactorCodeEdit", "CreateAccButtonLabel", "Label3"}},
      {"ImportPWZ3",
       "balance",
       [] {
         auto form = std::make_unique<TImportPWZ3Form>();
         form->SetBalances({10, 20, 30});
         return form;
       },
       {"EnterLabel", "Label7", "Label8", "CreateAccButtonLabel", "Label3"}},
      {"ImportPWZ4",
       "unticked",
       [] { return std::make_unique<TImportPWZ4Form>(); },
       {"TextHeaderLabel5", "MainTextLabel7", "IAgreeBox1", "IAgreeLabel1", "IAgreeBox2",
        "TextFrame1", "StartWorkLabel", "Label3"}},
      {"ImportPWZ5",
       "done",
       [] { return std::make_unique<TImportPWZ5Form>(); },
       {"CongratsLabel", "SuccessLabel1", "TextFrame1", "CreateAccButtonLabel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Screen);
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // strings that came back. EXPECT lets the loop go on to the remaining screens.
    EXPECT_EQ(ShotAllLanguages(c.Make, "node", c.Screen, c.State, c.Names),
              std::vector<std::string>{});
  }
}

// The hidden panel that brings up a new network: not translated, but shown in the same window.
TEST_F(NodeShotsTest, NetworkInitPanel) {
  // This form takes its clock as a constructor argument, so it gets a fixed one, and it is built
  // without a Shell or a password query.
  EXPECT_EQ(
      ShotAllLanguages([] { return std::make_unique<TNetworkInitForm>([] { return 46086.5; }); },
                       "bootstrap", "NetworkInit", "start",
                       {"Rectangle8", "lblRepl", "VertScrollBox", "Button4"}),
      std::vector<std::string>{});
}

}  // namespace
}  // namespace norvex::ui::test
