// The token contract through signed requests, and its operations for other contracts.
#include "contracts/ContractToken.h"

#include <gtest/gtest.h>

#include "ContractLedger.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Transfer.h"
#include "contracts/AccountLookup.h"
#include "crypto/AccountCode.h"
#include "requests/AccountParams.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TContractLedger;

constexpr int64_t kRoot = TContractLedger::kRoot;
constexpr int64_t kMiner = TContractLedger::kMiner;
constexpr int64_t kFees = TContractLedger::kFees;

TAmount Units(long double Whole) {
  return TContractLedger::Units(Whole);
}

// Most tests send signed requests through L. Those for operations without a request of their own
// build a contract with Money and run it in InTransaction.
class ContractTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.Bootstrap();
    Alice = L.Register("alice@example.com");
    Bob = L.Register("bob@example.com");
  }

  // A token contract working on a request of Sender, as other contracts use it.
  std::unique_ptr<TContractToken> Money(int64_t Sender) {
    // The method name is a dash because nothing dispatches this request: the tests call the
    // contract's operations directly, and it serves to name the sender.
    const TRequest request = L.MakeRequest(Sender, "Token", "-", "");
    return std::make_unique<TContractToken>(L.Core->MinerID(), request, L.Ledger, *L.Queries);
  }
  // Runs Call inside one chain transaction, as a contract would.
  std::string InTransaction(const std::function<void()>& Call) {
    // Unlike a signed request, a direct call opens no transaction, so this opens one and rolls it
    // back on an error. The result is the error text, empty on success.
    L.Ledger.StartTransaction();
    const std::string error = ErrorOf(Call);
    if (error.empty())
      L.Ledger.CommitTransaction();
    else
      L.Ledger.RollbackTransaction();
    // Runs after the rollback as well as after the commit, so both paths leave the transaction the
    // same way.
    L.Ledger.ApplyUpdates();
    return error;
  }

  // Sends a stake of the account's main token holding, delegated to the miner, and returns the
  // error text, empty on success.
  std::string Stake(int64_t Account, long double Amount, int32_t Days = 90) {
    TDataStake data;
    data.TokenID = static_cast<int32_t>(L.Holding(Account));
    data.Amount = Amount;
    data.DelegateAccountID = static_cast<int32_t>(kMiner);
    data.StakeDays = Days;
    return ErrorOf([&] { L.Send(Account, "Token", "Stake", DataStakeToParams(data)); });
  }

  // The ledger comes before the lock on its monitor, so it is built first and destroyed last.
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Alice = 0;
  int64_t Bob = 0;
};

TEST_F(ContractTokenTest, RegistrationGrantAndCommissionOfAUserTransfer) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  EXPECT_EQ(L.Balance(Alice), Units(0.2L));
  L.Pay(kRoot, Alice, 10.3L);                                                // 10.5 in all
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, Bob, 10); }), "insufficient funds");  // 11 are needed
  L.Pay(kRoot, Alice, 0.5L);
  const TAmount minerBefore = L.Balance(kMiner);
  L.Pay(Alice, Bob, 10);
  // 0.2 granted, 10.3 and 0.5 received make 11, which the transfer of 10 and its commission of 1
  // use up to the last unit.
  EXPECT_EQ(L.Balance(Alice), 0u);
  EXPECT_EQ(L.Balance(Bob), Units(10.2L));
  EXPECT_EQ(L.Balance(kMiner), minerBefore + Units(1));

  auto& transfers = L.Ledger.Chain<TTransferChain>();
  const auto transfer = transfers.GetLastBlock();
  // The commission is written before the transfer it belongs to, so it has the preceding ID, and
  // the transfer can store a link to it.
  const auto commission = transfers.Get(transfer.ID - 1);
  EXPECT_EQ(commission.Data.DataType, kTransferCommission);
  EXPECT_EQ(commission.Data.Delta, Units(1));
  EXPECT_EQ(transfer.Data.DataType, kTransferPlain);
  EXPECT_EQ(transfer.Data.CommissionBlock, commission.ID);
}

