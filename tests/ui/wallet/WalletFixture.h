// A recording core with simple formatting and rates, a recording IUI and a fake desktop for the
// home and wallet screens.
#pragma once

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../app/NullAppCore.h"
#include "../RecordingDesktop.h"
#include "app/AppRefs.h"
#include "app/HeadlessUI.h"
#include "lib/Desktop.h"
#include "lib/NumberFormat.h"
#include "text/TextLanguage.h"
#include "ui/frames/FrameClock.h"
#include "ui/frames/Glide.h"

namespace norvex::ui::test {

// Fixed decimals, as the core writes amounts.
inline std::string Fixed(long double Value, int Digits) {
  // Room for 63 characters and the terminator; snprintf cuts anything longer instead of writing
  // past the end. Fixed(1.5, 4) gives "1.5000", rounding where digits are dropped.
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", Digits, Value);
  return text;
}

// Stands in for the application core. Questions are answered from the public fields, which a test
// sets beforehand; requests and commands change nothing and are written to Log as text, so a test
// can compare both the arguments and the order.
class TWalletCore : public norvex::test::TNullAppCore {
 public:
  // Keyed "From>To", for example "KOB>USD".
  std::map<std::string, long double> Rates;
  bool NodeMode = false;
  // Joined directly with the path, which therefore brings its own leading slash. Empty stands for
  // a network without an explorer.
  std::string ExplorerBase = "https://explorer.test/devnet";
  TTransactions Transactions;
  // Filled in call order and not emptied between the cases of a test; loops that count calls clear
  // it themselves.
  std::vector<std::string> Log;

  long double GetRate(const std::string& From, const std::string& To) override {
    // Uses find, as operator[] would insert the missing pair.
    const auto found = Rates.find(From + ">" + To);
    // Zero means no rate is known, and the forms then leave the dollar line empty.
    return found == Rates.end() ? 0 : found->second;
  }
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    // Two decimals for the network's own tokens against eight for the outside coins below, so a
    // label also shows which of the two formatters was used.
    return Fixed(Amount, 2) + (WithSymbol ? " " + Symbol : "");
  }
  std::string FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                long double Amount) override {
    return Fixed(Amount, 8) + (WithSymbol ? " " + Symbol : "");
  }
  std::string GetTokenName(const std::string& Symbol) override { return Symbol + " token"; }
  std::string GetCloudTokenName(const std::string& Symbol) override { return Symbol + " coin"; }
  std::string GetCloudDisplaySymbol(const std::string& Symbol) override {
    return Symbol == "TRON_USDT" ? "USDT" : Symbol;
  }
  std::string GetStakingSymbol() override { return "KOB"; }
  bool GetNodeMode() override { return NodeMode; }
  TTransactions GetTransactions() override { return Transactions; }
  std::string GetExplorerURL(const std::string& Path) override {
    return ExplorerBase.empty() ? std::string() : ExplorerBase + Path;
  }
  void DoTransfer(const std::string& Symbol, const std::string& To, long double Amount) override {
    // The amount is rounded to two decimals in the log, so a difference below a cent would not
    // show up in a comparison.
    Log.push_back("DoTransfer(" + Symbol + "," + To + "," + Fixed(Amount, 2) + ")");
  }
  void CloudRequestTransfer(const std::string& Symbol, const std::string& Address, int32_t Confirms,
                            long double Amount, long double Commission) override {
    // Four decimals keep small commissions apart: 0.001 is logged as 0.0010.
    Log.push_back("CloudRequestTransfer(" + Symbol + "," + Address + "," +
                  std::to_string(Confirms) + "," + Fixed(Amount, 4) + "," + Fixed(Commission, 4) +
                  ")");
  }
  void CloudRequestBalance(const std::string& Symbol) override {
    Log.push_back("CloudRequestBalance(" + Symbol + ")");
  }
  void CloudRequestBalances() override { Log.push_back("CloudRequestBalances"); }
  void CloudRequestCommission() override { Log.push_back("CloudRequestCommission"); }
  void GetTronTransactions(const std::string& Address, const std::string& Symbol) override {
    Log.push_back("GetTronTransactions(" + Address + "," + Symbol + ")");
  }
  void GetWalletTransactions(const std::string& Address, const std::string& Symbol) override {
    Log.push_back("GetWalletTransactions(" + Address + "," + Symbol + ")");
  }
  void SetHiddenWallets(const std::string& Value) override {
    Log.push_back("SetHiddenWallets(" + Value + ")");
  }
  void DoUpdateWallets() override { Log.push_back("DoUpdateWallets"); }
  void DoUpdateStakings() override { Log.push_back("DoUpdateStakings"); }
  void DoUpdatePayments() override { Log.push_back("DoUpdatePayments"); }
  void DoLogout() override { Log.push_back("DoLogout"); }

  // Entries of the log that start with Prefix.
  std::vector<std::string> Of(const std::string& Prefix) const {
    // Prefix decides, so "CloudRequestBalance(" needs its bracket to leave out
    // CloudRequestBalances. "Get" finds just the two history requests, because the other getters
    // of this class write no entry.
    std::vector<std::string> found;
    for (const auto& entry : Log)
      if (entry.rfind(Prefix, 0) == 0) found.push_back(entry);
    return found;
  }
};

// The frames' clock, moved only by the test.
class TStepClock : public IMonotonicClock {
 public:
  // Keeps a reference, not a copy, so moving the fixture's FNow moves this clock at once.
  explicit TStepClock(std::chrono::steady_clock::time_point& Now) : FNow(Now) {}
  std::chrono::steady_clock::time_point Now() override { return FNow; }

 private:
  std::chrono::steady_clock::time_point& FNow;
};

// Base of the wallet and home tests: installs the fakes into the program's globals before a test
// and takes them out afterwards. Time stands still unless Settle is called, so an animation is
// seen at its start until then.
class WalletTest : public ::testing::Test {
 protected:
  // Lets the drawers and fades run to their end.
  void Settle(int Ms = 400) {
    constexpr int kTick = 8;
    // Goes in ticks of 8 ms, 50 for the default; a length that is no multiple is rounded up, so 10
    // ms gives two ticks. The time moves before the glides step, so that the last tick is stepped
    // too.
    for (int t = 0; t < Ms; t += kTick) {
      FNow += std::chrono::milliseconds(kTick);
      TGlide::StepAll();
    }
  }

  void SetUp() override {
    SetFrameClock(std::make_unique<TStepClock>(FNow));
    SetLanguage(0);
    Core = std::make_shared<TWalletCore>();
    Ui = std::make_shared<THeadlessUI>();
    // The global and the fixture share one object: what a form asks of AppCore is seen by the test
    // through Core.
    norvex::AppCore = Core;
    norvex::UI = Ui;
    SetDesktop(std::make_unique<TRecordingDesktop>(Opened));
  }
  void TearDown() override {
    SetDesktop(CreateXdgDesktop());
    // Only the globals are dropped. Core and Ui still hold their objects until the fixture itself
    // is destroyed.
    norvex::UI.reset();
    norvex::AppCore.reset();
    // Carries out pending deleteLater calls, which would otherwise wait for an event loop and
    // could run during a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes last, so widgets deleted above still find a clock, and before FNow goes, to which the
    // step clock refers.
    SetFrameClock(nullptr);
  }

  std::shared_ptr<TWalletCore> Core;
  std::shared_ptr<THeadlessUI> Ui;
  std::vector<std::string> Opened;

 private:
  std::chrono::steady_clock::time_point FNow{};
};

}  // namespace norvex::ui::test
