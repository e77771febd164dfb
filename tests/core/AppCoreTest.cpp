#include "ProgramFolders.h"
#include "core/AppCore.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <future>
#include <thread>

#include "app/AppRefs.h"
#include "app/ExceptionKinds.h"
#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "support/Files.h"
#include "support/HeadlessUI.h"
#include "support/LoopbackPort.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using test::THeadlessUI;
using Strings = std::vector<std::string>;

QCoreApplication& TestApp() {
  static int argc = 1;
  static char name[] = "core_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// The last calls: the node link may report its state first.
Strings Tail(const Strings& Names, std::size_t Count) {
  return Names.size() <= Count ? Names
                               : Strings(Names.end() - static_cast<long>(Count), Names.end());
}

void WriteText(const std::string& Path, const std::string& Text) {
  ASSERT_TRUE(test::WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end())));
}

// A core over a temporary data root, driven through the headless UI; the node link only ever
// reaches 127.0.0.1.
class AppCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The core takes its language from the system's locale; the expected texts are English.
    SetSystemLocaleSource([Locale = SystemLocale] { return Locale; });
    TestApp();
    ReopenMainCalls();
    // Loops of cases call SetUp again: each round gets a fresh data root.
    Root = Dir / ("share" + std::to_string(++Round) + "/norvex/networks");
    TAppCoreSettings settings;
    settings.DataPath = Root;
    test::PinProgramFolders(settings, Dir.Path());
    settings.NetCore.SeedHosts = {
        {"mainnet", {"127.0.0.1"}}, {"testnet", {"127.0.0.1"}}, {"devnet", {"127.0.0.1"}}};
    Port = test::FreeLoopbackPort();
    settings.NetCore.Port = Port;
    Ui = std::make_shared<THeadlessUI>();
    UI = Ui;
    Core = std::make_shared<TAppCore>(settings);
    AppCore = Core;
  }
  void TearDown() override {
    SetSystemLocaleSource({});
    SetLanguage(0);
    AppCore.reset();
    Core.reset();
    UI.reset();
    SetLogFolder({});
  }

  // What the system's locale says while a core is made.
  TSystemLocale SystemLocale{"en_US", "."};
  std::string UseFile() const { return Root + "/use"; }
  void WriteNetwork(const std::string& Name, const std::string& Config) {
    fs::create_directories(Root + "/" + Name);
    WriteText(Root + "/" + Name + "/config", Config);
    fs::permissions(Root + "/" + Name + "/config", fs::perms::owner_read | fs::perms::owner_write);
  }
  int ConnectCore(int& Listener);
  std::string NetLogText() const {
    const std::string path = GetLogFolder() + "/net.log";
    return fs::exists(path) ? test::ReadFileText(path) : std::string();
  }

  test::TempDir Dir;
  int Round = 0;
  uint16_t Port = 0;
  std::string Root;
  std::shared_ptr<THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

const char* const kLoopbackConfig = R"({"servers":["127.0.0.1"],"net":{"server-enabled":false}})";

// Listens on the core's port, brings the core up on devnet as its client and returns the
// accepted link (-1, the test failed, when none came); the listener goes to Listener.
int AppCoreTest::ConnectCore(int& Listener) {
  Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (Listener < 0) {
    ADD_FAILURE() << "no socket";
    return -1;
  }
  const int reuse = 1;
  ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(Listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(Listener, 4), 0);
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->DoSwitchNetwork("devnet");
  int peer = -1;
  EXPECT_TRUE(ProcessEventsUntil(
      [&] { return (peer = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; },
      std::chrono::seconds(10)));
  EXPECT_TRUE(ProcessEventsUntil([&] { return Core->IsConnected(); }, std::chrono::seconds(10)));
  return peer;
}

TEST_F(AppCoreTest, HeadlessStartAndStopShowsWelcomeWithoutAChoice) {
  Core->Init();
  EXPECT_TRUE(fs::is_directory(Root));  // created with its parents
  EXPECT_TRUE(Core->Composed());
  EXPECT_EQ(Ui->Names(), Strings{"ShowWelcome"});
  EXPECT_EQ(Core->Network(), "");

  PostToMain([] { AppCore->Terminate(); });
  Ui->Run();
  EXPECT_TRUE(Ui->Called("Terminate"));
  Core.reset();
  AppCore->Shutdown();
  EXPECT_EQ(AppCore, nullptr);
}

// The program's end: once the core shuts down, a worker's synchronous call (a socket's event, a
// name lookup's result) is refused at once instead of running while the services are freed.
TEST_F(AppCoreTest, ShutdownRefusesLaterSynchronousCalls) {
  Core->Init();
  AppCore->Shutdown();
  auto call = std::async(std::launch::async, [] {
    try {
      Synchronize([] {});
      return false;
    } catch (const ECallCancelled&) {
      return true;
    }
  });
  const bool ended = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) ShutdownMainCalls();  // lets the waiting call go before the test fails
  EXPECT_TRUE(ended);
  EXPECT_TRUE(call.get());
}

