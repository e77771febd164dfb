// Every operation of the application core on a core whose services do not exist or have stopped:
// the install screen's stop, a start-up that failed, and a core that was shut down. None may reach
// a missing service (the sanitizers see to that): each raises the one clear error, or does nothing
// where it is a service's report or a stop of something not running, or works without services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "lib/Log.h"
#include "support/HeadlessUI.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

// The outcome expected of an operation on a core without services. kRaises means an
// ERequireException with one fixed text. kQuiet and kWorks both mean that no exception comes out,
// and the loop in CallEveryOperation treats them alike; the difference between doing nothing and
// doing real work is recorded for the reader, so a wrong choice between these two does not fail a
// test.
enum TOutcome { kRaises, kQuiet, kWorks };

// One row of the table. Name has to be spelled exactly as in the interface, because the set of
// names is compared with the one read from the header. Call takes an IAppCore, so the operation is
// reached through the interface, as its other users reach it.
struct TOperation {
  const char* Name;
  TOutcome Outcome;
  std::function<void(IAppCore&)> Call;
};

// The operations the interface declares, read from its header: a new one without a row fails.
std::set<std::string> DeclaredOperations() {
  // The macro holds the header's path and has to be defined by the build. If the file cannot be
  // opened, the text stays empty, no names are found, and the comparison in CallEveryOperation
  // fails instead of passing unnoticed.
  std::ifstream in(NORVEX_IAPPCORE_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  std::set<std::string> names;
  // Matches a pure virtual declaration and captures the word before its parameter list: "virtual
  // void DoLogout() = 0;" gives DoLogout. The part before the name may span lines but cannot cross
  // a semicolon, so a match stays within one declaration. The pattern expects a parameter list
  // without a closing parenthesis inside it, and "= 0;" right after the list. A declaration
  // written in another form, for instance with const before "= 0", is not read, so the pattern has
  // to be widened together with such a change to the interface.
  const std::regex declaration(R"(virtual\s+[^;]*?\b(\w+)\s*\([^)]*\)\s*=\s*0;)");
  // The iterator keeps references to the searched string and the expression, so both are named
  // locals that outlive the loop; a temporary string would leave it dangling.
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
       it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  // As a set this holds each name once, so overloads of one name are covered by a single row.
  return names;
}

// Each test brings a core into one state without running services, through Make and then Init or
// Shutdown, clears the recorded screen calls and runs the same table against it. The expected
// outcomes do not depend on the state: an operation has to behave alike before a start, after a
// failed start and after a stop.
class AppCoreNotStartedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureCoreApp();
    test::PinEnglishLocale();
    // The program folder stands in for the installed program that DoMoveApp copies or moves. It
    // lies directly under Dir and not under a state's own folder.
    fs::create_directories(Dir.Path() / "program");
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before a core can look at it.
    std::ofstream(Dir.Path() / "program" / "norvex") << "program";
  }
  void TearDown() override {
    // AppCore and Core share one object, and it is destroyed only when both are reset. The screens
    // are released after it because the core may still use them while it goes.
    AppCore.reset();
    Core.reset();
    UI.reset();
    // The log folder is set outside the fixture and would outlast it. It is cleared here, before
    // Dir is destroyed together with the fixture's other members.
    SetLogFolder({});
  }

  // A fresh core for one state; Prepare adjusts its settings.
  void Make(const std::string& State, const std::function<void(TAppCoreSettings&)>& Prepare) {
    // Both references to an earlier core are dropped first, so that two cores do not exist side by
    // side.
    AppCore.reset();
    Core.reset();
    // The state's name becomes a folder of its own, such as "install" or "stopped", which holds
    // that core's networks, launchers and move target.
    const fs::path base = Dir.Path() / State;
    TAppCoreSettings settings = test::LoopbackCoreSettings(base / "networks", Dir.Path());
    // Keeps the launchers inside the temporary folder, so that DoMoveApp, which really runs in
    // these tests, leaves the user's own application menu alone.
    settings.Update.LaunchersPath = (base / "applications").string();
    // The folder is only named here, not created. DoMoveApp receives it as its destination, and
    // InstallScreenShown looks for the program in it afterwards.
    Target = (base / "bin").string();
    // Runs after the defaults and before the core is constructed from the settings. A test can
    // therefore replace a value set above, as StartUpFailed does with DataPath; a change made
    // after the constructor call would come too late.
    Prepare(settings);
    // New screens for each core, so that their recorded calls start empty. They are put into UI
    // before the core exists, and Ui keeps the concrete type, which the tests need for Names() and
    // Clear().
    Ui = std::make_shared<test::THeadlessUI>();
    UI = Ui;
    // Init is left to the test, since its result is part of the state being prepared: it shows the
    // install screen, raises an error or starts the services.
    Core = std::make_shared<TAppCore>(settings);
    AppCore = Core;
  }

  // Calls every operation and checks its outcome.
  void CallEveryOperation(const std::string& State) {
    // This local copy hides the member of the same name, and the DoMoveApp row captures the copy.
    // Whatever the call does with its argument, the member keeps the path that InstallScreenShown
    // checks later.
    std::string Target = this->Target;
    // The rows run from top to bottom on one and the same core, so a row also sees what earlier
    // rows left behind; the operations after Terminate still have to behave. Most arguments are
    // {}, that is zero, false, empty or null. A raising operation must therefore look for its
    // services before it checks its arguments: DoNftForge with an empty title has to report that
    // the core has not started, not that the title is empty. HandleException gets a real
    // exception, which it has to show without letting it out again.
    const TOperation operations[] = {
      {"DoCorrupted", kWorks, [&](IAppCore& C) { C.DoCorrupted({}); }},
      {"HandleException", kWorks, [&](IAppCore& C) { C.HandleException(std::make_exception_ptr(ERequireException("shown"))); }},
      {"DoException", kWorks, [&](IAppCore& C) { C.DoException({}); }},
      {"DoSwitchNetwork", kRaises, [&](IAppCore& C) { C.DoSwitchNetwork({}); }},
      {"DoMoveApp", kWorks, [&](IAppCore& C) { C.DoMoveApp(Target); }},
      {"DoStartFullNode", kRaises, [&](IAppCore& C) { C.DoStartFullNode({}); }},
      {"DoConfirmation", kQuiet, [&](IAppCore& C) { C.DoConfirmation({}, {}); }},
      {"CheckLoggedIn", kRaises, [&](IAppCore& C) { C.CheckLoggedIn(); }},
      {"DoLogout", kQuiet, [&](IAppCore& C) { C.DoLogout(); }},
      {"DoLockScreen", kQuiet, [&](IAppCore& C) { C.DoLockScreen(); }},
      {"DoUnlockScreen", kRaises, [&](IAppCore& C) { C.DoUnlockScreen({}); }},
      {"DoRegistration", kRaises, [&](IAppCore& C) { C.DoRegistration({}, {}, {}, {}, {}); }},
      {"ShowMenu", kWorks, [&](IAppCore& C) { C.ShowMenu(); }},
      {"DoSetAccountAddress", kRaises, [&](IAppCore& C) { C.DoSetAccountAddress({}); }},
      {"SetAccount", kRaises, [&](IAppCore& C) { C.SetAccount({}); }},
      {"DoUpdate", kRaises, [&](IAppCore& C) { C.DoUpdate({}, {}); }},
      {"DoAddStorage", kRaises, [&](IAppCore& C) { C.DoAddStorage({}, {}); }},
      {"DoChangeStorage", kRaises, [&](IAppCore& C) { C.DoChangeStorage({}); }},
      {"DoEnableStorage", kRaises, [&](IAppCore& C) { C.DoEnableStorage({}); }},
      {"DoDeleteStorage", kRaises, [&](IAppCore& C) { C.DoDeleteStorage(); }},
      {"DoAddFile", kRaises, [&](IAppCore& C) { std::string identity;
       // A named string is passed as the last argument, since a parameter taken by non-const
       // reference cannot bind to {}.
       C.DoAddFile({}, {}, {}, {}, {}, identity); }},
      {"DoAddNote", kRaises, [&](IAppCore& C) { C.DoAddNote({}, {}, {}); }},
      {"GetNews", kRaises, [&](IAppCore& C) { C.GetNews({}); }},
      {"SetAvailableUpdate", kQuiet, [&](IAppCore& C) { C.SetAvailableUpdate({}, {}, {}); }},
      {"ShowUpdate", kRaises, [&](IAppCore& C) { C.ShowUpdate(); }},
      {"DoGetUpdates", kRaises, [&](IAppCore& C) { C.DoGetUpdates({}); }},
      {"DoStartUpdate", kRaises, [&](IAppCore& C) { C.DoStartUpdate({}, {}); }},
      {"DoCancelUpdate", kQuiet, [&](IAppCore& C) { C.DoCancelUpdate(); }},
      {"ShowStorageFile", kRaises, [&](IAppCore& C) { C.ShowStorageFile({}); }},
      {"DoUpdateWallets", kRaises, [&](IAppCore& C) { C.DoUpdateWallets(); }},
      {"DoStakingReward", kQuiet, [&](IAppCore& C) { C.DoStakingReward(); }},
      {"DoCrowdsale", kRaises, [&](IAppCore& C) { C.DoCrowdsale({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); }},
      {"DoIcoDetail", kRaises, [&](IAppCore& C) { C.DoIcoDetail({}, {}, {}, {}); }},
      {"DoMineCoin", kRaises, [&](IAppCore& C) { C.DoMineCoin({}, {}); }},
      {"DoBurnToken", kRaises, [&](IAppCore& C) { C.DoBurnToken({}, {}); }},
      {"DoTransferToken", kRaises, [&](IAppCore& C) { C.DoTransferToken({}, {}, {}, {}, {}, {}); }},
      {"DoTransfer", kRaises, [&](IAppCore& C) { C.DoTransfer({}, {}, {}); }},
      {"DoStakeToken", kRaises, [&](IAppCore& C) { C.DoStakeToken({}, {}, {}, {}); }},
      {"DoUnstakeToken", kRaises, [&](IAppCore& C) { C.DoUnstakeToken({}); }},
      {"DoForgingBySymbol", kRaises, [&](IAppCore& C) { C.DoForgingBySymbol({}, {}, {}, {}, {}); }},
      {"DoForging", kRaises, [&](IAppCore& C) { C.DoForging({}, {}, {}, {}, {}); }},
      {"DoRoyalty", kRaises, [&](IAppCore& C) { C.DoRoyalty({}, {}); }},
      {"DoSignInto", kRaises, [&](IAppCore& C) { C.DoSignInto({}, {}); }},
      {"DoAddContract", kRaises, [&](IAppCore& C) { C.DoAddContract({}, {}, {}); }},
      {"DoAddPaymentContract", kRaises, [&](IAppCore& C) { C.DoAddPaymentContract({}, {}, {}); }},
      {"DoContract", kRaises, [&](IAppCore& C) { C.DoContract({}, {}, {}, {}); }},
      {"DoContractAsOwner", kRaises, [&](IAppCore& C) { C.DoContractAsOwner({}, {}, {}, {}); }},
      {"DoPayment", kRaises, [&](IAppCore& C) { C.DoPayment({}, {}); }},
      {"GetOwnedContracts", kRaises, [&](IAppCore& C) { C.GetOwnedContracts(); }},
      {"DoDiceGame", kRaises, [&](IAppCore& C) { C.DoDiceGame({}, {}, {}); }},
      {"DoCoinGame", kRaises, [&](IAppCore& C) { C.DoCoinGame({}, {}, {}, {}, {}); }},
      {"ShowImportPrivateKey", kRaises, [&](IAppCore& C) { C.ShowImportPrivateKey(); }},
      {"DoUpdateBalances", kRaises, [&](IAppCore& C) { C.DoUpdateBalances(); }},
      {"DoUpdatePayments", kRaises, [&](IAppCore& C) { C.DoUpdatePayments(); }},
      {"DoUpdateStakings", kRaises, [&](IAppCore& C) { C.DoUpdateStakings(); }},
      {"DownloadFile", kRaises, [&](IAppCore& C) { C.DownloadFile({}, {}); }},
      {"DownloadCache", kRaises, [&](IAppCore& C) { C.DownloadCache({}, {}); }},
      {"DownloadSymbolImage", kRaises, [&](IAppCore& C) { C.DownloadSymbolImage({}, {}); }},
      {"GetCacheFileName", kRaises, [&](IAppCore& C) { C.GetCacheFileName({}); }},
      {"IsDownloadingCache", kRaises, [&](IAppCore& C) { C.IsDownloadingCache({}); }},
      {"DropConnections", kQuiet, [&](IAppCore& C) { C.DropConnections(); }},
      {"BlocksReceived", kQuiet, [&](IAppCore& C) { C.BlocksReceived(); }},
      {"Unzip", kRaises, [&](IAppCore& C) { C.Unzip({}); }},
      {"DoDownload", kRaises, [&](IAppCore& C) { C.DoDownload(); }},
      {"SetConnected", kWorks, [&](IAppCore& C) { C.SetConnected({}, {}); }},
      {"DoSetConnected", kQuiet, [&](IAppCore& C) { C.DoSetConnected({}); }},
      {"ShowRegistration", kRaises, [&](IAppCore& C) { C.ShowRegistration(); }},
      {"DoBeginDownloadFile", kQuiet, [&](IAppCore& C) { C.DoBeginDownloadFile({}); }},
      {"DoProcessDownloadFile", kQuiet, [&](IAppCore& C) { C.DoProcessDownloadFile({}, {}, {}); }},
      {"DoEndDownloadFile", kQuiet, [&](IAppCore& C) { C.DoEndDownloadFile({}, {}); }},
      {"CancelDownload", kQuiet, [&](IAppCore& C) { C.CancelDownload({}); }},
      {"DoUploadFileIdentity", kQuiet, [&](IAppCore& C) { C.DoUploadFileIdentity({}, {}); }},
      {"DoBeginUploadFile", kQuiet, [&](IAppCore& C) { C.DoBeginUploadFile({}); }},
      {"DoProcessUploadFile", kQuiet, [&](IAppCore& C) { C.DoProcessUploadFile({}, {}, {}); }},
      {"DoEndUploadFile", kQuiet, [&](IAppCore& C) { C.DoEndUploadFile({}, {}); }},
      {"DoSecondMenuItem", kWorks, [&](IAppCore& C) { C.DoSecondMenuItem(); }},
      {"Terminate", kWorks, [&](IAppCore& C) { C.Terminate(); }},
      {"Reserved1", kWorks, [&](IAppCore& C) { C.Reserved1(); }},
      {"GetInstallPath", kWorks, [&](IAppCore& C) { C.GetInstallPath(); }},
      {"GetExplorerURL", kWorks, [&](IAppCore& C) { C.GetExplorerURL({}); }},
      {"GetFreeSpace", kRaises, [&](IAppCore& C) { C.GetFreeSpace(); }},
      {"GetNetworks", kWorks, [&](IAppCore& C) { C.GetNetworks(); }},
      {"GetRate", kRaises, [&](IAppCore& C) { C.GetRate({}, {}); }},
      {"GetBalance", kRaises, [&](IAppCore& C) { C.GetBalance({}, {}); }},
      {"CheckBalance", kRaises, [&](IAppCore& C) { C.CheckBalance({}, {}); }},
      {"CheckTransferBalance", kRaises, [&](IAppCore& C) { C.CheckTransferBalance({}, {}); }},
      {"GetTokenName", kRaises, [&](IAppCore& C) { C.GetTokenName({}); }},
      {"GetCloudTokenName", kRaises, [&](IAppCore& C) { C.GetCloudTokenName({}); }},
      {"FormatAmount", kRaises, [&](IAppCore& C) { C.FormatAmount({}, {}, {}); }},
      {"FormatCloudAmount", kRaises, [&](IAppCore& C) { C.FormatCloudAmount({}, {}, {}); }},
      {"GetCloudDisplaySymbol", kRaises, [&](IAppCore& C) { C.GetCloudDisplaySymbol({}); }},
      {"GetStakingSymbol", kRaises, [&](IAppCore& C) { C.GetStakingSymbol(); }},
      {"GetCoins", kRaises, [&](IAppCore& C) { C.GetCoins(); }},
      {"GetExchangeCoins", kRaises, [&](IAppCore& C) { C.GetExchangeCoins(); }},
      {"GetFiles", kRaises, [&](IAppCore& C) { C.GetFiles(); }},
      {"GetOwnedIco", kRaises, [&](IAppCore& C) { C.GetOwnedIco(); }},
      {"GetIco", kRaises, [&](IAppCore& C) { C.GetIco({}); }},
      {"GetAccountID", kWorks, [&](IAppCore& C) { C.GetAccountID(); }},
      {"GetAppVersion", kWorks, [&](IAppCore& C) { C.GetAppVersion(); }},
      {"GetAppDate", kWorks, [&](IAppCore& C) { C.GetAppDate(); }},
      {"IsConnected", kWorks, [&](IAppCore& C) { C.IsConnected(); }},
      {"GetExternalAddress", kRaises, [&](IAppCore& C) { C.GetExternalAddress(); }},
      {"GetServerAddress", kRaises, [&](IAppCore& C) { C.GetServerAddress(); }},
      {"GetNetServers", kRaises, [&](IAppCore& C) { C.GetNetServers(); }},
      {"GetNetServices", kRaises, [&](IAppCore& C) { C.GetNetServices(); }},
      {"GetNetClients", kRaises, [&](IAppCore& C) { C.GetNetClients(); }},
      {"GetLocalFiles", kRaises, [&](IAppCore& C) { C.GetLocalFiles(); }},
      {"IsScreenLocked", kWorks, [&](IAppCore& C) { C.IsScreenLocked(); }},
      {"ExportPrivateKey", kRaises, [&](IAppCore& C) { C.ExportPrivateKey({}); }},
      {"ImportPrivateKey", kRaises, [&](IAppCore& C) { C.ImportPrivateKey({}, {}); }},
      {"GetPrivateKeyFileData", kRaises, [&](IAppCore& C) { C.GetPrivateKeyFileData({}); }},
      {"LoadPrivateKeyFile", kRaises, [&](IAppCore& C) { C.LoadPrivateKeyFile({}); }},
      {"SetAccounts", kQuiet, [&](IAppCore& C) { C.SetAccounts(); }},
      {"ImportTokenAuth", kRaises, [&](IAppCore& C) { C.ImportTokenAuth({}, {}, {}); }},
      {"ImportTokenAuth2fa", kRaises, [&](IAppCore& C) { C.ImportTokenAuth2fa({}); }},
      {"ImportTokenGetBalance", kRaises, [&](IAppCore& C) { C.ImportTokenGetBalance(); }},
      {"SignedData", kRaises, [&](IAppCore& C) { C.SignedData({}); }},
      {"CheckAccountSign", kRaises, [&](IAppCore& C) { C.CheckAccountSign({}, {}, {}); }},
      {"ImportTokenStart", kRaises, [&](IAppCore& C) { C.ImportTokenStart(); }},
      {"SetCloudConnected", kQuiet, [&](IAppCore& C) { C.SetCloudConnected({}); }},
      {"SetCloudConnecting", kQuiet, [&](IAppCore& C) { C.SetCloudConnecting(); }},
      {"SetCloudLogin", kQuiet, [&](IAppCore& C) { C.SetCloudLogin(); }},
      {"SetCloudError", kQuiet, [&](IAppCore& C) { C.SetCloudError({}, {}); }},
      {"CloudRequestBalance", kRaises, [&](IAppCore& C) { C.CloudRequestBalance({}); }},
      {"SetCloudBalance", kQuiet, [&](IAppCore& C) { C.SetCloudBalance({}, {}, {}); }},
      {"CloudRequestBalances", kRaises, [&](IAppCore& C) { C.CloudRequestBalances(); }},
      {"CloudRequestCommission", kRaises, [&](IAppCore& C) { C.CloudRequestCommission(); }},
      {"SetCloudDynamicCommission", kQuiet, [&](IAppCore& C) { C.SetCloudDynamicCommission({}, {}, {}); }},
      {"SetCloudStaticCommission", kQuiet, [&](IAppCore& C) { C.SetCloudStaticCommission({}, {}, {}); }},
      {"CloudRequestTransfer", kRaises, [&](IAppCore& C) { C.CloudRequestTransfer({}, {}, {}, {}, {}); }},
      {"CloudRequestRatio", kRaises, [&](IAppCore& C) { C.CloudRequestRatio(); }},
      {"SetCloudRatio", kQuiet, [&](IAppCore& C) { C.SetCloudRatio({}, {}, {}, {}); }},
      {"DoCloudExchange", kRaises, [&](IAppCore& C) { C.DoCloudExchange({}, {}, {}, {}); }},
      {"DoCloudExchangeTransfer", kRaises, [&](IAppCore& C) { C.DoCloudExchangeTransfer({}, {}, {}); }},
      {"SetCloudExchangeResult", kQuiet, [&](IAppCore& C) { C.SetCloudExchangeResult({}); }},
      {"SetTronTxs", kQuiet, [&](IAppCore& C) { C.SetTronTxs({}, {}); }},
      {"SetTxs", kQuiet, [&](IAppCore& C) { C.SetTxs({}, {}); }},
      {"GetTronTransactions", kRaises, [&](IAppCore& C) { C.GetTronTransactions({}, {}); }},
      {"GetWalletTransactions", kRaises, [&](IAppCore& C) { C.GetWalletTransactions({}, {}); }},
      {"LoadNewsImages", kRaises, [&](IAppCore& C) { C.LoadNewsImages({}); }},
      {"SetHiddenWallets", kRaises, [&](IAppCore& C) { C.SetHiddenWallets({}); }},
      {"SendTransaction", kRaises, [&](IAppCore& C) { C.SendTransaction({}); }},
      {"DEXRequestPairs", kRaises, [&](IAppCore& C) { C.DEXRequestPairs(); }},
      {"DEXRequestSubscription", kRaises, [&](IAppCore& C) { C.DEXRequestSubscription({}); }},
      {"DEXRequestUnSubscription", kRaises, [&](IAppCore& C) { C.DEXRequestUnSubscription(); }},
      {"DEXRequestOrder", kRaises, [&](IAppCore& C) { C.DEXRequestOrder({}, {}, {}, {}, {}); }},
      {"DEXRequestOrderBook", kRaises, [&](IAppCore& C) { C.DEXRequestOrderBook({}); }},
      {"DEXRequestOrderCancel", kRaises, [&](IAppCore& C) { C.DEXRequestOrderCancel({}); }},
      {"IsDEXReady", kRaises, [&](IAppCore& C) { C.IsDEXReady(); }},
      {"DEXRequestActiveOrders", kRaises, [&](IAppCore& C) { C.DEXRequestActiveOrders({}); }},
      {"DEXRequestHistoryOrders", kRaises, [&](IAppCore& C) { C.DEXRequestHistoryOrders({}); }},
      {"DEXRequestTrades", kRaises, [&](IAppCore& C) { C.DEXRequestTrades({}); }},
      {"DEXConnectAndLogin", kRaises, [&](IAppCore& C) { C.DEXConnectAndLogin(); }},
      {"DEXRequestCandles", kRaises, [&](IAppCore& C) { C.DEXRequestCandles({}, {}, {}, {}); }},
      {"DEXDisconnect", kQuiet, [&](IAppCore& C) { C.DEXDisconnect(); }},
      {"DEXRequestCountActiveOrders", kRaises, [&](IAppCore& C) { C.DEXRequestCountActiveOrders(); }},
      {"DEXRequestPairConfig", kRaises, [&](IAppCore& C) { C.DEXRequestPairConfig({}); }},
      {"DEXRequestAddListing", kRaises, [&](IAppCore& C) { C.DEXRequestAddListing({}, {}, {}); }},
      {"DEXRequestUnListing", kRaises, [&](IAppCore& C) { C.DEXRequestUnListing({}, {}); }},
      {"DEXRequestViewListing", kRaises, [&](IAppCore& C) { C.DEXRequestViewListing(); }},
      {"SetDEXReady", kQuiet, [&](IAppCore& C) { C.SetDEXReady({}); }},
      {"SetDEXPairs", kQuiet, [&](IAppCore& C) { C.SetDEXPairs({}, {}, {}); }},
      {"SetDEXOrderBook", kQuiet, [&](IAppCore& C) { C.SetDEXOrderBook({}, {}); }},
      {"SetDEXOrder", kQuiet, [&](IAppCore& C) { C.SetDEXOrder({}); }},
      {"SetDEXOrderCancel", kQuiet, [&](IAppCore& C) { C.SetDEXOrderCancel({}); }},
      {"SetDEXActiveOrders", kQuiet, [&](IAppCore& C) { C.SetDEXActiveOrders({}, {}); }},
      {"SetDEXHistoryOrders", kQuiet, [&](IAppCore& C) { C.SetDEXHistoryOrders({}, {}); }},
      {"SetDEXHistoryTrades", kQuiet, [&](IAppCore& C) { C.SetDEXHistoryTrades({}, {}); }},
      {"SetDEXCandles", kQuiet, [&](IAppCore& C) { C.SetDEXCandles({}, {}, {}, {}, {}); }},
      {"SetDEXCandleUpdate", kQuiet, [&](IAppCore& C) { C.SetDEXCandleUpdate({}); }},
      {"SetDEXOrderAlert", kQuiet, [&](IAppCore& C) { C.SetDEXOrderAlert(); }},
      {"SetDEXTradeAlert", kQuiet, [&](IAppCore& C) { C.SetDEXTradeAlert(); }},
      {"SetDEXOrderAndTradeAlert", kQuiet, [&](IAppCore& C) { C.SetDEXOrderAndTradeAlert(); }},
      {"SetDEXPairConfig", kQuiet, [&](IAppCore& C) { C.SetDEXPairConfig({}); }},
      {"SetDEXTokenNew", kQuiet, [&](IAppCore& C) { C.SetDEXTokenNew(); }},
      {"SetDEXEditTokens", kQuiet, [&](IAppCore& C) { C.SetDEXEditTokens({}); }},
      {"SetDEXTokenDel", kQuiet, [&](IAppCore& C) { C.SetDEXTokenDel(); }},
      {"SetDEXCountActiveOrders", kQuiet, [&](IAppCore& C) { C.SetDEXCountActiveOrders({}); }},
      {"SetJOVSwapAPIToken", kQuiet, [&](IAppCore& C) { C.SetJOVSwapAPIToken({}); }},
      {"GetJOVSwapAPIToken", kRaises, [&](IAppCore& C) { C.GetJOVSwapAPIToken(); }},
      {"JOVSwapSetTransactionsListParams", kRaises, [&](IAppCore& C) { C.JOVSwapSetTransactionsListParams({}, {}); }},
      {"JOVSwapBuy", kRaises, [&](IAppCore& C) { C.JOVSwapBuy({}, {}, {}, {}, {}); }},
      {"JOVSwapSell", kRaises, [&](IAppCore& C) { C.JOVSwapSell({}, {}, {}, {}); }},
      {"JOVSwapSetActive", kQuiet, [&](IAppCore& C) { C.JOVSwapSetActive({}); }},
      {"JOVSwapGetBuyGates", kRaises, [&](IAppCore& C) { C.JOVSwapGetBuyGates({}); }},
      {"JOVSwapGetSellGates", kRaises, [&](IAppCore& C) { C.JOVSwapGetSellGates({}); }},
      {"JOVSwapGetTransactions", kRaises, [&](IAppCore& C) { C.JOVSwapGetTransactions(); }},
      {"JOVSwapSetStatusWaiting", kQuiet, [&](IAppCore& C) { C.JOVSwapSetStatusWaiting({}); }},
      {"DoChangeUploadFiles", kQuiet, [&](IAppCore& C) { C.DoChangeUploadFiles({}); }},
      {"GetNftCreated", kRaises, [&](IAppCore& C) { C.GetNftCreated({}); }},
      {"GetNftItem", kRaises, [&](IAppCore& C) { C.GetNftItem({}); }},
      {"SetNftWebhook", kRaises, [&](IAppCore& C) { C.SetNftWebhook({}); }},
      {"DoNftForge", kRaises, [&](IAppCore& C) { C.DoNftForge({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); }},
      {"DoNftForgeItem", kRaises, [&](IAppCore& C) { C.DoNftForgeItem({}, {}, {}); }},
      {"DoNftBurn", kRaises, [&](IAppCore& C) { C.DoNftBurn({}); }},
      {"DoNftTransfer", kRaises, [&](IAppCore& C) { C.DoNftTransfer({}, {}); }},
      {"DoNftAddBid", kRaises, [&](IAppCore& C) { C.DoNftAddBid({}, {}, {}, {}, {}, {}, {}); }},
      {"DoNftSetAvailable", kRaises, [&](IAppCore& C) { C.DoNftSetAvailable({}, {}); }},
      {"DoNftApprove", kRaises, [&](IAppCore& C) { C.DoNftApprove({}); }},
      {"DoNftReject", kRaises, [&](IAppCore& C) { C.DoNftReject({}); }},
      {"DoNftSetSale", kRaises, [&](IAppCore& C) { C.DoNftSetSale({}); }},
      {"DoNftCancel", kRaises, [&](IAppCore& C) { C.DoNftCancel({}); }},
      {"DoNftBuy", kRaises, [&](IAppCore& C) { C.DoNftBuy({}, {}, {}, {}, {}, {}, {}, {}); }},
      {"DoNftAddPayment", kRaises, [&](IAppCore& C) { C.DoNftAddPayment({}, {}, {}, {}, {}, {}); }},
      {"GetMiners", kRaises, [&](IAppCore& C) { C.GetMiners(); }},
      {"SetPaymentsWebhook", kRaises, [&](IAppCore& C) { C.SetPaymentsWebhook({}, {}); }},
      {"SetGamesWebhook", kRaises, [&](IAppCore& C) { C.SetGamesWebhook({}, {}, {}); }},
      {"SetNodeMode", kWorks, [&](IAppCore& C) { C.SetNodeMode({}); }},
      {"GetNodeMode", kWorks, [&](IAppCore& C) { C.GetNodeMode(); }},
      {"RequestLightTransactions", kRaises, [&](IAppCore& C) { C.RequestLightTransactions({}); }},
      {"DoLightTransactionsData", kQuiet, [&](IAppCore& C) { C.DoLightTransactionsData({}); }},
      {"GetTransactions", kWorks, [&](IAppCore& C) { C.GetTransactions(); }},
      {"RequestLightBalances", kRaises, [&](IAppCore& C) { C.RequestLightBalances({}); }},
      {"DoLightBalancesData", kQuiet, [&](IAppCore& C) { C.DoLightBalancesData({}); }},
      {"GetBalances", kWorks, [&](IAppCore& C) { C.GetBalances(); }},
      {"GetBalancesLoaded", kWorks, [&](IAppCore& C) { C.GetBalancesLoaded(); }},
      {"GetTransactionsLoaded", kWorks, [&](IAppCore& C) { C.GetTransactionsLoaded(); }},
      {"SetBalancesLoaded", kWorks, [&](IAppCore& C) { C.SetBalancesLoaded({}); }},
      {"SetTransactionsLoaded", kWorks, [&](IAppCore& C) { C.SetTransactionsLoaded({}); }},
      {"DoStartNode", kRaises, [&](IAppCore& C) { C.DoStartNode({}); }},
      {"ShowBlockchainStatus", kRaises, [&](IAppCore& C) { C.ShowBlockchainStatus(); }},
      {"DoLightAccountData", kQuiet, [&](IAppCore& C) { C.DoLightAccountData({}); }},
      {"DoLightPubKeyData", kQuiet, [&](IAppCore& C) { C.DoLightPubKeyData({}); }},
      {"DoRegistrationLight", kRaises, [&](IAppCore& C) { C.DoRegistrationLight({}, {}, {}, {}); }},
      {"ImportPrivateKeyLight", kRaises, [&](IAppCore& C) { C.ImportPrivateKeyLight({}, {}); }},
      {"DoTransferLight", kRaises, [&](IAppCore& C) { C.DoTransferLight({}, {}, {}); }},
      {"DoLightTokenData", kQuiet, [&](IAppCore& C) { C.DoLightTokenData({}); }},
      {"DoLightAccountRegistration", kQuiet, [&](IAppCore& C) { C.DoLightAccountRegistration({}); }},
      {"DoLightPaymentsData", kQuiet, [&](IAppCore& C) { C.DoLightPaymentsData({}, {}); }},
      {"RequestLightPayments", kRaises, [&](IAppCore& C) { C.RequestLightPayments({}); }},
      {"DoContractLight", kRaises, [&](IAppCore& C) { C.DoContractLight({}, {}, {}, {}); }},
      {"DoLightStakingsData", kQuiet, [&](IAppCore& C) { C.DoLightStakingsData({}, {}); }},
      {"GetContractID", kWorks, [&](IAppCore& C) { C.GetContractID(); }},
      {"RequestLightCoinData", kRaises, [&](IAppCore& C) { C.RequestLightCoinData({}); }},
      {"DoLightCoinData", kQuiet, [&](IAppCore& C) { C.DoLightCoinData({}); }},
      {"SetMasterMode", kWorks, [&](IAppCore& C) { C.SetMasterMode({}); }},
      {"GetMasterMode", kWorks, [&](IAppCore& C) { C.GetMasterMode(); }},
      {"SetDBConnectionStatus", kWorks, [&](IAppCore& C) { C.SetDBConnectionStatus({}); }},
      {"GetDBConnectionStatus", kWorks, [&](IAppCore& C) { C.GetDBConnectionStatus(); }},
      {"GetStakingPeriods", kRaises, [&](IAppCore& C) { C.GetStakingPeriods(); }},
      {"SetDeleteBlockChain", kWorks, [&](IAppCore& C) { C.SetDeleteBlockChain({}); }},
      {"GetDeleteBlockChain", kWorks, [&](IAppCore& C) { C.GetDeleteBlockChain(); }},
      {"Reserved2", kWorks, [&](IAppCore& C) { C.Reserved2(); }},
    };
    // Collects the names of the rows that actually ran, for the comparison with the interface
    // after the loop.
    std::set<std::string> covered;
    for (const TOperation& op : operations) {
      // Adds for example "install: DoLogout" to a failure message. Without it a failure would
      // point at the same few lines of the loop for every row.
      SCOPED_TRACE(State + ": " + op.Name);
      // Recorded before the call, so an operation that raises still counts as covered.
      covered.insert(op.Name);
      try {
        op.Call(*Core);
        // Reached only when the call returned normally, which is wrong for a kRaises row and right
        // for the other two outcomes. The checks in the loop are EXPECTs, so one run reports every
        // row that is off instead of stopping at the first.
        EXPECT_NE(op.Outcome, kRaises) << "no error";
      } catch (const ERequireException& e) {
        // An ERequireException is accepted from kRaises rows only. For a quiet or working row this
        // check fails and prints the message that came out.
        EXPECT_EQ(op.Outcome, kRaises) << e.what();
        // The text must match in full. This tells the missing start apart from other refusals of
        // the same type, such as a failed argument check or a missing sign-in. EXPECT_STREQ
        // compares the characters, where EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(e.what(), "the application core has not started");
      } catch (const std::exception& e) {
        // Another exception type is a failure even for a kRaises row. Catching it here lets the
        // loop go on to the remaining rows.
        ADD_FAILURE() << "raised " << e.what();
      }
    }
    // These two are declared by the interface but have no row, because calling them would change
    // the very state that the table is run against. The tests call them directly where a state
    // needs them.
    covered.insert({"Init", "Shutdown"});
    // Equality works in both directions: an operation declared without a row fails, and so does a
    // row whose operation has been renamed or removed from the interface. Adding an operation
    // therefore means adding a row with a deliberate outcome.
    EXPECT_EQ(covered, DeclaredOperations());
    // Nothing a service would have shown: only the calls of the operations that work anyway.
    for (const std::string& name : Ui->Names())
      EXPECT_TRUE(name == "Terminate" || name == "ShowException" || name == "ShowMenu" ||
                  name == "ShowConnected" || name == "DoInstallAction")
          << State << ": " << name;
  }

  // Declared first and so destroyed last: members go in reverse order, and the core and screens
  // that work with paths below this folder are gone before it is.
  test::TempDir Dir;
  // Destination for DoMoveApp, set anew by Make for each state, for example "install/bin" below
  // Dir.
  std::string Target;
  std::shared_ptr<test::THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

TEST_F(AppCoreNotStartedTest, InstallScreenShown) {
  // With the start argument "move", Init stops at the install screen and does not start the
  // services.
  Make("install", [](TAppCoreSettings& Settings) { Settings.StartArgument = "move"; });
  Core->Init();
  // Exactly one screen call is expected. Further calls here would mean that Init went on past the
  // install screen, and the table would then run against a different state, so the test ends at
  // this point.
  ASSERT_EQ(Ui->Names(), std::vector<std::string>{"ShowInstall"});
  // ShowInstall is not among the calls that CallEveryOperation accepts at its end, so it has to be
  // removed first. From here on the list holds only what the operations themselves show.
  Ui->Clear();
  CallEveryOperation("install");
  // The install screen's own step works: the program is where it was asked to go.
  EXPECT_TRUE(fs::exists(fs::path(Target) / "norvex"));
}

TEST_F(AppCoreNotStartedTest, StartUpFailed) {
  Make("failed", [this](TAppCoreSettings& Settings) {
    // A plain file where the data root's parent should be: the root cannot be made.
    std::ofstream(Dir.Path() / "blocked") << "file";
    // Replaces the data path that Make had set below the state's own folder.
    Settings.DataPath = (Dir.Path() / "blocked" / "networks").string();
  });
  // The error leaves Init, but the core object stays alive in Core and AppCore. The operations can
  // therefore still be called on it, which is the case under test.
  EXPECT_THROW(Core->Init(), EInOutError);
  // Drops whatever the failed start may have shown, so that the final check of the screen calls
  // judges the operations alone.
  Ui->Clear();
  CallEveryOperation("failed");
}

TEST_F(AppCoreNotStartedTest, AfterShutdown) {
  // Nothing to adjust: the defaults from Make are enough for a normal start.
  Make("stopped", [](TAppCoreSettings&) {});
  Core->Init();
  // Makes sure that the services did run. If the start had stopped early, the rest would only
  // repeat the not-started case and say nothing about a shutdown. The check after Shutdown shows
  // the change back.
  ASSERT_TRUE(Core->Started());
  // Stops the services but keeps the object, so operations called late still find a core to answer
  // them. TearDown later destroys this core, which then has to cope with having been stopped
  // already.
  Core->Shutdown();
  EXPECT_FALSE(Core->Started());
  // A normal start and stop may show screens that the final check does not allow, so they are
  // cleared before the table runs.
  Ui->Clear();
  CallEveryOperation("stopped");
}

}  // namespace
}  // namespace norvex
