#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "TestChains.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

class BaseChainTest : public ::testing::Test {
 protected:
  TempDir dir;
  TTestChain chain{dir / "accounts", false};
};

TEST_F(BaseChainTest, NewChainHoldsTheZeroRecord) {
  EXPECT_EQ(std::filesystem::file_size(dir / "accounts"), sizeof(TTestBlock));
  EXPECT_EQ(chain.Count(), 1);
  EXPECT_EQ(chain.DataName(), "accounts");
  EXPECT_TRUE(chain.Distributed());
  const TTestBlock zero = chain.Get(0);
  EXPECT_TRUE(zero.GetHash() == TTestChain::NewBlock().GetHash());
  EXPECT_EQ(chain.OpenCount(), 0);
  // An existing file is kept as it is.
  Fill(chain, 2);
  TTestChain again(dir / "accounts", false);
  EXPECT_EQ(again.Count(), 3);
}

TEST_F(BaseChainTest, PartialTailRecordIsNotCounted) {
  Fill(chain, 3);
  std::ofstream(dir / "accounts", std::ios::binary | std::ios::app) << std::string(50, '\1');
  EXPECT_EQ(chain.Count(), 4);
  EXPECT_THROW(chain.Get(4), EInOutError);
  // The next append overwrites the torn bytes.
  TTestBlock block = MakeBlock(4);
  EXPECT_EQ(chain.Add(block), 4);
  EXPECT_EQ(std::filesystem::file_size(dir / "accounts"), 5 * sizeof(TTestBlock));
  EXPECT_NO_THROW(chain.Validate());
}

TEST_F(BaseChainTest, ExistsTryGetAndGetBounds) {
  Fill(chain, 4);  // Count 5
  struct Case {
    int64_t index;
    bool exists;
  };
  for (const Case c : {Case{-1, false}, Case{0, true}, Case{4, true}, Case{5, false}}) {
    EXPECT_EQ(chain.Exists(c.index), c.exists) << c.index;
    TTestBlock out = MakeBlock(99);
    EXPECT_EQ(chain.TryGet(c.index, out), c.exists) << c.index;
    EXPECT_EQ(out.Data.BlockIndex, c.exists ? c.index : 99) << c.index;
  }
  EXPECT_THROW(chain.Get(5), EInOutError);
  EXPECT_EQ(chain.GetLastBlock().ID, 4);
}

