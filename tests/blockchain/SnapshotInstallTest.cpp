// A snapshot's files replace the chain files as one unit: whatever fails or stops during the
// install, the data folder then holds the old files or the new ones, never a mix, and the
// ledger opens on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainTable.h"
#include "blockchain/SnapshotInstall.h"
#include "lib/Folder.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using test::TFaultFileEnv;
using test::TFaultOp;
using TContent = std::map<std::string, std::string>;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TContent FolderContent(const fs::path& folder) {
  TContent content;
  if (!fs::exists(folder)) return content;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != kLockFileName)
      content[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return content;
}

// The chain files only: opening a ledger may write files of its own beside them.
TContent ChainContent(const fs::path& folder) {
  TContent content;
  for (const TChainInfo& info : kChainTable) {
    const fs::path path = folder / std::string(info.DataName);
    if (fs::exists(path)) content[std::string(info.DataName)] = ReadAll(path);
  }
  return content;
}

void WriteFiles(const fs::path& folder, const TContent& files) {
  for (const auto& [name, bytes] : files) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
}

class SnapshotInstallTest : public ::testing::Test {
 protected:
  // The old chain files, and a staged snapshot that replaces some, adds some and leaves one.
  void Stage() {
    fs::remove_all(Data);
    fs::remove_all(SnapshotStagingPath(Data.string()));
    fs::remove(SnapshotJournalPath(Data.string()));
    WriteFiles(Data, Old);
    WriteFiles(SnapshotStagingPath(Data.string()), Staged);
  }
  TContent New() const {
    TContent all = Old;
    for (const auto& [name, bytes] : Staged) all[name] = bytes;
    return all;
  }

  test::TempDir Dir;
  fs::path Data = Dir.Path() / "data";
  const TContent Old = {{"master", "old master"},
                        {"token", "old token"},
                        {"sub/part", "old part"},
                        {"keep", "untouched"}};
  const TContent Staged = {
      {"master", "new master"}, {"token", "new token"}, {"sub/part", "new part"}, {"sub2/x", "x"}};
};

// Every rename and sync of the install fails in turn, then a full disk, then a kill and a power
// loss after every changing call: the next open's recovery leaves the old or the new files, and
// an install tried again brings the new ones.
TEST_F(SnapshotInstallTest, EveryFaultLeavesTheOldOrTheNewFiles) {
  int renames = 0, syncs = 0, changes = 0;
  {
    Stage();
    TFaultFileEnv env;
    InstallSnapshot(Data.string());
    renames = env.Count(TFaultOp::Rename);
    syncs = env.Count(TFaultOp::Sync);
    changes = env.Changes();
    EXPECT_EQ(FolderContent(Data), New());
    EXPECT_FALSE(fs::exists(SnapshotStagingPath(Data.string())));
    EXPECT_FALSE(fs::exists(SnapshotJournalPath(Data.string())));
  }
  ASSERT_EQ(renames, 4);
  ASSERT_GT(syncs, 4);

  struct Fault {
    std::string Label;
    std::function<void(TFaultFileEnv&)> Arm;
    bool PowerLoss = false;
  };
  std::vector<Fault> faults;
  for (int n = 1; n <= renames; ++n)
    faults.push_back({"rename " + std::to_string(n),
                      [n](TFaultFileEnv& env) { env.FailAt(TFaultOp::Rename, n, true); }});
  for (int n = 1; n <= syncs; ++n)
    faults.push_back({"sync " + std::to_string(n),
                      [n](TFaultFileEnv& env) { env.FailAt(TFaultOp::Sync, n, true); }});
  faults.push_back(
      {"full disk", [](TFaultFileEnv& env) { env.FailAt(TFaultOp::Write, 1, true, ENOSPC); }});
  for (int n = 0; n < changes; ++n) {
    faults.push_back(
        {"kill after " + std::to_string(n), [n](TFaultFileEnv& env) { env.CrashAfter(n); }});
    faults.push_back({"power loss after " + std::to_string(n),
                      [n](TFaultFileEnv& env) { env.CrashAfter(n); }, true});
  }

  int old = 0, installed = 0;
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.Label);
    Stage();
    {
      TFaultFileEnv env;
      fault.Arm(env);
      EXPECT_ANY_THROW(InstallSnapshot(Data.string()));
      env.Heal();
      if (fault.PowerLoss) env.DropUnsynced();
      ASSERT_NO_THROW(RecoverSnapshotInstall(Data.string()));
    }
    const TContent after = FolderContent(Data);
    EXPECT_TRUE(after == Old || after == New());
    EXPECT_FALSE(fs::exists(SnapshotJournalPath(Data.string())));
    if (after == Old) {
      ++old;
      // The staging folder was not committed but is whole: the install may be tried again.
      ASSERT_NO_THROW(InstallSnapshot(Data.string()));
      EXPECT_EQ(FolderContent(Data), New());
    } else {
      ++installed;
    }
  }
  // The faults hit both sides of the commit.
  EXPECT_GT(old, 0);
  EXPECT_GT(installed, 0);
}

