// Working records of holdings: minting, burning, staked amounts and reuse of a holding.
#include "contracts/TokenRecord.h"

#include <gtest/gtest.h>

#include "ContractLedger.h"
#include "blockchain/Transfer.h"

namespace norvex {
namespace {

using test::TContractLedger;

// Gives each test a bootstrapped ledger with an open transaction and the monitor locked. SetUp
// finishes its token setup before opening the transaction, and TearDown releases the monitor and
// then rolls back, so what a test writes is never committed.
class TokenRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.Bootstrap();
    Kob = L.IcoID("KOB");
    L.Crowdsale(TContractLedger::kRoot, "OTH", 10);
    L.Ledger.StartTransaction();
    Hold = std::unique_lock(L.Ledger.Monitor());  // the records read and write chains directly
  }
  void TearDown() override {
    // Unlocking a unique_lock that owns nothing throws, which would happen here if SetUp failed
    // before taking the monitor.
    if (Hold) Hold.unlock();
    L.Ledger.RollbackTransaction();
  }

  TToken Load(int64_t Account) {
    TToken token;
    token.Init(L.Ledger, TUnixTime::Get());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // after a failed load the test carries on with the token as it is.
    EXPECT_TRUE(token.Get(0, Account, Kob).Valid);
    return token;
  }

  TContractLedger L;
  std::unique_lock<TLedgerMonitor> Hold;
  int64_t Kob = 0;
};

TEST_F(TokenRecordTest, MintAndBurnThroughTheIndefiniteRecord) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Initialised but never loaded, so it stands for token 0, the side without a balance in both
  // transfers.
  TToken outside;
  outside.Init(L.Ledger, TUnixTime::Get());
  TToken fees = Load(TContractLedger::kFees);
  const TAmount before = fees.Balance();

  TDataBlock<TBlockTransfer> minted;
  // Index 0 of the transfer block is the sender and index 1 the receiver. Token 0 stays at 0 while
  // the fee holding goes from 2000 to 2003, so 3 units are created; the reverse transfer below
  // removes them again.
  outside.TransferTo(fees, 3, kTransferPlain, 0, &minted);
  EXPECT_EQ(minted.Data.Tkn[0].TokenID, 0);
  EXPECT_EQ(minted.Data.Tkn[0].Amount, 0u);
  EXPECT_EQ(minted.Data.Tkn[1].Amount, before + 3);
  EXPECT_EQ(L.Balance(TContractLedger::kFees), before + 3);

  TDataBlock<TBlockTransfer> burnt;
  fees.TransferTo(outside, 3, kTransferPlain, 0, &burnt);
  EXPECT_EQ(burnt.Data.Tkn[1].TokenID, 0);
  EXPECT_EQ(L.Balance(TContractLedger::kFees), before);
}

TEST_F(TokenRecordTest, StakedAmountsAreNotAvailable) {
  TToken fees = Load(TContractLedger::kFees);
  const TAmount balance = fees.Balance();  // 0.2 KOB = 2000 units
  // Stakes 1995 of the 2000 units and leaves 5 free, so a request for 10 fails and one for 5
  // passes.
  fees.Stake(balance - 5, TContractLedger::kMiner, 90);
  EXPECT_FALSE(fees.AvailableAmount(10, 1).Valid);
  EXPECT_EQ(fees.AvailableAmount(10, 1).ErrorMessage, "insufficient funds");
  EXPECT_TRUE(fees.AvailableAmount(5, 1).Valid);
  EXPECT_FALSE(fees.AvailableAmount(5, 40).Valid);  // the games' stricter test
}

TEST_F(TokenRecordTest, CreateReusesAnExistingHoldingWhoeverOwnsIt) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t holding = L.Holding(TContractLedger::kFees);
  TToken token;
  token.Init(L.Ledger, TUnixTime::Get());
  // The holding belongs to kFees but root is named as owner. Getting the same ID back shows that
  // the ID passed in decides, and that the mismatch is not refused.
  token.Create(holding, TContractLedger::kRoot, Kob, TAddress{}, kOwnedTokenOrdinary, 0);
  EXPECT_EQ(token.ID(), holding);

  // IDs are positions in the chain, so the count taken before Create is the ID the next new
  // holding will get.
  const int64_t fresh = L.Ledger.Chain<TOwnedTokenChain>().GetCount();
  TToken other;
  other.Init(L.Ledger, TUnixTime::Get());
  // An ID of 0 names no existing holding, so a new one is appended, with a zero balance.
  other.Create(0, TContractLedger::kFees, L.IcoID("OTH"), TAddress{}, kOwnedTokenOrdinary, 0);
  EXPECT_EQ(other.ID(), fresh);
  EXPECT_EQ(other.Balance(), 0u);
  EXPECT_FALSE(other.OwnedToken.Data.Address.ToString().empty());  // a random address
}

}  // namespace
}  // namespace norvex