// A token of ten decimals moves to its last unit: the request's text keeps every decimal.
TEST_F(ContractTokenTest, TenDecimalAmountArrivesToItsLastUnit) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The last argument sets ten decimals, so one token is 10000000000 units and 0.1234567891
  // becomes 1234567891.
  L.Crowdsale(kRoot, "TEN", 1000.0L, 10);
  L.Pay(kRoot, Alice, 0.1234567891L, "TEN");
  EXPECT_EQ(L.Balance(Alice, "TEN"), 1234567891u);
  // The smallest amount of this token. It would become zero if the request's text were cut at
  // fewer than ten decimals.
  L.Pay(kRoot, Alice, 0.0000000001L, "TEN");
  EXPECT_EQ(L.Balance(Alice, "TEN"), 1234567892u);
}

TEST_F(ContractTokenTest, MinerPaysNoCommission) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, kMiner, 5);
  const int64_t before = L.Ledger.Chain<TTransferChain>().GetCount();
  L.Pay(kMiner, Alice, 2);
  // One new record instead of two: the transfer stands alone, and its CommissionBlock of 0 says
  // that none was taken.
  EXPECT_EQ(L.Ledger.Chain<TTransferChain>().GetCount(), before + 1);
  EXPECT_EQ(L.Ledger.Chain<TTransferChain>().GetLastBlock().Data.CommissionBlock, 0);
}

TEST_F(ContractTokenTest, CommissionOfAnotherTokenComesFromTheMainToken) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "GLD", 1000);
  L.Pay(kRoot, Alice, 10, "GLD");
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, Bob, 1, "GLD"); }), "insufficient funds");  // 0.2 KOB
  L.Pay(kRoot, Alice, 5);
  // The main token falls by the commission of 1, from 5.2 to 4.2, and GLD falls by just the amount
  // sent, from 10 to 9.
  L.Pay(Alice, Bob, 1, "GLD");
  EXPECT_EQ(L.Balance(Alice), Units(4.2L));
  EXPECT_EQ(L.Balance(Alice, "GLD"), Units(9));
  EXPECT_EQ(L.Balance(Bob, "GLD"), Units(1));
}

TEST_F(ContractTokenTest, TransferFailures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Enough for a transfer of 1 and its commission, so that none of the refusals below can come
  // from a lack of funds.
  L.Pay(kRoot, Alice, 20);
  struct Case {
    const char* Name;
    int64_t Sender;
    std::string Params;
    std::string Error;
  };
  TDataTokenTransfer unknown;
  unknown.FromTokenID = 9999;
  unknown.ToClientID = static_cast<int32_t>(Bob);
  unknown.Amount = 1;
  const Case cases[] = {
      {"foreign holding", Bob, L.TransferParams(Alice, Bob, 1), "foreign token"},
      {"unknown holding", Alice, DataTokenTransferToParams(unknown), "unknown token"},
      {"zero amount", Alice, L.TransferParams(Alice, Bob, 0), "wrong amount"},
      {"to itself", Alice, L.TransferParams(Alice, Alice, 1), "transfer yourself"},
      {"unknown recipient", Alice, L.TransferParams(Alice, 777, 1), "unknown account"},
  };
  for (const auto& c : cases) {
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf([&] { L.Send(c.Sender, "Token", "Transfer", c.Params); }), c.Error) << c.Name;
    // Nothing may be appended by a refused transfer, whichever check stops it.
    EXPECT_EQ(L.Counts(), before) << c.Name;
  }
}

