// The update operations and the exchange rates through the core: the update server and the rate
// endpoint are loopback stand-ins, the installer is a recording desktop.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "lib/Desktop.h"
#include "lib/Encodings.h"
#include "lib/Folder.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "queries/ChainReads.h"
#include "support/Files.h"
#include "support/HeadlessUI.h"
#include "support/HttpStandIn.h"
#include "support/LoopbackPort.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::HttpStandIn;
using test::StandInReply;
using test::THeadlessUI;
using Strings = std::vector<std::string>;

// The publisher's Ed25519 key: signs the version text, a line feed and the package.
class PublisherKey {
 public:
  // A null FKey makes the keygen call allocate the key itself. Each object holds a fresh random
  // pair, so a second PublisherKey in a test stands for a different publisher.
  PublisherKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &FKey);
    EVP_PKEY_CTX_free(context);
  }
  ~PublisherKey() { EVP_PKEY_free(FKey); }
  // The destructor frees the raw FKey, so a copy would free the same key twice.
  PublisherKey(const PublisherKey&) = delete;
  PublisherKey& operator=(const PublisherKey&) = delete;

  // The memory BIO owns the bytes that data points to, so the string copies them before BIO_free
  // releases them.
  std::string PublicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, FKey);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
  }
  // For version "1.3" the signed message is "1.3\nthe 1.3 installer", so changing either the
  // version or the package breaks the signature. Ed25519 takes no separate digest, hence the null
  // digest argument, and signs in one shot: the first EVP_DigestSign call, with a null buffer,
  // only asks for the length, and the second fills the signature.
  std::vector<uint8_t> Sign(const std::string& Version, const std::string& Package) const {
    const std::string message = Version + "\n" + Package;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, FKey);
    size_t length = 0;
    EVP_DigestSign(context, nullptr, &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    std::vector<uint8_t> signature(length);
    EVP_DigestSign(context, signature.data(), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(context);
    return signature;
  }

 private:
  EVP_PKEY* FKey = nullptr;
};

// The list sits behind a shared pointer because SetDesktop takes ownership of the desktop: the
// fixture keeps a second reference and reads what was opened through it.
struct RecordingDesktop : IDesktop {
  std::shared_ptr<Strings> Opened = std::make_shared<Strings>();
  // Returning true reports the package as opened without running anything.
  bool OpenPath(const std::string& Path) override {
    Opened->push_back(Path);
    return true;
  }
  bool OpenAddress(const std::string&) override { return false; }
};

// Put into the manifests as the publish time. The tests compare no value with it.
constexpr int64_t kPublished = 1744018200;

class AppCoreUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureCoreApp();
    ReopenMainCalls();
    auto desktop = std::make_unique<RecordingDesktop>();
    // The reference has to be taken before the desktop is moved away on the next line.
    Opened = desktop->Opened;
    SetDesktop(std::move(desktop));
    fs::create_directories(Downloads);
    fs::create_directories(AppFolder);
    // The text "program" is what the move tests expect to find in the copied file.
    std::ofstream(AppFolder / "norvex", std::ios::binary) << "program";
    Settings.DataPath = (Dir.Path() / "data" / "networks").string();
    // The seed host, cloud and DEX addresses are all loopback and the ports are picked free, so
    // the core depends on no outside server and no fixed port.
    Settings.NetCore.SeedHosts = {{"devnet", {"127.0.0.1"}}};
    Settings.NetCore.Port = test::FreeLoopbackPort();
    Settings.Storage.WhitePort = test::FreeLoopbackPort();
    Settings.Cloud = {"127.0.0.1", "127.0.0.1"};
    Settings.DEX = {{"devnet", {"127.0.0.1", test::FreeLoopbackPort()}}};
    Settings.Update.ManifestURL = Server.Url("/updates.json");
    Settings.Update.UserName = "updater";
    Settings.Update.Password = "s3cret";
    Settings.Update.PublisherKeyPem = Key.PublicPem();
    Settings.Update.Http.AllowHttp = true;
    Settings.Update.AppPath = (AppFolder / "norvex").string();
    // The version the manifests are measured against: "1.3" is newer, "1.2" is the same and "1.1"
    // is older.
    Settings.Update.AppVersion = "1.2";
    Settings.Update.DownloadsPath = Downloads.string();
    Settings.Update.LocalTempPath = (Dir.Path() / "tmp").string();
    Settings.Update.LaunchersPath = Launchers.string();
    // As the desktop program run as an installed copy.
    Settings.InstallCheck = true;
    Settings.Stock.RateURL = Server.Url("/v1/course/kob");
    Settings.Stock.Http.AllowHttp = true;
    // The default package reply. Its body is the same string the tests sign, so a published "1.3"
    // verifies unless a test changes one side.
    Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(200, Package));
    Server.Set("/v1/course/kob",
               StandInReply::Of(200, R"({"success":true,"course":0.25})", "application/json"));
  }
  // The update service must be idle before the core goes, and the core is let go before the UI and
  // the desktop it calls. Core is already null when a test dropped it itself, as the tests that
  // loop over fresh cores do.
  void TearDown() override {
    if (Core) Core->UpdateCore()->WaitIdle(10s);
    AppCore.reset();
    Core.reset();
    UI.reset();
    SetDesktop(nullptr);
    SetLogFolder({});
  }

  // The UI and AppCore are set before Init, because Init already shows a screen: the install test
  // finds ShowInstall or ShowWelcome recorded right after this call. A new THeadlessUI on every
  // start means the record begins empty.
  void Start() {
    Ui = std::make_shared<THeadlessUI>();
    UI = Ui;
    Core = std::make_shared<TAppCore>(Settings);
    AppCore = Core;
    Core->Init();
  }
  // The network's config file is written before the core starts, and the temporary stream closes
  // it at the end of its statement. After the switch the first rate fetch is waited for and the
  // recorded calls are cleared, so a test sees its own calls and not those of the opening. Calling
  // it again rewrites the file and makes a new core.
  void OpenDevnet() {
    const fs::path network = fs::path(Settings.DataPath) / "devnet";
    fs::create_directories(network);
    std::ofstream(network / "config")
        << R"({"servers":["127.0.0.1"],"net":{"server-enabled":false}})";
    Start();
    Core->DoSwitchNetwork("devnet");
    Core->StockCore()->WaitForFetch();
    Ui->Clear();
  }
  // Version and Signature are independent, so a test can publish a version with a signature made
  // for another version, package or key. The package body is not touched here; it stays whatever
  // the server was last given for that path.
  void Publish(const std::string& Version, const std::vector<uint8_t>& Signature,
               const std::string& Path = "/pkg/norvex-1.3.tar") {
    const nlohmann::json package = {{"path", Server.Url(Path)},
                                    {"version", Version},
                                    {"timestamp", kPublished},
                                    {"description", "fixes"},
                                    {"signature", BytesToBase64(Signature, false)}};
    Server.Set("/updates.json",
               StandInReply::Of(200, nlohmann::json{{"linux-desktop-x64-main", package}}.dump(),
                                "application/json"));
  }
  // Runs the main loop until the update service has nothing running.
  void Settle() {
    // A failed ASSERT returns from Settle alone; the calling test goes on to its own checks.
    ASSERT_TRUE(Core->UpdateCore()->WaitIdle(10s));
    // The predicate is never true, so the main loop runs for the full 20 ms and delivers the UI
    // calls that are still queued for the main thread.
    ProcessEventsUntil([] { return false; }, 20ms);
  }
  // The UI calls of an update run, without the progress reports.
  Strings RunCalls() const {
    // The number of progress reports can vary with how the body arrives, so they are dropped to
    // keep an exact comparison of the list possible.
    Strings names;
    for (const std::string& name : Ui->Names())
      if (name != "DoReceiveUpdate") names.push_back(name);
    return names;
  }
  // The last two calls of a run: the update screen leaves its waiting state.
  Strings RunEnd() const {
    // With fewer than two names, end() - 2 would point before the beginning, so the short list is
    // returned as it is. A failed run such as DoBeginUpdate, WaitLock, ShowException,
    // DoCancelUpdate, WaitUnlock gives the last two.
    const Strings names = RunCalls();
    return names.size() < 2 ? names : Strings(names.end() - 2, names.end());
  }

  // Dir has to stay the first member: the paths below are initialised from it, and being destroyed
  // last it keeps the folder in place while the others go.
  test::TempDir Dir;
  fs::path Downloads = Dir.Path() / "downloads";
  fs::path AppFolder = Dir.Path() / "app";
  // SetUp does not create this folder; the move has to make it when it writes the launcher.
  fs::path Launchers = Dir.Path() / "home" / "applications";
  HttpStandIn Server;
  PublisherKey Key;
  std::string Package = "the 1.3 installer";
  std::shared_ptr<Strings> Opened;
  TAppCoreSettings Settings;
  std::shared_ptr<THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