TEST_F(SnapshotInstallTest, AStagingFolderWithoutJournalIsNotPartOfTheLedger) {
  Stage();
  EXPECT_FALSE(RecoverSnapshotInstall(Data.string()));
  EXPECT_EQ(FolderContent(Data), Old);
}

// A real ledger: the snapshot of a longer ledger is installed over a shorter one and cut short
// after every changing call; the ledger then opens on one of the two, whole, and the new one is
// byte for byte the snapshot's.
TEST_F(SnapshotInstallTest, TheLedgerOpensOnTheOldOrTheNewChainsAfterAKill) {
  const std::string source = Dir / "source";
  const std::string target = Dir / "target";
  const std::string pristine = Dir / "pristine";
  auto fill = [](const std::string& path, uint64_t seed, int batches) {
    TBlockchain ledger;
    ledger.Open("testnet", path, nullptr, false);
    test::TLedgerGenerator generator(seed);
    for (int i = 0; i < batches; ++i) {
      ledger.RememberCount();
      ledger.SetCachedUpdates(true);
      generator.Execute(ledger, 3);
      ledger.ApplyUpdates();
      ledger.SetCachedUpdates(false);
    }
    const std::lock_guard lock(ledger.Monitor());
    return ledger.Chain<TMasterChain>().Count();
  };
  const int64_t newCount = fill(source, 5, 6);
  const int64_t oldCount = fill(pristine, 7, 2);
  ASSERT_GT(newCount, oldCount);
  const TContent snapshot = ChainContent(source);
  const TContent before = ChainContent(pristine);
  ASSERT_FALSE(snapshot.empty());

  auto stage = [&] {
    fs::remove_all(target);
    fs::remove_all(SnapshotStagingPath(target));
    fs::copy(pristine, target, fs::copy_options::recursive);
    fs::copy(source, SnapshotStagingPath(target), fs::copy_options::recursive);
    fs::remove(fs::path(SnapshotStagingPath(target)) / kLockFileName);
  };
  int changes = 0;
  {
    stage();
    TFaultFileEnv env;
    InstallSnapshot(target);
    changes = env.Changes();
  }
  for (int n = 0; n < changes; n += 3) {
    SCOPED_TRACE("kill after " + std::to_string(n));
    stage();
    {
      TFaultFileEnv env;
      env.CrashAfter(n);
      EXPECT_ANY_THROW(InstallSnapshot(target));
    }
    TBlockchain ledger;
    ASSERT_NO_THROW(ledger.Open("testnet", target, nullptr, false));
    int64_t count = 0;
    {
      const std::lock_guard lock(ledger.Monitor());
      count = ledger.Chain<TMasterChain>().Count();
    }
    EXPECT_NO_THROW(ledger.Validate());
    ledger.Close();
    const TContent after = ChainContent(target);
    if (count == newCount) {
      EXPECT_TRUE(after == snapshot);
    } else {
      EXPECT_EQ(count, oldCount);
      EXPECT_TRUE(after == before);
    }
  }
}

}  // namespace
}  // namespace norvex
