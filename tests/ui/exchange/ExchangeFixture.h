// The real shell over a mock core, with the fakes of its seams, for the cloud exchange, coin game
// and staking screens. Amounts are formatted with a fixed number of decimals per symbol, so a
// test sees which symbol's decimals a screen asked for.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../ShellFixture.h"
#include "app/AppRefs.h"
#include "app/LightNodeTypes.h"
#include "lib/NumberFormat.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/anim/SteppedDriver.h"
#include "ui/frames/FrameClock.h"
#include "ui/frames/Glide.h"

namespace norvex::ui::test {

inline uint8_t FakeDecimals(const std::string& Symbol) {
  return Symbol == "ETH" ? 18 : 4;
}

class TFeatureCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(void, DoConfirmation, (bool, int32_t), (override));
  MOCK_METHOD(void, DoUpdateWallets, (), (override));
  MOCK_METHOD(void, DoUpdateStakings, (), (override));
  MOCK_METHOD(void, CloudRequestCommission, (), (override));
  MOCK_METHOD(void, CloudRequestBalance, (const std::string&), (override));
  MOCK_METHOD(void, DoCloudExchange, (const std::string&, bool, long double, long double),
              (override));
  MOCK_METHOD(bool, GetNodeMode, (), (override));
  MOCK_METHOD(void, DoCoinGame, (TCoinSide, const std::string&, int64_t, int64_t, long double),
              (override));
  MOCK_METHOD(void, RequestLightCoinData, (const TLightCoinData&), (override));
  MOCK_METHOD(void, DoUnstakeToken, (int64_t), (override));
  MOCK_METHOD(void, DoStakeToken, (const std::string&, int64_t, int32_t, long double), (override));
  MOCK_METHOD(long double, GetRate, (const std::string&, const std::string&), (override));
  MOCK_METHOD(TMiners, GetMiners, (), (override));
  MOCK_METHOD(TStakingPeriods, GetStakingPeriods, (), (override));
  std::string GetStakingSymbol() override { return "KOB"; }
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    return FloatToStrDigitsInvariant(Amount, FakeDecimals(Symbol)) +
           (WithSymbol ? " " + Symbol : std::string());
  }
  std::string FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                long double Amount) override {
    return FormatAmount(Symbol, WithSymbol, Amount);
  }
};

// The frames' glides run on this clock; tests move it by hand.
class TGlideClock : public IMonotonicClock {
 public:
  explicit TGlideClock(std::chrono::steady_clock::time_point& Now) : FNow(Now) {}
  std::chrono::steady_clock::time_point Now() override { return FNow; }

 private:
  std::chrono::steady_clock::time_point& FNow;
};

class FeatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    SetFrameClock(std::make_unique<TGlideClock>(GlideNow));
    Core = std::make_shared<::testing::NiceMock<TFeatureCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [] {};
    Shell = std::make_shared<TUICore>(std::move(seams));
    norvex::UI = Shell;
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([this](std::exception_ptr E) {
      try {
        std::rethrow_exception(E);
      } catch (const std::exception& Error) {
        Shown.push_back(Error.what());
      }
    });
  }

  void TearDown() override {
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetFrameClock(nullptr);
    SetLanguage(TTextLanguage::English);
  }

  // Runs the frames' fades and slides for Ms.
  void RunGlides(int Ms) {
    for (int t = 0; t < Ms; t += TGlide::kTickMs) {
      GlideNow += std::chrono::milliseconds(TGlide::kTickMs);
      TGlide::StepAll();
    }
  }

  template <class T>
  static T* Child(QObject* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  // A click through the application, as the user makes it: exceptions reach the core.
  static void Click(QWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
  }

  // The text of the named label or edit.
  static std::string Text(QObject* Form, const char* Name) {
    if (auto* label = Form->findChild<QLabel*>(Name)) return label->text().toStdString();
    if (auto* edit = Form->findChild<QLineEdit*>(Name)) return edit->text().toStdString();
    ADD_FAILURE() << Name;
    return {};
  }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  std::chrono::steady_clock::time_point GlideNow{};
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::vector<std::string> Shown;
  std::shared_ptr<::testing::NiceMock<TFeatureCore>> Core;
  std::shared_ptr<TUICore> Shell;
};

}  // namespace norvex::ui::test
