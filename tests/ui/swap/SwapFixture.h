// The real shell over a mock core, a fake desktop and a steppable frame clock, for the swap
// screens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "../ScreenFixture.h"
#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/frames/FrameClock.h"
#include "ui/frames/Glide.h"
#include "ui/swap/SwapScreens.h"

namespace norvex::ui::test {

// Runs the swap screens on a mock core and stepped time. A test states which requests the screens
// may send to the core, and the builders below make gates and transactions with plain numbers.
// SetUp readies the stepped frames and the record of opened addresses, then the shell, then the
// swap screens; after that a test moves animations on with Run.
class TSwapCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(std::string, GetJOVSwapAPIToken, (), (override));
  MOCK_METHOD(void, JOVSwapBuy,
              (const std::string&, const std::string&, const std::string&, const std::string&,
               long double),
              (override));
  MOCK_METHOD(void, JOVSwapSell,
              (const std::string&, const std::string&, const std::string&, long double),
              (override));
  MOCK_METHOD(void, JOVSwapSetActive, (bool), (override));
  MOCK_METHOD(void, JOVSwapGetBuyGates, (bool), (override));
  MOCK_METHOD(void, JOVSwapGetSellGates, (bool), (override));
  MOCK_METHOD(void, JOVSwapGetTransactions, (), (override));
  MOCK_METHOD(void, JOVSwapSetStatusWaiting, (bool), (override));
  MOCK_METHOD(void, JOVSwapSetTransactionsListParams, (int32_t, int32_t), (override));
  MOCK_METHOD(void, DoPayment, (int64_t, TPaymentStatus), (override));
  MOCK_METHOD(bool, GetNodeMode, (), (override));
  MOCK_METHOD(void, DoUpdatePayments, (), (override));
  MOCK_METHOD(void, DoUpdateWallets, (), (override));
  // Cuts the fraction off and ignores the flag, so 12.9 in USDT reads "12 USDT" and expected texts
  // need no rounding rules.
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return std::to_string(static_cast<int64_t>(Amount)) + " " + Symbol;
  }
};

class SwapTest : public TScreenTest<TSwapCore> {
 protected:
  void SetUp() override {
    // Stepping and recording are switched on before the base sets up, while the registration comes
    // last because it uses the Shell that the base's SetUp leaves ready.
    StepFrames();
    RecordOpened();
    TScreenTest::SetUp();
    RegisterSwapScreens(*Shell);
  }

  // Moves the frames' clock in small ticks, as their timer would.
  void Run(int Ms, int Tick = 8) { RunGlides(Ms, Tick); }
};

inline TJOVSwapGate Gate(const std::string& Currency, long double Rate, long double Fee = 0,
                         const std::string& Type = "crypto") {
  TJOVSwapGate gate;
  gate.Title = Currency + " network";
  gate.Currency = Currency;
  gate.Rate = Rate;
  gate.Fee = Fee;
  // Limits wide enough for ordinary amounts to pass; a test of the limits narrows them.
  gate.MinSum = 1;
  gate.MaxSum = 1000000;
  gate.RateUSD = 1;
  gate.CurrencyType = Type;
  return gate;
}

inline TJOVSwapGate FiatGate(const std::string& Currency, long double Rate, long double Percent,
                             long double MinFee) {
  // The fixed fee is 0 here, so the percentage and its minimum are the only fees set.
  TJOVSwapGate gate = Gate(Currency, Rate, 0, "fiat");
  gate.PercentFee = Percent;
  gate.MinFee = MinFee;
  return gate;
}

inline TJOVSwapTransaction Transaction(int64_t ID, uint8_t Type, uint8_t Status,
                                       const TJOVSwapGate& G = Gate("USDT", 2)) {
  TJOVSwapTransaction t;
  t.ID = ID;
  t.TransactionType = Type;
  t.Status = Status;
  t.Gate = G;
  // Agrees with the default gate's rate of 2: 10 x 2 = 20. Another gate leaves both sums as they
  // are.
  t.Sum = 10;
  t.SumCurrency = 20;
  t.TransactionAddress = "TQ7xYk3xAddress0000000000001";
  t.Data.FormURL = "https://pay.example/form/" + std::to_string(ID);
  t.Created = 46000.5;
  return t;
}

}  // namespace norvex::ui::test
