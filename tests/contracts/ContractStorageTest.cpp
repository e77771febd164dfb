// The storage contract: storages, their settings, and where the parts of a file are placed.
#include "contracts/ContractStorage.h"

#include <gtest/gtest.h>

#include <set>

#include "ContractLedger.h"
#include "blockchain/FileChains.h"
#include "blockchain/StorageChains.h"
#include "requests/StorageParams.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TContractLedger;

constexpr int64_t kStorageRoot = TContractLedger::kRoot;

class ContractStorageTest : public ::testing::Test {
 protected:
  // The 100 tokens pay for the owner's requests: adding a file, for one, moves a fee to the fee
  // account.
  void SetUp() override {
    L.Bootstrap();
    Owner = L.Register("owner@example.com");
    L.Pay(kStorageRoot, Owner, 100);
  }

  int64_t AddStorage(const std::string& EndPoint, int64_t SizeKb = 1000000) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    // Identities count up from storage-1 in each test. The Failures test relies on that first name
    // to provoke a duplicate.
    const std::string identity = "storage-" + std::to_string(++FStorages);
    L.Send(Owner, "Storage", "AddStorage",
           DataStorageToParams({identity, "name", EndPoint, SizeKb}));
    // Block IDs start at 0 without gaps, so the last one is the count less one. The lock above
    // keeps the send and the count together.
    return L.Ledger.Chain<TStoragesChain>().GetCount() - 1;
  }
  // A SizeKb of 0 keeps the present size, a Flags value of 2 deletes the storage, and a Sender of
  // 0 stands for Owner.
  void Change(int64_t Storage, int64_t SizeKb, int32_t Flags, int64_t Sender = 0) {
    L.Send(Sender == 0 ? Owner : Sender, "Storage", "ChangeStorage",
           DataChangeStorageToParams({Storage, SizeKb, Flags}));
  }
  // Registers a file; its ID.
  int64_t AddFile(int64_t Size) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    TDataFile file;
    file.Identity = "file-" + std::to_string(++FFiles);
    // Pads the short name with zeros to an identity of 32 characters.
    file.Identity.resize(32, '0');
    file.FileName = "f.bin";
    file.FileSize = Size;
    file.FileHash = std::string(64, 'b');
    L.Send(Owner, "Storage", "AddFile", DataFileToParams(file));
    return L.Ledger.Chain<TFilesChain>().GetCount() - 1;
  }
  // Storages holding each part of the file, in the order they were placed.
  std::vector<std::vector<int64_t>> Placement(int64_t File) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    std::vector<std::vector<int64_t>> parts;
    auto& locates = L.Ledger.Chain<TFilesLocateChain>();
    // Starts at the newest placement of the file and follows the links back. ID 0 means no further
    // record, so a file without parts gives an empty result.
    for (int64_t i = L.Ledger.Chain<TFilesStateChain>().Get(File).Data.LastLocate; i != 0;) {
      const auto locate = locates.Get(i);
      const auto part = static_cast<size_t>(locate.Data.BlockIndex);
      // The walk meets later parts first and the number of parts is not known beforehand, so the
      // list grows to fit the index at hand.
      if (parts.size() <= part) parts.resize(part + 1);
      // Records arrive newest first. Inserting at the front restores the order in which the
      // contract placed them.
      parts[part].insert(parts[part].begin(), locate.Data.StorageID);
      i = locate.Data.FromFileBlock;
    }
    return parts;
  }

  // Must stay above Hold: the lock refers to the monitor inside this ledger and has to be released
  // before the ledger goes.
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Owner = 0;

 private:
  int FStorages = 0;
  int FFiles = 0;
};

TEST(ContractStorageBlockSize, Table) {
  // The pairs sit on both sides of each limit, which belongs to the smaller block: 5120 bytes make
  // five parts of 1024, while 5121 bytes make two parts of 5120.
  const std::pair<int64_t, int64_t> cases[] = {{0, 1024},      {5120, 1024},    {5121, 5120},
                                               {10240, 5120},  {10241, 10240},  {51200, 10240},
                                               {51201, 51200}, {1 << 30, 51200}};
  for (const auto& [size, block] : cases) EXPECT_EQ(TContractStorage::GetBlockSize(size), block);
}