TEST_F(ContractTokenTest, FailureAfterThePaidCommissionRestoresEveryBalance) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The commission is written and both balances changed in place before the token check fails.
  L.Crowdsale(kRoot, "GLD", 1000);
  L.Pay(kRoot, Alice, 10, "GLD");
  L.Pay(kRoot, Alice, 5);
  const auto counts = L.Counts();
  const TAmount alice = L.Balance(Alice), miner = L.Balance(kMiner);
  const TAmount aliceGold = L.Balance(Alice, "GLD");
  // Alice's 5.2 main tokens cover the commission of 1, so the failure comes later, when 50 GLD are
  // asked of her 10.
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, Bob, 50, "GLD"); }), "insufficient funds");
  EXPECT_EQ(L.Counts(), counts);
  // The counts alone would not show a balance that was altered in place, so the holdings are
  // compared as well.
  EXPECT_EQ(L.Balance(Alice), alice);
  EXPECT_EQ(L.Balance(kMiner), miner);
  EXPECT_EQ(L.Balance(Alice, "GLD"), aliceGold);
  // A valid transfer after the rollback shows that later work starts from the restored balances:
  // exactly one commission is missing, not two.
  L.Pay(Alice, Bob, 5, "GLD");
  EXPECT_EQ(L.Balance(Alice), alice - Units(1));
  EXPECT_EQ(L.Balance(kMiner), miner + Units(1));
}

TEST_F(ContractTokenTest, AgentTakesItsShareOfTheCommission) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, Alice, 20);
  const int64_t agent = L.Register("agent@example.com");
  // Taken after the agent's registration, because the grant of 0.2 would otherwise appear as part
  // of its share.
  const TAmount miner = L.Balance(kMiner), agentBefore = L.Balance(agent);
  auto money = Money(Alice);
  EXPECT_EQ(InTransaction(
                [&] { money->TransferWithCommission(Alice, Bob, "KOB", 5, 1.0L, agent, 1000, 0); }),
            "");
  // A share of 1000 gives the agent a tenth of the commission: 0.1 of 1.0, with 0.9 left for the
  // miner.
  EXPECT_EQ(L.Balance(kMiner) - miner, Units(0.9L));
  EXPECT_EQ(L.Balance(agent) - agentBefore, Units(0.1L));
  // Alice pays 6, the 5 sent and the commission of 1. The agent's part comes out of the commission
  // and is not added to it.
  EXPECT_EQ(L.Balance(Alice), Units(20.2L) - Units(6));
}

TEST_F(ContractTokenTest, NoTransferPathCreatesMoneyBetweenOneHolding) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, Alice, 20);
  const TAmount before = L.Balance(Alice);
  struct Case {
    const char* Name;
    std::function<void(TContractToken&)> Call;
  };
  // The same refusal has to hold on each of the three paths, including the one where the
  // commission is split with an agent who is a different account.
  const Case cases[] = {
      {"plain", [&](TContractToken& m) { m.Transfer(Alice, Alice, "KOB", 5); }},
      {"with commission",
       [&](TContractToken& m) { m.TransferWithCommission(Alice, Alice, "KOB", 5, 1, 0, 0, 0); }},
      {"with agent",
       [&](TContractToken& m) {
         m.TransferWithCommission(Alice, Alice, "KOB", 5, 1, Bob, 1000, 0);
       }},
  };
  for (const auto& c : cases) {
    // Every case gets a contract of its own, so no state kept by one call reaches the next.
    auto money = Money(Alice);
    EXPECT_EQ(InTransaction([&] { c.Call(*money); }), "transfer yourself") << c.Name;
    EXPECT_EQ(L.Balance(Alice), before) << c.Name;
  }
}

TEST_F(ContractTokenTest, CrowdsaleCostsTheTokenPriceExceptForRoot) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "FREE", 100);
  EXPECT_EQ(L.Balance(kRoot, "FREE"), Units(100));

  // Covers the price of 2000 that an account other than root pays to the fee account for creating
  // a token.
  L.Pay(kRoot, Alice, 2100);
  const TAmount fees = L.Balance(kFees);
  L.Crowdsale(Alice, "PAID", 100);
  EXPECT_EQ(L.Balance(kFees) - fees, Units(2000));
  EXPECT_EQ(L.Balance(Alice, "PAID"), Units(100));

  // A coin: total supply 0, nothing minted.
  L.Crowdsale(kRoot, "COIN", 0);
  // A supply of 0 selects the coin type, which can be mined later; the mining test below depends
  // on this.
  EXPECT_EQ(L.Ledger.Chain<TIcoChain>().GetBySymbol("COIN").Data.TokenType, TTokenType::Coin);
}