TEST_F(BaseChainTest, GetRange) {
  Fill(chain, 9);  // Count 10
  struct Case {
    int64_t start, end;
    const char* error;  // nullptr: the records start .. end
  };
  const Case cases[] = {
      {5, 4, "invalid index range"},
      {0, 10, "index out of count"},
      {3, 3, nullptr},
      {0, 9, nullptr},
  };
  for (const Case& c : cases) {
    if (c.error != nullptr) {
      try {
        chain.GetRange(c.start, c.end);
        ADD_FAILURE() << c.start << ".." << c.end;
      } catch (const ERequireException& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      continue;
    }
    const auto blocks = chain.GetRange(c.start, c.end);
    ASSERT_EQ(blocks.size(), static_cast<size_t>(c.end - c.start + 1));
    for (size_t k = 0; k < blocks.size(); ++k) EXPECT_EQ(blocks[k].ID, c.start + int64_t(k));
  }
  chain.SetRangeStart(2);
  chain.SetRangeEnd(4);
  EXPECT_EQ(chain.GetRange2().size(), 3u);
}

TEST_F(BaseChainTest, EnumerationBoundsAreOneShot) {
  Fill(chain, 9);  // indexes 0 .. 9
  struct Case {
    int64_t start, end;
    std::vector<int64_t> want;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {7, 0, {7, 8, 9}},
      {2, 4, {2, 3, 4}},
      {8, 50, {8, 9}},  // an end past the last record stops at the last
      {10, 0, {}},      // a start past it visits nothing
      {4, 4, {4}},
  };
  for (const Case& c : cases) {
    chain.SetEnumerationStartIndex(c.start);
    chain.SetEnumerationEndIndex(c.end);
    EXPECT_EQ(Visited(chain), c.want) << c.start << ".." << c.end;
    EXPECT_EQ(chain.EnumerationStartIndex(), 0);
    EXPECT_EQ(chain.EnumerationEndIndex(), 0);
    EXPECT_EQ(Visited(chain).size(), 10u);  // the next loop runs over the whole chain
  }
  EXPECT_EQ(chain.OpenCount(), 0);
}

TEST_F(BaseChainTest, LookupsAndNestedLoopsInsideAnEnumeration) {
  Fill(chain, 40);  // more than one read-ahead batch
  int64_t visited = 0;
  for (auto it = chain.begin(); it != chain.end(); ++it) {
    EXPECT_EQ((*it).ID, it.Index());
    EXPECT_EQ(chain.Get(40 - it.Index()).ID, 40 - it.Index());
    TTestBlock out;
    EXPECT_TRUE(chain.TryGet(it.Index(), out));
    if (it.Index() == 20) {
      EXPECT_EQ(Visited(chain).size(), 41u);
    }
    ++visited;
  }
  EXPECT_EQ(visited, 41);
}

TEST_F(BaseChainTest, EnumeratorSeesUpdatesAheadOfIt) {
  TStateChain states(dir / "tokens-state", false);
  states.SetCount(30);
  int64_t seen = 0;
  for (auto it = states.begin(); it != states.end(); ++it) {
    EXPECT_EQ((*it).Data.Amount, it.Index() > 5 ? 1000 + it.Index() : 0) << it.Index();
    if (it.Index() == 5)
      for (int64_t k = 6; k < 30; ++k) {
        TStateBlock b = states.Get(k);
        b.Data.Amount = 1000 + k;
        states.Update(k, b);
      }
    ++seen;
  }
  EXPECT_EQ(seen, 30);
}

TEST_F(BaseChainTest, OpenCountPairsOpensAndCloses) {
  {
    auto outer = chain.OpenDefer();
    {
      auto inner = chain.OpenDefer();
      EXPECT_EQ(chain.OpenCount(), 2);
    }
    EXPECT_EQ(chain.OpenCount(), 1);
    // The file is still held: a second object cannot open it.
    TTestChain other(dir / "accounts", false);
    EXPECT_THROW(other.Count(), EInOutError);
  }
  EXPECT_EQ(chain.OpenCount(), 0);
  TTestBlock block = MakeBlock(1);
  chain.Add(block);  // opens and closes around the write
  EXPECT_EQ(chain.OpenCount(), 0);
  TTestChain other(dir / "accounts", false);
  EXPECT_EQ(other.Count(), 2);
}

// A light-mode chain over the same file (a light ledger over a full node's folder) never makes
// the writer's opening fail, whichever of them opens first.
TEST_F(BaseChainTest, ALightReaderNeverMakesTheWriterFail) {
  Fill(chain, 2);
  TTestChain light(dir / "accounts", true);
  {
    auto reading = light.OpenDefer();
    EXPECT_EQ(light.Count(), 3);
    TTestBlock block = MakeBlock(7);
    EXPECT_NO_THROW(chain.Add(block));
    EXPECT_EQ(chain.Count(), 4);
  }
  {
    auto writing = chain.OpenDefer();
    EXPECT_EQ(light.Count(), 4);
    EXPECT_EQ(light.Get(3).GetHash(), chain.Get(3).GetHash());
  }
  // Two writers still exclude each other.
  auto writing = chain.OpenDefer();
  TTestChain other(dir / "accounts", false);
  EXPECT_THROW(other.Count(), EInOutError);
}

// A chain that reads something of its own when its file opens, and fails at it.
class TCheckingChain : public TTestChain {
 public:
  using TTestChain::TTestChain;
  bool Fail = true;

 protected:
  void OpenChainFile() override {
    TTestChain::OpenChainFile();
    if (Fail) RaiseError("bad file");
  }
};

TEST_F(BaseChainTest, FailedOpenLeavesTheChainClosed) {
  {
    TTestChain other(dir / "accounts", false);
    auto hold = other.OpenDefer();
    EXPECT_THROW(chain.OpenChain(), EInOutError);
    EXPECT_EQ(chain.OpenCount(), 0);
  }
  TCheckingChain checking(dir / "accounts", false);
  EXPECT_RAISES(checking.OpenChain(), Exception, "bad file");
  EXPECT_EQ(checking.OpenCount(), 0);
  EXPECT_EQ(chain.Count(), 1);  // the file was released
  checking.Fail = false;
  EXPECT_EQ(checking.Count(), 1);
}

// The disk takes nothing: the chain is not created, and no empty file is left to be read as a
// chain without its record 0 at the next start.
TEST_F(BaseChainTest, FailedCreationLeavesNoFile) {
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  bool failed = false;
  try {
    TTestChain created(dir / "master", false);
  } catch (const EInOutError&) {
    failed = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(std::filesystem::exists(dir / "master"));
  TTestChain created(dir / "master", false);
  EXPECT_EQ(created.Count(), 1);
}

TEST_F(BaseChainTest, SetCountOfADataChainIsForbidden) {
  EXPECT_RAISES(chain.SetCount(5), Exception, "set count blockchain forbidden");
  EXPECT_EQ(chain.Count(), 1);
}

}  // namespace
}  // namespace norvex::test
