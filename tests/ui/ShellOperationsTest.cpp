// Progress of the chain download, the network state, files, and operations that reach no screen.
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QLocale>
#include <filesystem>

#include "ShellFixture.h"
#include "lib/Types.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/shell/FileDialogs.h"
#include "ui/shell/ShellFormat.h"
#include "ui/style/Style.h"

namespace norvex::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Return;

struct TProgressCase {
  const char* Name;
  std::function<void(TUICore&)> Call;
  std::vector<std::string> Journal;
};

class ProgressTest : public ShellTest, public ::testing::WithParamInterface<TProgressCase> {
 protected:
  // The status screen is created up front because progress calls don't create it; without Form the
  // journal would stay empty.
  void SetUp() override {
    ShellTest::SetUp();
    StandIn(TScreen::BlockchainStatus, "S");
    Form(TScreen::BlockchainStatus);
  }
  void TearDown() override {
    // The default locale belongs to the whole process. Resetting it here keeps a case that changes
    // it from altering number formats in later tests, even when that case fails.
    QLocale::setDefault(QLocale::c());
    ShellTest::TearDown();
  }
};

TEST_P(ProgressTest, StatusTextAndFigure) {
  GetParam().Call(*Shell);
  // Whole journals are compared, so an extra, missing or reordered call fails the case.
  EXPECT_EQ(Journal, GetParam().Journal);
}

// A time span as a fraction of a day: 3900 of 86400 seconds, about 0.045.
constexpr TDateTime kOneHourFiveMinutes = (3600.0 + 300.0) / 86400.0;

// Each case expects status, text and figures in that order. The percentage has at most two
// decimals and no trailing zeros: 150 of 1000 gives 15%, while 1048576 of 3145728 gives 33.33%.
// Sizes are divided by 1048576, so 5242880 bytes read as 5MB. A time left of zero gives an empty
// status. With a total of zero or less there is no percentage, only the waiting text, yet the raw
// figures still go to DoProcess.
INSTANTIATE_TEST_SUITE_P(
    Operations, ProgressTest,
    ::testing::Values(
        TProgressCase{"Blocks",
                      [](TUICore& S) { S.SetWaitingReceivedBlockchain(150, 1000, 0); },
                      {"S.ShowStatus()", "S.ShowText(Received blocks 15%\n150 from 1000)",
                       "S.DoProcess(150,1000)"}},
        TProgressCase{"BlocksWithTimeLeft",
                      [](TUICore& S) { S.SetWaitingReceivedBlockchain(1, 4, kOneHourFiveMinutes); },
                      {"S.ShowStatus(1 h. 5 min. left)",
                       "S.ShowText(Received blocks 25%\n1 from 4)", "S.DoProcess(1,4)"}},
        TProgressCase{"FileInMegabytes",
                      [](TUICore& S) { S.SetWaitingReceivedFile(5242880, 10485760, 0); },
                      {"S.ShowStatus()", "S.ShowText(Download blockchain 50%\n5MB from10MB)",
                       "S.DoProcess(5242880,10485760)"}},
        TProgressCase{"ProcessWithAction",
                      [](TUICore& S) { S.SetWaitingProcess(1048576, 3145728, "Unzip"); },
                      {"S.ShowStatus(Unzip)", "S.ShowText(Process 33.33%\n1MB from3MB)",
                       "S.DoProcess(1048576,3145728)"}},
        TProgressCase{
            "CommaLocale",
            [](TUICore& S) {
              // Set inside the call, after the shell was built, so the decimal comma shows that
              // the locale is looked up when the text is made.
              QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
              S.SetWaitingReceivedBlockchain(1, 3, 0);
            },
            {"S.ShowStatus()", "S.ShowText(Received blocks 33,33%\n1 from 3)", "S.DoProcess(1,3)"}},
        TProgressCase{
            "NoTotal",
            [](TUICore& S) { S.SetWaitingReceivedBlockchain(5, 0, 0); },
            {"S.ShowStatus()", "S.ShowText(Waiting blockchain data)", "S.DoProcess(5,0)"}},
        TProgressCase{
            "NegativeTotal",
            [](TUICore& S) { S.SetWaitingReceivedFile(5, -1, 0); },
            {"S.ShowStatus()", "S.ShowText(Waiting blockchain data)", "S.DoProcess(5,-1)"}}),
    [](const ::testing::TestParamInfo<TProgressCase>& Info) { return Info.param.Name; });

