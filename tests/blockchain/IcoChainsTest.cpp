/*
 * Checks token records and the chains around them: which symbols are accepted, how percentages and
 * decimals turn into amounts, and how a token is found by its symbol or by a look-alike. The
 * record tests work on blocks in memory, while the fixture appends tokens to a chain in a
 * temporary directory. Fees hang on tokens through a state chain: the state record at a token's
 * index holds the index of its fee record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "blockchain/Ico.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

TBlockIco Token(uint8_t decimals, TAmount totalSupply = 0, float bounty = 0) {
  TBlockIco ico = TIcoChain::NewBlock().Data;
  ico.Decimals = decimals;
  ico.TotalSupply = totalSupply;
  ico.Bounty = bounty;
  return ico;
}

TEST(IcoRecordTest, IsValidSymbol) {
  // The forbidden names match only as a whole, so TC and ETH2 pass. The empty symbol has no wrong
  // character and is refused as forbidden instead.
  const struct {
    std::string Symbol;
    std::string Error;  // empty: valid
  } cases[] = {
      {"ABC_1", ""},
      {"ETH2", ""},
      {"BT", ""},
      {"ABCDEFGHIJKL", ""},  // no length limit here
      {"abc", "incorrect symbol abc"},
      {"A-B", "incorrect symbol A-B"},
      {"AB\xC3\x84", "incorrect symbol AB\xC3\x84"},  // a non-ASCII letter
      {"", "forbidden symbol "},
      {"ETH", "forbidden symbol ETH"},
      {"BTC", "forbidden symbol BTC"},
      {"LTC", "forbidden symbol LTC"},
      {"TC", ""},
      {"BTC,LTC", "incorrect symbol BTC,LTC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    const TBoolean result = TIcoChain::IsValidSymbol(c.Symbol);
    EXPECT_EQ(result.Valid, c.Error.empty());
    EXPECT_EQ(result.ErrorMessage, c.Error);
    // The code stays 0 even for a refused symbol; callers must look at Valid.
    EXPECT_EQ(result.ErrorCode, 0);
  }
}

TEST(IcoRecordTest, HoldAmountAndInnerFee) {
  // Bounty is a percentage: 5 percent of 1,000,000 is 50,000. As a float 0.1 is about
  // 0.1000000015, which gives 1,000,000,014.9 in the third row, cut to a whole number.
  const struct {
    TAmount Supply;
    float Bounty;
    TAmount Hold;
  } holds[] = {
      {1000000, 0.0f, 0},
      {1000000, 5.0f, 50000},
      {1000000000000, 0.1f, 1000000014},  // the float's binary rounding shows
      {0, 50.0f, 0},
  };
  for (const auto& c : holds) EXPECT_EQ(Token(8, c.Supply, c.Bounty).GetHoldAmount(), c.Hold);

  // Fractions are dropped, not rounded: 1 percent of 199 is 1.99 and yields 1.
  const struct {
    TAmount Amount;
    float Rate;
    TAmount Fee;
  } fees[] = {{1000, 2.5f, 25}, {199, 1.0f, 1}, {0, 3.0f, 0}, {100, 0.0f, 0}};
  for (const auto& c : fees) {
    TBlockIcoFee fee{};
    fee.InnerFee = c.Rate;
    EXPECT_EQ(fee.InnerFeeAmount(c.Amount), c.Fee) << c.Amount << " at " << c.Rate;
  }
}

TEST(IcoRecordTest, FormatAmount) {
  // The amount is rounded to the token's decimals, then trailing zeros are cut, but two digits
  // remain even for a token with none.
  const struct {
    uint8_t Decimals;
    long double Amount;
    char Separator;
    std::string Text;
  } cases[] = {
      {8, 1.5L, '.', "1.50"},
      {8, 0.123456789L, '.', "0.12345679"},
      {8, 1234567.0L, '.', "1234567.00"},
      {0, 3.0L, '.', "3.00"},
      {2, 2.345L, ',', "2,35"},  // half away from zero at the last digit shown
      {2, 0.125L, '.', "0.13"},
      {2, 9.999L, '.', "10.00"},  // the carry reaches the integer part
      {4, 0.00004L, '.', "0.00"},
      {4, 0.00005L, '.', "0.0001"},
      {2, -1.5L, '.', "-1.50"},
      {6, 100.1L, '.', "100.10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Token(c.Decimals).FormatAmount(c.Amount, TFormatSettings{c.Separator}), c.Text);
  }
}

TEST(IcoRecordTest, AmountConversionsUseTheDecimals) {
  const TBlockIco ico = Token(8);
  EXPECT_EQ(ico.ToAmount(1.5L), 150000000u);
  EXPECT_EQ(ico.ToAmountFloat(150000000), 1.5L);
  EXPECT_EQ(ico.ToStringFloat(150000000, TFormatSettings{','}), "1,5");
  // With 8 decimals this would be 10^20 units, more than 64 bits can hold, so the conversion must
  // refuse it.
  EXPECT_THROW(ico.ToAmount(1e12L), ERequireException);

  TBlockIcoDetail detail{};
  // Prices carry ten decimals whatever the token has: 15,000,000,000 / 10^10 = 1.5.
  detail.Price = 15000000000;
  EXPECT_EQ(detail.PriceFloat(), 1.5L);

  const struct {
    int64_t LastFee;
    bool Valid;
  } fees[] = {{0, false}, {-1, false}, {1, true}};
  for (const auto& c : fees) EXPECT_EQ(TBlockStateIco{c.LastFee}.ValidLastFee(), c.Valid);
}

class IcoChainTest : public ::testing::Test {
 protected:
  // Returns the index of the new record, starting at 1. FromString keeps only the first eight
  // characters of a longer symbol.
  int64_t AddToken(const std::string& symbol) {
    auto block = TIcoChain::NewBlock();
    block.Status = 1;
    block.Data.OwnerID = 1;
    block.Data.TokenType = TTokenType::Token;
    block.Data.Symbol = TString<8>::FromString(symbol);
    return icos.Add(block);
  }

  TempDir dir;
  TIcoChain icos{dir / "tokens", false};
};

// GetBySymbol ignores case and GetLikeBySymbol also treats look-alike characters as equal. Where
// several records match, the lowest index answers.
TEST_F(IcoChainTest, LookupsBySymbol) {
  AddToken("ABC");          // 1
  AddToken("ABO");          // 2
  AddToken("SUN");          // 3
  AddToken("abc");          // 4: equal to 1 ignoring case, never answers
  AddToken("AB0");          // 5: look-alike of 2, answers GetBySymbol only
  AddToken("LONGSYMBOLX");  // 6: stored as LONGSYMB

  // 5UN has no record of its own but normalizes to SUN, record 3. AB0 finds itself by symbol, yet
  // as a look-alike it yields to ABO, record 2. LONGSYMBOLX is not cut for the search, so it
  // misses the stored LONGSYMB.
  const struct {
    std::string Symbol;
    int64_t BySymbol;
    int64_t LikeBySymbol;
  } cases[] = {
      {"", 0, 0},  // matches the genesis record: found as record 0, so False
      {"abc", 1, 1},      {"ABC", 1, 1},         {"AB0", 5, 2}, {"ABO", 2, 2},
      {"ab0", 5, 2},      {"5UN", 0, 3},         {"SUN", 3, 3}, {"A8C", 0, 0},
      {"LONGSYMB", 6, 6}, {"LONGSYMBOLX", 0, 0}, {"XYZ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    EXPECT_EQ(icos.GetBySymbol(c.Symbol).ID, c.BySymbol);
    EXPECT_EQ(icos.GetLikeBySymbol(c.Symbol).ID, c.LikeBySymbol);
    auto block = TIcoChain::NewBlock();
    // A value no lookup returns, so a lookup that leaves the block untouched is noticed.
    block.ID = -1;
    EXPECT_EQ(icos.GetBySymbol(c.Symbol, block), c.BySymbol != 0);
    EXPECT_EQ(block.ID, c.BySymbol);  // written in every case
    EXPECT_EQ(icos.GetLikeBySymbol(c.Symbol, block), c.LikeBySymbol != 0);
  }
  // Only the look-alikes change here; the letters keep their case.
  EXPECT_EQ(NormalizeSymbol("a1b0c5"), "aIbOcS");
}

TEST_F(IcoChainTest, LookupsSeeCachedTokens) {
  AddToken("ABC");
  icos.SetCachedUpdates(true);
  // The new token exists only in the cache, where both lookups must find it; after the rollback it
  // must be gone from them too.
  icos.StartTransaction();
  AddToken("NEW");
  EXPECT_EQ(icos.GetBySymbol("new").ID, 2);
  EXPECT_EQ(icos.GetLikeBySymbol("NEW").ID, 2);
  icos.RollbackTransaction();
  EXPECT_EQ(icos.GetBySymbol("NEW").ID, 0);
}

TEST_F(IcoChainTest, StateChainsFollowTheTokens) {
  TStateIcoChain feeStates(dir / "tokens-fee-state", false);
  TIcoFeeChain fees(dir / "tokens-fee", false);
  AddToken("ABC");
  // Gives each token a state record at its own index; without this there is no record 1 to update
  // below.
  feeStates.SetCount(icos.Count());
  auto fee = TIcoFeeChain::NewBlock();
  fee.Status = 1;
  fee.Data.IcoID = 1;
  fee.Data.InnerFee = 2.5f;
  fees.Add(fee);
  auto state = feeStates.Get(1);
  // Add has written the new index into fee.ID, so it must run before this line.
  state.Data.LastFee = fee.ID;
  feeStates.Update(1, state);
  EXPECT_TRUE(feeStates.Get(1).Data.ValidLastFee());
  EXPECT_EQ(fees.Get(feeStates.Get(1).Data.LastFee).Data.InnerFee, 2.5f);
  // An untouched state record holds 0, which means that no fee is set.
  EXPECT_FALSE(feeStates.Get(0).Data.ValidLastFee());
  EXPECT_RAISES(fees.Update(1, fee), Exception, "updating block forbidden");
}

}  // namespace
}  // namespace norvex::test
