// The real shell over a mock core, with the fakes of its seams, for the token, payment and
// contract screens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "../ScreenFixture.h"
#include "app/AppRefs.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/tokens/Register.h"

namespace norvex::ui::test {

// Methods not mocked here keep the behaviour of TNullAppCore. A mocked one without an ON_CALL
// returns a default value: an empty list, a default TIco, or false for GetNodeMode.
class TScreensCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(queries::TIcos, GetOwnedIco, (), (override));
  MOCK_METHOD(queries::TIco, GetIco, (int32_t), (override));
  MOCK_METHOD(std::vector<queries::TFileItem>, GetFiles, (), (override));
  MOCK_METHOD(void, DownloadSymbolImage, (const std::string&, int64_t), (override));
  MOCK_METHOD(void, DoCrowdsale,
              (const std::string&, const std::string&, const std::string&, int32_t, int64_t,
               long double, TDateTime, TDateTime, long double, int32_t, int32_t),
              (override));
  MOCK_METHOD(void, DoIcoDetail, (const std::string&, long double, int32_t, int32_t), (override));
  MOCK_METHOD(void, DoPayment, (int64_t, TPaymentStatus), (override));
  MOCK_METHOD(bool, GetNodeMode, (), (override));
  MOCK_METHOD(void, DoUpdatePayments, (), (override));
  MOCK_METHOD(queries::TContracts, GetOwnedContracts, (), (override));
  MOCK_METHOD(void, DoAddPaymentContract,
              (const std::string&, const std::string&, const std::string&), (override));
  // A plain override, so amounts have text without any ON_CALL. The cast drops the fraction and
  // the flag is ignored: 12345.9 with HVN gives "12345 HVN", and 0.000045 gives "0" before the
  // symbol.
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return std::to_string(static_cast<int64_t>(Amount)) + " " + Symbol;
  }
};

class ScreensTest : public TScreenTest<TScreensCore> {
 protected:
  // Registration dereferences Shell, so it has to follow the base SetUp. A derived fixture that
  // overrides SetUp must call this one.
  void SetUp() override {
    TScreenTest::SetUp();
    RegisterTokenScreens(*Shell);
  }
};

// Arguments left out fall back to price 1 and supply 1000: MakeIco(2, "TOK", "Token", 2) has price
// 2 and supply 1000.
inline queries::TIco MakeIco(int64_t ID, const std::string& Symbol, const std::string& Name,
                             long double Price = 1, long double Supply = 1000) {
  queries::TIco ico;
  ico.ID = ID;
  ico.Symbol = Symbol;
  ico.Name = Name;
  ico.FiatPrice = Price;
  ico.TotalSupply = Supply;
  return ico;
}

}  // namespace norvex::ui::test