TEST_F(ShellTest, ProgressWithoutTheStatusScreenCreatesNothing) {
  // Registered but never passed to Form, so the shell knows how to make the screen and must still
  // leave it alone.
  StandIn(TScreen::BlockchainStatus, "S");
  Shell->SetWaitingReceivedBlockchain(1, 2, 0);
  Shell->ShowWaitingBlockchain();
  Shell->SetWaitingAvailableDownload(true);
  EXPECT_EQ(Created, 0);
  EXPECT_TRUE(Journal.empty());
}

TEST_F(ShellTest, AvailableDownloadShowsTheButtonAndStartsTheDownload) {
  StandIn(TScreen::BlockchainStatus, "S");
  Form(TScreen::BlockchainStatus);
  // Exactly one download is expected over both calls below, so withdrawing the offer must not
  // start another.
  EXPECT_CALL(*Core, DoDownload()).Times(1);
  Shell->SetWaitingAvailableDownload(true);
  Shell->SetWaitingAvailableDownload(false);
  // An empty caption marks the offer as withdrawn.
  EXPECT_THAT(Journal, ElementsAre("S.ShowButton(Import from file)", "S.ShowButton()"));
}

struct TNetworkCase {
  const char* Name;
  std::string Network;
  // Raw JSON, or nothing for a network without a configuration. This keeps a missing configuration
  // apart from one that lacks the flag.
  std::optional<std::string> Config;
  std::string Caption;
  bool ShowAddress;
};

class NetworkTest : public ShellTest, public ::testing::WithParamInterface<TNetworkCase> {};

TEST_P(NetworkTest, CaptionAndAddressFlag) {
  const auto& c = GetParam();
  std::optional<nlohmann::ordered_json> config;
  if (c.Config) config = nlohmann::ordered_json::parse(*c.Config);
  // Without a configuration the shell gets a null pointer, not an empty object.
  Shell->SetNetwork(c.Network, config ? &*config : nullptr);
  EXPECT_EQ(Shell->Header().NetworkText, c.Caption);
  EXPECT_EQ(Shell->Header().ShowServerAddress, c.ShowAddress);
}

// The caption keeps the network name's own letter case. The address flag needs a JSON boolean: the
// text "true" counts as false, and so does a missing "ui" section.
INSTANTIATE_TEST_SUITE_P(
    Names, NetworkTest,
    ::testing::Values(
        TNetworkCase{"Testnet", "testnet", std::nullopt, "Norvex.testnet", false},
        TNetworkCase{"CaseDiffers", "Testnet", std::nullopt, "Norvex.Testnet", false},
        TNetworkCase{"Localnet", "localnet", R"({"ui": {"show_server_address": true}})",
                     "Norvex.localnet", true},
        TNetworkCase{"FlagAsText", "localnet", R"({"ui": {"show_server_address": "true"}})",
                     "Norvex.localnet", false},
        TNetworkCase{"FlagAbsent", "localnet", R"({"net": {}})", "Norvex.localnet", false}),
    [](const ::testing::TestParamInfo<TNetworkCase>& Info) { return Info.param.Name; });

TEST_F(ShellTest, NetworkReachesTheStartAndStatusScreensThatExist) {
  StandIn(TScreen::Start, "A");
  StandIn(TScreen::BlockchainStatus, "S");
  // Only the status screen is created. Start is registered as well, but must get no call and must
  // not be created, hence one journal entry and a count of one.
  Form(TScreen::BlockchainStatus);
  Shell->SetNetwork("mainnet", nullptr);
  EXPECT_THAT(Journal, ElementsAre("S.SetNetwork(mainnet)"));
  EXPECT_EQ(Created, 1);
}

