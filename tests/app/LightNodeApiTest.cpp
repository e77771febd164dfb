// A full node's answers to light nodes, read back by the light-node client's own parsers: what a
// light node would see of an account, and what it is refused.
#include "app/LightNodeApi.h"

#include <gtest/gtest.h>

#include <map>

#include "app/AppTestSupport.h"
#include "app/LightNodeClient.h"
#include "app/NullAppCore.h"
#include "blockchain/Contracts.h"
#include "blockchain/Transfer.h"
#include "contracts/PaymentTypes.h"
#include "lib/Encodings.h"

namespace norvex::test {
namespace {

using TParams = std::map<std::string, std::string>;

// Starts its tests from a ledger with two accounts and one token of two decimals. The mint gives
// Alice 100000 units (1000.00) and she passes 30000 (300.00) to Bob, so her holding ends at 70000,
// read back as 700.00. Requests go straight to LightNodeAnswer, without HTTP, and the text it
// returns goes to the client's static parsers.
class LightNodeApiTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Alice = T.AddAccount("alice@mail.test", "alice-pass", TQueryLedger::KeyOf(7), "ALICE-ADDR");
    Bob = T.AddAccount("bob@mail.test", "pw", {}, "BOB-ADDR");
    Kob = T.AddToken(Alice, "KOB", TTokenType::Coin, 2, 0);
    AliceKob = T.AddHolding(Alice, Kob, 0);
    BobKob = T.AddHolding(Bob, Kob, 0);
    // The mint must come first: the transfer to Bob takes Alice's balance and her previous block
    // from what the mint left in Balance and Last.
    Mint = Move(0, AliceKob, 100000);
    ToBob = Move(AliceKob, BobKob, 30000);
    // Runs after the last write. The payments test adds more blocks and so calls it again before
    // asking.
    T.Reindex();
  }
  // A transfer that links both holdings' lists, as the token contract writes it.
  int64_t Move(int64_t From, int64_t To, TAmount Delta) {
    // Held from the count read below to the master chain entry, so the block's time, its id and
    // both appends belong together.
    const std::lock_guard chainsLock(T.L.Monitor());
    auto& chain = T.L.Chain<TTransferChain>();
    auto t = TTransferChain::NewBlock();
    t.Status = 1;
    // One minute per block already in the chain, so a later transfer has a later date, which the
    // history test compares.
    t.TimeEvent.Data = 1700000000 + chain.GetCount() * 60;
    t.Data.Delta = Delta;
    // Balances change before the block is filled, because it records what both sides have after
    // the transfer. From 0 is a mint, with no sending balance to reduce.
    if (From != 0) Balance[From] -= Delta;
    Balance[To] += Delta;
    // The third value is the holding's previous transfer, 0 if it has none. ToBob gets {AliceKob,
    // 70000, Mint} and {BobKob, 30000, 0}.
    t.Data.Tkn[0] = {From, From == 0 ? 0 : Balance[From], Last[From]};
    t.Data.Tkn[1] = {To, Balance[To], Last[To]};
    const int64_t id = chain.Add(t);
    T.L.Chain<TMasterChain>().AddBlock(chain.ID(), t);
    // Moves on only after the block is written, since the block had to point at the earlier one.
    // Holding 0 is left out, so the sender side of a mint keeps 0 as its previous block.
    if (From != 0) Last[From] = id;
    Last[To] = id;
    return id;
  }
  std::string Body(const std::string& Path, const TParams& Params) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a wrong status the text still goes on to the parser.
    const TLightApiAnswer answer = LightNodeAnswer(Q, Core, Path, Params);
    EXPECT_EQ(answer.Status, 200) << Path << ": " << answer.Body;
    return answer.Body;
  }

  int64_t Alice = 0, Bob = 0, Kob = 0, AliceKob = 0, BobKob = 0, Mint = 0, ToBob = 0;
  // Raw units by holding id, not by account id.
  std::map<int64_t, TAmount> Balance;
  std::map<int64_t, int64_t> Last;
  TNullAppCore Core;
};

TEST_F(LightNodeApiTest, AccountByEmailOrKeyCarriesWhatTheSignInChecks) {
  TAccountData byEmail;
  // The email is found whatever its case and comes back as stored. The referrer goes in as an
  // address and comes back as Bob's account number.
  TLightNodeClient::ParseAccountData(
      Body("/api/lightnode/accountdata", {{"email", "ALICE@mail.test"}, {"referrer", "BOB-ADDR"}}),
      true, byEmail);
  EXPECT_EQ(byEmail.Account, Alice);
  EXPECT_EQ(byEmail.Address, "ALICE-ADDR");
  EXPECT_EQ(byEmail.Email, "alice@mail.test");
  EXPECT_EQ(byEmail.Referrer, Bob);
  EXPECT_EQ(byEmail.PubKey, BytesToBase64(TQueryLedger::KeyOf(7), false));
  // The hash the sign-in compares with the password's; never the password.
  EXPECT_EQ(byEmail.PassHash, TBlockHash::Create("alice-pass", 10).ToString());

  // Looking the account up by key must lead to the same account and the same hash as by email.
  TAccountData byKey;
  TLightNodeClient::ParseAccountData(
      Body("/api/lightnode/pubkeydata", {{"pubkey", Base64UrlEncode(TQueryLedger::KeyOf(7))}}),
      false, byKey);
  EXPECT_EQ(byKey.Account, Alice);
  EXPECT_EQ(byKey.PassHash, byEmail.PassHash);
}