TEST_F(ContractTokenTest, StakedAmountsDoNotPayForATokenCreation) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, Alice, 2100);
  // Alice holds 2100.2 and stakes 200, leaving 1900.2 free. The price of 2000 would fit her whole
  // balance but not the free part.
  ASSERT_EQ(Stake(Alice, 200), "");
  EXPECT_EQ(ErrorOf([&] { L.Crowdsale(Alice, "PAID", 100); }), "insufficient funds");
  // An ID of 0 means that the symbol is not known, so the failed creation left no definition.
  EXPECT_EQ(L.IcoID("PAID"), 0);
}

TEST_F(ContractTokenTest, SymbolsAreUniqueAsStored) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "ABCDEFGH", 10);
  struct Case {
    std::string Symbol;
    std::string Error;
  };
  // The order matters: AOB must be created before A0B can collide with it, as the letter O and the
  // digit 0 count as the same character.
  const Case cases[] = {
      {"ABCDEFGHX", "duplicate ico"},  // stored cut to 8 characters
      {"AOB", ""},
      {"A0B", "duplicate ico"},
      {"abc", "incorrect symbol abc"},
      {"BTC", "forbidden symbol BTC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { L.Crowdsale(kRoot, c.Symbol, 10); }), c.Error) << c.Symbol;
  }
}

TEST_F(ContractTokenTest, StakeMinimumOwnerAndDoubleUnstake) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, Alice, 30);
  EXPECT_EQ(Stake(Alice, 9), "insufficient staking size");
  EXPECT_EQ(Stake(Alice, 25), "");
  // The free part is 5.2, while the transfer needs 6 with its commission.
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, Bob, 5); }), "insufficient funds");  // 25 of 30.2 staked

  // Bob may not stake Alice's holding.
  TDataStake foreign;
  foreign.TokenID = static_cast<int32_t>(L.Holding(Alice));
  // An amount of 1 is also below the minimum, yet the error names the holding, so ownership is
  // tested before the size.
  foreign.Amount = 1;
  EXPECT_EQ(ErrorOf([&] { L.Send(Bob, "Token", "Stake", DataStakeToParams(foreign)); }),
            "foreign token");

  // Read straight after the refused stake, which added nothing, so the last block is Alice's stake
  // of 25.
  const int64_t staking = L.Ledger.Chain<TStakingChain>().GetCount() - 1;
  TDataUnstake unstake;
  unstake.StakingID = static_cast<int32_t>(staking);
  EXPECT_EQ(ErrorOf([&] { L.Send(Bob, "Token", "Unstake", DataUnstakeToParams(unstake)); }),
            "invalid staking account");
  L.Send(Alice, "Token", "Unstake", DataUnstakeToParams(unstake));
  // The first unstake closed the stake, and repeating it must not free the same amount twice.
  EXPECT_EQ(ErrorOf([&] { L.Send(Alice, "Token", "Unstake", DataUnstakeToParams(unstake)); }),
            "already unstake");
  // A stake that does not exist gets the same answer as one that belongs to somebody else.
  unstake.StakingID = 999;
  EXPECT_EQ(ErrorOf([&] { L.Send(Alice, "Token", "Unstake", DataUnstakeToParams(unstake)); }),
            "invalid staking account");
  // The same transfer that failed while 25 were staked now passes, which shows that the unstake
  // freed them.
  L.Pay(Alice, Bob, 5);
}

