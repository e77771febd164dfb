#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestChains.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

class CachedUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(chain, 4);  // Count 5 in the file
    states.SetCount(5);
  }
  int64_t FileRecords(const char* name, size_t size) {
    return static_cast<int64_t>(std::filesystem::file_size(dir / name) / size);
  }

  TempDir dir;
  TTestChain chain{dir / "transfers", false};
  TStateChain states{dir / "tokens-state", false};
};

// Every operation against every state: what it raises, or nothing.
TEST_F(CachedUpdatesTest, StateTable) {
  using TOp = std::function<void(TChain&)>;
  const std::pair<const char*, TOp> ops[] = {
      {"start", [](TChain& c) { c.StartTransaction(); }},
      {"commit", [](TChain& c) { c.CommitTransaction(); }},
      {"rollback", [](TChain& c) { c.RollbackTransaction(); }},
      {"restart", [](TChain& c) { c.RestartTransaction(); }},
      {"apply", [](TChain& c) { c.ApplyUpdates(); }},
  };
  struct Case {
    const char* state;
    const char* want[5];  // per op, "" for success
  };
  const Case cases[] = {
      {"direct",
       {"not cached updates", "not cached updates", "not cached updates", "not cached updates",
        "not cached updates"}},
      {"cached",
       {"", "transaction not started", "transaction not started", "transaction not started", ""}},
      {"transaction", {"transaction started", "", "", "", "transaction started"}},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < std::size(ops); ++k) {
      TTestChain& x = chain;
      x.SetCachedUpdates(false);
      if (std::string(c.state) != "direct") x.SetCachedUpdates(true);
      if (std::string(c.state) == "transaction") x.StartTransaction();
      std::string got;
      try {
        ops[k].second(x);
      } catch (const ERequireException& e) {
        got = e.what();
      }
      EXPECT_EQ(got, c.want[k]) << c.state << " / " << ops[k].first;
    }
  }
  // Restart without a transaction starts none.
  chain.SetCachedUpdates(false);
  chain.SetCachedUpdates(true);
  EXPECT_THROW(chain.RestartTransaction(), ERequireException);
  EXPECT_FALSE(chain.InTransaction());
}

TEST_F(CachedUpdatesTest, AppendsStayInMemoryUntilApplied) {
  chain.SetCachedUpdates(true);
  TTestBlock a = MakeBlock(5), b = MakeBlock(6);
  EXPECT_EQ(chain.Add(a), 5);
  EXPECT_EQ(chain.Add(b), 6);
  EXPECT_EQ(chain.Count(), 7);
  EXPECT_EQ(chain.Get(6).Data.BlockIndex, 6);
  EXPECT_TRUE(b.PreviousHash == a.GetHash());  // linked through the cache
  EXPECT_EQ(FileRecords("transfers", sizeof(TTestBlock)), 5);
  EXPECT_EQ(Visited(chain).size(), 7u);  // enumeration sees the cache

  chain.ApplyUpdates();
  EXPECT_TRUE(chain.CachedUpdates());
  EXPECT_EQ(chain.Count(), 7);
  EXPECT_EQ(FileRecords("transfers", sizeof(TTestBlock)), 7);
  chain.SetCachedUpdates(false);
  EXPECT_NO_THROW(chain.Validate());
}