// Started with "move" or from the downloads or a temporary folder, only the install screen
// comes up and no other service is made; without the install check (the node, a build tree) only
// "move" asks for it.
TEST_F(AppCoreUpdateTest, InstallStopComposesNothingElse) {
  struct Case {
    const char* Label;
    std::string Argument;
    std::string AppPath;
    bool Check;
    bool Install;
  };
  // No file is created at these two paths, so the decision has to come from the path itself. The
  // extra "x" level checks that a program deeper inside the temporary folder counts as well.
  const std::string inTemp = (Dir.Path() / "tmp" / "x" / "norvex").string();
  const std::string inDownloads = (Downloads / "norvex").string();
  const Case cases[] = {
      {"installed", "", (AppFolder / "norvex").string(), true, false},
      {"argument move", "move", (AppFolder / "norvex").string(), true, true},
      {"in downloads", "", inDownloads, true, true},
      {"in temp", "", inTemp, true, true},
      {"in temp, no check", "", inTemp, false, false},
      {"in downloads, no check", "", inDownloads, false, false},
      {"argument move, no check", "move", inTemp, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Settings.StartArgument = c.Argument;
    Settings.Update.AppPath = c.AppPath;
    Settings.InstallCheck = c.Check;
    Start();
    ASSERT_NE(Core->UpdateCore(), nullptr);
    // Composed and the stock service are the two signs that the rest was made: both are absent on
    // an install stop, while the update service exists in either case.
    EXPECT_EQ(Core->Composed(), !c.Install);
    EXPECT_EQ(Core->StockCore() == nullptr, c.Install);
    EXPECT_EQ(Ui->Names(), c.Install ? Strings{"ShowInstall"} : Strings{"ShowWelcome"});
    // The old core is dropped before the next case starts another one.
    AppCore.reset();
    Core.reset();
  }
}

TEST_F(AppCoreUpdateTest, ShowUpdateOpensTheScreenAndOffersANewerVersion) {
  Publish("1.3", Key.Sign("1.3", Package));
  OpenDevnet();
  Core->ShowUpdate();
  Settle();
  EXPECT_EQ(Ui->Names(), (Strings{"ShowUpdate", "SetAvailableUpdate"}));
  ASSERT_EQ(Ui->Calls().size(), 2u);
  // rfind with position 0 compared to 0 is a starts-with test. The arguments after the version and
  // description are left open.
  EXPECT_EQ(Ui->Calls()[1].Args.rfind("\"1.3\", \"fixes\", ", 0), 0u) << Ui->Calls()[1].Args;
  // A read alone never downloads.
  EXPECT_TRUE(Server.Requests("/pkg/norvex-1.3.tar").empty());
}

// The screens' reads are silent: neither the same version nor a failed read shows anything.
TEST_F(AppCoreUpdateTest, GetUpdatesReadsSilently) {
  struct Case {
    const char* Label;
    bool Async;
    StandInReply Manifest;
    Strings Calls;
  };
  Publish("1.3", Key.Sign("1.3", Package));
  // This manifest has no description and no signature, yet the version is expected to be offered:
  // a read does not check the signature, an update run does.
  const nlohmann::json manifest = {{"linux-desktop-x64-main",
                                    {{"path", Server.Url("/pkg/norvex-1.3.tar")},
                                     {"version", "1.3"},
                                     {"timestamp", kPublished}}}};
  const StandInReply newer = StandInReply::Of(200, manifest.dump(), "application/json");
  const Case cases[] = {
      {"newer, sync", false, newer, {"SetAvailableUpdate"}},
      {"newer, async", true, newer, {"SetAvailableUpdate"}},
      {"server error", false, StandInReply::Of(500, "down"), {}},
      {"not json", true, StandInReply::Of(200, "{"), {}},
  };
  OpenDevnet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Server.Set("/updates.json", c.Manifest);
    Ui->Clear();
    Core->DoGetUpdates(c.Async);
    Settle();
    EXPECT_EQ(Ui->Names(), c.Calls);
    // The check timer must still run after a failed read, or one server error would end the
    // regular checks.
    EXPECT_TRUE(Core->UpdateCore()->CheckTimer().Enabled());
  }
}