TEST_F(AppCoreTest, StartScreenFollowsTheSavedChoice) {
  struct Case {
    const char* Use;  // nullptr: no file
    Strings Calls;
  };
  const Case cases[] = {
      {nullptr, {"ShowWelcome"}},
      {"", {"ShowWelcome"}},
      {"devnet", {"ShowWelcome"}},  // never remembered as the start-up choice
      {"mainnet", {"ShowBlockchainStatus", "SetNetwork"}},
      {"\xEF\xBB\xBFtestnet", {"ShowBlockchainStatus", "SetNetwork"}},
  };
  for (const Case& c : cases) {
    SetUp();
    fs::create_directories(Root);
    if (c.Use != nullptr) WriteText(UseFile(), c.Use);
    Core->Init();
    EXPECT_EQ(Ui->Names(), c.Calls) << (c.Use ? c.Use : "(none)");
    if (c.Calls.size() == 2) {
      EXPECT_EQ(Ui->CallsOf("SetNetwork"),
                Strings{std::string("SetNetwork(\"") + (c.Use[0] == 'm' ? "mainnet" : "testnet") +
                        "\", null)"});
    }
    TearDown();
  }
}

TEST_F(AppCoreTest, SwitchOpensTheNetworkInItsFolder) {
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Ui->Clear();
  Core->DoSwitchNetwork("devnet");
  EXPECT_EQ(Core->Network(), "devnet");
  EXPECT_EQ(test::ReadFileText(UseFile()), "devnet");
  EXPECT_TRUE(Core->Blockchain()->Opened());
  {
    const std::lock_guard chainsLock(Core->Blockchain()->Monitor());
    EXPECT_EQ(Core->Blockchain()->DataPath(), Root + "/devnet/data");
  }
  EXPECT_EQ(GetLogFolder(), Root + "/devnet/logs");
  EXPECT_EQ(Tail(Ui->Names(), 2), (Strings{"SetNetwork", "WaitLock"}));
  EXPECT_EQ(Ui->CallsOf("SetNetwork"),
            Strings{"SetNetwork(\"devnet\", " +
                    nlohmann::ordered_json::parse(kLoopbackConfig).dump() + ")"});
  EXPECT_TRUE(Core->HasAfterBlocksReceived());  // the automatic sign-in waits for blocks

  // The open network again: nothing at all.
  Ui->Clear();
  fs::remove(UseFile());
  Core->DoSwitchNetwork("devnet");
  EXPECT_TRUE(Ui->Calls().empty());
  EXPECT_FALSE(fs::exists(UseFile()));
}