// Reads under cached updates are remembered, a few hundred at a time: more records than that,
// read again and again around a hot one, still read as the file and the cache hold them, after a
// rolled back transaction and after the batch reached the file.
TEST_F(CachedUpdatesTest, RememberedReadsFollowTheFileAndTheCache) {
  constexpr int64_t kRecords = 1500;
  states.SetCount(kRecords);
  for (int64_t i = 1; i < kRecords; ++i) states.Update(i, MakeState(i));
  const auto expectAmounts = [&](const std::function<int64_t(int64_t)>& Want, const char* when) {
    for (int pass = 0; pass < 2; ++pass)
      for (int64_t i = 1; i < kRecords; ++i) {
        ASSERT_EQ(states.Get(1).Data.Amount, Want(1)) << when;  // the hot record stays
        ASSERT_EQ(states.Get(i).Data.Amount, Want(i)) << when << ", record " << i;
      }
  };
  states.SetCachedUpdates(true);
  expectAmounts([](int64_t i) { return i; }, "file");

  states.StartTransaction();
  for (int64_t i = 1; i < kRecords; i += 7) SetAmount(states, i, -i);
  states.RollbackTransaction();
  expectAmounts([](int64_t i) { return i; }, "rolled back");

  for (int64_t i = 1; i < kRecords; i += 3) SetAmount(states, i, 2 * i);
  const auto changed = [](int64_t i) { return (i - 1) % 3 == 0 ? 2 * i : i; };
  expectAmounts(changed, "cached");
  states.ApplyUpdates();
  expectAmounts(changed, "applied");
  states.SetCachedUpdates(false);
  for (int64_t i = 1; i < kRecords; ++i) ASSERT_EQ(states.Get(i).Data.Amount, changed(i));
}

TEST_F(CachedUpdatesTest, GetRangeIsRefusedInCachedMode) {
  chain.SetCachedUpdates(true);
  EXPECT_RAISES(chain.GetRange(0, 1), Exception, "not implemented in cached mode");
}

TEST_F(CachedUpdatesTest, RollbackDropsAppendsAndUpdatesSinceTheStart) {
  states.SetCachedUpdates(true);
  states.Update(1, MakeState(10));  // before the transaction: kept
  TStateBlock appended = MakeState(20);
  states.Add(appended);  // index 5, kept
  states.StartTransaction();
  states.Update(1, MakeState(11));  // overwrite of a cached update
  states.Update(2, MakeState(12));  // new update entry
  states.Update(5, MakeState(21));  // overwrite of a cached append
  TStateBlock more = MakeState(30);
  states.Add(more);  // index 6
  states.Update(6, MakeState(31));
  EXPECT_EQ(states.Count(), 7);
  states.RollbackTransaction();

  EXPECT_EQ(states.Count(), 6);
  EXPECT_EQ(states.Get(1).Data.Amount, 10);
  EXPECT_EQ(states.Get(2).Data.Amount, 0);
  EXPECT_EQ(states.Get(5).Data.Amount, 20);
  EXPECT_FALSE(states.Exists(6));

  // Commit keeps, restart discards only since the last start.
  states.StartTransaction();
  states.Update(3, MakeState(13));
  states.RestartTransaction();
  states.Update(4, MakeState(14));
  states.CommitTransaction();
  EXPECT_EQ(states.Get(3).Data.Amount, 0);
  EXPECT_EQ(states.Get(4).Data.Amount, 14);
}

TEST_F(CachedUpdatesTest, SavepointUndoesOnlyWhatFollowsIt) {
  states.SetCachedUpdates(true);
  EXPECT_RAISES(states.SetSavepoint(), ERequireException, "transaction not started");
  states.Update(1, MakeState(10));  // before the transaction
  states.StartTransaction();
  states.Update(1, MakeState(11));  // a logged overwrite
  states.Update(2, MakeState(12));  // an entry of the transaction
  TStateBlock inTransaction = MakeState(20);
  states.Add(inTransaction);  // index 5
  states.SetSavepoint();
  EXPECT_RAISES(states.SetSavepoint(), ERequireException, "savepoint set");
  states.Update(1, MakeState(111));
  states.Update(2, MakeState(112));  // overwrites an entry made since the start
  states.Update(3, MakeState(113));
  states.Update(5, MakeState(120));
  TStateBlock afterSavepoint = MakeState(30);
  states.Add(afterSavepoint);  // index 6
  states.RollbackToSavepoint();

  EXPECT_EQ(states.Count(), 6);
  EXPECT_EQ(states.Get(1).Data.Amount, 11);
  EXPECT_EQ(states.Get(2).Data.Amount, 12);
  EXPECT_EQ(states.Get(3).Data.Amount, 0);
  EXPECT_EQ(states.Get(5).Data.Amount, 20);
  EXPECT_RAISES(states.RollbackToSavepoint(), ERequireException, "savepoint not set");

  // Released, its changes belong to the transaction; the transaction's rollback undoes all.
  states.SetSavepoint();
  states.Update(2, MakeState(212));
  states.ReleaseSavepoint();
  EXPECT_EQ(states.Get(2).Data.Amount, 212);
  states.RollbackTransaction();
  EXPECT_EQ(states.Count(), 5);
  EXPECT_EQ(states.Get(1).Data.Amount, 10);
  EXPECT_EQ(states.Get(2).Data.Amount, 0);
}

