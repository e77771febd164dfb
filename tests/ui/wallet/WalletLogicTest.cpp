/*
 * Checks the rules behind the wallet screens without any widget, mostly as tables of input and
 * expected result. They cover the amount offered as maximum, the fee token and history source of a
 * coin, the order of transactions, the cleaning and splitting of text, and the web address of a
 * transaction. Only the last group needs the fixture, because the network's own explorer address
 * is asked from the core.
 */
#include <gtest/gtest.h>

#include "WalletFixture.h"
#include "ui/wallet/WalletLogic.h"

namespace norvex::ui {
namespace {

TEST(WalletLogic, MaxTakesOffOnlyAFeeInTheSentTokenAndNeverGoesBelowZero) {
  // The fee is taken off only when both symbols match: 2 ETH less 0.25 gives 1.75, while 2 USDT
  // with a fee in ETH stay 2. A balance of 0.5 with a fee of 1 gives 0. The results are exact
  // binary fractions, so plain equality is enough.
  struct TCase {
    long double Balance;
    const char* Symbol;
    const char* FeeSymbol;
    long double Fee;
    long double Max;
  } cases[] = {
      {0, "KOB", "KOB", 1, 0},  // was -1
      {10, "KOB", "KOB", 1, 9},
      {10, "VORU", "KOB", 1, 10},  // the fee comes from the KOB balance
      {0.5L, "KOB", "KOB", 1, 0},
      {3, "TRX", "", 0, 3},  // no fee row
      {2, "USDT", "ETH", 0.01L, 2},
      {2, "ETH", "ETH", 0.25L, 1.75L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Symbol) + "/" + c.FeeSymbol);
    EXPECT_EQ(MaxTransferAmount(c.Balance, c.Symbol, c.FeeSymbol, c.Fee), c.Max);
  }
}

TEST(WalletLogic, OutsideCoinsFeeTokensAndHistories) {
  // Tokens that run on ETH, such as USDT and wKOB, pay in ETH and take its commission. An empty
  // fee token goes with a commission of 0.
  struct TCase {
    const char* Coin;
    const char* Fee;
    TCoinHistory History;
    long double Commission;
  } cases[] = {
      {"BTC", "BTC", TCoinHistory::Explorer, 1},  {"LTC", "LTC", TCoinHistory::Explorer, 2},
      {"ETH", "ETH", TCoinHistory::Explorer, 3},  {"USDT", "ETH", TCoinHistory::Explorer, 3},
      {"wKOB", "ETH", TCoinHistory::Explorer, 3}, {"TRX", "", TCoinHistory::Tron, 0},
      {"TRON_USDT", "", TCoinHistory::Tron, 0},   {"DOGE", "", TCoinHistory::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Coin);
    EXPECT_EQ(CoinFeeSymbol(c.Coin), c.Fee);
    EXPECT_EQ(CoinHistorySource(c.Coin), c.History);
    // The figures 1, 2 and 3 differ, so the result itself tells which of them was picked.
    EXPECT_EQ(CoinCommission(c.Coin, 1, 2, 3), c.Commission);
  }
}

TEST(WalletLogic, NewestTransactionsAreCutAndOrdered) {
  TTransactions list;
  // As 7 and 25 share no factor, the steps 0, 7, 14, 21, 3 and so on reach each day from 0 to 24
  // once. The dates are mixed up but distinct, which allows the strict comparison below.
  for (int i = 0; i < 25; ++i) list.push_back({i, 1, "KOB", 45000.0 + ((i * 7) % 25), "a", "h"});
  const TTransactions newest = NewestTransactions(list, 20);
  ASSERT_EQ(newest.size(), 20u);
  // The newest 20 of the 25 days are 24 down to 5; the five oldest are cut.
  EXPECT_EQ(newest.front().Date, 45024.0);
  EXPECT_EQ(newest.back().Date, 45005.0);
  for (size_t i = 1; i < newest.size(); ++i) EXPECT_GT(newest[i - 1].Date, newest[i].Date);
}

TEST(WalletLogic, PastesLoseTheirBlanks) {
  // Only the ends are trimmed. A blank inside an address stays, so that the field check can report
  // it.
  EXPECT_EQ(Trimmed("  \tTJCn KsPa\n"), "TJCn KsPa");
  EXPECT_EQ(Trimmed(" \n "), "");
}

TEST(WalletLogic, CommaListsKeepEveryPart) {
  // A text with n commas gives n + 1 parts, empty ones included: three commas make four parts, and
  // an empty text makes one empty part.
  const struct {
    const char* Text;
    std::vector<std::string> Parts;
  } cases[] = {
      {"", {""}},
      {"BTC", {"BTC"}},
      {"BTC,ETH", {"BTC", "ETH"}},
      {"BTC,,ETH,", {"BTC", "", "ETH", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitComma(c.Text), c.Parts) << c.Text;
}

// Uses the fixture because addresses of KOB transactions come from the core's GetExplorerURL.
class ExplorerTest : public test::WalletTest {};

TEST_F(ExplorerTest, AddressPerTokenFromSoundHashesOnly) {
  // The hosts are in the order BTC, LTC, ETH, Tron. One ends in a slash on purpose: the address
  // must not get a double one.
  SetExplorerHosts(
      {"https://btc.test", "https://ltc.test/", "https://eth.test", "http://tron.test"});
  const std::string hash = "ab12cd";
  // An empty address means that there is nothing to open. That is the result for a hash that is
  // empty, only "0x", or holds a character such as a slash, dot or blank; a "0x" before real
  // digits is kept.
  struct TCase {
    const char* Token;
    std::string Hash;
    std::string Address;
  } cases[] = {
      {"BTC", hash, "https://btc.test/btc/transaction/ab12cd"},
      {"LTC", hash, "https://ltc.test/tx/ab12cd"},
      {"ETH", "0x" + hash, "https://eth.test/tx/0xab12cd"},
      {"USDT", hash, "https://eth.test/tx/ab12cd"},
      {"wKOB", hash, "https://eth.test/tx/ab12cd"},
      {"TRX", hash, "http://tron.test/#/transaction/ab12cd"},
      {"TRON_USDT", hash, "http://tron.test/#/transaction/ab12cd"},
      {"KOB", hash, "https://explorer.test/devnet/transactions/ab12cd"},
      {"KOB", "../x", ""},
      {"BTC", "ab12cd/../../evil", ""},
      {"ETH", "0x", ""},
      {"ETH", "", ""},
      {"LTC", "ab 12", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Token) + " " + c.Hash);
    EXPECT_EQ(ExplorerAddress(c.Token, c.Hash), c.Address);
  }
  // A host that is no web address, and a network without an explorer.
  SetExplorerHosts({"javascript:alert(1)", "ftp://ltc.test", "", "https://tron.test"});
  EXPECT_EQ(ExplorerAddress("BTC", hash), "");
  EXPECT_EQ(ExplorerAddress("LTC", hash), "");
  EXPECT_EQ(ExplorerAddress("ETH", hash), "");
  // The core then answers with an empty text, which must not turn into an address made of the path
  // alone.
  Core->ExplorerBase.clear();
  EXPECT_EQ(ExplorerAddress("KOB", hash), "");
  // The hosts are not part of the fixture, so they are cleared here for the tests that follow.
  SetExplorerHosts({});
}

}  // namespace
}  // namespace norvex::ui
