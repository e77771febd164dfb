// Every onboarding screen in the four languages at both scales: nothing cut, nothing past the
// edge, every button big enough to hit, every named component there.
#include <QCheckBox>
#include <QLineEdit>

#include "OnboardingFixture.h"
#include "ui/ShotSupport.h"
#include "ui/onboarding/BlockchainStatus.h"
#include "ui/onboarding/EnterPass.h"
#include "ui/onboarding/InstallForm.h"
#include "ui/onboarding/KeyScreens.h"
#include "ui/onboarding/LockScreen.h"
#include "ui/onboarding/NewAutorisation.h"
#include "ui/onboarding/NewRegistration.h"
#include "ui/onboarding/QuickAccess.h"
#include "ui/onboarding/StartForm.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/onboarding/Welcome.h"

namespace norvex::ui::test {
namespace {

using namespace onboarding;
using TMake = std::function<std::unique_ptr<QWidget>()>;
using TNames = std::vector<std::string>;

// Builds each onboarding form in a given state and has it checked in every language. A case pairs
// a builder with the object names that must be found, and the parameterised test picks its case by
// index, wraps the builder and hands it to ShotAllLanguages, which returns the complaints as a
// list. The number of tests and their names are taken from the same table, so a new entry in Cases
// is enough to add a test. Forms are built directly and not through the shell, which only lends
// its clock.
struct TShotCase {
  const char* Screen;
  const char* State;
  // A builder and not a finished widget, so that a new form can be made as often as the check
  // needs one and listing the cases creates none.
  std::function<std::unique_ptr<QWidget>(TUICore&)> Make;
  TNames Required;
};

// Long enough to run past a narrow row, which shows whether the forms cope with it instead of
// letting it spill over the edge.
const std::string kLongName = "a.very.long.account.name.for.the.row@example-mail-domain.com";

// Returns the table anew on each call. The test, its count and its name look cases up by position,
// so the order must be the same each time, which it is as the list is fixed.
std::vector<TShotCase> Cases() {
  return {
      {"BlockchainStatus",
       "mode",
       [](TUICore& S) {
         auto form = std::make_unique<TBlockchainStatus>(S.Clock());
         form->SetNetwork("testnet");
         return form;
       },
       {"TopLayout", "lytNetwork", "txtNetwork", "CheckNodeModeRectangle", "SelectNodeModeLabel",
        "MenuLayout", "LightLabel", "NormalLabel", "SwitchFrame", "ConfirmModeRectangle",
        "ConfirmModeLabel", "ImportAccLabel2"}},
      {"BlockchainStatus",
       "progress",
       [](TUICore& S) {
         auto form = std::make_unique<TBlockchainStatus>(S.Clock());
         form->SetNetwork("testnet");
         // Confirming the mode is what moves the form on to its progress page, so the click comes
         // before the texts are set.
         form->findChild<QPushButton*>("ConfirmModeRectangle")->click();
         form->ShowWait("Waiting blockchain data", nullptr);
         // Wide numbers and a second line make this a demanding text for the layout.
         form->ShowText("Download blockchain 99.99%\n9999MB from10000MB");
         form->ShowStatus("10 d. 23 h. left");
         // One of two puts the progress at half, so the ring is caught in the middle of its way.
         form->DoProcess(1, 2);
         return form;
       },
       {"Layout1", "Circle", "Label1", "Label2", "Rectangle1", "Label4"}},
      {"NewAutorisation",
       "accounts",
       [](TUICore&) {
         auto form = std::make_unique<TNewAutorisation>();
         // A long name and a short one together show that the rows hold up at both extremes.
         form->SetAccounts({kLongName, "b@c.d"});
         return form;
       },
       {"BackButton", "EnterLabel", "SelectAccLabel", "ExistingAccountsLabel", "AccountsListBox",
        "OrLabel", "CreateAccRectangle", "CreateAccLabel", "CreateAccDescrLabel",
        "ImportAccRectangle", "ImportAccLabel", "ImportAccDescrLabel", "AccNameLabel",
        "LogInLabel"}},
      {"NewAutorisation",
       "empty",
       [](TUICore&) { return std::make_unique<TNewAutorisation>(); },
       {"NoAccLayout", "NoAccountsLabel", "ButYouMayLabel"}},
      {"NewRegistration",
       "form",
       [](TUICore&) { return std::make_unique<TNewRegistration>(); },
       {"BackButton", "CreateAccHeaderLabel", "CreateAccTextLabel", "AccountNameLabel",
        "AccNameEdit", "PasswordLabel", "PasswordEdit", "RepeatPasswordLabel", "RepeatPasswordEdit",
        "ReferrerAccountLabel", "ReferrerAccountEdit", "IAgreeBox", "TextFrame",
        "CreateAccRectangle", "CreateAccButtonLabel"}},
      {"EnterPass",
       "form",
       [](TUICore&) {
         auto form = std::make_unique<TEnterPassForm>();
         // The long name is used here too, as this form shows the account above the password.
         form->SetAccount(kLongName);
         return form;
       },
       {"BackButton", "EnterPassHeaderLabel", "EnterPassLabel", "CurrentAccountLabel",
        "AccountRectangle", "PasswordLabel", "PasswordEdit", "EnterRectangle", "EnterLabel"}},
      {"LockScreen",
       "locked",
       [](TUICore&) {
         auto form = std::make_unique<TLockScreenForm>();
         // The lock screen prints the account as well, so it gets the same long name.
         form->SetAccount(kLongName);
         return form;
       },
       {"AddressLabel", "Label2", "PasswordEdit", "PasswordEditButton1", "Label4",
        "StartWorkRectangle", "StartWorkLabel"}},
      {"QuickAccess",
       "menu",
       [](TUICore&) { return std::make_unique<TFormQuickAccess>(); },
       {"lblQuickAccess", "Rectangle1", "Label6", "Rectangle2", "Label2", "lblVersion",
        "Rectangle3", "Label3", "BackButton"}},
      {"Start",
       "news",
       [](TUICore& S) {
         auto form = std::make_unique<TStartForm>(S.Clock());
         form->SetNetwork("testnet");
         form->SetAvailableUpdate("10.20.30");
         // The update notice is hidden so that this shot shows the news page; the next case leaves
         // it open and checks the notice itself.
         form->UpdateVersion()->hide();
         return form;
       },
       {"TopLayout", "txtNetwork", "Slider", "rctnglBackNews1", "lblTitle1", "TextLabel1",
        "TextLabel2", "StartWorkRectangle", "StartWorkLabel", "TextLabel3", "Rectangle2",
        "LogInLabel1", "LogInLabel2", "Rectangle1", "ImportAccLabel1", "ImportAccLabel2"}},
      {"Start",
       "update",
       [](TUICore& S) {
         auto form = std::make_unique<TStartForm>(S.Clock());
         // Setting an available version is enough to bring up the notice with its two buttons.
         form->SetAvailableUpdate("10.20.30");
         return form;
       },
       {"MessageLabel", "BackRectangle", "BackText", "UpdateButtonRectangle", "UpdateButtonText"}},
      {"Install",
       "folder",
       [](TUICore&) { return std::make_unique<TInstallForm>(); },
       {"WelcomeHeaderLabel", "WelcomeLabel0", "TextFrame3", "InfoLabel1", "InfoLabel2",
        "NextRectangle1", "NextText1", "InstallRectangle", "InstallLabel"}},
      {"Welcome",
       "greeting",
       [](TUICore&) { return std::make_unique<TWelcome>(); },
       {"WelcomeHeaderLabel", "WelcomeLabel0", "NextText0"}},
      {"Welcome",
       "agreements",
       [](TUICore&) {
         auto form = std::make_unique<TWelcome>();
         // The agreements are on the second page, which is reached through the greeting's own
         // button.
         form->NextButton()->click();
         return form;
       },
       {"WelcomeLabel4", "WelcomeLabel5", "InfoLabel12", "IAgreeBox1", "IAgreeLabel1", "IAgreeBox2",
        "TextFrame1", "IAgreeBox3", "TextFrame2", "StartWorkRectangle", "StartWorkLabel"}},
      {"Congrats",
       "created",
       [](TUICore&) { return std::make_unique<TCongratsForm>(); },
       {"CongratsLabel", "SuccessLabel1", "SuccessLabel2", "lblDearUser", "lblRemember",
        "lblIfYouPrivate", "CreateAccRectangle", "CreateAccButtonLabel", "Label1"}},
      {"ExportPrivateKey",
       "empty",
       [](TUICore&) { return std::make_unique<TExportPrivateKeyForm>(); },
       {"lblExportTitle", "lblPinDescription", "rctnglBackPin", "lblPin", "edtPin", "lblPrivateKey",
        "MemoKey", "Label2", "rctnglBackExport", "lblBtnExport", "BackButton"}},
      {"ImportPrivateKey",
       "empty",
       [](TUICore&) { return std::make_unique<TImportPrivateKeyForm>(); },
       {"lblImport", "lblDescriptionImport", "Rectangle3", "Rectangle4", "Label3", "lblPin",
        "edtPin", "MemoKey", "rctnglBackExport", "lblBtnExport", "BackButton"}},
      {"ImportKeySuccess",
       "done",
       [](TUICore&) { return std::make_unique<TImportKeySuccessForm>(); },
       {"lblImport", "lblDescriptionImport", "Label1", "Rectangle1", "Label6", "CreateAccRectangle",
        "CreateAccButtonLabel"}},
  };
}

// OnboardingTest already derives from the GoogleTest base class, so only the parameter interface
// is added; TestWithParam would bring in a second base.
class ShotsTest : public OnboardingTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShotsTest, CleanInEveryLanguage) {
  // Copied, because the table returned by Cases is a temporary that ends with this statement. An
  // index past the end would throw.
  const TShotCase c = Cases().at(GetParam());
  // Holds c and the fixture by reference, which is fine as it is used only within this test.
  const TMake make = [&] { return c.Make(*Shell); };
  // Expecting an empty list and not a plain true means that a failure prints the complaints
  // themselves.
  EXPECT_EQ(ShotAllLanguages(make, "onboarding", c.Screen, c.State, c.Required), TNames{})
      << c.Screen << "-" << c.State;
}

// The range excludes its end, so the indexes run from 0 to one less than the number of cases.
INSTANTIATE_TEST_SUITE_P(Screens, ShotsTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& Info) {
                           const TShotCase c = Cases().at(Info.param);
                           // The first case becomes BlockchainStatus_mode. GoogleTest accepts only
                           // letters, digits and underscores here and needs each name to be
                           // unique, so no two cases may share both screen and state.
                           return std::string(c.Screen) + "_" + c.State;
                         });

}  // namespace
}  // namespace norvex::ui::test