TEST_F(AppCoreUpdateTest, VerifiedPackageIsInstalledAndTheProgramEnds) {
  Publish("1.3", Key.Sign("1.3", Package));
  OpenDevnet();
  Core->DoStartUpdate(false, false);
  Settle();
  EXPECT_EQ(*Opened, Strings{(Downloads / "norvex-1.3.tar").string()});
  // Terminate comes before the closing pair, so a successful run also releases the update screen,
  // just as a failed one does.
  EXPECT_EQ(RunCalls(), (Strings{"DoBeginUpdate", "WaitLock", "SetAvailableUpdate", "Terminate",
                                 "DoCancelUpdate", "WaitUnlock"}));
  EXPECT_TRUE(Ui->Called("DoReceiveUpdate"));
  // The header is the base64 form of the user name, a colon and the password from SetUp. Using
  // at(0) turns a missing request into a test failure instead of an out-of-range read.
  EXPECT_EQ(Server.Requests("/pkg/norvex-1.3.tar").at(0).Header("Authorization"),
            "Basic dXBkYXRlcjpzM2NyZXQ=");
}

// A read that overlaps an update run neither starts a second download nor leaves the update
// screen waiting.
TEST_F(AppCoreUpdateTest, OverlappingReadsRunTheUpdateOnce) {
  const struct {
    const char* Label;
    // The lambdas reach Core through the fixture when they run, so each one uses the core that
    // OpenDevnet has just made for its case.
    std::function<void()> Run;
  } cases[] = {
      {"update asked while the screen reads",
       [&] {
         Core->ShowUpdate();
         Core->DoStartUpdate(false, false);
       }},
      {"network offer during an update",
       [&] {
         Core->DoStartUpdate(false, false);
         // The second argument makes the run silent, as an offer from the network is. It must fold
         // into the run already going.
         Core->DoStartUpdate(false, true);
       }},
  };
  Publish("1.3", Key.Sign("1.3", Package));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    OpenDevnet();
    Opened->clear();
    // The server outlives the cores and keeps its request log, so the second case has to count
    // from the number already there.
    const size_t before = Server.Requests("/pkg/norvex-1.3.tar").size();
    c.Run();
    Settle();
    EXPECT_EQ(Server.Requests("/pkg/norvex-1.3.tar").size() - before, 1u);
    EXPECT_EQ(*Opened, Strings{(Downloads / "norvex-1.3.tar").string()});
    const Strings names = Ui->Names();
    const auto count = [&](const char* name) {
      return std::count(names.begin(), names.end(), name);
    };
    // One lock and one unlock show that the overlapping call neither opened a second wait nor left
    // the first one open.
    EXPECT_EQ(count("Terminate"), 1);
    EXPECT_EQ(count("WaitLock"), 1);
    EXPECT_EQ(count("WaitUnlock"), 1);
    AppCore.reset();
    Core.reset();
  }
}

