/*
 * Exercises record chains on small test blocks: appending, refusing records that do not continue
 * the chain, refusing updates, and validating on one or several threads. The fixture damages the
 * chain's file on disk while the chain is open, then turns the verdict of Validate into a text,
 * empty for a valid chain. Flipping the same byte twice restores it, so one chain serves many
 * cases. The last test covers the dynamic chain, whose records are checked by index and can be
 * rewritten in place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestChains.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

// Records lie in the file back to back at this size, so record i starts at byte i * kBlockSize.
constexpr size_t kBlockSize = sizeof(TTestBlock);

class DataChainTest : public ::testing::Test {
 protected:
  // Flips one byte of the file at record `index`, byte `offset`.
  void FlipByte(int64_t index, size_t offset) {
    // Opening for both reading and writing keeps the contents; opening for output alone would
    // truncate the file.
    std::fstream f(dir / "accounts", std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(size_t(index) * kBlockSize + offset));
    char c;
    f.get(c);
    // Reading the byte moved the position one further, and a file stream needs a seek between a
    // read and a write.
    f.seekp(static_cast<std::streamoff>(size_t(index) * kBlockSize + offset));
    // XOR with a fixed mask is its own inverse, so a second call with the same arguments puts the
    // original byte back.
    f.put(static_cast<char>(c ^ 0x20));
  }
  // Returns the panic text, or an empty string when the chain is valid. Another type of exception
  // is not caught here and fails the calling test.
  std::string ValidateMessage(unsigned threads = 1) {
    chain.SetValidateThreads(threads);
    try {
      chain.Validate();
      return "";
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Code(), 2);
      return e.what();
    }
  }

  TempDir dir;
  TTestChain chain{dir / "accounts", false};
};

TEST_F(DataChainTest, AppendFillsIndexAndLink) {
  TTestBlock block = MakeBlock(1);
  block.PreviousHash.Data.fill(0xAB);  // overwritten: the record has ID 0
  EXPECT_EQ(chain.Add(block), 1);
  EXPECT_EQ(block.ID, 1);
  // Record 0 is a blank block, so the first appended record links to the hash of a new block.
  EXPECT_TRUE(block.PreviousHash == TTestChain::NewBlock().GetHash());
  EXPECT_TRUE(chain.Get(1).GetHash() == block.GetHash());
}

TEST_F(DataChainTest, ReceivedRecordMustContinueTheChain) {
  Fill(chain, 3);
  TTestBlock received = MakeBlock(4);
  received.ID = 4;
  received.PreviousHash = chain.Get(3).GetHash();
  // Taken before Add, so the copy still carries ID 4 when the chain already expects 5.
  TTestBlock copy = received;
  EXPECT_EQ(chain.Add(received), 4);
  try {
    chain.Add(copy);  // the same record again
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "accounts wrong block index");
  }
  TTestBlock badLink = MakeBlock(5);
  // The ID is the one the chain expects next, which leaves the link as the only reason to refuse
  // the record.
  badLink.ID = 5;
  try {
    chain.Add(badLink);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "accounts wrong previous hash");
  }
  // Records 0 to 4: neither refused record left anything behind.
  EXPECT_EQ(chain.Count(), 5);
}

TEST_F(DataChainTest, UpdateIsForbidden) {
  Fill(chain, 1);
  EXPECT_RAISES(chain.Update(1, MakeBlock(1)), Exception, "updating block forbidden");
}

// A record's hash is stored only in its successor. Damage to the payload of record 5 therefore
// shows when the link in record 6 is compared, and damage to the last record goes unnoticed.
TEST_F(DataChainTest, ValidateFindsAFlippedByteAtTheNextRecord) {
  Fill(chain, 9);
  struct Case {
    int64_t index;
    size_t offset;
    const char* want;
  };
  const Case cases[] = {
      {5, 41, "accounts wrong previous hash"},  // padding after Status
      {5, 60, "accounts wrong previous hash"},  // payload
      {5, 0, "accounts wrong block index"},     // the ID itself
      {9, 60, ""},                              // the last record has no successor
      {0, 3, "accounts wrong structure"},
  };
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 4u}) {
      FlipByte(c.index, c.offset);
      EXPECT_EQ(ValidateMessage(threads), c.want) << c.index << "+" << c.offset;
      FlipByte(c.index, c.offset);
      EXPECT_EQ(ValidateMessage(threads), "");
    }
  }
}

// Long enough for several batches and for slices on several threads (4 threads split the
// 100,001 records at 25,000, 50,000 and 75,000).
TEST_F(DataChainTest, ValidateLargeChainOnSeveralThreads) {
  // The appends gather in the cache until ApplyUpdates writes them. Caching is then switched off
  // so that validation reads the file which the flips change.
  chain.SetCachedUpdates(true);
  for (int64_t tag = 1; tag <= 100000; ++tag) {
    TTestBlock block = MakeBlock(tag);
    chain.Add(block);
  }
  chain.ApplyUpdates();
  chain.SetCachedUpdates(false);
  EXPECT_EQ(ValidateMessage(4), "");
  struct Case {
    int64_t index;
    size_t offset;
    const char* want;
  };
  const Case cases[] = {
      {77777, 100, "accounts wrong previous hash"},
      {74999, 60, "accounts wrong previous hash"},  // found across the seam
      {75000, 0, "accounts wrong block index"},     // the ID is checked before the link
      {75000, 60, "accounts wrong previous hash"},
      {100000, 60, ""},
  };
  for (const Case& c : cases) {
    FlipByte(c.index, c.offset);
    // Seven threads put the seams at other records than four do, and one thread has none; the
    // verdict must not depend on the split.
    for (unsigned threads : {1u, 4u, 7u})
      EXPECT_EQ(ValidateMessage(threads), c.want) << c.index << "+" << c.offset << " " << threads;
    FlipByte(c.index, c.offset);
  }
  // Under cached updates the records come through the cache; the result is the same.
  FlipByte(60000, 70);
  chain.SetCachedUpdates(true);
  EXPECT_EQ(ValidateMessage(4), "accounts wrong previous hash");
  EXPECT_EQ(ValidateMessage(1), "accounts wrong previous hash");
}

TEST_F(DataChainTest, DynamicChainExtendsAndValidates) {
  TStateChain states(dir / "accounts-state", false);
  EXPECT_FALSE(states.Distributed());
  states.SetCount(4);
  EXPECT_EQ(states.Count(), 4);
  EXPECT_EQ(Visited(states), (std::vector<int64_t>{0, 1, 2, 3}));
  for (int64_t i = 0; i < 4; ++i) EXPECT_EQ(states.Get(i).ID, i);
  // A dynamic chain only grows: a smaller count is refused and leaves the chain as it was, while
  // the present count is accepted.
  EXPECT_THROW(states.SetCount(3), ERequireException);
  EXPECT_EQ(states.Count(), 4);
  states.SetCount(4);
  EXPECT_EQ(states.Count(), 4);

  TStateBlock appended = MakeState(5);
  appended.ID = 99;  // the index wins
  EXPECT_EQ(states.Add(appended), 4);
  EXPECT_EQ(appended.ID, 4);
  EXPECT_NO_THROW(states.Validate());

  // Unlike Add, Update does not correct the ID, so record 2 now claims to be record 3 and only
  // Validate notices.
  TStateBlock wrong = states.Get(2);
  wrong.ID = 3;
  states.Update(2, wrong);  // written as given
  try {
    states.Validate();
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "wrong block index");
  }
}

}  // namespace
}  // namespace norvex::test
