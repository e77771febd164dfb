/*
 * Tests a chain that can drop records from its file while the remaining ones keep their indexes.
 * The tests fill a chain, call Discard with or without a filter, and then compare lookups,
 * iteration, file size and inode with what should be left. Record 0 and the last stored record
 * survive whatever the filter says, so new records can continue the numbering and link to the last
 * one. Several tests open a second chain on the resulting file, which must find the same gaps from
 * the file alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "blockchain/SparseDataChainImpl.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

struct TPayload {
  int64_t Tag;  // the record's index when it was appended
  int64_t Kind;
  uint8_t Bytes[32];
};
using TChainT = TSparseDataChain<TPayload>;
using TBlockT = TChainT::TBlock;
// The file is a plain row of records of this size, so its length divided by this gives the number
// held.
constexpr int64_t S = sizeof(TBlockT);

// A payload large enough that a discard needs several passes over a few thousand records.
struct TWidePayload {
  int64_t Tag;
  uint8_t Bytes[2040];
};
using TWideChain = TSparseDataChain<TWidePayload>;

// Tops the chain up to a total count rather than adding that many: with 100 records present, a
// count of 105 adds 100 to 104. A new chain already counts record 0, so filling starts at 1 and a
// count of 1 adds nothing.
template <typename TChain>
void Fill(TChain& chain, int64_t count, int64_t kind = 0) {
  // Keeps the chain open for the whole loop.
  auto guard = chain.OpenDefer();
  for (int64_t i = chain.Count(); i < count; ++i) {
    auto block = TChain::NewBlock();
    block.Status = 1;
    block.Data.Tag = i;
    // Only one of the two payload types has this field, and the check lets the same template
    // compile for both.
    if constexpr (requires { block.Data.Kind; }) block.Data.Kind = kind;
    block.TimeEvent = TUnixTime{1700000000 + i};
    chain.Add(block);
  }
}

// Collects the indexes the iteration really visits, so discarded records show up as missing
// numbers.
template <typename TChain>
std::vector<int64_t> Visited(TChain& chain) {
  std::vector<int64_t> ids;
  for (const auto& block : chain) ids.push_back(block.ID);
  return ids;
}

class SparseDataChainTest : public ::testing::Test {
 protected:
  int64_t FileRecords() const { return static_cast<int64_t>(std::filesystem::file_size(path)) / S; }
  // A file replaced by a newly written one gets another inode, so an unchanged number shows that a
  // discard did not swap the file.
  ino_t Inode() const {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
  }
  // Returns an empty string when the read succeeds. Exceptions of other types pass through and
  // fail the test.
  std::string ReadMessage(int64_t index) {
    try {
      chain.Get(index);
      return "";
    } catch (const ESparseIndexException& e) {
      return e.what();
    }
  }

  TempDir dir;
  std::string path = dir / "master";
  TChainT chain{path, false};
};

TEST_F(SparseDataChainTest, ShortChainsAreLeftAlone) {
  // With one or two records there is nothing between the first and the last, so even a filter that
  // refuses everything drops nothing.
  for (const int64_t count : {1, 2}) {
    TempDir d;
    TChainT c(d / "master", false);
    Fill(c, count);
    c.Discard();
    c.Discard([](const TBlockT&) { return false; });
    EXPECT_EQ(c.Count(), count);
    EXPECT_EQ(c.SparseIndex(), 0);
    EXPECT_EQ(std::filesystem::file_size(d / "master"), static_cast<uintmax_t>(count * S));
  }
}

TEST_F(SparseDataChainTest, PlainDiscardKeepsNumbering) {
  Fill(chain, 100);
  const TBlockT last = chain.Get(99);
  chain.Discard();

  // Records 1 to 98 go, which gives the discard count of 98. The count stays 100 because it
  // follows the numbering, not the records held.
  EXPECT_EQ(FileRecords(), 2);
  EXPECT_EQ(chain.Count(), 100);
  EXPECT_EQ(chain.SparseIndex(), 99);
  EXPECT_EQ(chain.DiscardCount(), 98);
  EXPECT_TRUE(chain.Get(99).GetHash() == last.GetHash());
  EXPECT_EQ(chain.Get(0).GetHash(), TChainT::NewBlock().GetHash());
  EXPECT_EQ(ReadMessage(50), "Sparse index (50) not found in chain \"master\"");
  EXPECT_EQ(Visited(chain), (std::vector<int64_t>{0, 99}));

  // A discarded index is absent, not an error.
  TBlockT out = TChainT::NewBlock();
  // A marker value: a lookup that fails must not write to the output block.
  out.Data.Tag = -7;
  EXPECT_FALSE(chain.Exists(50));
  EXPECT_FALSE(chain.TryGet(50, out));
  EXPECT_EQ(out.Data.Tag, -7);
  EXPECT_TRUE(chain.Exists(99));
  EXPECT_FALSE(chain.Exists(100));

  // New records continue the numbering and link to the kept last record.
  TBlockT next = TChainT::NewBlock();
  EXPECT_EQ(chain.Add(next), 100);
  // Add fills in the previous hash of the block passed to it, so the link can be checked here
  // without another read.
  EXPECT_TRUE(next.PreviousHash == last.GetHash());
  EXPECT_EQ(chain.Get(100).ID, 100);
  EXPECT_EQ(FileRecords(), 3);
}

TEST_F(SparseDataChainTest, DiscardedIndexIsAbsentThroughTheBaseClasses) {
  Fill(chain, 100);
  chain.Discard();
  // The same object is used through both base types. Lookups that knew about gaps only when called
  // on the derived type could give a different answer here.
  TBaseChain<TBlockT>& base = chain;
  TDataChain<TPayload>& data = chain;
  TBlockT out = TChainT::NewBlock();
  out.Data.Tag = -7;
  EXPECT_FALSE(base.Exists(50));
  EXPECT_FALSE(base.TryGet(50, out));
  EXPECT_FALSE(data.Exists(50));
  EXPECT_FALSE(data.TryGet(50, out));
  EXPECT_EQ(out.Data.Tag, -7);
  ASSERT_TRUE(base.TryGet(99, out));
  EXPECT_EQ(out.Data.Tag, 99);
  EXPECT_TRUE(base.Exists(0));
  EXPECT_FALSE(base.Exists(100));
}

TEST_F(SparseDataChainTest, RepeatedPlainDiscardDoesNotRewrite) {
  Fill(chain, 100);
  chain.Discard();
  const ino_t inode = Inode();
  // Only 0 and 99 are held now, so there is nothing left to drop and the file must stay the same
  // one.
  chain.Discard();
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(chain.SparseIndex(), 99);
  EXPECT_EQ(chain.DiscardCount(), 98);

  // Adds 100 to 104. Record 99 was kept only for being last, so the next discard drops it and
  // keeps 104 instead.
  Fill(chain, 105);
  chain.Discard();
  EXPECT_EQ(FileRecords(), 2);
  EXPECT_EQ(chain.Count(), 105);
  EXPECT_EQ(chain.Get(104).Data.Tag, 104);
  EXPECT_FALSE(chain.Exists(99));
}

TEST_F(SparseDataChainTest, FilteredDiscardKeepsChosenRecords) {
  Fill(chain, 10);
  chain.Discard([](const TBlockT& b) { return b.ID == 3 || b.ID == 7; });

  // The two chosen records plus the first and the last, which the filter did not ask for.
  EXPECT_EQ(FileRecords(), 4);
  EXPECT_EQ(chain.Count(), 10);
  EXPECT_EQ(Visited(chain), (std::vector<int64_t>{0, 3, 7, 9}));
  // Both ends are included and missing indexes are skipped: 2 to 8 gives 3 and 7, 4 to 6 gives
  // nothing, and 8 to 9 gives only 9.
  const auto range = chain.GetRange(2, 8);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range[0].Data.Tag, 3);
  EXPECT_EQ(range[1].Data.Tag, 7);
  EXPECT_EQ(chain.GetRange(4, 6).size(), 0u);
  EXPECT_EQ(chain.GetRange(8, 9).size(), 1u);

  const struct {
    int64_t Index;
    bool Held;
  } cases[] = {{0, true}, {1, false}, {3, true}, {5, false}, {7, true}, {8, false}, {9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(chain.Exists(c.Index), c.Held);
    if (c.Held) {
      EXPECT_EQ(chain.Get(c.Index).ID, c.Index);
    } else {
      EXPECT_NE(ReadMessage(c.Index), "");
    }
  }
}

TEST_F(SparseDataChainTest, FilterKeepingEverythingWritesNothing) {
  Fill(chain, 10);
  const ino_t inode = Inode();
  chain.Discard([](const TBlockT&) { return true; });
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(chain.DiscardCount(), 0);
  EXPECT_EQ(Visited(chain).size(), 10u);
  EXPECT_EQ(chain.Get(5).Data.Tag, 5);
}

TEST_F(SparseDataChainTest, FilterFailureLeavesTheFileWhole) {
  Fill(chain, 10);
  const ino_t inode = Inode();
  EXPECT_THROW(chain.Discard([](const TBlockT& b) -> bool {
    // By now the filter has accepted 2 and refused others, so the failure comes in the middle of
    // the work. The original file must still hold all ten records, with no temporary file beside
    // it.
    if (b.ID == 6) throw std::runtime_error("filter failed");
    return b.ID == 2;
  }),
               std::runtime_error);
  EXPECT_EQ(Inode(), inode);
  EXPECT_EQ(FileRecords(), 10);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  EXPECT_EQ(chain.Get(5).Data.Tag, 5);
  // An empty function object is refused with an error of its own rather than being called.
  EXPECT_RAISES(chain.Discard(TChainT::TDiscardFilterFunc{}), Exception, "filter unassigned");
}

TEST_F(SparseDataChainTest, ReopenedFileReadsTheSameWithoutDiscarding) {
  Fill(chain, 20);
  // Of 0 to 19 the filter keeps 0, 5, 10 and 15, and 19 stays as the last record.
  chain.Discard([](const TBlockT& b) { return b.ID % 5 == 0; });
  Fill(chain, 23);  // records appended after the discard

  // This object never saw the discard and has to work out the gaps from the file.
  TChainT reopened(path, false);
  EXPECT_EQ(reopened.Count(), 23);
  EXPECT_EQ(Visited(reopened), Visited(chain));
  EXPECT_EQ(Visited(reopened), (std::vector<int64_t>{0, 5, 10, 15, 19, 20, 21, 22}));
  for (const int64_t id : {5, 15, 19, 22}) EXPECT_EQ(reopened.Get(id).Data.Tag, id);
  EXPECT_FALSE(reopened.Exists(7));
  EXPECT_EQ(reopened.GetRange(4, 21).size(), 6u);  // 5, 10, 15, 19, 20, 21

  TBlockT next = TChainT::NewBlock();
  // The next index follows the last record's number, 22, and not the eight records held.
  EXPECT_EQ(reopened.Add(next), 23);
  EXPECT_TRUE(next.PreviousHash == chain.Get(22).GetHash());
}

TEST_F(SparseDataChainTest, DiscardWhileTheChainIsHeldOpen) {
  Fill(chain, 30);
  // The chain stays open across the discard, so the read and the append below must reach the new
  // file and not a handle to the old one. The three records counted through the path are 0, 29 and
  // 30.
  auto guard = chain.OpenDefer();
  chain.Discard();
  EXPECT_EQ(chain.Get(29).Data.Tag, 29);
  TBlockT next = TChainT::NewBlock();
  EXPECT_EQ(chain.Add(next), 30);
  EXPECT_EQ(FileRecords(), 3);
}

TEST_F(SparseDataChainTest, CachedAppendsSurviveADiscard) {
  Fill(chain, 10);
  chain.SetCachedUpdates(true);
  TBlockT pending = TChainT::NewBlock();
  EXPECT_EQ(chain.Add(pending), 10);
  // Record 10 is only pending, so the last record in the file is 9. It has to stay, because the
  // pending record already links to it.
  chain.Discard();
  EXPECT_TRUE(chain.Exists(10));
  chain.ApplyUpdates();
  chain.SetCachedUpdates(false);
  EXPECT_EQ(chain.Count(), 11);
  EXPECT_EQ(Visited(chain), (std::vector<int64_t>{0, 9, 10}));
  EXPECT_TRUE(chain.Get(10).PreviousHash == chain.Get(9).GetHash());
}

TEST_F(SparseDataChainTest, ValidateStopsAtTheFirstGap) {
  Fill(chain, 10);
  // Leaves 0, 3 and 9. Record 3 holds the hash of the dropped record 2, so the check of links
  // fails there.
  chain.Discard([](const TBlockT& b) { return b.ID == 3; });
  TChainT reopened(dir / "copy", false);
  // The file is put in place after the chain object was built, so Validate must meet the gaps in
  // the file itself. Overwriting is allowed in case the file already exists.
  std::filesystem::copy_file(path, dir / "copy", std::filesystem::copy_options::overwrite_existing);
  for (TChainT* c : {&chain, &reopened}) {
    try {
      c->Validate();
      ADD_FAILURE();
    } catch (const EPanicException& e) {
      EXPECT_EQ(e.Code(), 2);
      EXPECT_STREQ(e.what(), (c->DataName() + " wrong previous hash").c_str());
    }
  }
}

TEST_F(SparseDataChainTest, StreamCarriesOnlyHeldRecords) {
  Fill(chain, 10);
  chain.Discard([](const TBlockT& b) { return b.ID == 3 || b.ID == 7; });
  chain.SetRangeStart(2);
  chain.SetRangeEnd(9);
  std::stringstream stream;
  chain.WriteTo(stream);
  const std::string bytes = stream.str();
  // Of the range 2 to 9 only 3, 7 and 9 are held: three entries of index and record, then the
  // eight-byte end mark.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(3 * (8 + S) + 8));
  for (size_t k = 0; k < 3; ++k) {
    int64_t index;
    std::memcpy(&index, bytes.data() + k * (8 + S), 8);
    EXPECT_EQ(index, (std::array<int64_t, 3>{3, 7, 9})[k]);
  }
}

TEST(SparseDataChainPasses, FilteredDiscardAcrossSeveralPasses) {
  TempDir dir;
  TWideChain chain(dir / "nodes-update", false);
  constexpr int64_t kCount = 9000;  // several read and write passes of this record size
  Fill(chain, kCount);
  // Record 1 goes at once, so every kept record moves.
  chain.Discard([](const TDataBlock<TWidePayload>& b) { return b.ID % 3 == 0; });

  std::vector<int64_t> expected{0};
  for (int64_t id = 1; id < kCount - 1; ++id)
    if (id % 3 == 0) expected.push_back(id);
  // 8999 is not a multiple of 3 and is expected only because it is the last record.
  expected.push_back(kCount - 1);
  EXPECT_EQ(Visited(chain), expected);
  TWideChain reopened(dir / "nodes-update", false);
  EXPECT_EQ(Visited(reopened), expected);
  EXPECT_EQ(reopened.Count(), kCount);
  for (const int64_t id : {3, 4500, 8997, 8999}) EXPECT_EQ(reopened.Get(id).Data.Tag, id);
  EXPECT_FALSE(reopened.Exists(4501));

  // A filter that drops nothing early leaves a long prefix in place and copies it over.
  chain.Discard([](const TDataBlock<TWidePayload>& b) { return b.ID < 7000 || b.ID % 2 == 0; });
  // The first held record the second filter refuses is 7005, so the 2335 records from 0 to 7002
  // come before any gap. The expected list is built from the first result, since records already
  // dropped cannot return.
  std::vector<int64_t> second;
  for (const int64_t id : expected)
    if (id == 0 || id == kCount - 1 || id < 7000 || id % 2 == 0) second.push_back(id);
  EXPECT_EQ(Visited(chain), second);
  TWideChain again(dir / "nodes-update", false);
  EXPECT_EQ(Visited(again), second);
}

}  // namespace
}  // namespace norvex::test