// Names against the outcome: what is raised, what "use" holds and what the screens were told.
TEST_F(AppCoreTest, SwitchTable) {
  struct Case {
    const char* Name;
    const char* Folder;  // a network folder with this "config", or nullptr
    const char* Config;
    const char* Error;  // nullptr: switched
    const char* UseAfter;
  };
  const Case cases[] = {
      {"Mainnet", nullptr, nullptr, nullptr, "Mainnet"},  // known names ignore case
      {"testnet", nullptr, nullptr, nullptr, "testnet"},
      {"devnet", "devnet", kLoopbackConfig, nullptr, "devnet"},
      {"local", "local", "{}", nullptr, "local"},  // "{}": every default, any name
      {"devnet", nullptr, nullptr, "unknown network \"devnet\"", "previous"},
      {"nowhere", nullptr, nullptr, "unknown network \"nowhere\"", "previous"},
      {"broken", "broken", "{\"servers\": [", "broken: error reading node configuration",
       "previous"},
      {"empty", "empty", "", "empty: error reading node configuration", "previous"},
      {"../escape", nullptr, nullptr, "unknown network \"../escape\"", "previous"},
      {"a/b", nullptr, nullptr, "unknown network \"a/b\"", "previous"},
  };
  for (const Case& c : cases) {
    SetUp();
    fs::create_directories(Root);
    WriteText(UseFile(), "previous");
    if (c.Folder != nullptr) WriteNetwork(c.Folder, c.Config);
    Core->Init();
    Ui->Clear();
    if (c.Error == nullptr) {
      Core->DoSwitchNetwork(c.Name);
      EXPECT_EQ(Core->Network(), c.Name);
      EXPECT_TRUE(fs::is_directory(Root + "/" + c.Name + "/data")) << c.Name;
      EXPECT_EQ(Tail(Ui->Names(), 2), (Strings{"SetNetwork", "WaitLock"})) << c.Name;
    } else {
      EXPECT_RAISES(Core->DoSwitchNetwork(c.Name), ERequireException, c.Error);
      EXPECT_EQ(Core->Network(), "");
      EXPECT_TRUE(Ui->Calls().empty()) << c.Name;
      EXPECT_FALSE(fs::exists(Root + "/../escape"));
    }
    EXPECT_EQ(test::ReadFileText(UseFile()), c.UseAfter) << c.Name;
    TearDown();
  }
}

TEST_F(AppCoreTest, TextsFollowTheSystemLanguageAndTheNetworksWebsite) {
  SystemLocale = {"ru_RU", ","};
  TearDown();
  SetUp();
  EXPECT_EQ(GetLanguage(), 1) << "chosen when the core is made";
  SetLanguage(0);
  EXPECT_EQ(
      GetText(305, 0),
      "I have read and agree to <a href=\"https://norvex.network/terms\">the Terms of Use</a>")
      << "the welcome screen's links work before a network is chosen";

  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->DoSwitchNetwork("testnet");
  EXPECT_EQ(GetText(305, 0),
            "I have read and agree to <a "
            "href=\"https://testnet.norvex.network/terms\">the Terms of Use</a>");
  EXPECT_EQ(GetText(709, 0), "https://storage.norvex.network");
  // A network without a website of its own: the link text alone.
  Core->DoSwitchNetwork("devnet");
  EXPECT_EQ(GetText(305, 0), "I have read and agree to the Terms of Use");
}

TEST_F(AppCoreTest, EmptyNameForgetsTheChoiceAndAsksForARestart) {
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->DoSwitchNetwork("devnet");
  ASSERT_TRUE(fs::exists(UseFile()));
  try {
    Core->DoSwitchNetwork("");
    ADD_FAILURE() << "no panic";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicGeneral);
    EXPECT_STREQ(e.what(), "Restart application");
  }
  EXPECT_FALSE(fs::exists(UseFile()));
}

TEST_F(AppCoreTest, WrongTypeInConfigStopsTheSwitchAtItsReader) {
  WriteNetwork(
      "devnet",
      R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},"autologin":{"name":5}})");
  Core->Init();
  Ui->Clear();
  EXPECT_RAISES(Core->DoSwitchNetwork("devnet"), ERequireException,
                "config \"autologin.name\": string expected, found number");
  // The steps before the failing reader stay done.
  EXPECT_EQ(test::ReadFileText(UseFile()), "devnet");
  EXPECT_TRUE(Ui->Called("SetNetwork"));
  EXPECT_FALSE(Ui->Called("WaitLock"));
}

TEST_F(AppCoreTest, ChainMarkedForDeletionEndsInTheCorruptedQuestion) {
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->SetDeleteBlockChain(true);
  Ui->OKCancelAnswer = true;
  Ui->Clear();
  Core->DoSwitchNetwork("devnet");
  ASSERT_EQ(Ui->CallsOf("ShowMessageOKCancel").size(), 1u);
  EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel")[0],
            "ShowMessageOKCancel(\"blockchain is corrupted: \n\nThe blockchain will be deleted "
            "and loaded again when the program starts\", false)");
  EXPECT_TRUE(Ui->Called("Terminate"));
  EXPECT_EQ(Core->NodeLink(), nullptr);
  EXPECT_FALSE(Ui->Called("WaitLock"));  // the services were not switched
}

