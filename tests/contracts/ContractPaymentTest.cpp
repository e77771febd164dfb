// The payment contract and the treasury: invoices, their settlement and the mended faults.
#include "contracts/ContractSystemPayment.h"

#include <gtest/gtest.h>

#include "SystemLedger.h"
#include "contracts/ContractSystemTreasury.h"
#include "contracts/ContractToken.h"
#include "requests/TokenParams.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TSystemLedger;

constexpr int64_t kSystemRoot = TSystemLedger::kRoot;
constexpr int64_t kSystemMiner = TSystemLedger::kMiner;

TPaymentData PaymentOf(const TDataBlock<TBlockContractResult>& Block) {
  return TPaymentData::From(Block.Data.ResultData);
}

class ContractPaymentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.BootstrapSystem();
    Vendor = L.Register("vendor@example.com");
    Agent = L.Register("agent@example.com");
    Payer = L.Register("payer@example.com");
    Shop = L.Register("shop@example.com");
    L.Pay(kSystemRoot, Vendor, 1001);
    Contract = L.AddContract(Vendor, "system://payments/shop", std::to_string(Agent), "1000");
  }

  // The payer's balance set to Whole (from the 0.2 grant).
  void Fund(long double Whole) { L.Pay(kSystemRoot, Payer, Whole - 0.2L); }

  // Settles and returns the settlement record.
  TDataBlock<TBlockContractResult> SettleNow(int64_t PaymentID, int Status) {
    L.Settle(Payer, PaymentID, Status);
    return L.LastResult();
  }

  TSystemLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Vendor = 0, Agent = 0, Payer = 0, Shop = 0, Contract = 0;
};

TEST_F(ContractPaymentTest, RecordLayouts) {
  TPaymentData payment{};
  payment.DataType = kPaymentDataType;
  payment.Status = 2;
  payment.Link = 0x0102030405060708;
  payment.Invoice = 9;
  payment.Amount = 25;
  payment.Currency = TCurrency::FromString("KOB");
  payment.ContractID = 4;
  payment.ContractData[0] = 1;
  const TResultData data = payment.ToResultData();
  EXPECT_EQ(data.Data[0], 154);
  EXPECT_EQ(data.Data[1], 2);
  EXPECT_EQ(data.Data[8], 0x08);
  EXPECT_EQ(data.Data[16], 9);
  EXPECT_EQ(data.Data[24], 25);
  EXPECT_EQ(data.Data[32], 'K');
  EXPECT_EQ(data.Data[40], 4);
  EXPECT_EQ(data.Data[48], 1);
  EXPECT_EQ(TPaymentData::From(data).Link, payment.Link);

  TPayData pay{};
  pay.DataType = kPayDataType;
  pay.ToClientID = 77;
  pay.Commission = 1.5L;
  const TResultData payBytes = pay.ToResultData();
  EXPECT_EQ(payBytes.Data[8], 77);
  for (size_t i = 26; i < 32; ++i) EXPECT_EQ(payBytes.Data[i], 0) << i;
  EXPECT_EQ(TPayData::From(payBytes).Commission, 1.5L);
}

TEST_F(ContractPaymentTest, VendorPaymentPaysVendorMinerAndAgent) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t payment = L.NewPayment(Vendor, Contract, Payer, Shop, 25);
  const auto opened = L.Ledger.Chain<TContractsResultChain>().Get(payment);
  EXPECT_EQ(opened.Data.ContractID, L.Payments);
  EXPECT_EQ(opened.Data.AccountID, Payer);
  EXPECT_EQ(PaymentOf(opened).Status, kPaymentUnpaid);
  EXPECT_EQ(PaymentOf(opened).Amount, 250000000000u);  // 10 decimals
  EXPECT_EQ(PaymentOf(opened).ContractID, Contract);

  Fund(30);
  const TAmount miner = L.Balance(kSystemMiner);
  const auto settlement = SettleNow(payment, kPaymentPaid);
  EXPECT_EQ(PaymentOf(settlement).Status, kPaymentPaid);
  EXPECT_EQ(PaymentOf(settlement).Link, payment);
  EXPECT_EQ(L.Balance(Payer), L.Units(4));
  EXPECT_EQ(L.Balance(Shop), L.Units(25.2L));
  EXPECT_EQ(L.Balance(kSystemMiner), miner + L.Units(0.9L));
  EXPECT_EQ(L.Balance(Agent), L.Units(0.3L));
}