// Nothing but a package signed by the publisher for the published version is opened.
TEST_F(AppCoreUpdateTest, PackageThatFailsItsCheckIsNotInstalled) {
  struct Case {
    const char* Label;
    std::string PublisherKey;
    std::vector<uint8_t> Signature;
  };
  // A freshly generated key, so its signature is well formed but does not match the public key in
  // the settings.
  const PublisherKey other;
  // Each row changes one thing. In the first the signature covers "1.3\nanother installer" while
  // the server sends "the 1.3 installer"; in the second it covers "1.4" instead of "1.3". The last
  // row has a good signature but no key to check it with, and that must refuse the package, not
  // skip the check.
  const Case cases[] = {
      {"other package", Key.PublicPem(), Key.Sign("1.3", "another installer")},
      {"other version", Key.PublicPem(), Key.Sign("1.4", Package)},
      {"other publisher", Key.PublicPem(), other.Sign("1.3", Package)},
      {"no publisher key set", "", Key.Sign("1.3", Package)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Settings.Update.PublisherKeyPem = c.PublisherKey;
    Publish("1.3", c.Signature);
    OpenDevnet();
    Core->DoStartUpdate(false, false);
    Settle();
    EXPECT_TRUE(Opened->empty());
    // The refused package must not stay behind in the downloads folder either.
    EXPECT_FALSE(fs::exists(Downloads / "norvex-1.3.tar"));
    EXPECT_FALSE(Ui->Called("Terminate"));
    EXPECT_EQ(Ui->CallsOf("ShowException"),
              Strings{"ShowException(\"package signature is not valid\")"});
    EXPECT_EQ(RunEnd(), (Strings{"DoCancelUpdate", "WaitUnlock"}));
    Core->UpdateCore()->WaitIdle(10s);
    AppCore.reset();
    Core.reset();
  }
}

// The manifest names the package; its name never leads out of the downloads folder.
TEST_F(AppCoreUpdateTest, PackageNameNeverLeavesTheDownloadsFolder) {
  // The last part of these paths is "..", empty, and a name that climbs by backslashes. The
  // signature is good in all three, so the refusal comes from the name alone.
  const char* const paths[] = {"/pkg/..", "/pkg/", "/pkg/..\\..\\norvex-1.3.tar"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    Publish("1.3", Key.Sign("1.3", Package), path);
    OpenDevnet();
    Core->DoStartUpdate(false, false);
    Settle();
    EXPECT_TRUE(Opened->empty());
    EXPECT_EQ(Ui->CallsOf("ShowException"),
              Strings{"ShowException(\"package path is not defined\")"});
    EXPECT_EQ(RunEnd(), (Strings{"DoCancelUpdate", "WaitUnlock"}));
    // The whole temporary tree is searched, because an escaping name would land outside the
    // downloads folder. Matching a part of the path also catches a file whose name contains the
    // backslashes themselves.
    for (const auto& entry : fs::recursive_directory_iterator(Dir.Path()))
      EXPECT_EQ(entry.path().string().find("norvex-1.3.tar"), std::string::npos) << entry.path();
    Core->UpdateCore()->WaitIdle(10s);
    AppCore.reset();
    Core.reset();
  }
}

TEST_F(AppCoreUpdateTest, RunsThatDoNotDownload) {
  struct Case {
    const char* Label;
    std::string Version;
    bool Silent;
    Strings Calls;
    Strings Messages;
  };
  // In a run the user asked for, the message appears inside the wait, and the closing pair still
  // follows it.
  const Strings shown = {"DoBeginUpdate", "WaitLock", "ShowMessage", "DoCancelUpdate",
                         "WaitUnlock"};
  const Case cases[] = {
      {"same version",
       "1.2",
       false,
       shown,
       {"ShowMessage(\"There are currently no updates available\")"}},
      {"older published",
       "1.1",
       false,
       shown,
       {"ShowMessage(\"Version your application is newer than published\")"}},
      // The remote command of a server only offers the version.
      {"silent", "1.3", true, {"SetAvailableUpdate"}, {}},
  };
  // One core serves all the cases, so each run must leave the service ready for the next.
  OpenDevnet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Publish(c.Version, Key.Sign(c.Version, Package));
    Ui->Clear();
    Core->DoStartUpdate(false, c.Silent);
    Settle();
    EXPECT_EQ(Ui->Names(), c.Calls);
    EXPECT_EQ(Ui->CallsOf("ShowMessage"), c.Messages);
    EXPECT_TRUE(Server.Requests("/pkg/norvex-1.3.tar").empty());
    EXPECT_TRUE(Opened->empty());
  }
}

TEST_F(AppCoreUpdateTest, FailedDownloadIsShownAndEndsTheWait) {
  Publish("1.3", Key.Sign("1.3", Package));
  // Replaces the reply from SetUp. The manifest stays good, so the run fails only once it fetches
  // the package.
  Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(404, "gone"));
  OpenDevnet();
  Core->DoStartUpdate(false, false);
  Settle();
  // The text shown is the standard phrase for status 404, not the reply's body "gone".
  EXPECT_EQ(Ui->CallsOf("ShowException"), Strings{"ShowException(\"Not Found\")"});
  EXPECT_EQ(RunEnd(), (Strings{"DoCancelUpdate", "WaitUnlock"}));
  EXPECT_TRUE(Opened->empty());
}