TEST_F(CachedUpdatesTest, ApplyWritesUpdatesThenAppends) {
  states.SetCachedUpdates(true);
  SetAmount(states, 2, 1);
  SetAmount(states, 2, 2);  // one entry, holding the second
  TStateBlock appended = MakeState(50);
  EXPECT_EQ(states.Add(appended), 5);
  SetAmount(states, 5, 51);  // changes the cached append itself
  EXPECT_EQ(FileRecords("tokens-state", sizeof(TStateBlock)), 5);

  states.ApplyUpdates();
  states.SetCachedUpdates(false);
  ASSERT_EQ(states.Count(), 6);
  EXPECT_EQ(states.Get(2).Data.Amount, 2);
  EXPECT_EQ(states.Get(5).Data.Amount, 51);
  EXPECT_EQ(states.Get(5).ID, 5);
  EXPECT_NO_THROW(states.Validate());
}

// A chain file that logs every write (first record, count) and can fail the Nth one.
class TSpyFile : public TChainFile {
 public:
  TSpyFile(const std::string& name, int64_t size) : TChainFile(name, size), Inner(name, size) {}
  void Rewrite() override { Inner.Rewrite(); }
  void Open() override { Inner.Open(); }
  void Close() override { Inner.Close(); }
  bool IsOpen() const noexcept override { return Inner.IsOpen(); }
  void Truncate() override { Inner.Truncate(); }
  void Seek(int64_t index) override {
    Position = index;
    Inner.Seek(index);
  }
  void Read(void* block, int64_t count) override {
    Inner.Read(block, count);
    Position += count;
  }
  void ReadAt(int64_t position, void* block, int64_t count) const override {
    Inner.ReadAt(position, block, count);
  }
  void Write(const void* blocks, int64_t count) override {
    Writes.emplace_back(Position, count);
    if (static_cast<int>(Writes.size()) == FailAt) throw EInOutError("Disk full \"spy\"");
    Inner.Write(blocks, count);
    Position += count;
  }
  int64_t Count() const override { return Inner.Count(); }

  TChainFile64 Inner;
  int64_t Position = 0;
  std::vector<std::pair<int64_t, int64_t>> Writes;
  int FailAt = 0;
};

class TSpyStateChain : public TStateChain {
 public:
  explicit TSpyStateChain(const std::string& name) : TStateChain(name, false) {
    auto spy = std::make_unique<TSpyFile>(name, static_cast<int64_t>(sizeof(TStateBlock)));
    Spy = spy.get();
    F = std::move(spy);
  }
  TSpyFile* Spy;
};

TEST_F(CachedUpdatesTest, ApplyWritesEachUpdateThenAllAppendsAtOnce) {
  TSpyStateChain spy(dir / "nft-state");
  spy.SetCount(6);
  spy.SetCachedUpdates(true);
  SetAmount(spy, 4, 40);
  SetAmount(spy, 1, 10);
  for (int k = 0; k < 3; ++k) {
    TStateBlock block = MakeState(100 + k);
    spy.Add(block);
  }
  spy.Spy->Writes.clear();
  spy.ApplyUpdates();
  using W = std::pair<int64_t, int64_t>;
  EXPECT_EQ(spy.Spy->Writes, (std::vector<W>{{4, 1}, {1, 1}, {6, 3}}));
  EXPECT_EQ(spy.Count(), 9);
}