TEST_F(ContractStorageTest, ThreeWithEndPointsAndTenWithout) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Each part should get seven copies here: two from the first group with end points, one from the
  // second, which has a single member, and four from those without.
  std::vector<int64_t> withEndPoint, without;
  for (int i = 0; i < 3; ++i) withEndPoint.push_back(AddStorage("10.0.0.1:8000"));
  for (int i = 0; i < 10; ++i) without.push_back(AddStorage(""));
  // Read after the storages are added, so that the rise seen below comes from the file alone.
  const TAmount fees = L.Balance(TContractLedger::kFees);
  const int64_t file = AddFile(3000);  // 3 parts of 1024
  EXPECT_GT(L.Balance(TContractLedger::kFees), fees);
  const auto parts = Placement(file);
  ASSERT_EQ(parts.size(), 3u);
  for (int64_t part = 0; part < 3; ++part) {
    SCOPED_TRACE(part);
    std::vector<int64_t> expected = withEndPoint;  // the first two, then the only one of B
    // The start moves on by one with each file ID and each part and wraps at the end: if file +
    // part is 8, the picks are 8, 9, 0 and 1.
    for (int64_t pos = 0; pos < 4; ++pos)
      expected.push_back(without[static_cast<size_t>((file + part + pos) % 10)]);
    EXPECT_EQ(parts[static_cast<size_t>(part)], expected);
  }
  const auto record = L.Ledger.Chain<TFilesChain>().Get(file);
  EXPECT_EQ(record.Data.BlockSize, 1024);
  EXPECT_EQ(record.Data.OwnerID, Owner);
}

TEST_F(ContractStorageTest, OnlyStoragesWithoutEndPoint) {
  std::vector<int64_t> without;
  for (int i = 0; i < 10; ++i) without.push_back(AddStorage(""));
  const auto parts = Placement(AddFile(1000));
  ASSERT_EQ(parts.size(), 1u);
  // With no end points to choose from, a part gets five copies from this group instead of the four
  // in the mixed case.
  EXPECT_EQ(parts[0].size(), 5u);
}

TEST_F(ContractStorageTest, FullFirstStorageRaisesTheSecondGroupsQuota) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Created first, so it heads group A. Its 9 KB hold one part of 5 KB but not two, since 5 + 5 is
  // 10.
  const int64_t small = AddStorage("10.0.0.1:8000", 9);
  const int64_t large = AddStorage("10.0.0.2:8000");
  std::vector<int64_t> groupB, groupC;
  for (int i = 0; i < 3; ++i) groupB.push_back(AddStorage("10.0.0.3:8000"));
  for (int i = 0; i < 10; ++i) groupC.push_back(AddStorage(""));
  const int64_t file = AddFile(6000);  // 2 parts of 5120: 5 KB each
  const auto parts = Placement(file);
  ASSERT_EQ(parts.size(), 2u);
  // Part 0: both of group A, 2 of B, 3 of C. Part 1: the small one is full, so 3 of B.
  EXPECT_EQ(parts[0].size(), 7u);
  EXPECT_EQ(parts[0][0], small);
  // The total stays at seven: one of A, three of B and three of C. The copy group A could not take
  // has moved to B.
  EXPECT_EQ(parts[1].size(), 7u);
  EXPECT_EQ(parts[1][0], large);
  // Compared as sets because the order inside group B is not what this test fixes; positions 1 to
  // 3 follow the single copy of group A.
  EXPECT_EQ(std::set<int64_t>(parts[1].begin() + 1, parts[1].begin() + 4),
            std::set<int64_t>(groupB.begin(), groupB.end()));
  const auto state = L.Ledger.Chain<TStoragesStateChain>().Get(small);
  // Just one part of 5 KB was charged to the small storage, so the second part left no trace on
  // it.
  EXPECT_EQ(L.Ledger.Chain<TFilesLocateChain>().Get(state.Data.LastFileLocate).Data.StorageUsedKb,
            5);
}

