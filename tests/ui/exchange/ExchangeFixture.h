// The real shell over a mock core, with the fakes of its seams, for the cloud exchange, coin game
// and staking screens. Amounts are formatted with a fixed number of decimals per symbol, so a
// test sees which symbol's decimals a screen asked for.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../ScreenFixture.h"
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

class FeatureTest : public TScreenTest<TFeatureCore> {
 protected:
  void SetUp() override {
    StepFrames();
    TScreenTest::SetUp();
  }

  // The text of the named label or edit.
  static std::string Text(QObject* Form, const char* Name) {
    if (auto* label = Form->findChild<QLabel*>(Name)) return label->text().toStdString();
    if (auto* edit = Form->findChild<QLineEdit*>(Name)) return edit->text().toStdString();
    ADD_FAILURE() << Name;
    return {};
  }
};

}  // namespace norvex::ui::test
