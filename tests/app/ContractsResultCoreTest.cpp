/*
 * Drives the contract results service with a generated ledger, a fake application core and a fake
 * UI. The tests append result blocks for one user, reindex, and let the service read them through
 * SetAccount or DoContractsResult. What the service shows lands in the UI's lists, and the
 * contract calls it makes land in the core's Calls. Payments are followed from creation through
 * paying to the confirmed state, and dice bets from the input checks to the reported outcome.
 */
#include "app/ContractsResultCore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/AppTestSupport.h"
#include "app/NullAppCore.h"
#include "app/NullUI.h"
#include "blockchain/Contracts.h"
#include "contracts/PaymentTypes.h"
#include "requests/ParamHelpers.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

// Records what the service reports instead of drawing it. Shown is replaced by each full payment
// list, while the other lists grow by one entry per report, so their sizes count the reports.
struct TWatchUI : TNullUI {
  void DoContractPayments(const TPayments& Payments) override { Shown = Payments; }
  void ShowPaymentUpdate(const TPayment& Payment) override { Updated.push_back(Payment); }
  void ShowPaymentWait(const TPayment& Payment) override { Waiting.push_back(Payment); }
  void DoDiceResult(const TDiceResult& Result) override { Dice.push_back(Result); }
  TPayments Shown, Updated, Waiting;
  std::vector<TDiceResult> Dice;
};

struct TCall {
  std::string Identity, URI, Method, Params;
};

// Records contract calls without sending them, so a test must append the contract's answer itself.
// Every balance query returns Balance whatever the token, and a transfer check raises when the
// amount exceeds it.
struct TWatchCore : TNullAppCore {
  void DoContract(const std::string& Identity, const std::string& ContractURI,
                  const std::string& Method, const std::string& Params) override {
    Calls.push_back({Identity, ContractURI, Method, Params});
  }
  long double GetBalance(const std::string&, bool) override { return Balance; }
  void CheckTransferBalance(const std::string&, long double Amount) override {
    Require(Amount <= Balance, "Insufficient funds");
  }
  std::vector<TCall> Calls;
  long double Balance = 1000;
};

class ContractsResultCoreTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    User = T.AddAccount("user@mail.test", "pw", {}, "U");
    const int64_t bank = T.AddAccount("bank@mail.test", "pw", {}, "B");
    const int64_t kob = T.AddToken(bank, "KOB", TTokenType::Coin, 2, 0);
    // The bank account owns the contracts as well as this holding, which gives the dice bank limit
    // its base.
    T.AddHolding(bank, kob, 39900);  // 399 whole tokens
    Payments = T.AddContract(bank, "Payments", "system://payments");
    Shop = T.AddContract(bank, "Shop", "user://shop");
    Treasury = T.AddContract(bank, "Treasury", "system://treasury");
    Dice = T.AddContract(bank, "Dice", "system://dice.games");
    T.AddContract(bank, "Coin", "system://coin.games");
    T.Reindex();
  }
  // Appends a result block for User and registers it in the master chain. The tests call Reindex
  // afterwards, before the service looks for the result.
  int64_t AddResult(int64_t Contract, const std::string& Identity, const TResultData& Data,
                    int64_t Time) {
    const std::lock_guard chainsLock(T.L.Monitor());
    auto& chain = T.L.Chain<TContractsResultChain>();
    auto r = TContractsResultChain::NewBlock();
    r.Status = 1;
    r.TimeEvent.Data = Time;
    r.Data.ContractID = Contract;
    r.Data.AccountID = User;
    r.Data.Identity = TIdentity::FromString(Identity);
    r.Data.ResultData = Data;
    const int64_t id = chain.Add(r);
    T.L.Chain<TMasterChain>().AddBlock(chain.ID(), r);
    return id;
  }
  // Builds the result data of one payment. Fields not set here stay zero through the value
  // initialisation, and FirstContractByte lets a test set the start of the contract's own data.
  static TResultData Payment(uint8_t Type, uint8_t State, int64_t AskingContract,
                             uint8_t FirstContractByte = 0) {
    TPaymentData p{};
    p.DataType = Type;
    p.Status = State;
    p.Invoice = 77;
    p.Amount = 25000000000;  // 2.5 with 10 decimals
    p.Currency = TCurrency::FromString("KOB");
    p.ContractID = AskingContract;
    p.ContractData[0] = FirstContractByte;
    return p.ToResultData();
  }

  int64_t User = 0, Payments = 0, Shop = 0, Treasury = 0, Dice = 0;
  TWatchUI UI;
  TWatchCore App;
  // Declared last because it is built from the ledger, the queries and both fakes, and so it is
  // also destroyed before them.
  TContractsResultCore Core{T.L, Q, App, UI};
};