// The update screen's cancel while the package arrives: nothing is saved or opened.
TEST_F(AppCoreUpdateTest, CancelDuringTheDownload) {
  Publish("1.3", Key.Sign("1.3", Package));
  // 4096 bytes in chunks of 256 make 16 chunks, and at 50 ms each the body takes about 0.8 s,
  // which leaves time to cancel midway.
  StandInReply slow = StandInReply::Of(200, std::string(4096, 'p'));
  slow.ChunkSize = 256;
  slow.ChunkDelay = 50ms;
  Server.Set("/pkg/norvex-1.3.tar", slow);
  OpenDevnet();
  Core->DoStartUpdate(false, false);
  // The first progress report proves that the download is under way. Cancelling earlier would test
  // a different moment.
  ASSERT_TRUE(ProcessEventsUntil([&] { return Ui->Called("DoReceiveUpdate"); }, 10s));
  Core->DoCancelUpdate();
  Settle();
  EXPECT_TRUE(Opened->empty());
  EXPECT_FALSE(fs::exists(Downloads / "norvex-1.3.tar"));
  // A cancel is not an error. This also shows the run stopped early: the body of "p" letters does
  // not match the signature and would have raised an exception at the check.
  EXPECT_FALSE(Ui->Called("ShowException"));
  EXPECT_FALSE(Ui->Called("Terminate"));
  EXPECT_EQ(RunCalls().back(), "WaitUnlock");
  EXPECT_TRUE(Core->UpdateCore()->CheckTimer().Enabled());
}

// The user's program folder holds other programs: the move goes beside them with a launcher, and
// never replaces a file of the same name.
TEST_F(AppCoreUpdateTest, MoveAppCopiesTheProgramBesideOthersAndWritesItsLauncher) {
  Start();
  // The suggested folder is only compared. The moves below go to folders inside the temporary one,
  // so the real home is left alone.
  EXPECT_EQ(fs::path(Core->GetInstallPath()), fs::path(TFolder::GetHomePath()) / ".local" / "bin");
  // The folder does not exist yet; the move creates it, which is the first step it reports.
  const fs::path target = Dir.Path() / "bin";
  EXPECT_EQ(Core->DoMoveApp(target.string()), (target / "norvex").string());
  EXPECT_EQ(test::ReadFileText((target / "norvex").string()), "program");
  EXPECT_EQ(test::ReadFileText((Launchers / "norvex.desktop").string()),
            "[Desktop Entry]\nType=Application\nName=Norvex\nExec=\"" +
                (target / "norvex").string() + "\"\nTerminal=false\n");
  EXPECT_EQ(
      Ui->CallsOf("DoInstallAction"),
      (Strings{"DoInstallAction(\"Creating destination folder\", 0)",
               "DoInstallAction(\"Copying executable file\", 0)", "DoInstallAction(\"Done\", 0)"}));

  // Another program in the folder is no obstacle; the program's own name or launcher is.
  const fs::path other = Dir.Path() / "other-bin";
  fs::create_directories(other);
  std::ofstream(other / "tool") << "tool";
  std::ofstream(other / "norvex") << "someone else's";
  // The launcher of the first move is still there, so both obstacles exist now. The message names
  // the program file, which shows that it is looked at before the launcher.
  EXPECT_RAISES(Core->DoMoveApp(other.string()), ERequireException,
                "File already exists: \"" + (other / "norvex").string() + "\"");
  EXPECT_EQ(test::ReadFileText((other / "norvex").string()), "someone else's");
  fs::remove(other / "norvex");
  EXPECT_RAISES(Core->DoMoveApp(other.string()), ERequireException,
                "File already exists: \"" + (Launchers / "norvex.desktop").string() + "\"");
  // A refusal because of the launcher must not leave a copy of the program behind.
  EXPECT_FALSE(fs::exists(other / "norvex"));
  fs::remove(Launchers / "norvex.desktop");
  EXPECT_EQ(Core->DoMoveApp(other.string()), (other / "norvex").string());
  EXPECT_EQ(test::ReadFileText((other / "tool").string()), "tool");
}