// Exceptions by kind and code: the "net" log line first, then what the screens show.
TEST_F(AppCoreTest, ExceptionSinkByKindAndCode) {
  struct Case {
    std::exception_ptr Error;
    const char* LogLine;  // nullptr: nothing logged
    Strings Calls;
    const char* Shown;  // the first call with its arguments
    bool LinkFreed;
  };
  const auto nested = [] {
    try {
      try {
        throw std::runtime_error("socket closed");
      } catch (...) {
        std::throw_with_nested(Exception("send failed"));
      }
    } catch (...) {
      return std::current_exception();
    }
  };
  const Case cases[] = {
      {std::make_exception_ptr(ERequireException("must logged in", 9)),
       "ERequireException must logged in",
       {"ShowException"},
       "ShowException(\"must logged in\")",
       false},
      {std::make_exception_ptr(EPanicException("data directory is locked /x", 0)),
       "EPanicException data directory is locked /x",
       {"ShowConnected", "ShowMessagePanic", "Terminate"},
       "ShowConnected(false, \"\")",
       true},
      {std::make_exception_ptr(EPanicException("bad hash", 2)),
       "EPanicException bad hash",
       {"ShowConnected", "Terminate"},
       "ShowConnected(false, \"\")",
       true},
      {std::make_exception_ptr(EPanicException("other network", 3)),
       "EPanicException other network",
       {"ShowMessage", "WaitUnlock"},
       "ShowMessage(\"The current version of the program does not allow you to work in this "
       "network. To continue working, update the program.\")",
       false},
      {std::make_exception_ptr(EPanicException("bind: in use", 4)),
       "EPanicException bind: in use",
       {"ShowConnected", "ShowMessagePanic", "Terminate"},
       "ShowConnected(false, \"\")",
       true},
      {std::make_exception_ptr(EPanicException("odd", 7)),
       "EPanicException odd",
       {"ShowException"},
       "ShowException(\"odd\")",
       false},
      {nested(),
       "std::_Nested_exception<norvex::Exception> send failed",
       {"ShowException"},
       "ShowException(\"socket closed\")",
       false},
      {std::make_exception_ptr(EAbort()), nullptr, {}, nullptr, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SetLogFolder(Root + "/logs");
    Core->Init();
    Ui->Clear();
    Core->HandleException(c.Error);
    const std::string log = NetLogText();
    if (c.LogLine == nullptr)
      EXPECT_EQ(log, "");
    else
      EXPECT_NE(log.find(c.LogLine), std::string::npos) << log;
    EXPECT_EQ(Ui->Names(), c.Calls) << (c.LogLine ? c.LogLine : "abort");
    if (c.Shown != nullptr) {
      ASSERT_FALSE(Ui->Calls().empty());
      const auto& first = Ui->Calls().front();
      EXPECT_EQ(first.Name + "(" + first.Args + ")", c.Shown);
    }
    EXPECT_EQ(Core->NodeLink() == nullptr, c.LinkFreed) << (c.LogLine ? c.LogLine : "abort");
    TearDown();
  }
}

TEST_F(AppCoreTest, PanicBoxTextsForCodesZeroAndFour) {
  Core->Init();
  Core->HandleException(std::make_exception_ptr(EPanicException("bind: in use", 4)));
  Core->HandleException(std::make_exception_ptr(EPanicException("Restart application", 0)));
  EXPECT_EQ(Ui->CallsOf("ShowMessagePanic"),
            (Strings{"ShowMessagePanic(\"Cannot start server.\n\nbind: in use\")",
                     "ShowMessagePanic(\"Restart application\")"}));
}

// Code 2 on an open ledger asks; OK deletes the chain files, Cancel keeps them; both end.
TEST_F(AppCoreTest, CorruptedChainQuestion) {
  for (const bool answer : {false, true}) {
    SetUp();
    WriteNetwork("devnet", kLoopbackConfig);
    Core->Init();
    Core->DoSwitchNetwork("devnet");
    const std::string data = Root + "/devnet/data";
    const auto fileCount = [&] {
      return std::distance(fs::directory_iterator(data), fs::directory_iterator());
    };
    const auto before = fileCount();
    ASSERT_GT(before, 1);
    Ui->Clear();
    Ui->OKCancelAnswer = answer;
    Core->HandleException(std::make_exception_ptr(EPanicException("broken link at 5", 2)));
    EXPECT_EQ(Ui->Names(), (Strings{"ShowConnected", "ShowMessageOKCancel", "Terminate"}));
    EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel")[0],
              "ShowMessageOKCancel(\"blockchain is corrupted: broken link at 5\n\nThe blockchain "
              "will be deleted and loaded again when the program starts\", false)");
    if (answer)
      EXPECT_LT(fileCount(), before);
    else
      EXPECT_EQ(fileCount(), before);
    TearDown();
  }
}