// The core reports uptime in milliseconds; the header shows whole days, hours, minutes, seconds.
TEST(ShellFormatTest, UptimeFromMilliseconds) {
  using namespace std::chrono_literals;
  // Worked out for the second row: 26 hours are 1 day and 2 hours, and 63 seconds are 1 minute and
  // 3 seconds. Days have no upper unit, so 49 hours start with 2d.
  const std::vector<std::pair<TTimeSpan, std::string>> cases = {
      {0ms, "0d 0h 0m 0s"},
      {26h + 63s, "1d 2h 1m 3s"},
      {49h + 59min + 59s, "2d 1h 59m 59s"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(FormatUptime(span), text) << span.count();
}

TEST_F(ShellTest, UptimeShowsDashesWhileDisconnected) {
  Shell->SetUptime(std::chrono::hours(26) + std::chrono::seconds(63), true);
  EXPECT_TRUE(Shell->Header().Connected);
  // The flag decides, not the span: five hours passed with false still leave the header
  // disconnected.
  Shell->SetUptime(std::chrono::hours(5), false);
  EXPECT_FALSE(Shell->Header().Connected);
}

// Network init: the phrase's SHA-256 against the network's configured digest.
class NetworkInitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StandIn(TScreen::NetworkInit, "I");
  }
  // Pastes the digest into the JSON text unescaped, which works because it consists of hex digits.
  void Configure(const std::string& Digest) {
    Config = nlohmann::ordered_json::parse(R"({"ui": {"network_init_sha256": ")" + Digest + "\"}}");
    Shell->SetNetwork("localnet", &Config);
  }
  // A panel that was never created counts as not shown, and asking doesn't create it.
  bool PanelShown() {
    QWidget* panel = Shell->Screen(TScreen::NetworkInit);
    return panel && panel->isVisible();
  }
  // Kept in the fixture because SetNetwork gets a pointer to it, which stays valid through the
  // whole test body.
  nlohmann::ordered_json Config;
};

TEST_F(NetworkInitTest, RightPhraseOpensThePanelMasked) {
  // toHex writes lowercase digits, so this is the form in which the tests configure the digest.
  const QByteArray digest =
      QCryptographicHash::hash("let me in", QCryptographicHash::Sha256).toHex();
  Configure(digest.toStdString());
  Shell->ShowNetworkInit();
  // An ASSERT, since the lines after it index the first query and must not run on an empty vector.
  ASSERT_EQ(Dialogs.Queries.size(), 1u);
  EXPECT_EQ(Dialogs.Queries[0].Caption, "Network init");
  EXPECT_TRUE(Dialogs.Queries[0].Masked);
  // Plays the user's answer. Nothing is compared before this, as the fake only stores the
  // callback.
  Dialogs.Queries[0].Done("let me in");
  EXPECT_TRUE(PanelShown());
}

TEST_F(NetworkInitTest, WrongPhraseOrCancelOpensNothing) {
  Configure(
      QCryptographicHash::hash("let me in", QCryptographicHash::Sha256).toHex().toStdString());
  Shell->ShowNetworkInit();
  // Answers the first prompt; the second one below stays open for the rest of the test.
  Dialogs.Queries[0].Done("let me out");
  Shell->ShowNetworkInit();  // cancelled: the answer never comes
  EXPECT_FALSE(PanelShown());
  // A wrong phrase must not even create the panel, let alone show it.
  EXPECT_EQ(Created, 0);
}

TEST_F(NetworkInitTest, WithoutADigestNoPromptAppears) {
  Shell->SetNetwork("localnet", nullptr);
  Shell->ShowNetworkInit();
  // With no digest to compare against, no phrase could be right, so the user isn't asked at all.
  EXPECT_TRUE(Dialogs.Queries.empty());
}

// Files chosen by the user go to the screens that exist, unless the screen is locked.
class OpenFileTest : public ShellTest {
 protected:
  // All four targets are created here because a chosen file goes to existing screens only. The
  // fake picker then returns the same path for each call until a test resets it.
  void SetUp() override {
    ShellTest::SetUp();
    StandIn(TScreen::NFTCreate, "nft");
    StandIn(TScreen::ImportPrivateKey, "key");
    StandIn(TScreen::StorageFolder, "folder");
    StandIn(TScreen::StorageExplorer, "explorer");
    for (TScreen s : {TScreen::NFTCreate, TScreen::ImportPrivateKey, TScreen::StorageFolder,
                      TScreen::StorageExplorer})
      Form(s);
    Dialogs.ChosenFile = "/home/u/a.png";
  }
};