TEST(ContractTokenNetworkTest, MainnetStakeMinimum) {
  // Built by hand because the fixture uses the default network. No Hold member exists here, so the
  // lock on the next line is what covers the calls.
  TContractLedger L("mainnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Bootstrap();
  L.Pay(kRoot, kFees, 200000);
  TDataStake data;
  data.TokenID = static_cast<int32_t>(L.Holding(kFees));
  data.DelegateAccountID = static_cast<int32_t>(kMiner);
  // One token below the limit; the second request at exactly 100000 shows that the limit itself is
  // accepted.
  data.Amount = 99999;
  EXPECT_EQ(ErrorOf([&] { L.Send(kFees, "Token", "Stake", DataStakeToParams(data)); }),
            "insufficient staking size");
  data.Amount = 100000;
  EXPECT_EQ(ErrorOf([&] { L.Send(kFees, "Token", "Stake", DataStakeToParams(data)); }), "");
  // Mainnet gives no registration grant, only the holding.
  const int64_t fresh = L.Register("fresh@example.com");
  // The holding must exist even with a balance of zero; the ID 0 would mean that there is none.
  EXPECT_NE(L.Holding(fresh), 0);
  EXPECT_EQ(L.Balance(fresh), Units(0));
}

TEST_F(ContractTokenTest, ReferralBonusFailureKeepsTheStake) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t referred = L.Register("referred@example.com", static_cast<int32_t>(Alice));
  L.Pay(kRoot, referred, 200);
  // The testnet pool (4098) does not exist here: the bonus fails, the stake stands.
  EXPECT_EQ(Stake(referred, 100, 90), "");
  // The staking state is looked up by holding ID, not by account or stake ID.
  EXPECT_EQ(L.Ledger.Chain<TStateStakingChain>().Get(L.Holding(referred)).Data.Amount, Units(100));
  EXPECT_EQ(GetAccountReferrer(L.Ledger, referred), Alice);
}

TEST(ContractTokenReferralTest, BrokenLedgerInTheBonusIsNotSwallowed) {
  // A refused bonus leaves the stake standing; a broken ledger met while paying it must fail
  // the whole request instead of committing a half-written holding.
  TContractLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The set-up is written out instead of calling Bootstrap, because the referrer has to register
  // before the main token exists. Root must come first to get its fixed ID.
  ASSERT_EQ(L.Register("root@example.com"), kRoot);
  const int64_t referrer = L.Register("early@example.com");  // before the main token: no holding
  L.Crowdsale(kRoot, "KOB", 1000000000.0L);
  const int64_t miner = L.Register("miner@example.com");
  L.Core->SetMiner(miner, L.Keys.at(miner));
  const int64_t staker = L.Register("staker@example.com", static_cast<int32_t>(referrer));
  // Has to come before the spoiled state below: the staker's holding already exists, so the bonus
  // to the referrer is the first to need a new one.
  L.Pay(kRoot, staker, 100);

  // One balance state too many: the next new holding cannot be written in step.
  L.Ledger.StartTransaction();
  // A balance state is normally added together with its holding under the same ID. This lone one
  // shifts the numbering, so the next pair no longer matches.
  auto extra = TStateTokenChain::NewBlock();
  L.Ledger.Chain<TStateTokenChain>().Add(extra);
  L.Ledger.CommitTransaction();
  L.Ledger.ApplyUpdates();

  // Counted after the extra state is committed, so the comparison at the end covers the stake
  // request alone.
  const auto counts = L.Counts();
  TDataStake data;
  data.TokenID = static_cast<int32_t>(L.Holding(staker));
  data.Amount = 10;
  data.DelegateAccountID = static_cast<int32_t>(miner);
  data.StakeDays = 90;
  EXPECT_EQ(ErrorOf([&] { L.Send(staker, "Token", "Stake", DataStakeToParams(data)); }),
            "state record out of step with its entity");
  // Even the stake, which was valid by itself, must be gone, in contrast to the refused bonus in
  // the test before.
  EXPECT_EQ(L.Counts(), counts);
}