// A ledger whose crash recovery fails at the switch is closed by its Open; the question is still
// asked, and yes deletes its files, so the next switch opens an empty ledger.
TEST_F(AppCoreTest, LedgerThatFailedItsRecoveryIsOfferedForDeletion) {
  WriteNetwork("devnet", kLoopbackConfig);
  const std::string data = Root + "/devnet/data";
  fs::create_directories(data);
  fs::create_directories(data + "-parts");
  WriteText(data + "/.journal", "not a journal\n");
  WriteText(data + "/master", "torn");
  WriteText(data + "-parts/1-10000", "part");
  Core->Init();
  Ui->Clear();
  Ui->OKCancelAnswer = true;
  try {
    Core->DoSwitchNetwork("devnet");
    ADD_FAILURE() << "opened";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicChainIntegrity);
    Core->HandleException(std::current_exception());
  }
  ASSERT_EQ(Ui->CallsOf("ShowMessageOKCancel").size(), 1u);
  EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel")[0].rfind(
                "ShowMessageOKCancel(\"blockchain is corrupted: ledger journal is broken", 0),
            0u)
      << Ui->CallsOf("ShowMessageOKCancel")[0];
  EXPECT_TRUE(Ui->Called("Terminate"));
  for (const char* gone : {"/.journal", "/master"}) EXPECT_FALSE(fs::exists(data + gone)) << gone;
  EXPECT_FALSE(fs::exists(data + "-parts"));

  // What the next start opens: a ledger as empty as a new one.
  TBlockchain next, fresh;
  next.Open("devnet", data, nullptr, false);
  fresh.Open("devnet", Dir / "fresh", nullptr, false);
  const std::lock_guard lock(next.Monitor());
  const std::lock_guard freshLock(fresh.Monitor());
  EXPECT_EQ(next.Chain<TMasterChain>().Count(), fresh.Chain<TMasterChain>().Count());
}

TEST_F(AppCoreTest, DoExceptionFromAWorkerThreadShowsOnTheMainThread) {
  Core->Init();
  Ui->Clear();
  std::thread worker([] { AppCore->DoException("from a worker"); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Ui->Called("ShowException") && std::chrono::steady_clock::now() < deadline)
    ProcessSynchronousCalls();
  worker.join();
  EXPECT_EQ(Ui->CallsOf("ShowException"), Strings{"ShowException(\"from a worker\")"});
}

// The uptime timer ticks while connected; after the link drops it ticks once more and stops.
TEST_F(AppCoreTest, UptimeTicksWhileConnectedAndOnceAfter) {
  Core->Init();
  Ui->Clear();
  Core->SetConnected(true, "127.0.0.1");
  EXPECT_EQ(Ui->CallsOf("ShowConnected"), Strings{"ShowConnected(true, \"127.0.0.1\")"});
  EXPECT_TRUE(ProcessEventsUntil([&] { return Ui->Called("SetUptime"); }, std::chrono::seconds(3)));
  EXPECT_NE(Ui->CallsOf("SetUptime").back().find(", true)"), std::string::npos);
  Core->SetConnected(false, {});
  const std::size_t ticks = Ui->CallsOf("SetUptime").size();
  EXPECT_TRUE(ProcessEventsUntil([&] { return Ui->CallsOf("SetUptime").size() > ticks; },
                                 std::chrono::seconds(3)));
  EXPECT_NE(Ui->CallsOf("SetUptime").back().find(", false)"), std::string::npos);
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(1300));
  EXPECT_EQ(Ui->CallsOf("SetUptime").size(), ticks + 1);
}

