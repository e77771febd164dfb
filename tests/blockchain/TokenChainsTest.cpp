/*
 * Tests two chains that run side by side: one records who holds which token, the other the balance
 * of the same holding under the same index. AddHolding appends to both and checks that the indexes
 * agree, so caching and transactions are switched on both chains together. Lookups by account or
 * address answer from memory, and the tests move records through cache, rollback, file and stream
 * to check that the answers follow the chain. Balance updates and the raw byte layout come last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "blockchain/Token.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

class TokenChainsTest : public ::testing::Test {
 protected:
  // A new holding and its state record, as the token contract appends them.
  int64_t AddHolding(int32_t owner, int32_t ico, const std::string& address) {
    auto holding = TOwnedTokenChain::NewBlock();
    holding.Status = 1;
    holding.Data.OwnerID = owner;
    holding.Data.IcoID = ico;
    holding.Data.Address = TAddress::FromString(address);
    const int64_t index = owned.Add(holding);
    auto state = TStateTokenChain::NewBlock();
    state.Status = 1;
    state.Data.Direct = TDirect::To;
    // A holding and its state are tied together by nothing but their equal index. If one chain had
    // a record more than the other, this check would fail on the next holding.
    EXPECT_EQ(states.Add(state), index);
    return index;
  }

  // The directory comes first because both chain paths are built from it and it must outlive the
  // chains.
  TempDir dir;
  TOwnedTokenChain owned{dir / "tokens-owned", false};
  TStateTokenChain states{dir / "tokens-state", false};
};

TEST_F(TokenChainsTest, EmptyChainFindsNothing) {
  auto block = TOwnedTokenChain::NewBlock();
  // The -1 is a marker: a lookup that finds nothing must leave the caller's block as it was.
  block.ID = -1;
  EXPECT_FALSE(owned.GetTokenByAccount(1, 1, block));
  EXPECT_FALSE(owned.GetTokenByAddress("addr", block));
  EXPECT_EQ(block.ID, -1);
}

TEST_F(TokenChainsTest, GetTokenByAccount) {
  AddHolding(4, 1, "a1");  // 1
  AddHolding(5, 1, "a2");  // 2
  AddHolding(5, 2, "a3");  // 3: the first of two holdings of (5, 2)
  AddHolding(6, 2, "a4");  // 4
  AddHolding(5, 2, "a5");  // 5

  // The lowest index wins among equal pairs: (5, 2) is in records 3 and 5, and 3 is expected.
  // Account and ico must match together, so (4, 2) finds nothing although both numbers occur.
  const struct {
    int32_t Account;
    int32_t Ico;
    int64_t Found;  // 0: none
  } cases[] = {{5, 2, 3}, {5, 1, 2}, {4, 1, 1}, {4, 2, 0}, {7, 1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Account << "/" << c.Ico);
    auto block = TOwnedTokenChain::NewBlock();
    block.ID = -1;
    EXPECT_EQ(owned.GetTokenByAccount(c.Account, c.Ico, block), c.Found != 0);
    EXPECT_EQ(block.ID, c.Found != 0 ? c.Found : -1);
  }
}

TEST_F(TokenChainsTest, AccountZeroDoesNotTouchTheChain) {
  AddHolding(1, 1, "a1");
  std::filesystem::remove(dir / "tokens-owned");  // any read would now fail
  auto block = TOwnedTokenChain::NewBlock();
  EXPECT_FALSE(owned.GetTokenByAccount(0, 0, block));
  EXPECT_FALSE(owned.GetTokenByAddress("", block));
}

TEST_F(TokenChainsTest, GetTokenByAddress) {
  // This is 36 characters long, so the "-one" at the end is lost when the address is stored in 32
  // bytes.
  const std::string long1 = std::string(32, 'x') + "-one";
  AddHolding(1, 1, "first");   // 1
  AddHolding(2, 1, "second");  // 2
  AddHolding(3, 1, long1);     // 3: stored as its first 32 bytes
  AddHolding(4, 1, "second");  // 4: a duplicate address

  // The search text is cut like the stored one, which is why "-two" finds record 3. Apart from
  // that the match is exact: a prefix such as "firs" or another letter case finds nothing, and of
  // two equal addresses the earlier record is returned.
  const struct {
    std::string Address;
    int64_t Found;
  } cases[] = {{"second", 2},
               {"first", 1},
               {"firs", 0},
               {"FIRST", 0},
               {std::string(32, 'x') + "-two", 3},  // only the first 32 bytes count
               {std::string(32, 'x'), 3},
               {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Address);
    auto block = TOwnedTokenChain::NewBlock();
    block.ID = -1;
    EXPECT_EQ(owned.GetTokenByAddress(c.Address, block), c.Found != 0);
    EXPECT_EQ(block.ID, c.Found != 0 ? c.Found : -1);
  }
}

TEST_F(TokenChainsTest, LookupsSeeCachedHoldings) {
  // Both chains are switched, since AddHolding writes to both. Nothing is applied here, so the
  // lookups have to find a holding that is still in the cache.
  owned.SetCachedUpdates(true);
  states.SetCachedUpdates(true);
  AddHolding(8, 3, "cached");
  auto block = TOwnedTokenChain::NewBlock();
  EXPECT_TRUE(owned.GetTokenByAccount(8, 3, block));
  EXPECT_EQ(block.ID, 1);
  EXPECT_TRUE(owned.GetTokenByAddress("cached", block));
}

// The lookups answer from memory; records that leave the chain must leave the answers too.
TEST_F(TokenChainsTest, LookupsFollowRecordsThatComeAndGo) {
  AddHolding(1, 1, "one");  // 1
  auto block = TOwnedTokenChain::NewBlock();
  ASSERT_TRUE(owned.GetTokenByAccount(1, 1, block));  // builds the answers

  owned.SetCachedUpdates(true);
  states.SetCachedUpdates(true);
  owned.StartTransaction();
  states.StartTransaction();
  AddHolding(5, 2, "five");  // 2, rolled back below
  EXPECT_TRUE(owned.GetTokenByAccount(5, 2, block));
  // The lookup above has already put holding (5, 2) among the answers. Rolling back frees index 2,
  // and the next holding takes it, so an answer left behind would point at somebody else's record.
  owned.RollbackTransaction();
  states.RollbackTransaction();
  AddHolding(6, 6, "six");  // 2 again, another holding
  EXPECT_FALSE(owned.GetTokenByAccount(5, 2, block));
  EXPECT_FALSE(owned.GetTokenByAddress("five", block));
  ASSERT_TRUE(owned.GetTokenByAddress("six", block));
  EXPECT_EQ(block.ID, 2);

  owned.SetCachedUpdates(false);  // the pending holding is abandoned
  states.SetCachedUpdates(false);
  EXPECT_FALSE(owned.GetTokenByAccount(6, 6, block));
  AddHolding(7, 7, "seven");  // 2 once more, now in the file
  EXPECT_TRUE(owned.GetTokenByAccount(7, 7, block));
  EXPECT_EQ(block.ID, 2);

  owned.SetCachedUpdates(true);
  states.SetCachedUpdates(true);
  AddHolding(8, 8, "eight");  // 3
  // Only the ownership chain is applied; the state of "eight" is dropped when caching ends. The
  // two chains differ in length from here on, so this test must not call AddHolding again.
  owned.ApplyUpdates();
  EXPECT_TRUE(owned.GetTokenByAccount(8, 8, block));
  EXPECT_EQ(block.ID, 3);
  owned.SetCachedUpdates(false);
  states.SetCachedUpdates(false);

  // Records received from a peer are found as well.
  TempDir peer;
  TOwnedTokenChain source(peer / "tokens-owned", false);
  for (int i = 0; i < 4; ++i) {
    auto holding = TOwnedTokenChain::NewBlock();
    holding.Data.OwnerID = 9;
    holding.Data.IcoID = i;
    source.Add(holding);
  }
  // A range from 4 to 4 puts just the last record, the one with ico 3, into the stream. The copy
  // gets records 1 to 3 by hand, so the streamed one continues it at index 4.
  source.SetRangeStart(4);
  source.SetRangeEnd(4);
  std::stringstream stream;
  source.WriteTo(stream);
  TOwnedTokenChain copy(peer / "copy", false);
  for (int i = 0; i < 3; ++i) {
    auto holding = source.Get(i + 1);
    copy.Add(holding);
  }
  // This miss matters: it makes the copy build its answers before the stream is read, so ReadFrom
  // has to bring them up to date.
  EXPECT_FALSE(copy.GetTokenByAccount(9, 3, block));
  copy.ReadFrom(stream);
  ASSERT_TRUE(copy.GetTokenByAccount(9, 3, block));
  EXPECT_EQ(block.ID, 4);
}

// A caller's enumeration bounds still limit the next lookup, as for any enumeration.
TEST_F(TokenChainsTest, LookupWithinPresetBounds) {
  AddHolding(5, 2, "a");  // 1
  AddHolding(6, 2, "b");  // 2
  AddHolding(5, 2, "c");  // 3
  auto block = TOwnedTokenChain::NewBlock();
  // Starting at 2 skips record 1, so the first match is 3. The second lookup runs without the
  // bound and finds 1 again.
  owned.SetEnumerationStartIndex(2);
  ASSERT_TRUE(owned.GetTokenByAccount(5, 2, block));
  EXPECT_EQ(block.ID, 3);
  ASSERT_TRUE(owned.GetTokenByAccount(5, 2, block));  // the bounds were one-shot
  EXPECT_EQ(block.ID, 1);
}

TEST_F(TokenChainsTest, UpdateBalance) {
  AddHolding(1, 1, "a");
  AddHolding(2, 1, "b");
  // Kept to show that writing record 2 leaves its neighbour unchanged to the last byte.
  const auto untouched = states.Get(1);

  auto state = states.Get(2);
  // The amount is stored as given, not added to the old one: 250 replaces 0 here, and 7 replaces
  // 250 further down.
  states.UpdateBalance(state, 250, 12, TDirect::From);
  EXPECT_EQ(state.Data.Amount, 250u);  // the caller's copy carries the values
  const auto stored = states.Get(2);
  EXPECT_EQ(stored.Data.Amount, 250u);
  EXPECT_EQ(stored.Data.LastBlock, 12);
  EXPECT_EQ(stored.Data.Direct, TDirect::From);
  EXPECT_EQ(stored.Status, 1);
  const auto after = states.Get(1);
  EXPECT_EQ(std::memcmp(&untouched, &after, sizeof after), 0);

  // Record 0 stands for no holding: nothing changes and nothing is written.
  auto zero = states.Get(0);
  states.UpdateBalance(zero, 99, 3, TDirect::To);
  EXPECT_EQ(zero.Data.Amount, 0u);
  EXPECT_EQ(states.Get(0).Data.Amount, 0u);

  // Under cached updates the record goes to the cache until applied.
  states.SetCachedUpdates(true);
  state = states.Get(2);
  states.UpdateBalance(state, 7, 13, TDirect::To);
  EXPECT_EQ(states.Get(2).Data.Amount, 7u);
  // Switching caching off without ApplyUpdates drops the pending 7, so the 250 from the file shows
  // again.
  states.SetCachedUpdates(false);
  EXPECT_EQ(states.Get(2).Data.Amount, 250u);
}

TEST_F(TokenChainsTest, RecordBytes) {
  AddHolding(0x01020304, 0x05060708, "addr");
  const auto holding = owned.Get(1);
  uint8_t raw[104];
  std::memcpy(raw, &holding, sizeof raw);
  // Fixes the stored layout: the owner starts at byte 48, the ico at 52 and the address at 56.
  // Integers are little-endian, so the low byte 0x04 of 0x01020304 comes first. Moving or resizing
  // a field would make existing chain files unreadable.
  EXPECT_EQ(raw[48], 0x04);
  EXPECT_EQ(raw[52], 0x08);
  EXPECT_EQ(raw[56], 'a');
  // Each file holds record 0 and the one holding, so two records: 208 bytes for ownership and 96
  // for state.
  EXPECT_EQ(std::filesystem::file_size(dir / "tokens-owned"), 2u * 104);
  EXPECT_EQ(std::filesystem::file_size(dir / "tokens-state"), 2u * 48);
  // Ownership records can be added but not rewritten; values that change belong in the state
  // chain.
  EXPECT_RAISES(owned.Update(1, holding), Exception, "updating block forbidden");
}

}  // namespace
}  // namespace norvex::test