TEST_F(ContractStorageTest, EmptyFileHasNoParts) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Requests carry no empty file; the contract itself places none of its parts.
  AddStorage("");
  // Counted with a storage already in place, so the lack of parts comes from the file's size and
  // not from a lack of room.
  const int64_t locates = L.Ledger.Chain<TFilesLocateChain>().GetCount();
  TContractStorage contract(L.Core->MinerID(), L.MakeRequest(Owner, "Storage", "AddFile", ""),
                            L.Ledger, *L.Queries);
  TDataFile empty;
  empty.Identity = std::string(32, 'e');
  L.Ledger.StartTransaction();
  contract.AddFile(empty);
  L.Ledger.CommitTransaction();
  L.Ledger.ApplyUpdates();
  // The file itself is still registered; only its placement is left out, and LastLocate stays 0.
  const int64_t file = L.Ledger.Chain<TFilesChain>().GetCount() - 1;
  EXPECT_EQ(L.Ledger.Chain<TFilesLocateChain>().GetCount(), locates);
  EXPECT_EQ(L.Ledger.Chain<TFilesStateChain>().Get(file).Data.LastLocate, 0);
}

TEST_F(ContractStorageTest, ChangeStorageSettings) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t storage = AddStorage("", 100);
  Change(storage, 0, 1);
  auto& settings = L.Ledger.Chain<TStoragesSettingsChain>();
  const auto first = settings.GetLastBlock();
  // The request carried size 0, and the record holds the earlier 100 KB, not zero.
  EXPECT_EQ(first.Data.SizeKb, 100);
  EXPECT_EQ(first.Data.Flags, 1);
  Change(storage, 200, 0);
  const auto second = settings.GetLastBlock();
  EXPECT_EQ(second.Data.SizeKb, 200);
  // Each change appends a record that points back to the one before it, and the storage state
  // points to the newest.
  EXPECT_EQ(second.Data.FromBlock, first.ID);
  EXPECT_EQ(L.Ledger.Chain<TStoragesStateChain>().Get(storage).Data.LastSettings, second.ID);

  // Deleted: no more changes, no more parts.
  Change(storage, 0, 2);
  const auto other = AddStorage("");
  const auto parts = Placement(AddFile(100));
  ASSERT_EQ(parts.size(), 1u);
  // One usable storage gives one copy: too few storages shorten the list instead of failing the
  // request.
  EXPECT_EQ(parts[0], std::vector<int64_t>{other});
  // Flags of 0 do not bring a deleted storage back, as the deletion is tested before the new
  // settings are taken.
  EXPECT_EQ(ErrorOf([&] { Change(storage, 0, 0); }), "storage deleted");
}

TEST_F(ContractStorageTest, Failures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t storage = AddStorage("", 100);
  // Three parts of 1024 bytes use 3 KB, which makes the later request for a size of 2 KB too
  // small.
  AddFile(3000);  // 3 KB used
  const int64_t stranger = L.Register("stranger@example.com");
  TDataFileCategory badCategory;
  badCategory.Identity = std::string(32, 'f');
  badCategory.FileName = "f.bin";
  badCategory.FileSize = 10;
  badCategory.FileHash = "00";
  badCategory.PayCategory = 7;
  // Each call is held back as a function so that the loop can take the counts just before it runs.
  struct Case {
    const char* Name;
    std::function<void()> Call;
    std::string Error;
  } cases[] = {
      {"identity taken",
       [&] {
         L.Send(Owner, "Storage", "AddStorage", DataStorageToParams({"storage-1", "n", "", 5}));
       },
       "storage already exists"},
      {"storage 0", [&] { Change(0, 5, 0); }, "wrong StorageID"},
      {"storage beyond the chain", [&] { Change(99, 5, 0); }, "unknown storage"},
      {"not the owner", [&] { Change(storage, 5, 0, stranger); }, "not owned storage"},
      {"below the used space", [&] { Change(storage, 2, 0); }, "not possible decrease size"},
      {"price category out of the table",
       [&] { L.Send(Owner, "Storage", "AddFileCategory", DataFileCategoryToParams(badCategory)); },
       "wrong PayCategory"},
      {"unknown method", [&] { L.Send(Owner, "Storage", "Drop", ""); }, "unknown call Drop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf(c.Call), c.Error);
    // A refused request must leave no record behind, which also keeps the cases independent of
    // each other.
    EXPECT_EQ(L.Counts(), before);
  }
}

}  // namespace
}  // namespace norvex