TEST_F(ContractPaymentTest, SettlementOutcomes) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  struct Case {
    const char* Name;
    long double Funds;
    long double Amount;
    int Status;
    uint8_t Expected;
    long double PayerAfter;
  } cases[] = {
      {"balance below amount and commission", 25.5L, 25, kPaymentPaid, kPaymentTransferError,
       25.5L},
      {"declined", 30, 25, kPaymentDeclined, kPaymentDeclined, 30},
      {"amount 0 costs the commission", 30, 0, kPaymentPaid, kPaymentPaid, 29},
      {"status not a byte", 30, 25, 256, kPaymentIncorrectData, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t payer = L.Register(std::string(c.Name) + "@example.com");
    L.Pay(kSystemRoot, payer, c.Funds - 0.2L);
    Payer = payer;
    const int64_t payment = L.NewPayment(Vendor, Contract, payer, Shop, c.Amount);
    const TAmount shop = L.Balance(Shop);
    const auto settlement = SettleNow(payment, c.Status);
    EXPECT_EQ(PaymentOf(settlement).Status, c.Expected);
    EXPECT_EQ(PaymentOf(settlement).Link, payment);
    EXPECT_EQ(L.Balance(payer), L.Units(c.PayerAfter));
    EXPECT_EQ(L.Balance(Shop), shop);
  }
}

TEST_F(ContractPaymentTest, RejectedSettlementsWriteNothing) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t payment = L.NewPayment(Vendor, Contract, Payer, Shop, 5);
  const int64_t payData = payment - 1;
  struct Case {
    const char* Name;
    int64_t Sender;
    std::string Params;
    std::string Error;
  } cases[] = {
      {"two params", Payer, JoinParams({"a", std::to_string(payment)}), "wrong params count"},
      {"id not a number", Payer, JoinParams({"a", "x", "1"}), "incorrect data"},
      {"no such record", Payer, JoinParams({"a", "99999", "1"}), "incorrect data"},
      {"result of another contract", Payer, JoinParams({"a", std::to_string(payData), "1"}),
       "wrong contract"},
      {"not the payer", Vendor, JoinParams({"a", std::to_string(payment), "1"}), "invalid account"},
      // A settlement only pays or declines; any other state would be stored as it came.
      {"status unpaid", Payer, JoinParams({"a", std::to_string(payment), "0"}),
       "incorrect data format"},
      {"status 9", Payer, JoinParams({"a", std::to_string(payment), "9"}), "incorrect data format"},
      {"a failure state", Payer, JoinParams({"a", std::to_string(payment), "5"}),
       "incorrect data format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf([&] { L.Call(c.Sender, L.Payments, "DoPayment", c.Params); }), c.Error);
    EXPECT_EQ(L.Counts(), before);
  }
}

TEST_F(ContractPaymentTest, SettlementOfAnotherKindOfRecordIsRefused) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Pay data filed under the payments contract itself, read as a payment, would look open.
  const int64_t payment = L.NewPayment(Vendor, L.Payments, Payer, Shop, 5);
  Fund(30);
  const int64_t payData = payment - 1;
  const auto before = L.Counts();
  EXPECT_EQ(ErrorOf([&] { L.Settle(Payer, payData, kPaymentPaid); }), "incorrect data");
  EXPECT_EQ(L.Counts(), before);
  // Nor is a settlement a payment of its own.
  const int64_t vendorPayment = L.NewPayment(Vendor, Contract, Payer, Shop, 5);
  const auto declined = SettleNow(vendorPayment, kPaymentDeclined);
  EXPECT_EQ(ErrorOf([&] { L.Settle(Payer, declined.ID, kPaymentPaid); }), "incorrect data");
}

