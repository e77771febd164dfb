// The exchange screens over a mock core: a recording IUI that keeps what the screens hand on,
// or the real shell with the family registered.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../ShellFixture.h"
#include "app/AppRefs.h"
#include "app/HeadlessUI.h"
#include "lib/NumberFormat.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/frames/FrameClock.h"
#include "ui/frames/Glide.h"

namespace norvex::ui::test {

// Gives the exchange screen tests a mocked core, an IUI that records what the screens hand on, a
// frame clock set by hand, and small builders for pairs, orders and tokens. DexTest::SetUp
// installs the mock as norvex::AppCore and the recorder as norvex::UI, so calls made through those
// globals end in gmock expectations or in the recorder's vectors and counters. The shell is built
// as well, but it does not hold the UI global. Tests read the outcome from Ui, and TearDown
// releases the globals again so that nothing passes into the next test.
class TDexCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(bool, IsDEXReady, (), (override));
  MOCK_METHOD(void, DEXConnectAndLogin, (), (override));
  MOCK_METHOD(void, DEXRequestPairs, (), (override));
  MOCK_METHOD(void, DEXDisconnect, (), (override));
  MOCK_METHOD(void, SetDEXReady, (const std::string&), (override));
  MOCK_METHOD(long double, GetRate, (const std::string&, const std::string&), (override));
  MOCK_METHOD(long double, GetBalance, (const std::string&, bool), (override));
  MOCK_METHOD(void, DEXRequestHistoryOrders, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestActiveOrders, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestOrderCancel, (int32_t), (override));
  MOCK_METHOD(void, DEXRequestViewListing, (), (override));
  MOCK_METHOD(void, DEXRequestUnListing, (const std::string&, const std::string&), (override));
  MOCK_METHOD(void, DEXRequestAddListing,
              (const std::string&, const std::string&, const TDexConfig&), (override));
  MOCK_METHOD(queries::TIcos, GetOwnedIco, (), (override));
  MOCK_METHOD(void, DEXRequestPairConfig, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestSubscription, (const std::string&), (override));
  MOCK_METHOD(void, DEXRequestCandles, (const std::string&, int32_t, int32_t, int32_t), (override));
  MOCK_METHOD(void, DEXRequestTrades, (const std::string&), (override));
  // Has a real body instead of a mock, so amount texts depend on the number and symbol alone; the
  // flag is ignored.
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return FloatToStrDigitsInvariant(Amount, 8) + " " + Symbol;
  }
};

// Keeps the arguments the exchange screens pass on.
class TDexUI : public norvex::THeadlessUI {
 public:
  // Every call appends a copy, so a test can check how often a screen called, in what order and
  // with which values.
  std::vector<TDexPair> Trends;
  std::vector<queries::TIco> Terms, Edits;
  std::vector<TDexTokens> Selected;
  std::vector<std::string> Alerts;
  std::vector<int32_t> Canceled;
  std::vector<TDexOrder> Newest;
  std::vector<bool> OrderTypes;
  std::vector<TDexLineBook> OrderData;
  // Calls that carry no arguments are only counted.
  int Congratulations = 0, MyTokens = 0, Cancels = 0, OrdersNew = 0;

  void ShowDEXTrends(const TDexPair& DexPair) override { Trends.push_back(DexPair); }
  void ShowDEXTermsAndRules(const queries::TIco& AIco) override { Terms.push_back(AIco); }
  void ShowDEXEditTokens(const queries::TIco& AIco) override { Edits.push_back(AIco); }
  void ShowDEXSelectedPairs(const TDexTokens& DexTokens) override { Selected.push_back(DexTokens); }
  void ShowDEXAlertMessage(const std::string& AMessage) override { Alerts.push_back(AMessage); }
  void SetDexCanceledOrder(int32_t AOrderID) override { Canceled.push_back(AOrderID); }
  // Keeps the order alone; the two strings and the two numbers are dropped.
  void SetDexNewestOrder(const TDexOrder& AOrder, const std::string&, const std::string&,
                         long double, long double) override {
    Newest.push_back(AOrder);
  }
  void SetDEXOrdersTypes(bool OrderType) override { OrderTypes.push_back(OrderType); }
  // Keeps the line book without the pair it belongs to.
  void SetDEXOrderData(const TDexPair&, const TDexLineBook& DexLineBook) override {
    OrderData.push_back(DexLineBook);
  }
  void ShowDEXCongratulations() override { ++Congratulations; }
  void ShowDEXMyTokens() override { ++MyTokens; }
  void ShowDEXOrdersNew() override { ++OrdersNew; }
  void Cancel() override { ++Cancels; }
};