TEST_F(OpenFileTest, ChosenFileReachesTheTargetsInOrder) {
  ON_CALL(*Core, IsScreenLocked()).WillByDefault(Return(false));
  // The number is the target's ID and must arrive unchanged in each screen's call.
  Shell->ShowOpenFile(queries::TFileCategory{}, 7);
  // The shell's own order counts: it is the reverse of the order in which SetUp created the
  // screens. A photo, further down, reaches the first two only.
  EXPECT_THAT(
      Journal,
      ElementsAre("explorer.DoSelectFile(/home/u/a.png,7)", "folder.DoSelectFile(/home/u/a.png,7)",
                  "key.DoSelectFile(/home/u/a.png,7)", "nft.DoSelectFile(/home/u/a.png,7)"));
  Journal.clear();
  Shell->ShowOpenPhoto(3);
  EXPECT_THAT(Journal, ElementsAre("explorer.DoSelectFile(/home/u/a.png,3)",
                                   "folder.DoSelectFile(/home/u/a.png,3)"));
}

TEST_F(OpenFileTest, ChosenFileIsDroppedWhileLockedOrCancelled) {
  // Each half leaves one reason to drop the file: first the screen is locked with a file chosen,
  // then it is unlocked with none. The later ON_CALL takes precedence over the earlier one.
  ON_CALL(*Core, IsScreenLocked()).WillByDefault(Return(true));
  Shell->ShowOpenFile(queries::TFileCategory{}, 1);
  ON_CALL(*Core, IsScreenLocked()).WillByDefault(Return(false));
  Dialogs.ChosenFile.reset();
  Shell->ShowOpenFile(queries::TFileCategory{}, 1);
  EXPECT_TRUE(Journal.empty());
}

TEST_F(ShellTest, SelectFolderAndFileAnswerThroughTheirProcedures) {
  std::vector<std::string> got;
  Dialogs.ChosenFolder = "/home/u/apps";
  Dialogs.ChosenFile = "/home/u/chain.zip";
  Shell->ShowSelectFolder("Install to", "/home/u", [&](const std::string& P) { got.push_back(P); });
  Shell->ShowSelectFile("Import", "", [&](const std::string& P) { got.push_back(P); });
  // From here the folder picker counts as cancelled, so the third call must not run its procedure,
  // not even with an empty path.
  Dialogs.ChosenFolder.reset();
  Shell->ShowSelectFolder("Install to", "/home/u", [&](const std::string& P) { got.push_back(P); });
  EXPECT_THAT(got, ElementsAre("/home/u/apps", "/home/u/chain.zip"));
}

TEST_F(ShellTest, CopyToastsOnlyWithAClipboard) {
  StandIn(TScreen::Start, "A");
  Shell->ShowStart();
  Shell->Copy("addr");
  Dialogs.HasClipboard = false;
  Shell->Copy("addr2");
  // The second copy fails in the fake, so neither its text nor a second toast may appear.
  EXPECT_THAT(Dialogs.Clipboard, ElementsAre("addr"));
  EXPECT_THAT(Dialogs.Toasts, ElementsAre("Copied"));
}

TEST_F(ShellTest, StartWorkAsksForNewsAndUpdatesInTheBackground) {
  ::testing::InSequence order;
  // The sequence object above ties both expectations together: news first, then updates, once each
  // and with true.
  EXPECT_CALL(*Core, GetNews(true));
  EXPECT_CALL(*Core, DoGetUpdates(true));
  Shell->DoStartWork();
}

TEST_F(ShellTest, AccountAddressAsksTheCoreAndClosesThePasswordScreen) {
  StandIn(TScreen::EnterPass, "P");
  Shell->ShowForm(Form(TScreen::EnterPass), false);
  // The address passed on is empty; the core is expected to be asked once.
  EXPECT_CALL(*Core, DoSetAccountAddress(""));
  Shell->ShowAccountAddress();
  // The screen is hidden, not dropped, so the shell still returns it.
  EXPECT_FALSE(Shell->Screen(TScreen::EnterPass)->isVisible());
}