TEST_F(ContractPaymentTest, PaymentIsSettledOnce) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  Fund(100);
  struct Case {
    const char* Name;
    int First;
  } cases[] = {{"paid twice", kPaymentPaid}, {"declined, then paid", kPaymentDeclined}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t payment = L.NewPayment(Vendor, Contract, Payer, Shop, 10);
    SettleNow(payment, c.First);
    const TAmount payer = L.Balance(Payer);
    const TAmount shop = L.Balance(Shop);
    const auto again = SettleNow(payment, kPaymentPaid);
    EXPECT_EQ(PaymentOf(again).Status, kPaymentIncorrectData);
    EXPECT_EQ(L.Balance(Payer), payer);
    EXPECT_EQ(L.Balance(Shop), shop);
    // The failed attempt does not reopen it.
    EXPECT_EQ(PaymentOf(SettleNow(payment, kPaymentPaid)).Status, kPaymentIncorrectData);
  }
}

TEST_F(ContractPaymentTest, FailedSettlementKeepsNoCommission) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // In another token the commission leaves first; the amount is then short.
  L.Crowdsale(kSystemRoot, "GLD", 1000);
  L.Pay(kSystemRoot, Payer, 10, "GLD");
  Fund(5);
  const int64_t payment = L.NewPayment(Vendor, Contract, Payer, Shop, 25, "GLD");
  const TAmount miner = L.Balance(kSystemMiner);
  const auto settlement = SettleNow(payment, kPaymentPaid);
  EXPECT_EQ(PaymentOf(settlement).Status, kPaymentTransferError);
  EXPECT_EQ(L.Balance(Payer), L.Units(5));
  EXPECT_EQ(L.Balance(Payer, "GLD"), L.Units(10));
  EXPECT_EQ(L.Balance(kSystemMiner), miner);
  EXPECT_EQ(L.Balance(Agent), L.Units(0.2L));
  // Its state is now the failure's: a retry is refused and moves nothing.
  L.Pay(kSystemRoot, Payer, 20, "GLD");
  EXPECT_EQ(PaymentOf(SettleNow(payment, kPaymentPaid)).Status, kPaymentIncorrectData);
  EXPECT_EQ(L.Balance(Payer, "GLD"), L.Units(30));
}

TEST_F(ContractPaymentTest, AgentFeeBeyondTheWholeCommissionMovesNothing) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Above 10000 the miner's part turns negative, which the amount conversion refuses; "-1" is
  // stored as the largest fee.
  const struct {
    const char* Fee;
    const char* URI;
  } cases[] = {{"20000", "system://payments/greedy"}, {"-1", "system://payments/wrapped"}};
  Fund(30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fee);
    L.Pay(kSystemRoot, Vendor, 1010);
    const int64_t contract = L.AddContract(Vendor, c.URI, std::to_string(Agent), c.Fee);
    const int64_t payment = L.NewPayment(Vendor, contract, Payer, Shop, 5);
    const TAmount miner = L.Balance(kSystemMiner), payer = L.Balance(Payer),
                  agent = L.Balance(Agent), shop = L.Balance(Shop);
    EXPECT_EQ(PaymentOf(SettleNow(payment, kPaymentPaid)).Status, kPaymentTransferError);
    EXPECT_EQ(L.Balance(kSystemMiner), miner);
    EXPECT_EQ(L.Balance(Payer), payer);
    EXPECT_EQ(L.Balance(Agent), agent);
    EXPECT_EQ(L.Balance(Shop), shop);
  }
}

TEST_F(ContractPaymentTest, VendorPaymentsComeFromTheVendorOrItsAgent) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto before = L.Counts();
  EXPECT_EQ(ErrorOf([&] { L.NewPayment(Payer, Contract, Payer, Payer, 5); }),
            "invalid contract owner");
  EXPECT_EQ(L.Counts(), before);
  EXPECT_NO_THROW(L.NewPayment(Agent, Contract, Payer, Shop, 5));
  EXPECT_NO_THROW(L.NewPayment(Vendor, Contract, Payer, Shop, 5));
}

TEST_F(ContractPaymentTest, DoNewFailures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TDataPayment data;
  data.ContractID = static_cast<int32_t>(Contract);
  data.FromClientID = 0;
  data.TokenSymbol = "KOB";
  struct Case {
    const char* Name;
    std::string Params;
    std::string Error;
  } cases[] = {
      {"no identity", "invoice", "invalid data"},
      {"payer 0", JoinParams({"id", DataPaymentToParams(data)}), "invalid account"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ErrorOf([&] { L.Call(Vendor, L.Payments, "DoNew", c.Params); }), c.Error);
  }
}