TEST_F(ContractsResultCoreTest, PaymentsAreCreatedUpdatedAndIgnored) {
  // Only pay-1 and pay-4 enter the list: both have state 0. The same data type with state 1 does
  // not create a payment whose identity was never seen.
  const int64_t invoice = AddResult(Payments, "pay-1", Payment(154, 0, Shop), 1700000000);
  AddResult(Payments, "pay-2", Payment(154, 1, Shop), 1700000100);  // not known: ignored
  AddResult(Payments, "pay-3", Payment(60, 0, Shop), 1700000200);   // pay data: ignored
  AddResult(Payments, "pay-4", Payment(154, 0, Treasury, 1), 1700000300);
  T.Reindex();
  Core.SetAccount(User);
  ASSERT_EQ(UI.Shown.size(), 2u);
  EXPECT_EQ(UI.Shown[0].PaymentIdentity, "pay-4") << "newest first";
  // The detail comes with a payment asked for by the treasury contract whose first data byte is 1.
  EXPECT_EQ(UI.Shown[0].Detail, "burn");
  const TPayment& first = UI.Shown[1];
  EXPECT_EQ(first.ID, invoice);
  EXPECT_EQ(first.StatusText, "UNPAID");
  EXPECT_EQ(first.Amount, 2.5L);
  EXPECT_EQ(first.CurrencySymbol, "KOB");
  EXPECT_EQ(first.Invoice, 77);
  EXPECT_EQ(first.PaymentContractName, "Shop");
  EXPECT_TRUE(first.CanPay);

  Core.DoPayment(invoice, TPaymentStatus::PAID);
  ASSERT_EQ(App.Calls.size(), 1u);
  EXPECT_EQ(App.Calls[0].URI, "system://payments");
  EXPECT_EQ(App.Calls[0].Identity, "pay-1");
  // The call carries the block id of the payment and the numeric status, and it reuses the
  // payment's identity, by which the later result is matched.
  EXPECT_EQ(App.Calls[0].Params, JoinParams({std::to_string(invoice), "1"}));
  ASSERT_EQ(UI.Waiting.size(), 1u);
  EXPECT_TRUE(UI.Waiting[0].Waiting);
  EXPECT_RAISES(Core.DoPayment(invoice, TPaymentStatus::ERROR), ERequireException,
                "forbidden payment status");
  Core.DoPayment(999999, TPaymentStatus::PAID);
  EXPECT_EQ(App.Calls.size(), 1u) << "unknown payment: nothing";

  // The same identity now arrives with state 1. Since pay-1 is known, this is an update that
  // clears Waiting and CanPay, unlike pay-2 above.
  AddResult(Payments, "pay-1", Payment(154, 1, Shop), 1700000400);
  T.Reindex();
  Core.DoContractsResult();
  ASSERT_EQ(UI.Updated.size(), 1u);
  EXPECT_EQ(UI.Updated[0].StatusText, "PAID");
  EXPECT_FALSE(UI.Updated[0].CanPay);
  EXPECT_FALSE(UI.Updated[0].Waiting);
}

TEST_F(ContractsResultCoreTest, DiceBetMaskLimitsAndOutcome) {
  Core.SetAccount(User);
  // 399 / 40 is 9.975, and the limit is cut down to whole tokens.
  EXPECT_EQ(Core.BankLimit("system://dice.games", "KOB"), 9) << "399 / 40";
  const std::vector<uint8_t> sides{1, 3, 6, 0, 9};
  const struct {
    const char* Name;
    std::vector<uint8_t> Sides;
    long double Amount;
    long double Balance;
    const char* Message;
  } refused[] = {
      {"no face", {0, 9}, 2, 1000, "no choice"},
      {"funds", {1}, 2, 1, "Insufficient funds"},
      {"below the minimum", {1}, 0.5L, 1000, "Minimum bet is 1 KOB"},
      {"above the bank limit", {1}, 10, 1000, "Maximum bet is 9 KOB"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Name);
    App.Balance = c.Balance;
    EXPECT_RAISES(Core.DoDiceGame(c.Sides, c.Amount, "KOB"), ERequireException, c.Message);
    EXPECT_TRUE(Core.DiceIdentity().empty()) << "identity replaced only after the checks";
  }
  App.Balance = 1000;
  // A bet of exactly 9 is accepted, so the bank limit is inclusive.
  Core.DoDiceGame(sides, 9, "KOB");
  ASSERT_EQ(App.Calls.size(), 1u);
  EXPECT_EQ(App.Calls[0].URI, "system://dice.games");
  EXPECT_EQ(App.Calls[0].Method, "DoGame");
  // Face n sets bit n - 1: faces 1, 3 and 6 give 1 + 4 + 32 = 37. Faces 0 and 9 are outside the
  // die and add nothing.
  EXPECT_EQ(App.Calls[0].Params, JoinParams({"37", FloatToParam(9, 10), "KOB"}));
  EXPECT_EQ(App.Calls[0].Identity, Core.DiceIdentity());

  TResultDiceData dice{};
  dice.WinNumber = 3;
  dice.BetChoice = 37;
  TResultData data{};
  // The outcome is stored as the raw bytes of the struct at the start of the result data, so the
  // struct must be trivially copyable and fit there.
  std::memcpy(data.Data.data(), &dice, sizeof dice);
  // Both results belong to the user and hold the same data, so only the identity can tell the last
  // bet from the older one.
  AddResult(Dice, "older-bet", data, 1700000000);
  AddResult(Dice, Core.DiceIdentity(), data, 1700000060);
  T.Reindex();
  Core.DoContractsResult();
  ASSERT_EQ(UI.Dice.size(), 1u) << "only the last bet is reported";
  EXPECT_EQ(UI.Dice[0].WinNumber, 3);
  EXPECT_EQ(UI.Dice[0].ContractID, Dice);
}

TEST_F(ContractsResultCoreTest, WebhooksNeedAnAccount) {
  // No SetAccount call comes first, so the request is refused before any address is used.
  EXPECT_RAISES(Core.SetWebhook("http://127.0.0.1:1/", "x"), ERequireException, "not logged");
  EXPECT_EQ(PaymentStatusToString(5), "transfer_error");
  EXPECT_EQ(PaymentStatusToString(9), "unknown");
}

}  // namespace
}  // namespace norvex::test