TEST_F(ShellTest, AccountsCreateTheirScreensWithoutShowingThem) {
  StandIn(TScreen::NewAutorisation, "sel");
  StandIn(TScreen::EnterPass, "P");
  // Unlike the network broadcast, these calls create the screens they need. The list goes to the
  // selection screen alone, while the chosen account also goes to the password screen.
  Shell->SetAccounts({"a", "b"});
  Shell->SetAccount("a");
  EXPECT_THAT(Journal, ElementsAre("sel.SetAccounts(2)", "sel.SetAccount(a)", "P.SetAccount(a)"));
  EXPECT_FALSE(Shell->Screen(TScreen::NewAutorisation)->isVisible());
}

// Every screen registered; the broadcasts and the operations without effect create none and
// call nothing.
TEST_F(ShellTest, BroadcastsAndNoEffectOperationsCreateAndCallNothing) {
  // Relies on the TScreen values running from 0 to kScreenCount - 1 without gaps.
  for (int i = 0; i < static_cast<int>(kScreenCount); ++i)
    StandIn(static_cast<TScreen>(i), "s" + std::to_string(i));
  ::testing::StrictMock<TMockCore> strict;
  // The mock lives on the stack, so the shared pointer gets a deleter that does nothing. Being
  // strict, the mock fails the test on any call to a mocked method, which is how the "call
  // nothing" half is checked.
  norvex::AppCore = std::shared_ptr<IAppCore>(&strict, [](IAppCore*) {});
  // Through the interface, overloads and default arguments are those of IUI, whatever TUICore
  // declares itself.
  IUI& ui = *Shell;
  ui.ShowPaymentUpdate({});
  ui.DoUpdateStakings({});
  ui.DoUpdateStakingProfit(1, 2, 3, 4);
  ui.SetStakingBalance("NVX", 1);
  ui.DoUpdateLastTransactions({});
  ui.DoChangeHiddenWallets("BTC");
  ui.SetCloudBalance("BTC", "addr", 1);
  ui.SetCloudDynamicCommission(1, 2, 3);
  ui.SetStorageScope({});
  ui.ShowAccount("acc", true);
  ui.SetCloudConnected(true);
  ui.SetCloudConnecting();
  ui.WaitLock();
  ui.WaitCancel();
  ui.ShowRequestBlockchain(5);
  ui.ShowTransferToken();
  ui.ShowFolderSelection();
  ui.ShowImportAcc();
  ui.ShowImportAccQR();
  ui.ShowImportAccScanQR();
  ui.ShowImportAccEnterPhrase();
  ui.ShowSecretPhrase();
  ui.ShowFaceID();
  ui.ShowNodeSettings();
  ui.ShowWidgets();
  ui.ShowLastActivity();
  ui.ShowdApps();
  ui.ShowStorageManage();
  ui.ShowNodeMode();
  ui.ShowWalletsWidget();
  ui.ShowWalletSettings();
  ui.ShowMerchant();
  ui.ShowWalletsWithDrawList();
  ui.ShowWalletsDeposit();
  ui.ShowTwoFA();
  ui.ShowPopupMail();
  ui.ShowWalletsReplenish();
  ui.ShowReplenishItem();
  ui.DoCreatedAccountAddress("x");
  ui.ShowAutoLogin("x");
  ui.DoContractResult("i", "u", {});
  ui.DoDiceResult({});
  ui.WaitUnlock();
  ui.ShowGameDice();
  ui.SetCloudLogin();
  ui.SetCloudRatio(1, 2, 3);
  ui.SetCloudStaticCommission(1, 2, 3);
  ui.SetDEXOrderAlert();
  ui.SetJOVSwapTransaction({});
  ui.UpdateNftItem({});
  ui.NftUploaded(1);
  ui.ShowNftForging();
  // With no screen created, a broadcast could only have reached one by making it, which this count
  // would show.
  EXPECT_EQ(Created, 0);
  EXPECT_TRUE(Journal.empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
  // Clears the global pointer before the mock on the stack goes out of scope; TearDown would come
  // too late for that.
  norvex::AppCore.reset();
}

// A failed ASSERT leaves this helper only, not the test that called it, though the test is still
// marked as failed.
void Write(const std::string& Path, const std::string& Text) {
  ASSERT_TRUE(norvex::test::WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end())));
}