TEST_F(ContractPaymentTest, LowerCaseMainTokenWithAnAgentMovesTheAmount) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  Fund(20);
  L.Ledger.StartTransaction();
  TContractToken money(kSystemMiner, L.MakeRequest(Payer, "Token", "-", ""), L.Ledger, *L.Queries);
  money.TransferWithCommission(Payer, Shop, "kob", 10, 1, Agent, 1000, 0);
  L.Ledger.CommitTransaction();
  L.Ledger.ApplyUpdates();
  EXPECT_EQ(L.Balance(Payer), L.Units(9));
  EXPECT_EQ(L.Balance(Shop), L.Units(10.2L));
  EXPECT_EQ(L.Balance(Agent), L.Units(0.3L));
}

// ---- treasury

class TreasuryTest : public ContractPaymentTest {
 protected:
  void SetUp() override {
    ContractPaymentTest::SetUp();
    L.Pay(kSystemRoot, Vendor, 2001);  // the token's price
    L.Crowdsale(Vendor, "GLD", 1000);
  }

  std::string MintParams(int64_t Buyer, long double Amount) {
    TDataTokenBuy data;
    data.Payment = 3;
    data.FromTokenID = static_cast<int32_t>(L.Holding(Vendor, "GLD"));
    data.ToClientID = static_cast<int32_t>(Buyer);
    data.Amount = Amount;
    return JoinParams({"mint-1", DataTokenBuyToParams(data)});
  }
  std::string BurnParams(int64_t Seller, const std::string& Symbol, long double Amount) {
    TDataTokenSell data;
    data.Payment = 4;
    data.ToClientID = static_cast<int32_t>(Seller);
    data.TokenSymbol = Symbol;
    data.Amount = Amount;
    return JoinParams({"burn-1", DataTokenSellToParams(data)});
  }
};

TEST_F(TreasuryTest, MintRecordsAPaidPayment) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Call(Vendor, L.Treasury, "DoMint", MintParams(Payer, 40));
  EXPECT_EQ(L.Balance(Payer, "GLD"), L.Units(40));
  const auto record = L.LastResult();
  EXPECT_EQ(record.Data.ContractID, L.Payments);
  EXPECT_EQ(record.Data.AccountID, Payer);
  EXPECT_EQ(PaymentOf(record).Status, kPaymentPaid);
  EXPECT_EQ(PaymentOf(record).ContractID, L.Treasury);
  EXPECT_EQ(PaymentOf(record).ContractData[0], kTreasuryMint);
  EXPECT_EQ(PaymentOf(record).Currency.ToString(), "GLD");
}

TEST_F(TreasuryTest, MintFailures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  struct Case {
    const char* Name;
    int64_t Sender;
    std::string Params;
    std::string Error;
  } cases[] = {
      {"no identity", Vendor, "mint", "invalid data"},
      {"not the owner", Payer, MintParams(Payer, 1), "sender is not ico owner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf([&] { L.Call(c.Sender, L.Treasury, "DoMint", c.Params); }), c.Error);
    EXPECT_EQ(L.Counts(), before);
  }
}

TEST_F(TreasuryTest, BurnInvoiceIsBurntWhenPaid) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Call(Vendor, L.Treasury, "DoMint", MintParams(Payer, 40));
  const int64_t transfers = L.Ledger.Chain<TTransferChain>().GetCount();
  L.Call(Vendor, L.Treasury, "DoBurn", BurnParams(Payer, "gld", 15));
  const auto invoice = L.LastResult();
  EXPECT_EQ(PaymentOf(invoice).Status, kPaymentUnpaid);
  EXPECT_EQ(PaymentOf(invoice).ContractData[0], kTreasuryBurn);
  EXPECT_EQ(L.Ledger.Chain<TTransferChain>().GetCount(), transfers);
  EXPECT_EQ(ErrorOf([&] { L.Call(Vendor, L.Treasury, "DoBurn", BurnParams(Payer, "XYZ", 1)); }),
            "invalid ico symbol");

  Fund(3);
  const auto settlement = SettleNow(invoice.ID, kPaymentPaid);
  EXPECT_EQ(PaymentOf(settlement).Status, kPaymentPaid);
  EXPECT_EQ(L.Balance(Payer, "GLD"), L.Units(25));
  EXPECT_EQ(L.Balance(Payer), L.Units(2));
}

}  // namespace
}  // namespace norvex