// The server goes away just before the core stops: its close is served while the core's parts
// stop one by one, and still finds every part the link reports to.
TEST_F(AppCoreTest, LinkClosedWhileTheCoreStops) {
  int listener = -1;
  const int peer = ConnectCore(listener);
  ASSERT_GE(peer, 0);
  ::close(peer);
  // No event is served here: the close waits for the main thread until the core is going.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  AppCore.reset();
  Core.reset();
  ::close(listener);
  EXPECT_EQ(Ui->CallsOf("ShowConnected").back(), "ShowConnected(false, \"127.0.0.1\")");
}

// The program's end in a loop: a live link whose peer just left, the screens released first, then
// the core; what its services queued before the stop runs after it.
TEST_F(AppCoreTest, StartAndStopWithTrafficInALoop) {
  for (int round = 0; round < 3; ++round) {
    if (round > 0) SetUp();
    int listener = -1;
    const int peer = ConnectCore(listener);
    ASSERT_GE(peer, 0);
    const char noise[] = "\x01\x02\x03";
    EXPECT_GT(::send(peer, noise, sizeof noise, MSG_NOSIGNAL), 0);
    ::close(peer);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    UI.reset();
    AppCore.reset();
    Core.reset();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    ::close(listener);
    // Gone with the screens: nothing reached them after the release.
    EXPECT_EQ(Ui->CallsOf("ShowConnected").back(), "ShowConnected(true, \"127.0.0.1\")");
  }
}

// Reports queued to the main thread just before the stop run after it: they find nothing of the
// core and reach no screen.
TEST_F(AppCoreTest, ReportsQueuedBeforeTheStopAreDroppedAfterIt) {
  Core->Init();
  Core->GetWalletTransactions("addr", "XYZ");  // no history service: an empty list, queued
  Core->GetWalletTransactions("addr", "QRS");
  Core->DoSetConnected(true);
  Ui->Clear();
  AppCore.reset();
  Core.reset();
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(Ui->Calls().empty());
}

// The DEX server's reports go on while the program ends: once the screens are gone they are
// dropped.
TEST_F(AppCoreTest, DEXReportsAfterTheScreensAreGone) {
  Core->Init();
  Ui->Clear();
  UI.reset();
  Core->SetDEXReady("Disconnect");
  Core->SetDEXPairs({}, {}, {});
  Core->SetDEXOrderBook("ZORB/KOB", {});
  Core->SetDEXOrder("");
  Core->SetDEXOrderCancel("");
  Core->SetDEXActiveOrders("ZORB/KOB", {});
  Core->SetDEXHistoryOrders("ZORB/KOB", {});
  Core->SetDEXHistoryTrades("ZORB/KOB", {});
  Core->SetDEXCandles("ZORB/KOB", 60, 0, 60, {});
  Core->SetDEXCandleUpdate({});
  Core->SetDEXOrderAlert();
  Core->SetDEXTradeAlert();
  Core->SetDEXOrderAndTradeAlert();
  Core->SetDEXPairConfig({});
  Core->SetDEXEditTokens({});
  Core->SetDEXCountActiveOrders(3);
  EXPECT_TRUE(Ui->Calls().empty());
}

TEST_F(AppCoreTest, AccountOperationsWhileSignedOut) {
  Core->Init();
  Ui->Clear();
  Core->DoLogout();
  Core->DoLockScreen();
  EXPECT_TRUE(Ui->Calls().empty());  // not even IUI.DoLogout
  EXPECT_FALSE(Core->IsScreenLocked());
  EXPECT_RAISES(Core->CheckLoggedIn(), ERequireException, "must logged in");
  EXPECT_RAISES(Core->DoUnlockScreen("secret"), ERequireException, "Wrong password");
  Core->DoUnlockScreen("");  // signed out: the kept password is empty
  EXPECT_EQ(Ui->Names(), Strings{"DoUnlockScreen"});
  // A confirmation with nothing kept does nothing.
  Core->DoConfirmation(true, kActionNftForge);
  Core->DoConfirmation(true, kActionNftBurn);
  Core->DoConfirmation(true, 1);
}