// The order of directory entries is unspecified, so compare the result directly only when one name
// is expected.
std::vector<std::string> ListFolder(const std::filesystem::path& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// Saving: the whole content replaced at once, owner-only, nothing left beside it.
TEST(SaveFileDataTest, WritesExactBytesOwnerOnlyWithNoTemporaryLeft) {
  norvex::test::TempDir dir;
  const std::string path = dir.Path().string() + "/key.txt";
  // The old content is longer than the new, so bytes left over from it would show up in the
  // comparison. The wider mode set next shows that saving narrows it again.
  Write(path, std::string(100, 'x'));
  ::chmod(path.c_str(), 0644);
  SaveFileData(path, {'a', 0, 'b'});
  // The length is given because the content has a zero byte in the middle, where a plain C string
  // would end after "a".
  EXPECT_EQ(norvex::test::ReadFileText(path), std::string("a\0b", 3));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask strips the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Empty data must empty the file, not leave the previous three bytes.
  SaveFileData(path, {});
  EXPECT_EQ(norvex::test::ReadFileText(path), "");
  EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"key.txt"});
}

TEST(SaveFileDataTest, NewFileIsOwnerOnly) {
  norvex::test::TempDir dir;
  const std::string path = dir.Path().string() + "/new.key";
  // Under this mask a file created with the common mode 0666 would end up as 0644, so 0600 must
  // come from the saving itself. The mask is process-wide and is put back before the first ASSERT
  // can leave the test.
  const mode_t old = ::umask(022);
  SaveFileData(path, {'k'});
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(norvex::test::ReadFileText(path), "k");
}

TEST(SaveFileDataTest, UnwritablePathRaisesAndKeepsTheOldFile) {
  norvex::test::TempDir dir;
  const std::string blocker = dir.Path().string() + "/plain";
  Write(blocker, "old");
  // A plain file stands where a folder is needed, so the path can't be opened whatever the user's
  // rights. That makes this failure work for root too.
  EXPECT_THROW(SaveFileData(blocker + "/inside", {'n'}), EInOutError);
  EXPECT_EQ(norvex::test::ReadFileText(blocker), "old");
}

TEST(SaveFileDataTest, ReadOnlyFolderRaisesAndKeepsTheOldFile) {
  norvex::test::TempDir dir;
  // Permission bits don't stop root, so the save would succeed and the expected exception would
  // not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string folder = dir.Path().string() + "/ro";
  ::mkdir(folder.c_str(), 0700);
  // Must be written before the folder loses its write permission. Afterwards the file itself stays
  // writable, but no entry can be added or renamed beside it.
  Write(folder + "/key", "old");
  ::chmod(folder.c_str(), 0500);
  // An EXPECT, so a failure here still goes on to restore the folder's mode, without which the
  // temporary folder could not be emptied.
  EXPECT_THROW(SaveFileData(folder + "/key", {'n', 'e', 'w'}), EInOutError);
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(norvex::test::ReadFileText(folder + "/key"), "old");
}

}  // namespace
}  // namespace norvex::ui::test

namespace norvex::ui::test {
namespace {

TEST(StyleTest, TokensExpandAndUnknownNamesFail) {
  EXPECT_EQ(ExpandStyleSheet("a { color: @{color.card}; radius: @{radius.m}px; }"),
            "a { color: #2B1B40; radius: 10px; }");
  EXPECT_THROW(ExpandStyleSheet("a { color: @{color.nope}; }"), ERequireException);
  // The token's own closing brace is missing, so the only brace left is the one that ends the
  // rule.
  EXPECT_THROW(ExpandStyleSheet("a { color: @{color.card; }"), ERequireException);
}

TEST_F(ShellTest, ShellLoadsTheStylesheetWithEveryTokenKnown) {
  // The test makes no call of its own: the style sheet belongs to the application and must be in
  // place once SetUp has built the shell. A remaining "@{" would mean a token was left unexpanded.
  EXPECT_TRUE(qApp->styleSheet().contains("#FFD700"));
  EXPECT_FALSE(qApp->styleSheet().contains("@{"));
}

}  // namespace
}  // namespace norvex::ui::test