// A fixed frames' clock the fades run on.
class TStepClock : public IMonotonicClock {
 public:
  // Holds a reference, so a change of the caller's time point shows at the next Now(). The time
  // point has to outlive the clock.
  explicit TStepClock(std::chrono::steady_clock::time_point& Now) : FNow(Now) {}
  std::chrono::steady_clock::time_point Now() override { return FNow; }

 private:
  std::chrono::steady_clock::time_point& FNow;
};

class DexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    // NiceMock lets calls without an expectation pass silently and answers them with defaults:
    // false, 0 or an empty list.
    Core = std::make_shared<::testing::NiceMock<TDexCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    // The seams have to be complete before the shell is built, because its constructor takes them
    // by move.
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [] {};
    // The shell loads the stylesheet; the screens talk to the recording IUI.
    Shell = std::make_shared<TUICore>(std::move(seams));
    Ui = std::make_shared<TDexUI>();
    // A test that replaces Ui has to assign this global again, or the screens go on reporting to
    // the earlier recorder.
    norvex::UI = Ui;
    // Fades read FrameNow and not Now, so a test can end them without moving the shell's own time.
    SetFrameClock(std::make_unique<TStepClock>(FrameNow));
  }

  void TearDown() override {
    // The installed clock refers to FrameNow, a member of this fixture, so it is taken out while
    // the fixture still exists.
    SetFrameClock(nullptr);
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    // Objects passed to deleteLater go only when their DeferredDelete event is delivered. No event
    // loop runs at this point, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The language is global state: a test that switched it, say to Turkish, would otherwise
    // change the texts in the next one.
    SetLanguage(TTextLanguage::English);
  }

  // Lets the running fades end.
  void FinishFades() {
    // The time moves before the step, so that StepAll already sees the later moment. This counts
    // on fades of one second at most.
    FrameNow += std::chrono::seconds(1);
    TGlide::StepAll();
  }

  // Searches the whole tree below Form. A missing child is reported by name and null is returned,
  // since a fatal ASSERT cannot be used in a function that returns a value.
  template <class T>
  static T* Child(QWidget* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  // The assertion leaves only this helper; the calling test runs on after a null widget.
  static void Click(QWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
  }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  std::chrono::steady_clock::time_point FrameNow =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(10);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::shared_ptr<::testing::NiceMock<TDexCore>> Core;
  std::shared_ptr<TUICore> Shell;
  std::shared_ptr<TDexUI> Ui;
};

// The precision rules of the pair "A/K".
inline TDexPairConfig MakePairSteps(long double MinBase, long double MinCounter) {
  // Fields not set here keep the defaults of TDexPairConfig.
  TDexPairConfig config;
  config.Pair = "A/K";
  config.MinBase = MinBase;
  config.MinCounter = MinCounter;
  return config;
}

// The defaults, a ratio of 1 and no change, suit tests in which only the symbols matter.
inline TDexPair MakePair(const std::string& Base, const std::string& Counter, long double Ratio = 1,
                         long double Percent = 0) {
  TDexPair pair;
  pair.SymbolBase = Base;
  pair.SymbolCounter = Counter;
  pair.Ratio = Ratio;
  pair.Percent = Percent;
  return pair;
}

// Amount and Balance both start at 10. A test that changes one of them has to set the other itself
// if they are to stay equal.
inline TDexInfoOrder MakeOrder(int32_t ID, const std::string& Side, const std::string& Pair,
                               int32_t Status = 1, double Created = 0) {
  TDexInfoOrder order;
  order.ID = ID;
  order.Side = Side;
  order.Pair = Pair;
  order.Amount = 10;
  order.Balance = 10;
  order.Price = 2;
  order.Status = Status;
  order.dtCreate = Created;
  return order;
}

// ShortName repeats Name, so a test cannot tell from the text which of the two a screen shows.
inline queries::TIco MakeIco(int64_t ID, const std::string& Symbol, const std::string& Name) {
  queries::TIco ico;
  ico.ID = ID;
  ico.Symbol = Symbol;
  ico.Name = Name;
  ico.ShortName = Name;
  return ico;
}

}  // namespace norvex::ui::test