// A failed write keeps what was written, drops the rest and stays in cached mode.
TEST_F(CachedUpdatesTest, ApplyFailureLeavesAnEmptyCache) {
  TSpyStateChain spy(dir / "nft-state");
  spy.SetCount(6);
  spy.SetCachedUpdates(true);
  SetAmount(spy, 2, 20);
  TStateBlock block = MakeState(70);
  spy.Add(block);
  spy.Spy->Writes.clear();
  spy.Spy->FailAt = 2;  // the appends
  EXPECT_THROW(spy.ApplyUpdates(), EInOutError);
  EXPECT_TRUE(spy.CachedUpdates());
  EXPECT_EQ(spy.Count(), 6);
  EXPECT_EQ(spy.Get(2).Data.Amount, 20);
  EXPECT_EQ(spy.OpenCount(), 0);
}

// The file cannot be opened (another holder has it): the error reaches the caller and the
// pending changes stay for a later attempt.
TEST_F(CachedUpdatesTest, ApplyThatCannotOpenTheFileKeepsTheCache) {
  chain.SetCachedUpdates(true);
  TTestBlock block = MakeBlock(50);
  chain.Add(block);
  {
    TTestChain holder(dir / "transfers", false);
    auto held = holder.OpenDefer();
    EXPECT_THROW(chain.ApplyUpdates(), EInOutError);
  }
  EXPECT_TRUE(chain.CachedUpdates());
  EXPECT_EQ(chain.Count(), 6);
  EXPECT_EQ(chain.OpenCount(), 0);
  chain.ApplyUpdates();
  EXPECT_EQ(FileRecords("transfers", sizeof(TTestBlock)), 6);
  EXPECT_EQ(chain.Get(5).Data.BlockIndex, block.Data.BlockIndex);
}

TEST_F(CachedUpdatesTest, SwitchingOffDropsPendingChanges) {
  chain.SetCachedUpdates(true);
  TTestBlock a = MakeBlock(5);
  chain.Add(a);
  chain.StartTransaction();
  chain.SetCachedUpdates(false);
  chain.SetCachedUpdates(true);
  EXPECT_FALSE(chain.InTransaction());
  EXPECT_EQ(chain.Count(), 5);
  // The next append links to the file's last record, not to the dropped one.
  TTestBlock b = MakeBlock(6);
  chain.Add(b);
  EXPECT_TRUE(b.PreviousHash == chain.Get(4).GetHash());
  chain.ApplyUpdates();
  chain.SetCachedUpdates(false);
  EXPECT_NO_THROW(chain.Validate());
}

TEST_F(CachedUpdatesTest, RolledBackAppendsDoNotLinkLaterOnes) {
  chain.SetCachedUpdates(true);
  for (int round = 0; round < 3; ++round) {
    chain.StartTransaction();
    TTestBlock a = MakeBlock(100 + round);
    chain.Add(a);
    if (round == 1)
      chain.CommitTransaction();
    else
      chain.RollbackTransaction();
  }
  TTestBlock last = MakeBlock(200);
  chain.Add(last);
  chain.ApplyUpdates();
  chain.SetCachedUpdates(false);
  EXPECT_EQ(chain.Count(), 7);
  EXPECT_EQ(chain.Get(5).Data.BlockIndex, 101);
  EXPECT_NO_THROW(chain.Validate());
}

// Growing a state chain under cached updates would leave the cache's base behind the file.
TEST_F(CachedUpdatesTest, SetCountIsRefusedInCachedMode) {
  states.SetCachedUpdates(true);
  TStateBlock block = MakeState(9);
  states.Add(block);
  EXPECT_RAISES(states.SetCount(10), Exception, "not implemented in cached mode");
  states.ApplyUpdates();
  EXPECT_EQ(states.Count(), 6);
  EXPECT_EQ(FileRecords("tokens-state", sizeof(TStateBlock)), 6);
  EXPECT_EQ(states.Get(5).Data.Amount, block.Data.Amount);
}

}  // namespace
}  // namespace norvex::test