// A launcher that cannot be written fails the move, and the copy made goes again: the next try
// is not refused by a half install.
TEST_F(AppCoreUpdateTest, MoveAppFailingItsLauncherLeavesNoCopy) {
  // "blocked" is written as a plain file on the next line, so no folder can be created beneath it
  // and the launcher fails whatever rights the test runs with.
  Settings.Update.LaunchersPath = (Dir.Path() / "blocked" / "applications").string();
  std::ofstream(Dir.Path() / "blocked") << "a file where the folder should be";
  Start();
  const fs::path target = Dir.Path() / "bin";
  EXPECT_THROW(Core->DoMoveApp(target.string()), EInOutError);
  EXPECT_FALSE(fs::exists(target / "norvex"));
  fs::remove(Dir.Path() / "blocked");
  // The same core tries again once the obstacle is gone; a copy left by the first try would make
  // this fail with "File already exists".
  EXPECT_EQ(Core->DoMoveApp(target.string()), (target / "norvex").string());
  EXPECT_TRUE(fs::exists(Dir.Path() / "blocked" / "applications" / "norvex.desktop"));
}

TEST_F(AppCoreUpdateTest, VersionDateAndLocalFilesAreTheProgramsOwn) {
  // Thirty hours back keeps the file's date well apart from the time of the test run, so a date
  // taken from the clock would not pass.
  const auto written = fs::file_time_type::clock::now() - std::chrono::hours(30);
  fs::last_write_time(AppFolder / "norvex", written);
  // The file clock may count from another epoch than Unix time, so the value is converted to the
  // system clock before it is cut to whole seconds.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::file_clock::to_sys(written).time_since_epoch())
                              .count();
  OpenDevnet();
  EXPECT_EQ(Core->GetAppVersion(), "1.2");
  EXPECT_DOUBLE_EQ(Core->GetAppDate(), queries::UnixToLocalDateTime(TUnixTime{seconds}));
  bool program = false, data = false;
  for (const queries::TLocalFile& file : Core->GetLocalFiles()) {
    program |= file.FilePath == (AppFolder / "norvex").string() &&
               file.FileType == queries::TLocalFileType::Application;
    // A starts-with test on the data path: any file under it that is listed as data will do.
    data |= file.FilePath.rfind(Settings.DataPath, 0) == 0 &&
            file.FileType == queries::TLocalFileType::Data;
  }
  EXPECT_TRUE(program);
  EXPECT_TRUE(data);
}

// The rate table is opened with the network and fed by the cloud ratios and the DEX pairs.
TEST_F(AppCoreUpdateTest, RatesComeFromTheEndpointTheCloudAndTheDEX) {
  OpenDevnet();
  // OpenDevnet has already waited for the fetch, so exactly one request is expected by now.
  ASSERT_EQ(Server.Requests("/v1/course/kob").size(), 1u);
  EXPECT_EQ(Server.Requests("/v1/course/kob")[0].Header("Node"), "Import");
  Core->SetCloudRatio(50000, 100, 2000, 0.1L);
  EXPECT_TRUE(Ui->Called("SetCloudRatio"));
  TDexPair pair;
  pair.SymbolBase = "LTC";
  pair.SymbolCounter = "BTC";
  pair.Ratio = 0.002L;
  Core->SetDEXPairs({pair}, {}, {});
  EXPECT_TRUE(Ui->Called("SetDEXPairs"));
  struct Case {
    const char* From;
    const char* To;
    long double Rate;
  };
  // The endpoint's 0.25 gives KOB to USD, and its inverse 1 / 0.25 = 4 the other way. The cloud's
  // 50000 gives USD to BTC as 1 / 50000 = 0.00002. A symbol against itself yields 0, not 1, and
  // the DEX pair is known in its own direction only, so BTC to LTC is 0 as well.
  const Case cases[] = {{"KOB", "USD", 0.25L},    {"USD", "KOB", 4},    {"KOB", "KOB", 0},
                        {"USD", "BTC", 0.00002L}, {"TRX", "USD", 0.1L}, {"LTC", "BTC", 0.002L},
                        {"BTC", "LTC", 0}};
  // The tolerance is needed because values such as 0.00002 have no exact binary form and are
  // narrowed to double here.
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(Core->GetRate(c.From, c.To)), static_cast<double>(c.Rate),
                1e-12)
        << c.From << "/" << c.To;
}