TEST_F(AppCoreTest, RegistrationChecksInOrder) {
  struct Case {
    const char* Email;
    const char* Password;
    const char* Confirm;
    const char* Error;
  };
  const Case cases[] = {
      {"a b@example.com", "pw", "pw", "Wrong email"},
      {"not-an-address", "pw", "pw", "Wrong email"},
      {"a@example.com", "", "", "Empty password"},
      {"a@example.com", "p w", "p w", "Wrong password"},
      {"a@example.com", "pw", "pW", "Different passwords"},
  };
  Core->Init();
  for (const Case& c : cases)
    EXPECT_RAISES(Core->DoRegistration(c.Email, c.Password, c.Confirm, "", "0"), ERequireException,
                  c.Error);
}

// In full mode the registration waits for the network's first blocks: nothing is sent before.
TEST_F(AppCoreTest, RegistrationBeforeTheFirstBlocksWaits) {
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->DoSwitchNetwork("devnet");
  Ui->Clear();
  Core->DoRegistration("a@example.com", "pw", "pw", "", "0");
  EXPECT_TRUE(Core->HasAfterBlocksReceived());
  EXPECT_EQ(Ui->Names(), Strings{"ShowWaitingBlockchain"});
  EXPECT_TRUE(Core->WaitData().empty());
}

// Every open of the ledger creates its chains anew: the switch hooks all nine, the accounts'
// confirmations included.
TEST_F(AppCoreTest, SwitchHooksTheNineChains) {
  WriteNetwork("devnet", kLoopbackConfig);
  Core->Init();
  Core->DoSwitchNetwork("devnet");
  TBlockchain& chains = *Core->Blockchain();
  const std::lock_guard chainsLock(chains.Monitor());
  const std::pair<const char*, bool> hooked[] = {
      {"transfer", bool(chains.Chain<TTransferChain>().OnUpdateBlock())},
      {"detail account", bool(chains.Chain<TDetailAccountChain>().OnUpdateBlock())},
      {"address account", bool(chains.Chain<TAddressAccountChain>().OnUpdateBlock())},
      {"account", bool(chains.Chain<TAccountChain>().OnUpdateBlock())},
      {"keys account", bool(chains.Chain<TKeysAccountChain>().OnUpdateBlock())},
      {"owned token", bool(chains.Chain<TOwnedTokenChain>().OnUpdateBlock())},
      {"contracts result", bool(chains.Chain<TContractsResultChain>().OnUpdateBlock())},
      {"staking", bool(chains.Chain<TStakingChain>().OnUpdateBlock())},
      {"unstaking", bool(chains.Chain<TUnstakingChain>().OnUpdateBlock())},
  };
  for (const auto& [chain, set] : hooked) EXPECT_TRUE(set) << chain;

  // Nobody registers, imports a key or is signed in: the blocks of others change nothing.
  Ui->Clear();
  TDataBlock<TBlockDetailAccount> detail{};
  detail.Data.AccountID = 7;
  detail.Data.Email = decltype(detail.Data.Email)::FromString("other@example.com");
  chains.Chain<TDetailAccountChain>().OnUpdateBlock()(chains.Chain<TDetailAccountChain>(), detail);
  TDataBlock<TBlockAddressAccount> address{};
  address.Data.AccountID = 7;
  chains.Chain<TAddressAccountChain>().OnUpdateBlock()(chains.Chain<TAddressAccountChain>(),
                                                       address);
  TDataBlock<TBlockKeyAccount> key{};
  key.Data.AccountID = 7;
  chains.Chain<TKeysAccountChain>().OnUpdateBlock()(chains.Chain<TKeysAccountChain>(), key);
  EXPECT_TRUE(Ui->Calls().empty());
  EXPECT_TRUE(Core->WaitData().empty());
}

}  // namespace
}  // namespace norvex