TEST_F(LightNodeApiTest, UnknownAccountsAnswerAccountZeroNotAnError) {
  // Covers an unknown email with no referrer and with a referrer number that does not exist, then
  // an unknown key and an empty one. Body also checks that these answer with status 200.
  const struct {
    std::string Path;
    TParams Params;
  } rows[] = {
      {"/api/lightnode/accountdata", {{"email", "nobody@mail.test"}, {"referrer", "0"}}},
      {"/api/lightnode/accountdata", {{"email", "nobody@mail.test"}, {"referrer", "99999"}}},
      {"/api/lightnode/pubkeydata", {{"pubkey", Base64UrlEncode(TQueryLedger::KeyOf(8))}}},
      {"/api/lightnode/pubkeydata", {{"pubkey", ""}}},
  };
  for (const auto& row : rows) {
    TAccountData data;
    // A value the parser has to overwrite: if it left the field alone, the 5 would fail the check
    // below.
    data.Account = 5;
    TLightNodeClient::ParseAccountData(Body(row.Path, row.Params),
                                       row.Path.ends_with("accountdata"), data);
    EXPECT_EQ(data.Account, 0) << row.Path;
    EXPECT_EQ(data.PubKey, "");
    EXPECT_EQ(data.PassHash, "");
    EXPECT_EQ(data.Referrer, 0);
  }
  // An unknown number, an unknown address, zero and a negative number all count as accounts with
  // nothing in them, not as bad requests.
  for (const char* who : {"99999", "NO-SUCH-ADDR", "0", "-1"}) {
    EXPECT_TRUE(TLightNodeClient::ParseBalances(
                    Body(std::string("/api/account/") + who, {{"type", "balance"}}))
                    .empty())
        << who;
    EXPECT_TRUE(TLightNodeClient::ParseTransactions(
                    Body(std::string("/api/account/") + who, {{"type", "transactions"}}))
                    .empty());
  }
  TTokenData token;
  TLightNodeClient::ParseTokenData(
      Body("/api/lightnode/tokendata", {{"symbol", "KOB"}, {"address", "NO-SUCH-ADDR"}}), token);
  EXPECT_EQ(token.AccountID, 0);
  EXPECT_EQ(token.TokenID, 0);
}

