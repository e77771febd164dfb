/*
 * Plays the coin and dice contracts through a test ledger with fixed draws and checks what each
 * request leaves behind: the result record, the balances and the blocks. The fixture gives the
 * root account a large stake, from which it acts as the bank, and gives the player a small one. A
 * helper first queues the draw that decides the outcome and then sends the play, because the
 * contract takes the draw while the request runs. Balances carry over from play to play within a
 * test, so checks compare snapshots taken around a play, not absolute sums.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "GameLedger.h"
#include "blockchain/Master.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/ValidatorChain.h"
#include "contracts/ContractSystemCoin.h"
#include "contracts/ContractSystemDice.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

class GameContractsTest : public ::testing::Test {
 protected:
  // The order matters: the player must be registered before being paid, and the crowdsales must
  // fill the root account before it can hand out 100 TEV and 100 HVN. Several cases rest on those
  // 100, for example a bet of exactly 100 TEV.
  void SetUp() override {
    L.Bootstrap();
    Player = L.Register("player@example.com");
    L.Crowdsale(TContractLedger::kRoot, "TEV", 1000000.0L);
    L.Crowdsale(TContractLedger::kRoot, "HVN", 1000000.0L);
    L.Pay(TContractLedger::kRoot, Player, 10);
    L.Pay(TContractLedger::kRoot, Player, 100, "TEV");
    L.Pay(TContractLedger::kRoot, Player, 100, "HVN");
  }

  // Player, Bank and Fees are in the symbol asked for, while PlayerKob and Miner are in KOB
  // whatever the symbol, since the miner commission is charged in KOB.
  struct TBalances {
    TAmount Player, Bank, Fees, PlayerKob, Miner;
  };
  TBalances Balances(const std::string& Symbol) {
    return {L.Balance(Player, Symbol), L.Balance(TContractLedger::kRoot, Symbol),
            L.Balance(TContractLedger::kFees, Symbol), L.Balance(Player, "KOB"),
            L.Balance(TContractLedger::kMiner, "KOB")};
  }

  // Tosses with a draw that makes the coin land on Side.
  void Toss(int64_t Coin, uint8_t Side, const std::string& BetSide, const std::string& Bet,
            const std::string& Currency = "TEV") {
    // The second is part of the salt, so it has to be taken right before the draw is worked out.
    // With a salt of 7, side 0 queues 1 (7 + 1 is even) and side 1 queues 0 (7 + 0 is odd).
    // Assigning Ints replaces the queue, so a draw that an earlier refused play never used cannot
    // decide this toss.
    const int32_t second = FreshSecond();
    const auto salt = static_cast<uint32_t>(Player + second);
    // Odd values are head: with no stopwatch offset and millisecond, salt + draw even.
    L.Draws->Ints = {(salt + (Side == 0 ? 0u : 1u)) % 2};
    L.Play(Player, Coin, "DoGame", {"coin-identity", BetSide, Bet, Currency});
  }

  // For ledger balances only; amounts inside a game result are compared through GameUnits.
  static TAmount U(long double Whole) { return TContractLedger::Units(Whole); }

  // Declared before Hold, which locks this ledger's monitor: members are destroyed in reverse
  // order, so the lock is released while the ledger still exists.
  TGameLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Player = 0;
};

TEST_F(GameContractsTest, CoinWinAndLossMoveTheBetFeeAndCommission) {
  // The fixture's Hold already has this monitor on the same thread, so the monitor must allow
  // repeated locking by its owner.
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t coin = L.AddContract("system://coin.games");
  TBalances before = Balances("TEV");
  Toss(coin, 1, "1", "10");
  auto result = L.LastResultAs<TResultCoinData>();
  // Stops the test if the queued draw did not give the wanted side, as every amount below depends
  // on it.
  ASSERT_EQ(result.WinSide, 1);
  EXPECT_EQ(result.ErrorCode, 0);
  EXPECT_EQ(result.DataType, 58);
  EXPECT_EQ(result.BetChoice, 1);
  EXPECT_EQ(result.BetAmount, TGameLedger::GameUnits(10));
  EXPECT_EQ(result.WinAmount, TGameLedger::GameUnits(9.8L));
  EXPECT_EQ(result.Currency.ToString(), "TEV");
  EXPECT_EQ(L.LastResult().Data.ContractID, coin);
  EXPECT_EQ(L.LastResult().Data.AccountID, Player);
  EXPECT_EQ(L.LastResult().Data.Identity.ToString(), "coin-identity");
  TBalances after = Balances("TEV");
  // The stake stays with the player on a win: 0.4 goes to the fee account and 9.8 comes from the
  // bank, a net gain of 9.4 on a bet of 10.
  EXPECT_EQ(after.Player, before.Player - U(0.4L) + U(9.8L));
  EXPECT_EQ(after.Fees, before.Fees + U(0.4L));
  EXPECT_EQ(after.Bank, before.Bank - U(9.8L));
  EXPECT_EQ(after.PlayerKob, before.PlayerKob - U(1));
  EXPECT_EQ(after.Miner, before.Miner + U(1));

  before = after;
  Toss(coin, 0, "1", "10");
  result = L.LastResultAs<TResultCoinData>();
  ASSERT_EQ(result.WinSide, 0);
  EXPECT_EQ(result.ErrorCode, 0);
  EXPECT_EQ(result.WinAmount, 0u);
  after = Balances("TEV");
  // On a loss the whole bet goes to the bank and no fee is taken, but the KOB commission is still
  // due.
  EXPECT_EQ(after.Player, before.Player - U(10));
  EXPECT_EQ(after.Bank, before.Bank + U(10));
  EXPECT_EQ(after.Fees, before.Fees);
  EXPECT_EQ(after.PlayerKob, before.PlayerKob - U(1));

  // A side other than 0 or 1 plays and loses.
  Toss(coin, 0, "2", "1");
  EXPECT_EQ(L.LastResultAs<TResultCoinData>().ErrorCode, 0);
  EXPECT_EQ(L.LastResultAs<TResultCoinData>().WinAmount, 0u);
}

TEST_F(GameContractsTest, CoinTevPaysItsCommissionAccountOrNone) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t tev = L.AddContract("system://coin.tev");
  TBalances before = Balances("TEV");
  Toss(tev, 0, "0", "10");
  EXPECT_EQ(L.LastResultAs<TResultCoinData>().WinAmount, TGameLedger::GameUnits(9.8L));
  TBalances after = Balances("TEV");
  EXPECT_EQ(after.Player, before.Player + U(9.8L));  // no fee without a commission contract
  EXPECT_EQ(after.PlayerKob, before.PlayerKob);      // no miner commission

  // The commission record is the root's, like the bank: the bank's fee to itself moves nothing.
  L.AddContract("system://coin.commission.tev");
  before = Balances("TEV");
  Toss(tev, 1, "0", "10");
  EXPECT_EQ(L.LastResultAs<TResultCoinData>().ErrorCode, 0);
  after = Balances("TEV");
  EXPECT_EQ(after.Player, before.Player - U(10));
  EXPECT_EQ(after.Bank, before.Bank + U(10));
  Toss(tev, 0, "0", "10");
  // With the commission contract in place the same win nets 9.4, where it brought the full 9.8
  // before.
  EXPECT_EQ(Balances("TEV").Player, after.Player - U(0.4L) + U(9.8L));
}

// Each refused step leaves its code and what was read, undoes its changes, and the request
// itself succeeds.
TEST_F(GameContractsTest, CoinErrorCodes) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t coin = L.AddContract("system://coin.games");
  const int64_t tev = L.AddContract("system://coin.tev");
  // BetAmount is what the result must record: 0 when the play is refused before an amount was
  // read, the amount itself when a later check refuses it.
  struct Case {
    int64_t Contract;
    std::vector<std::string> Params;
    uint8_t ErrorCode;
    TAmount BetAmount;
  };
  // Only the last row is really played. It stays last because the rows before it count on the
  // player still holding exactly 100 TEV.
  const Case cases[] = {
      {coin, {"id", "0", "10"}, 1, 0},
      {coin, {"id", "0", "10", ""}, 1, 0},
      {coin, {"id", "0", "10", "TEVTEVX"}, 1, 0},  // longer than the ticker field
      {coin, {"id", "0", "ten", "TEV"}, 2, 0},
      {coin, {"id", "0", "0.5", "TEV"}, 2, TGameLedger::GameUnits(0.5L)},
      {tev, {"id", "0", "0.5", "TEV"}, 2, TGameLedger::GameUnits(0.5L)},
      {coin, {"id", "0", "100", "TEV"}, 2, TGameLedger::GameUnits(100)},  // 100 + 1 not covered
      {coin, {"id", "x", "10", "TEV"}, 3, TGameLedger::GameUnits(10)},
      {coin, {"id", "0", "10", "NOPE"}, 2, TGameLedger::GameUnits(10)},
      {tev, {"id", "0", "100", "TEV"}, 0, TGameLedger::GameUnits(100)},  // Tev: the bet alone
  };
  for (const Case& c : cases) {
    const int64_t masters = L.Ledger.Chain<TMasterChain>().GetCount();
    const TBalances before = Balances("TEV");
    // Any value will do here, since no row checks which side wins.
    L.Draws->Ints = {1};
    L.Play(Player, c.Contract, "DoGame", c.Params);
    const auto result = L.LastResultAs<TResultCoinData>();
    EXPECT_EQ(result.ErrorCode, c.ErrorCode) << c.Params.size() << " " << c.Params.back();
    EXPECT_EQ(result.BetAmount, c.BetAmount) << c.Params.back();
    if (c.ErrorCode != 0) {
      EXPECT_EQ(result.WinAmount, 0u);
      EXPECT_EQ(Balances("TEV").Player, before.Player);
      // The raw request, the result and the validator block.
      EXPECT_EQ(L.Ledger.Chain<TMasterChain>().GetCount(), masters + 3);
    }
  }
  // A negative amount and an unknown method raise out of the request, unlike the refusals above,
  // which are recorded as codes in a request that succeeds.
  EXPECT_RAISES(L.Play(Player, coin, "DoGame", {"id", "0", "-5", "TEV"}), Exception,
                "-5 is negative value");
  EXPECT_RAISES(L.Play(Player, coin, "Toss", {"id"}), ERequireException, "unknown call Toss");
}

TEST_F(GameContractsTest, CoinBankMustHoldFortyBets) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t coin = L.AddContract("system://coin.games");
  for (const auto& [symbol, bank, code] :
       {std::tuple{"BKA", 399.0L, 6}, std::tuple{"BKB", 400.0L, 0}}) {
    // Paying 50 on to the player leaves the bank with 399 or 400. A bet of 10 needs 40 times 10,
    // so 399 is refused with code 6 and exactly 400 is enough. A new symbol for each round keeps
    // the two banks apart.
    L.Crowdsale(TContractLedger::kRoot, symbol, bank + 50);
    L.Pay(TContractLedger::kRoot, Player, 50, symbol);
    Toss(coin, 0, "1", "10", symbol);
    EXPECT_EQ(L.LastResultAs<TResultCoinData>().ErrorCode, code) << symbol;
  }
}

class DiceTest : public GameContractsTest {
 protected:
  // QueueRange appends, so a value that a refused play never drew stays ahead of the next one.
  // Tests that mix refused and accepted throws therefore keep to a single face.
  void Throw(int64_t Face, const std::vector<std::string>& Params) {
    L.Draws->QueueRange(1, 6, Face);
    L.Play(Player, Dice, "DoGame", Params);
  }
  // The base set-up comes first, because adding the contract needs the bootstrapped ledger.
  void SetUp() override {
    GameContractsTest::SetUp();
    Dice = L.AddContract("system://dice.games");
  }
  int64_t Dice = 0;
};

TEST_F(DiceTest, PayoutsShrinkWithTheFacesBetOn) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // In Mask, bit 0 stands for face 1, so "3" bets on faces 1 and 2. The expected sums follow from
  // a gross of bet * 6 / faces: two faces give 30, the fee is 2% of that, 0.6, and the win is 30 -
  // 10 - 0.2 = 19.8. A loss splits the bet of 10 into 9.8 for the bank and 0.2 in fees.
  struct Case {
    const char* Mask;
    int64_t Face;
    long double PlayerGain, BankGain, FeesGain, Win;
  };
  const Case cases[] = {
      {"3", 2, 19.8L - 0.6L, -19.8L, 0.6L, 19.8L},  // faces 1 and 2: gross 30
      {"3", 5, -10, 9.8L, 0.2L, 0},
      {"1", 1, 49.8L - 1.2L, -49.8L, 1.2L, 49.8L},  // one face: gross 60
      {"64", 3, -10, 9.8L, 0.2L, 0},                // face 7 never wins
  };
  for (const Case& c : cases) {
    const TBalances before = Balances("TEV");
    Throw(c.Face, {"dice", c.Mask, "10", "TEV"});
    const auto result = L.LastResultAs<TResultDiceData>();
    EXPECT_EQ(result.ErrorCode, 0) << c.Mask << " " << c.Face;
    EXPECT_EQ(result.WinNumber, c.Face);
    EXPECT_EQ(result.WinAmount, TGameLedger::GameUnits(c.Win));
    const TBalances after = Balances("TEV");
    // A loss makes the difference negative, hence the signed type. Rounding is needed because
    // 19.8L - 0.6L is not exact in binary and truncation could end one unit below 192000.
    EXPECT_EQ(static_cast<int64_t>(after.Player - before.Player),
              std::llround(c.PlayerGain * 10000));
    EXPECT_EQ(static_cast<int64_t>(after.Bank - before.Bank), std::llround(c.BankGain * 10000));
    EXPECT_EQ(after.Fees - before.Fees, U(c.FeesGain));
    EXPECT_EQ(after.PlayerKob, before.PlayerKob);  // plain transfers, no commission
  }
}

TEST_F(DiceTest, ParameterFormsAndErrorCodes) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  struct Case {
    std::vector<std::string> Params;
    uint8_t ErrorCode, Mask;
    const char* Currency;
  };
  // Seven parameters list five faces and then a bet in HVN; four give a mask, a bet and a
  // currency. Repeated faces count once, 33 gives the same mask as face 1, and 9 gives none. The
  // mask stays 0 when a check on the amount or the choice refuses the play, but code 5 comes
  // later, at the payout, so 0x3F is already recorded. A ticker that is too long is recorded cut
  // to six characters.
  const Case cases[] = {
      {{"d", "3", "3", "0", "0", "0", "10"}, 0, 0x04, "HVN"},
      {{"d", "33", "0", "0", "0", "0", "10"}, 0, 0x01, "HVN"},
      {{"d", "9", "0", "0", "0", "0", "10"}, 3, 0x00, "HVN"},
      {{"d", "1", "x", "0", "0", "0", "10"}, 3, 0x00, "HVN"},
      {{"d", "1", "0", "0", "0", "0", "0.5"}, 2, 0x00, "HVN"},
      {{"d", "1", "10", ""}, 2, 0x00, ""},
      {{"d", "1", "10", "TEVTEVX"}, 2, 0x00, "TEVTEV"},
      {{"d", "0", "10", "TEV"}, 3, 0x00, "TEV"},
      {{"d", "1", "10"}, 1, 0x00, "HVN"},
      {{"d", "63", "10", "TEV"}, 5, 0x3F, "TEV"},  // every face: the payout would be negative
      {{"d", "1", "200", "TEV"}, 2, 0x00, "TEV"},  // more than the player holds
  };
  for (const Case& c : cases) {
    const TBalances before = Balances("TEV");
    // Both currencies are watched because the form of the parameters decides which one a row bets
    // in.
    const TBalances beforeHvn = Balances("HVN");
    Throw(3, c.Params);
    const auto result = L.LastResultAs<TResultDiceData>();
    EXPECT_EQ(result.ErrorCode, c.ErrorCode) << c.Params[1] << " " << c.Params.back();
    EXPECT_EQ(result.BetChoice, c.Mask) << c.Params[1];
    EXPECT_EQ(result.Currency.ToString(), c.Currency);
    if (c.ErrorCode != 0) {
      EXPECT_EQ(result.WinAmount, 0u);
      EXPECT_EQ(Balances("TEV").Player, before.Player);
      EXPECT_EQ(Balances("TEV").Fees, before.Fees);
      EXPECT_EQ(Balances("HVN").Player, beforeHvn.Player);
    }
  }
}

// The failed play of every face moved the fee before its payout failed: only the play is undone,
// the request keeps its raw block, its result and its validator block.
TEST_F(DiceTest, AFailedPlayKeepsTheRequestsOwnBlocks) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto raw = L.Ledger.Chain<TRawTransactionChain>().GetCount();
  const auto validators = L.Ledger.Chain<TValidatorChain>().GetCount();
  const TBalances before = Balances("TEV");
  // Six faces give a gross of 10, and 10 - 10 - 0.2 is below zero, so the payout fails with code
  // 5.
  Throw(4, {"d", "63", "10", "TEV"});
  EXPECT_EQ(L.LastResultAs<TResultDiceData>().ErrorCode, 5);
  EXPECT_EQ(L.Ledger.Chain<TRawTransactionChain>().GetCount(), raw + 1);
  EXPECT_EQ(L.Ledger.Chain<TValidatorChain>().GetCount(), validators + 1);
  EXPECT_EQ(Balances("TEV").Fees, before.Fees);
  EXPECT_EQ(Balances("TEV").Player, before.Player);
  // The request is known as executed: sending the same bytes again is refused.
  L.Draws->QueueRange(1, 6, 4);
  // Signed once and kept, so that the very same envelope can be executed twice.
  const TRequestSign envelope = L.Sign(L.MakeRequest(Player, "#" + std::to_string(Dice), "DoGame",
                                                     JoinParams({"d", "63", "10", "TEV"})),
                                       Player);
  // This play fails with code 5 as well, yet the request itself goes through and is remembered,
  // which is why the repeat is refused.
  L.Execute(envelope);
  EXPECT_RAISES(L.Execute(envelope), ERequireException, "request already executed");
}

}  // namespace
}  // namespace norvex::test