TEST_F(ContractTokenTest, OnlyTheDefinitionOwnerMines) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "MCOIN", 0);
  TDataMineToken data;
  data.IcoID = static_cast<int32_t>(L.IcoID("MCOIN"));
  data.ToClientID = static_cast<int32_t>(Bob);
  data.Amount = 50;
  EXPECT_EQ(ErrorOf([&] { L.Send(Bob, "Token", "Mine", DataMineTokenToParams(data)); }),
            "only owner can");
  L.Send(kRoot, "Token", "Mine", DataMineTokenToParams(data));
  EXPECT_EQ(L.Balance(Bob, "MCOIN"), Units(50));
  // The main token was created with a supply and is no coin, so mining it is refused even to the
  // account that created it.
  data.IcoID = static_cast<int32_t>(L.IcoID("KOB"));
  EXPECT_EQ(ErrorOf([&] { L.Send(kRoot, "Token", "Mine", DataMineTokenToParams(data)); }),
            "unknown coin");
}

TEST_F(ContractTokenTest, TokenFeeNeedsTheOwnerOrTheFeeAccount) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "FEE", 100);
  TDataIcoFee data;
  data.IcoID = static_cast<int32_t>(L.IcoID("FEE"));
  data.AccountID = static_cast<int32_t>(Alice);
  data.InnerFee = 1.5L;
  const std::string params = DataIcoFeeToParams(data);

  // Sender 0 signs with any key it likes: it is never the owner.
  const auto anonymous =
      SignRequest(L.MakeRequest(0, "Token", "SetTokenFee", params), 0, test::PoolKey(20));
  // The signature itself matches the request, but sender 0 names no account and gains no right
  // from it.
  EXPECT_EQ(ErrorOf([&] { L.Execute(anonymous); }), "only owner can");
  EXPECT_EQ(ErrorOf([&] { L.Send(Bob, "Token", "SetTokenFee", params); }), "only owner can");
  // No fee account is set yet, so the right is still with root, who created the token. This call
  // hands it to Alice.
  L.Send(kRoot, "Token", "SetTokenFee", params);
  EXPECT_NE(L.Holding(Alice, "FEE"), 0);  // the fee account got a holding
  // Now the fee account decides, the owner no longer.
  EXPECT_EQ(ErrorOf([&] { L.Send(kRoot, "Token", "SetTokenFee", params); }), "only owner can");
  L.Send(Alice, "Token", "SetTokenFee", params);
}

TEST_F(ContractTokenTest, NewHoldingTakesTheRecipientsOwnLatestAddress) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TDataSetAddress address;
  address.AccountID = static_cast<int32_t>(Bob);
  // The address is built from Bob's own account ID, and Bob sets it himself before any ADR exists.
  address.Address = TAddress::FromString(EncodeCode(static_cast<uint64_t>(Bob)));
  L.Send(Bob, "Accounts", "SetAddress", DataSetAddressToParams(address));
  L.Crowdsale(kRoot, "ADR", 100);
  L.Pay(kRoot, Alice, 10);
  auto money = Money(kRoot);
  // Bob has no ADR holding yet, so the transfer creates one, and that is the moment when the
  // address is copied into it.
  ASSERT_EQ(InTransaction([&] { money->Transfer(kRoot, Bob, "ADR", 1); }), "");
  const auto holding = L.Ledger.Chain<TOwnedTokenChain>().Get(L.Holding(Bob, "ADR"));
  EXPECT_EQ(holding.Data.Address, address.Address);
}

TEST_F(ContractTokenTest, AwardPaysHoldersInProportion) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // With no decimals, a balance is a plain count of tokens and the shares below come out whole.
  L.Crowdsale(kRoot, "HLD", 1000, 0);
  L.Pay(kRoot, Alice, 30, "HLD");
  L.Pay(kRoot, Bob, 70, "HLD");
  L.Crowdsale(kRoot, "AWD", 1000, 0);
  auto money = Money(kRoot);
  // Root created HLD and is no holder of it.
  ASSERT_EQ(InTransaction([&] { money->Award("HLD", "AWD", kRoot, 10); }), "");
  // Alice has 30 of the 100 tokens held outside root, so she gets 3 of 10, and Bob gets 7. Had
  // root's remaining 900 counted, her share would be just 0.3.
  EXPECT_EQ(L.Balance(Alice, "AWD"), 3u);
  EXPECT_EQ(L.Balance(Bob, "AWD"), 7u);
  const auto royalty = L.Ledger.Chain<TRoyaltyChain>().GetLastBlock();
  EXPECT_EQ(royalty.Data.Royalty, 10u);
  // The royalty record names the holding that paid, root's AWD, and not the token whose holders
  // were paid.
  EXPECT_EQ(royalty.Data.TokenID, L.Holding(kRoot, "AWD"));
}