TEST_F(LightNodeApiTest, BalancesHistoryAndTransferTargetOfAnAccount) {
  // By number, as the wallet asks, and by address.
  for (const std::string& who : {std::to_string(Alice), std::string("ALICE-ADDR")}) {
    const TBalances balances = TLightNodeClient::ParseBalances(
        Body(std::string("/api/account/") + who, {{"type", "balance"}}));
    ASSERT_EQ(balances.size(), 1u) << who;
    EXPECT_EQ(balances[0].Symbol, "KOB");
    EXPECT_EQ(balances[0].Amount, 700.0L);
    EXPECT_EQ(balances[0].AvailableAmount, 700.0L);
    // TokenID is the id of the account's holding, not of the token itself, which would be Kob.
    EXPECT_EQ(balances[0].TokenID, AliceKob);
    EXPECT_EQ(balances[0].Address, "ALICE-ADDR");
  }
  // Newest first: row 0 is the transfer to Bob, negative because it left the account, and row 1 is
  // the mint. Address names the other side.
  const TTransactions rows = TLightNodeClient::ParseTransactions(
      Body("/api/account/" + std::to_string(Alice), {{"type", "transactions"}}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Amount, -300.0L);
  EXPECT_EQ(rows[0].Address, "BOB-ADDR");
  EXPECT_EQ(rows[0].Hash.size(), 64u);
  EXPECT_EQ(rows[1].Amount, 1000.0L);
  EXPECT_EQ(rows[1].Address, "") << "minted from no holding";
  EXPECT_GT(rows[0].Date, rows[1].Date);

  TTokenData token;
  TLightNodeClient::ParseTokenData(
      Body("/api/lightnode/tokendata", {{"symbol", "KOB"}, {"address", "BOB-ADDR"}}), token);
  EXPECT_EQ(token.AccountID, Bob);
  EXPECT_EQ(token.TokenID, BobKob);
}

TEST_F(LightNodeApiTest, ListAnswersReadAsTheClientExpects) {
  const auto [payments, contract] = TLightNodeClient::ParsePayments(
      Body("/api/lightnode/paymentsdata", {{"account", std::to_string(Alice)}}));
  EXPECT_TRUE(payments.empty());
  EXPECT_EQ(contract, 0) << "no payment contract in this ledger";
  const auto [stakes, info] = TLightNodeClient::ParseStakings(
      Body("/api/lightnode/stakingsdata", {{"account", std::to_string(Alice)}}));
  EXPECT_TRUE(stakes.empty());
  EXPECT_EQ(info.Amount, 0.0L);
  TLightCoinData coin;
  // Set to 9 so that the 0 below shows the answer was read into it.
  coin.MaxBet = 9;
  TLightNodeClient::ParseCoinGameData(Body("/api/lightnode/coingamedata", {{"symbol", "KOB"}}),
                                      coin);
  EXPECT_EQ(coin.MaxBet, 0) << "no coin game in this ledger";
  EXPECT_EQ(coin.ContractID, 0);
  // The path the client probes to find out whether a host is alive.
  EXPECT_EQ(LightNodeAnswer(Q, Core, "/api/v", {}).Status, 200);
}

// The payments and the coin game's limit as the account's own full node would find them.
TEST_F(LightNodeApiTest, PaymentsAndCoinGameOfALedgerThatHasThem) {
  // Bob owns the payment contract and the shop, Alice the coin game. Her 700 KOB are therefore the
  // bank that limits the bets.
  const int64_t payments = T.AddContract(Bob, "Payments", "system://payments");
  const int64_t shop = T.AddContract(Bob, "Shop", "user://shop");
  const int64_t coin = T.AddContract(Alice, "Coin", "system://coin.games");
  {
    const std::lock_guard chainsLock(T.L.Monitor());
    TPaymentData p{};
    p.DataType = 154;
    p.Invoice = 77;
    p.Amount = 25000000000;  // 2.5 with 10 decimals
    p.Currency = TCurrency::FromString("KOB");
    // Two contracts are involved: the shop is the one being paid, while the result block below
    // belongs to the payment contract. The seller in the answer is the shop's owner.
    p.ContractID = shop;
    auto r = TContractsResultChain::NewBlock();
    r.Status = 1;
    r.TimeEvent.Data = 1700000000;
    r.Data.ContractID = payments;
    // Makes the payment Alice's. Bob's own list stays empty at the end although he owns both
    // contracts.
    r.Data.AccountID = Alice;
    r.Data.Identity = TIdentity::FromString("pay-1");
    r.Data.ResultData = p.ToResultData();
    T.L.Chain<TContractsResultChain>().Add(r);
    T.L.Chain<TMasterChain>().AddBlock(T.L.Chain<TContractsResultChain>().ID(), r);
  }
  T.Reindex();
  const auto [rows, contract] = TLightNodeClient::ParsePayments(
      Body("/api/lightnode/paymentsdata", {{"account", std::to_string(Alice)}}));
  EXPECT_EQ(contract, payments);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].PaymentIdentity, "pay-1");
  EXPECT_EQ(rows[0].Status, TPaymentStatus::UNPAID);
  // Payment amounts are scaled by 10 decimals even though KOB itself has two.
  EXPECT_EQ(rows[0].Amount, 2.5L);
  EXPECT_EQ(rows[0].CurrencySymbol, "KOB");
  EXPECT_EQ(rows[0].PaymentContractName, "Shop");
  EXPECT_EQ(rows[0].SellerID, Bob);
  EXPECT_TRUE(rows[0].CanPay);
  EXPECT_TRUE(TLightNodeClient::ParsePayments(
                  Body("/api/lightnode/paymentsdata", {{"account", std::to_string(Bob)}}))
                  .first.empty());

  // 700 / 40 is 17.5 and the limit keeps the whole part, 17. Bob's 300 KOB would have given 7.
  TLightCoinData game;
  TLightNodeClient::ParseCoinGameData(Body("/api/lightnode/coingamedata", {{"symbol", "KOB"}}),
                                      game);
  EXPECT_EQ(game.ContractID, coin);
  EXPECT_EQ(game.MaxBet, 17) << "a 40th of the bank's 700 KOB";
}

TEST_F(LightNodeApiTest, RequestsItDoesNotServeAreRefused) {
  // One character over the limit, used both as a path segment and as a parameter.
  const std::string longText(kMaxLightApiParam + 1, 'A');
  const struct {
    std::string Path;
    TParams Params;
    int Status;
  } rows[] = {
      {"/api/lightnode/nothing", {}, 404},
      {"/api/account/1/more", {{"type", "balance"}}, 404},
      {"/api/account/", {{"type", "balance"}}, 404},
      {"/api/account/1", {{"type", "stakes"}}, 400},
      {"/api/account/1", {}, 400},
      {"/api/account/" + longText, {{"type", "balance"}}, 400},
      {"/api/lightnode/accountdata", {}, 400},
      {"/api/lightnode/accountdata", {{"email", longText}}, 400},
      {"/api/lightnode/paymentsdata", {{"account", "1x"}}, 400},
      {"/api/lightnode/stakingsdata", {{"account", ""}}, 400},
      {"/api/lightnode/tokendata", {{"symbol", "KOB"}}, 400},
  };
  // An unknown path gives 404 even with good parameters, and a known path with a missing or bad
  // parameter gives 400. The account parameter must be a number as a whole, so "1x" is refused.
  for (const auto& row : rows)
    EXPECT_EQ(LightNodeAnswer(Q, Core, row.Path, row.Params).Status, row.Status) << row.Path;
}

}  // namespace
}  // namespace norvex::test