// A network whose "config" names its update server, rate address and news feed needs nothing in
// the program's settings: the switch hands each service its address (plain HTTP to loopback
// only), so the update is offered, downloaded and verified, a tampered package or manifest is
// refused, the rate gives fiat values and the news card gets the feed's item and its picture.
TEST_F(AppCoreUpdateTest, TheNetworkConfigNamesEveryOutsideService) {
  // Everything SetUp filled in for the update and the rates is emptied and plain HTTP is switched
  // off, so whatever works below can only come from the network's config.
  Settings.Update.ManifestURL.clear();
  Settings.Update.UserName.clear();
  Settings.Update.Password.clear();
  Settings.Update.PublisherKeyPem.clear();
  Settings.Update.Http.AllowHttp = false;
  Settings.Stock.RateURL.clear();
  Settings.Stock.Http.AllowHttp = false;
  Settings.News.BaseURL.clear();
  const nlohmann::json article = {
      {"id", 7},
      {"title", "localnet is up"},
      {"body", "first block"},
      {"images", {{"thumbnail", Server.Url("/img/7.png")}, {"thumbnail_2x", ""}}},
      {"_links", {{"main", {{"href", Server.Url("/news/7")}}}}}};
  Server.Set(
      "/api/v1/category/view",
      StandInReply::Of(200, nlohmann::json{{"articles", {article}}}.dump(), "application/json"));
  Server.Set("/img/7.png", StandInReply::Of(200, "picture bytes", "image/png"));
  // Published before the start, because the switch itself leads to a manifest read:
  // SetAvailableUpdate is expected below without the test asking for one.
  Publish("1.3", Key.Sign("1.3", Package));
  const nlohmann::json config = {{"servers", {"127.0.0.1"}},
                                 {"net", {{"server-enabled", false}}},
                                 {"update",
                                  {{"manifest", Server.Url("/updates.json")},
                                   {"user", "cfg-user"},
                                   {"password", "cfg-pass"},
                                   {"publisher-key", Key.PublicPem()}}},
                                 {"rates", {{"url", Server.Url("/v1/course/kob")}}},
                                 {"news", {{"url", Server.Url("")}}}};
  const fs::path network = fs::path(Settings.DataPath) / "devnet";
  fs::create_directories(network);
  std::ofstream(network / "config") << config.dump();
  Start();
  Core->DoSwitchNetwork("devnet");
  Core->StockCore()->WaitForFetch();
  Settle();
  // 0.25 is exact in binary, so a plain equality is enough here.
  EXPECT_EQ(Core->GetRate("KOB", "USD"), 0.25L);
  EXPECT_TRUE(Ui->Called("SetAvailableUpdate"));
  // The list has to arrive before its pictures can be asked for.
  ASSERT_TRUE(ProcessEventsUntil([&] { return Ui->Called("SetNewsList"); }, 10s));
  Core->LoadNewsImages(1);
  ASSERT_TRUE(ProcessEventsUntil([&] { return Ui->Called("SetNewsContent"); }, 10s));
  ASSERT_EQ(Core->NewsCore()->NewsList().size(), 1u);
  EXPECT_EQ(Core->NewsCore()->NewsList()[0].Title, "localnet is up");

  struct Case {
    const char* Label;
    std::string Version;
    std::string Served;
    bool Installed;
  };
  // The signature is made for "1.3" and the original package in each row, so the first fails on
  // the body and the second on the version. The good row comes last because its file stays in the
  // downloads folder, where the other rows expect none.
  const Case cases[] = {
      {"tampered package", "1.3", "the 1.3 installer, changed", false},
      {"tampered manifest", "1.4", Package, false},
      {"as published", "1.3", Package, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Publish(c.Version, Key.Sign("1.3", Package));
    Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(200, c.Served));
    Opened->clear();
    Ui->Clear();
    Core->DoStartUpdate(true, false);
    Settle();
    EXPECT_EQ(!Opened->empty(), c.Installed);
    EXPECT_EQ(fs::exists(Downloads / "norvex-1.3.tar"), c.Installed);
    EXPECT_EQ(
        Ui->CallsOf("ShowException"),
        c.Installed ? Strings{} : Strings{"ShowException(\"package signature is not valid\")"});
  }
  // The user and password of the network's config make up this header; those in the settings were
  // cleared above.
  EXPECT_EQ(Server.Requests("/pkg/norvex-1.3.tar").back().Header("Authorization"),
            "Basic Y2ZnLXVzZXI6Y2ZnLXBhc3M=");
}

}  // namespace
}  // namespace norvex