TEST_F(ContractTokenTest, BurnByTheDefinitionOwnerFromAnotherHolding) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Crowdsale(kRoot, "BRN", 100);
  L.Pay(kRoot, Alice, 10, "BRN");
  TDataTokenBurn burn;
  burn.FromTokenID = static_cast<int32_t>(L.Holding(Alice, "BRN"));
  burn.Amount = 4;
  // Bob neither holds these tokens nor created them. Root does not hold them either, but created
  // BRN, which is enough for the burn below.
  EXPECT_EQ(ErrorOf([&] { L.Send(Bob, "Token", "Burn", DataTokenBurnToParams(burn)); }),
            "foreign token");
  L.Send(kRoot, "Token", "Burn", DataTokenBurnToParams(burn));
  EXPECT_EQ(L.Balance(Alice, "BRN"), Units(6));
}

}  // namespace
}  // namespace norvex

namespace norvex {
namespace {

// A smaller set-up for the owner's rights, with one token OWN and 10 of it at Alice. The account
// constants come from the unnamed namespace above, which is the same one throughout a translation
// unit.
class ContractTokenOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.Bootstrap();
    Alice = L.Register("alice@example.com");
    L.Crowdsale(kRoot, "OWN", 100);
    L.Pay(kRoot, Alice, 10, "OWN");
  }
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Alice = 0;
};

TEST_F(ContractTokenOwnerTest, DetailAndForgingBelongToTheDefinitionOwner) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TDataIcoDetail detail;
  detail.IcoID = L.IcoID("OWN");
  detail.Price = 2.5L;
  // Differs from the valid request in its price alone, so the refusal can have no other reason.
  TDataIcoDetail negative = detail;
  negative.Price = -1;
  TDataTokenForging forging;
  // The source is Alice's holding in both forging cases; what changes between them is who signs.
  forging.FromTokenID = static_cast<int32_t>(L.Holding(Alice, "OWN"));
  forging.ToClientID = static_cast<int32_t>(kFees);
  forging.Amount = 3;
  struct Case {
    const char* Name;
    int64_t Sender;
    std::string Method;
    std::string Params;
    std::string Error;
  };
  // The refused requests stand before the accepted ones, so the state checked at the end comes
  // from the two successes.
  const Case cases[] = {
      {"detail by another", Alice, "SetTokenDetail", DataIcoDetailToParams(detail),
       "only owner can"},
      {"negative price", kRoot, "SetTokenDetail", DataIcoDetailToParams(negative), "wrong amount"},
      {"forging by the holder", Alice, "Forging", DataTokenForgingToParams(forging),
       "foreign token"},
      {"detail by the owner", kRoot, "SetTokenDetail", DataIcoDetailToParams(detail), ""},
      // The owner moves tokens out of any holding of its token.
      {"forging by the owner", kRoot, "Forging", DataTokenForgingToParams(forging), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { L.Send(c.Sender, "Token", c.Method, c.Params); }), c.Error) << c.Name;
  // Exactly one forging of 3 took effect: 10 - 3 leaves 7, and the fee account has the 3.
  EXPECT_EQ(L.Balance(Alice, "OWN"), Units(7));
  EXPECT_EQ(L.Balance(kFees, "OWN"), Units(3));
  // 2.5 has an exact binary form, so the stored price can be compared for equality after its way
  // through the request's text.
  EXPECT_EQ(L.Queries->Tokens().GetBySymbol("OWN").FiatPrice, 2.5L);
}

}  // namespace
}  // namespace norvex
