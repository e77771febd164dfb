// The lookups and reuse that keep an executed request's cost flat: the e-mail index of the
// account details, chains kept open and their reads remembered during a batch of cached updates,
// log files kept open, and registrations going through the index.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ContractLedger.h"
#include "blockchain/Account.h"
#include "blockchain/NodeChains.h"
#include "blockchain/StorageChains.h"
#include "contracts/AccountRecord.h"
#include "lib/Log.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

struct TDetails {
  void Add(const std::string& Email) {
    auto block = TDetailAccountChain::NewBlock();
    block.Status = 1;
    block.Data.AccountID = Chain.GetCount();
    block.Data.Email = TString<40>::FromString(Email);
    Chain.Add(block);
  }
  // The index of the detail found, -1 for a miss (which leaves the block alone).
  int64_t Find(const std::string& Email) {
    auto block = TDetailAccountChain::NewBlock();
    block.ID = -1;
    const auto key = TString<40>::FromString(Email);
    const bool found = Chain.GetByEmail(key.ToUtf16(), block);
    EXPECT_EQ(found, block.ID != -1);
    return block.ID;
  }

  TempDir Dir;
  TDetailAccountChain Chain{Dir / "accounts-detail", false};
};

TEST(DetailIndexTest, FollowsAppendsRollbacksAndCachedUpdates) {
  struct TCase {
    const char* Name;
    std::function<void(TDetails&)> Steps;
    std::vector<std::pair<std::string, int64_t>> Expected;  // e-mail, index or -1
  };
  const std::vector<TCase> cases = {
      {"written to the file, found ignoring ASCII case",
       [](TDetails& T) {
         T.Add("ann@example.com");
         T.Add("Bob@Example.com");
       },
       {{"ANN@example.COM", 1}, {"bob@example.com", 2}, {"carl@example.com", -1}}},
      {"the first of two equal addresses",
       [](TDetails& T) {
         T.Add("dup@example.com");
         T.Add("DUP@example.com");
       },
       {{"dup@example.com", 1}}},
      {"appended under cached updates, then applied",
       [](TDetails& T) {
         T.Chain.SetCachedUpdates(true);
         T.Add("cached@example.com");
         EXPECT_EQ(T.Find("cached@example.com"), 1);
         T.Chain.ApplyUpdates();
         T.Chain.SetCachedUpdates(false);
       },
       {{"cached@example.com", 1}}},
      {"rolled back, another address at the same index",
       [](TDetails& T) {
         T.Add("kept@example.com");
         T.Chain.SetCachedUpdates(true);
         T.Chain.StartTransaction();
         T.Add("gone@example.com");
         EXPECT_EQ(T.Find("gone@example.com"), 2);
         T.Chain.RollbackTransaction();
         T.Add("other@example.com");
       },
       {{"gone@example.com", -1}, {"other@example.com", 2}, {"kept@example.com", 1}}},
      {"rolled back over a duplicate: the first stays, the others go",
       [](TDetails& T) {
         T.Add("a@example.com");
         T.Add("b@example.com");
         T.Chain.SetCachedUpdates(true);
         EXPECT_EQ(T.Find("b@example.com"), 2);
         T.Chain.StartTransaction();
         T.Add("c@example.com");
         T.Add("A@example.com");
         T.Add("d@example.com");
         EXPECT_EQ(T.Find("d@example.com"), 5);
         T.Chain.RollbackTransaction();
         T.Add("d@example.com");
         T.Chain.ApplyUpdates();
         T.Chain.SetCachedUpdates(false);
       },
       {{"a@example.com", 1}, {"b@example.com", 2}, {"c@example.com", -1}, {"d@example.com", 3}}},
      {"cached updates left without applying",
       [](TDetails& T) {
         T.Chain.SetCachedUpdates(true);
         T.Add("lost@example.com");
         EXPECT_EQ(T.Find("lost@example.com"), 1);
         T.Chain.SetCachedUpdates(false);
       },
       {{"lost@example.com", -1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDetails details;
    c.Steps(details);
    for (const auto& [email, index] : c.Expected) {
      SCOPED_TRACE(email);
      EXPECT_EQ(details.Find(email), index);
    }
  }
}

// Nodes and storages by identity: the lowest index, record 0 (the empty identity) counting for
// nodes only, rolled-back records forgotten.
TEST(IdentityIndexTest, NodesAndStorages) {
  TempDir dir;
  TNodesChain nodes(dir / "nodes", false);
  TStoragesChain storages(dir / "storages", false);
  const auto add = [&](const std::string& Identity) {
    auto node = TNodesChain::NewBlock();
    node.Data.Identity = TIdentity::FromString(Identity);
    nodes.Add(node);
    auto storage = TStoragesChain::NewBlock();
    storage.Data.Identity = TIdentity::FromString(Identity);
    storages.Add(storage);
  };
  add("alpha");  // 1
  add("beta");   // 2
  add("alpha");  // 3
  nodes.SetCachedUpdates(true);
  storages.SetCachedUpdates(true);
  nodes.StartTransaction();
  storages.StartTransaction();
  add("gamma");  // 4, rolled back
  nodes.RollbackTransaction();
  storages.RollbackTransaction();
  add("");  // 4: an empty identity

  struct TCase {
    std::string Identity;
    int64_t Node, Storage;  // index found, -1 for none
  };
  for (const TCase& c : std::vector<TCase>{
           {"alpha", 1, 1}, {"beta", 2, 2}, {"gamma", -1, -1}, {"", 0, 4}, {"delta", -1, -1}}) {
    SCOPED_TRACE(c.Identity);
    const TIdentity identity = TIdentity::FromString(c.Identity);
    auto node = TNodesChain::NewBlock();
    node.ID = -1;
    EXPECT_EQ(nodes.GetByIdentity(identity, node), c.Node != -1);
    EXPECT_EQ(node.ID, c.Node);
    auto storage = TStoragesChain::NewBlock();
    storage.ID = -1;
    EXPECT_EQ(storages.GetByIdentity(identity, storage), c.Storage != -1);
    EXPECT_EQ(storage.ID, c.Storage);
  }
}

// A state chain whose record 1 holds Value in the file.
struct TStates {
  TStates() {
    auto block = TStateAccountChain::NewBlock();
    block.Data.LastKey = 1;
    Chain.Add(block);
  }
  void Set(int64_t Value) {
    auto block = Chain.Get(1);
    block.Data.LastKey = Value;
    Chain.Update(1, block);
  }
  int64_t Value() { return Chain.Get(1).Data.LastKey; }

  TempDir Dir;
  TStateAccountChain Chain{Dir / "accounts-state", false};
};

TEST(BatchReadsTest, RememberedReadsGiveWayToEveryChange) {
  struct TCase {
    const char* Name;
    std::function<void(TStates&)> Steps;
    int64_t Expected;
  };
  const std::vector<TCase> cases = {
      {"read under cached updates", [](TStates&) {}, 1},
      {"changed in the cache", [](TStates& T) { T.Set(2); }, 2},
      {"changed and rolled back",
       [](TStates& T) {
         T.Chain.StartTransaction();
         T.Set(3);
         EXPECT_EQ(T.Value(), 3);
         T.Chain.RollbackTransaction();
       },
       1},
      {"changed and applied",
       [](TStates& T) {
         T.Set(4);
         T.Chain.ApplyUpdates();
       },
       4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStates states;
    states.Chain.SetCachedUpdates(true);
    EXPECT_EQ(states.Value(), 1);  // remembered from here on
    c.Steps(states);
    EXPECT_EQ(states.Value(), c.Expected);
    states.Chain.SetCachedUpdates(false);
    EXPECT_EQ(states.Value(), c.Expected == 4 ? 4 : 1);  // what the file holds
  }
}

TEST(BatchReadsTest, FileIsHeldOnlyWhileTheBatchLasts) {
  TStates states;
  const std::string path = states.Dir / "accounts-state";
  states.Chain.SetCachedUpdates(true);
  states.Value();
  EXPECT_EQ(states.Chain.OpenCount(), 0);  // no caller has it open ...
  {
    TStateAccountChain other(path, false);
    EXPECT_THROW(other.Get(1), EInOutError);  // ... but the batch holds its lock
  }
  states.Set(5);
  states.Chain.ApplyUpdates();  // applying ends the batch
  {
    TStateAccountChain other(path, false);
    EXPECT_EQ(other.Get(1).Data.LastKey, 5);
  }
  states.Value();
  states.Chain.SetCachedUpdates(false);  // and so does leaving the mode
  TStateAccountChain other(path, false);
  EXPECT_EQ(other.Get(1).Data.LastKey, 5);
}

std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeptLogFileTest, LinesSurviveDeletionAndFolderChange) {
  TempDir first, second;
  SetLogFolder(first.Path().string());
  Log("engine", "one");
  Log("engine", "two");
  std::filesystem::remove(first.Path() / "engine.log");
  Log("engine", "three");  // the deleted file is not written on
  SetLogFolder(second.Path().string());
  Log("engine", "four");
  SetLogFolder("");
  Log("engine", "five");
  const std::string inFirst = ReadFile(first.Path() / "engine.log");
  const std::string inSecond = ReadFile(second.Path() / "engine.log");
  EXPECT_EQ(inFirst.find("one"), std::string::npos);
  EXPECT_NE(inFirst.find("three\r\n"), std::string::npos);
  EXPECT_EQ(inFirst.find("four"), std::string::npos);
  EXPECT_NE(inSecond.find("four\r\n"), std::string::npos);
  EXPECT_EQ(inSecond.find("five"), std::string::npos);
}

TEST(RegistrationIndexTest, EmailsAreUniqueIgnoringCaseAcrossBatches) {
  TContractLedger ledger;
  const std::lock_guard chainsLock(ledger.Ledger.Monitor());
  ledger.Bootstrap();
  const int64_t first = ledger.Register("Mixed@Example.com");
  EXPECT_EQ(ErrorOf([&] { ledger.Register("mixed@EXAMPLE.com"); }), "duplicate email");
  // A registration refused inside a batch leaves the index as it was.
  EXPECT_EQ(ErrorOf([&] { ledger.Register("MIXED@example.com"); }), "duplicate email");
  const int64_t next = ledger.Register("other@example.com");
  EXPECT_EQ(next, first + 1);
  EXPECT_EQ(ErrorOf([&] { ledger.Register("OTHER@example.com"); }), "duplicate email");
}

// A batch whose write, sync or rename fails while the batch holds its files open and remembers its
// reads leaves the ledger as it was: nothing of the request stays readable, in a file, a remembered
// read or an index, and the same request goes through once the disk works again.
TEST(BatchFaultTest, FailedWriteSyncOrRenameLeavesTheLedgerAsBefore) {
  struct TCase {
    const char* Name;
    std::function<void(TContractLedger&)> Request;
  };
  const std::vector<TCase> cases = {
      {"a transfer", [](TContractLedger& L) { L.Pay(TContractLedger::kRoot, 4, 5); }},
      {"a registration", [](TContractLedger& L) { L.Register("late@example.com"); }},
  };
  for (const TCase& c : cases) {
    for (const test::TFaultOp op :
         {test::TFaultOp::Write, test::TFaultOp::Sync, test::TFaultOp::Rename}) {
      SCOPED_TRACE(::testing::Message() << c.Name << ", op " << static_cast<int>(op));
      TContractLedger ledger;
      const std::lock_guard chainsLock(ledger.Ledger.Monitor());
      ledger.Bootstrap();
      ASSERT_EQ(ledger.Register("first@example.com"), 4);
      ledger.Pay(TContractLedger::kRoot, 4, 1);
      const auto counts = ledger.Counts();
      const TAmount root = ledger.Balance(TContractLedger::kRoot);
      const TAmount first = ledger.Balance(4);
      // Every fault point of the batch in turn, on the same ledger: each failure must leave it
      // exactly as the previous one did.
      for (int n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        test::TFaultFileEnv env;
        env.FailAt(op, n);
        const std::string error = ErrorOf([&] { c.Request(ledger); });
        const bool injected = env.Injected() > 0;
        env.Heal();
        if (!injected) {
          ASSERT_EQ(error, "");
          break;
        }
        ASSERT_NE(error, "");
        ASSERT_TRUE(ledger.Ledger.Opened());
        ledger.Queries->Tokens().ResetCache();
        ASSERT_EQ(ledger.Counts(), counts);
        ASSERT_EQ(ledger.Balance(TContractLedger::kRoot), root);
        ASSERT_EQ(ledger.Balance(4), first);
        TAccount account;
        account.Init(ledger.Ledger, TUnixTime::Get());
        ASSERT_FALSE(account.GetByEmail("late@example.com"));
      }
      EXPECT_NE(ledger.Counts(), counts);
      TAccount account;
      account.Init(ledger.Ledger, TUnixTime::Get());
      EXPECT_EQ(account.GetByEmail("LATE@example.com"), std::string(c.Name) == "a registration");
      if (std::string(c.Name) == "a transfer") {
        EXPECT_EQ(ledger.Balance(4), first + TContractLedger::Units(5));
      }
    }
  }
}

}  // namespace
}  // namespace norvex::test
