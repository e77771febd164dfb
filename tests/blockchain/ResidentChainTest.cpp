// A chain that keeps its records in memory answers every read as a fresh chain over the same
// file does, whatever wrote the file and however a write or a transaction ended.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "TestChains.h"
#include "lib/Types.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

bool SameBytes(const TStateBlock& A, const TStateBlock& B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

// Every record the resident chain answers equals the file's, read by a chain of its own.
void ExpectAsFile(TStateChain& Resident, const std::string& Path) {
  TStateChain fresh(Path, false);
  const int64_t count = fresh.GetCount();
  ASSERT_EQ(Resident.GetCount(), count);
  for (int64_t i = 0; i < count; ++i)
    EXPECT_TRUE(SameBytes(Resident.Get(i), fresh.Get(i))) << "record " << i;
}

class ResidentChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    states.SetResident(true);
    states.SetCount(6);
    for (int64_t i = 1; i < 6; ++i) SetAmount(states, i, 100 + i);
    ASSERT_EQ(states.Get(1).Data.Amount, 101);
    ASSERT_TRUE(states.Resident());
  }
  std::string Path() { return dir / "tokens-state"; }

  TempDir dir;
  TStateChain states{dir / "tokens-state", false};
};

TEST_F(ResidentChainTest, FollowsEveryWayRecordsChange) {
  struct Case {
    const char* Name;
    std::function<void(TStateChain&)> Change;
  };
  const Case cases[] = {
      {"direct update", [](TStateChain& c) { SetAmount(c, 3, 7); }},
      {"direct growth", [](TStateChain& c) { c.SetCount(300); }},
      {"applied batch",
       [](TStateChain& c) {
         c.SetCachedUpdates(true);
         c.StartTransaction();
         SetAmount(c, 250, 25);  // far apart: a write of its own
         SetAmount(c, 2, 20);
         SetAmount(c, 5, 21);
         TStateBlock added = MakeState(30);
         c.Add(added);
         c.CommitTransaction();
         c.ApplyUpdates();
         c.SetCachedUpdates(false);
       }},
      {"rolled-back transaction",
       [](TStateChain& c) {
         c.SetCachedUpdates(true);
         c.StartTransaction();
         SetAmount(c, 4, 40);
         c.RollbackTransaction();
         c.ApplyUpdates();
         c.SetCachedUpdates(false);
       }},
      {"rolled-back savepoint",
       [](TStateChain& c) {
         c.SetCachedUpdates(true);
         c.StartTransaction();
         SetAmount(c, 1, 11);
         c.SetSavepoint();
         SetAmount(c, 1, 12);
         SetAmount(c, 5, 50);
         c.RollbackToSavepoint();
         c.CommitTransaction();
         c.ApplyUpdates();
         c.SetCachedUpdates(false);
       }},
      {"left cached mode unapplied",
       [](TStateChain& c) {
         c.SetCachedUpdates(true);
         SetAmount(c, 2, 99);
         c.SetCachedUpdates(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change(states);
    EXPECT_TRUE(states.Resident());
    ExpectAsFile(states, Path());
  }
  EXPECT_EQ(states.Get(2).Data.Amount, 20);
  EXPECT_EQ(states.Get(1).Data.Amount, 11);
}

// A write that fails may have reached the file in part: the copy goes, and reads come from the
// file again. The nearby updates share the first write, the appends take the second.
TEST_F(ResidentChainTest, FailedApplyReadsTheFileAgain) {
  for (const int failing : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "write " << failing << " fails");
    states.SetCachedUpdates(true);
    SetAmount(states, 1, 1000 + failing);
    SetAmount(states, 4, 4000 + failing);
    TStateBlock added = MakeState(failing);
    states.Add(added);
    {
      TFaultFileEnv env;
      env.FailAt(TFaultOp::Write, failing);
      EXPECT_THROW(states.ApplyUpdates(), EInOutError);
    }
    states.SetCachedUpdates(false);
    EXPECT_FALSE(states.Resident());
    ExpectAsFile(states, Path());
    EXPECT_TRUE(states.Resident());  // read whole again at the next lookup
  }
}

}  // namespace
}  // namespace norvex::test
