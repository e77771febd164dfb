// The ledger under failing files, crashes and power losses: every batch either fails and leaves
// the ledger as it was, or is applied in full and stays; the ledger always reopens consistent.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/ChainTable.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "lib/AtomicFile.h"
#include "lib/Folder.h"
#include "lib/StreamUtils.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using test::TFaultFileEnv;
using test::TFaultOp;

void Open(TBlockchain& ledger, const std::string& path) {
  ledger.Open("testnet", path, nullptr, false);
}

// One executed batch the way a node runs it; false when ApplyUpdates failed.
bool ApplyBatch(TBlockchain& ledger, test::TLedgerGenerator& generator, int requests) {
  ledger.RememberCount();
  ledger.SetCachedUpdates(true);
  generator.Execute(ledger, requests);
  bool applied = true;
  try {
    ledger.ApplyUpdates();
  } catch (const std::exception&) {
    applied = false;
  }
  if (ledger.Opened()) ledger.SetCachedUpdates(false);
  return applied;
}

int64_t MasterCount(TBlockchain& ledger) {
  const std::lock_guard chainsLock(ledger.Monitor());
  return ledger.Chain<TMasterChain>().Count();
}

// Every distributed chain holds exactly the blocks its master records name (unless a rejected
// stream left the sections read before it), and the state agrees with the transfers, without a
// rebuild first.
void ExpectConsistent(TBlockchain& ledger, bool MasterNamesEveryBlock = true) {
  const std::lock_guard chainsLock(ledger.Monitor());
  std::vector<int64_t> last(64, 0);
  auto& master = ledger.Chain<TMasterChain>();
  for (const auto& record : master.GetRange(0, master.Count() - 1)) {
    ASSERT_GE(record.Data.ChainID, 0);
    ASSERT_LT(record.Data.ChainID, 64);
    auto& slot = last[static_cast<size_t>(record.Data.ChainID)];
    slot = std::max(slot, record.Data.BlockIndex);
  }
  for (const auto& chain : ledger.Chains()) {
    if (!MasterNamesEveryBlock || !chain->Distributed() || chain->ID() == 0) continue;
    EXPECT_EQ(chain->Count(), last[static_cast<size_t>(chain->ID())] + 1) << chain->DataName();
  }
  EXPECT_NO_THROW(ledger.Validate());
}

// The chains that keep their records in memory answer what their files hold, read by chains of
// their own: a failed batch leaves no record in memory that the disk does not have.
template <typename TChainType>
void ExpectMemoryAsFile(TBlockchain& ledger) {
  auto& chain = ledger.Chain<TChainType>();
  ASSERT_FALSE(chain.CachedUpdates());
  TChainType fresh(chain.ChainFileName(), false);
  const int64_t count = fresh.GetCount();
  ASSERT_EQ(chain.GetCount(), count) << chain.DataName();
  for (int64_t i = 0; i < count; ++i) {
    const auto inMemory = chain.Get(i);
    const auto onDisk = fresh.Get(i);
    ASSERT_EQ(std::memcmp(&inMemory, &onDisk, sizeof inMemory), 0)
        << chain.DataName() << " record " << i;
  }
}

void ExpectMemoryAsFiles(TBlockchain& ledger) {
  const std::lock_guard chainsLock(ledger.Monitor());
  ExpectMemoryAsFile<TAccountChain>(ledger);
  ExpectMemoryAsFile<TKeysAccountChain>(ledger);
  ExpectMemoryAsFile<TStateAccountChain>(ledger);
  ExpectMemoryAsFile<TOwnedTokenChain>(ledger);
  ExpectMemoryAsFile<TStateTokenChain>(ledger);
  ExpectMemoryAsFile<TStateStakingChain>(ledger);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// The state files of two closed ledgers hold the same bytes.
void ExpectSameState(const std::string& path, const std::string& other) {
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic) {
      const std::string name(info.DataName);
      EXPECT_TRUE(FileBytes(path + "/" + name) == FileBytes(other + "/" + name)) << name;
    }
}

// The state files of a closed ledger equal what a rebuild of its blocks from record 0 writes
// (the rebuild runs on a copy, through a journal that names the state files).
void ExpectStateAsRebuilt(const std::string& path, const std::string& copy) {
  fs::remove_all(copy);
  fs::copy(path, copy, fs::copy_options::recursive);
  std::vector<std::string> state;
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic) state.emplace_back(info.DataName);
  TLedgerJournal(copy).Begin(state);
  {
    TBlockchain rebuilt;
    ASSERT_NO_THROW(Open(rebuilt, copy));
  }
  ExpectSameState(path, copy);
}

class LedgerFaultTest : public ::testing::Test {
 protected:
  std::string Base() { return FDir / "base"; }
  std::string Work() { return FDir / "work"; }

  // A ledger with some history whose state is up to date, closed.
  void MakeBase(uint64_t seed, int batches) {
    TBlockchain ledger;
    Open(ledger, Base());
    test::TLedgerGenerator generator(seed);
    for (int i = 0; i < batches; ++i) {
      ASSERT_TRUE(ApplyBatch(ledger, generator, 3));
      ledger.Reindex();
    }
    FBaseCount = MasterCount(ledger);
  }
  // A copy of the base ledger at path, opened with Config, after two batches of Generator.
  void OpenCopyAfterTwoBatches(const std::string& path, const nlohmann::json& Config,
                               TBlockchain& node, test::TLedgerGenerator& Generator) {
    fs::remove_all(path);
    fs::copy(Base(), path, fs::copy_options::recursive);
    node.Open("testnet", path, &Config, false);
    Generator.LoadBalances(node);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ApplyBatch(node, Generator, 3));
  }
  // A fresh copy of the base ledger to break.
  void CopyBase() {
    fs::remove_all(Work());
    fs::copy(Base(), Work(), fs::copy_options::recursive);
  }
  // Cuts the power after every prefix of the calls of Steps on a copy of the base ledger: the
  // reopened ledger holds exactly what Steps reported applied (its `expected` master count) and
  // its state equals a rebuild of its blocks.
  using TPowerLossSteps = std::function<void(TBlockchain&, test::TLedgerGenerator&, int64_t&)>;
  void ForEveryPowerLoss(uint64_t seed, const TPowerLossSteps& Steps) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE(::testing::Message() << "power lost after " << n << " calls");
      CopyBase();
      int64_t expected = FBaseCount;
      bool crashed = false;
      {
        TFaultFileEnv env;
        auto node = std::make_unique<TBlockchain>();
        Open(*node, Work());
        test::TLedgerGenerator generator(seed);
        generator.LoadBalances(*node);
        env.CrashAfter(n);
        Steps(*node, generator, expected);
        node.reset();
        crashed = env.Injected() > 0;
        env.DropUnsynced();
      }
      TBlockchain node;
      ASSERT_NO_THROW(Open(node, Work()));
      EXPECT_EQ(MasterCount(node), expected);
      ExpectConsistent(node);
      node.Close();
      ExpectStateAsRebuilt(Work(), FDir / "rebuilt");
      if (HasFailure() || !crashed) break;
    }
  }
  // The stream of a few more batches that continue the base ledger.
  std::string PeerStream(uint64_t seed) {
    const std::string path = FDir / "peer";
    fs::remove_all(path);
    fs::copy(Base(), path, fs::copy_options::recursive);
    TBlockchain peer;
    Open(peer, path);
    test::TLedgerGenerator generator(seed);
    generator.LoadBalances(peer);
    peer.RememberCount();
    for (int i = 0; i < 3; ++i) {
      peer.SetCachedUpdates(true);
      generator.Execute(peer, 2);
      peer.ApplyUpdates();
      peer.SetCachedUpdates(false);
    }
    peer.Reindex();
    peer.RangeEndToCount();
    FPeerCount = MasterCount(peer);
    std::ostringstream out;
    peer.WriteTo(out);
    return std::move(out).str();
  }

  void ForEveryFaultPoint(const std::function<int64_t(TBlockchain&)>& Phase);

  test::TempDir FDir;
  int64_t FBaseCount = 0;
  int64_t FPeerCount = 0;
};

// Rejected peer reads and unreplayable peer blocks never take the node's own batch with them.
TEST_F(LedgerFaultTest, RejectedPeerReadNeverCostsAnAppliedBatch) {
  MakeBase(3, 4);
  const std::string stream = PeerStream(5);
  struct Case {
    const char* Name;
    std::string Bytes;
    bool ReadFails;
  };
  // A transfer that links to the base ledger but names a holding far past its state.
  std::string unreplayable;
  {
    const std::string path = FDir / "bad";
    fs::copy(Base(), path, fs::copy_options::recursive);
    TBlockchain peer;
    const std::lock_guard chainsLock(peer.Monitor());
    Open(peer, path);
    peer.RememberCount();
    auto& transfers = peer.Chain<TTransferChain>();
    auto block = transfers.NewBlock();
    block.Status = 1;
    block.Data.Tkn[1].TokenID = 1 << 30;
    transfers.Add(block);
    peer.Chain<TMasterChain>().AddBlock(transfers.ID(), block);
    peer.RangeEndToCount();
    std::ostringstream out;
    peer.WriteTo(out);
    unreplayable = std::move(out).str();
  }
  const Case cases[] = {
      {"cut inside the first section", stream.substr(0, 36), true},
      {"cut in a later section", stream.substr(0, stream.size() - 5), true},
      {"unreplayable block", unreplayable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CopyBase();
    int64_t applied = 0;
    {
      TFaultFileEnv env;
      TBlockchain node;
      Open(node, Work());
      test::TLedgerGenerator generator(9);
      generator.LoadBalances(node);
      node.RememberCount();
      std::istringstream in(c.Bytes);
      if (c.ReadFails) {
        EXPECT_THROW(node.ReadFrom(in), EStreamError);
      } else {
        node.ReadFrom(in);
        EXPECT_THROW(node.Reindex(), std::exception);
      }
      generator.LoadBalances(node);
      ASSERT_TRUE(ApplyBatch(node, generator, 4));
      applied = MasterCount(node);
      EXPECT_GT(applied, FBaseCount);
      env.CrashNow();  // killed: nothing more reaches the files
    }
    TBlockchain node;
    Open(node, Work());
    EXPECT_EQ(MasterCount(node), applied);
    ExpectConsistent(node, false);  // sections read before a cut stay
    node.Close();
    // And after a clean close as well.
    Open(node, Work());
    EXPECT_EQ(MasterCount(node), applied);
  }
}

// A batch applied and killed before its reindex reopens with its state in step, without a
// rebuild by the caller; the replay starts at the first real record, so a recovered ledger holds
// the same state files as one that never crashed.
TEST_F(LedgerFaultTest, RecoveryLeavesTheStateOfANodeThatNeverCrashed) {
  MakeBase(11, 6);
  std::vector<std::vector<uint8_t>> states;
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic)
      states.push_back(FileBytes(Base() + "/" + std::string(info.DataName)));

  // Killed between ApplyUpdates and Reindex.
  CopyBase();
  {
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, Work());
    test::TLedgerGenerator generator(12);
    generator.LoadBalances(node);
    ASSERT_TRUE(ApplyBatch(node, generator, 5));
    env.CrashNow();
  }
  {
    TBlockchain node;
    Open(node, Work());
    EXPECT_FALSE(TLedgerJournal(Work()).Exists());
    ExpectConsistent(node);
    node.RememberCount();  // what a node does next: the missed records must not be skipped
    node.Reindex();
    ExpectConsistent(node);
  }

  // An interrupted batch cut back: the state is rebuilt whole.
  CopyBase();
  std::vector<std::string> files;
  for (const TChainInfo& info : kChainTable) files.emplace_back(info.DataName);
  TLedgerJournal(Work()).Begin(files);
  {
    TBlockchain node;
    Open(node, Work());
    ExpectConsistent(node);
  }
  size_t k = 0;
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic) {
      EXPECT_EQ(FileBytes(Work() + "/" + std::string(info.DataName)), states[k++]) << info.DataName;
    }
}

// Runs a phase under every fault point of one kind in turn, once and for good: the call reports
// the failure and the ledger is as before, or it was applied in full; either way it reopens
// consistent with no journal left. Phase returns the master count the ledger is to keep.
void LedgerFaultTest::ForEveryFaultPoint(const std::function<int64_t(TBlockchain&)>& Phase) {
  for (const TFaultOp op : {TFaultOp::Write, TFaultOp::Sync, TFaultOp::Rename}) {
    for (const bool permanent : {false, true}) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "op " << static_cast<int>(op)
                                          << (permanent ? " for good" : " once") << " at " << n);
        CopyBase();
        int64_t expected = 0;
        bool injected = false;
        {
          TFaultFileEnv env;
          env.FailAt(op, n, permanent);
          TBlockchain node;
          expected = Phase(node);
          injected = env.Injected() > 0;
          env.Heal();
          if (node.Opened()) {
            EXPECT_EQ(MasterCount(node), expected);
            ExpectMemoryAsFiles(node);
          }
        }
        TBlockchain node;
        ASSERT_NO_THROW(Open(node, Work()));
        EXPECT_FALSE(TLedgerJournal(Work()).Exists());
        EXPECT_EQ(MasterCount(node), expected);
        ExpectConsistent(node);
        node.Close();
        ExpectStateAsRebuilt(Work(), FDir / "rebuilt");
        if (HasFailure() || !injected) break;
      }
      if (HasFailure()) return;
    }
  }
}

TEST_F(LedgerFaultTest, EveryFaultPointOfApplyUpdates) {
  MakeBase(21, 3);
  ForEveryFaultPoint([&](TBlockchain& node) {
    Open(node, Work());
    test::TLedgerGenerator generator(24);
    generator.LoadBalances(node);
    if (!ApplyBatch(node, generator, 3)) return FBaseCount;
    const int64_t count = MasterCount(node);
    try {
      node.Reindex();  // a failure here keeps the batch: its replay stays due
    } catch (const std::exception&) {
    }
    return count;
  });
}

TEST_F(LedgerFaultTest, EveryFaultPointOfAPeerReadAndItsReindex) {
  MakeBase(21, 3);
  const std::string stream = PeerStream(22);
  ForEveryFaultPoint([&](TBlockchain& node) {
    Open(node, Work());
    node.RememberCount();
    std::istringstream in(stream);
    try {
      node.ReadFrom(in);
      node.Reindex();
    } catch (const std::exception&) {
      return FBaseCount;
    }
    return FPeerCount;
  });
}

TEST_F(LedgerFaultTest, EveryFaultPointOfTheRecoveryInOpen) {
  MakeBase(21, 3);
  // The base with an interrupted batch on top: its journal still holds the sizes.
  const std::string interrupted = FDir / "interrupted";
  {
    fs::copy(Base(), interrupted, fs::copy_options::recursive);
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, interrupted);
    test::TLedgerGenerator generator(23);
    generator.LoadBalances(node);
    node.SetCachedUpdates(true);
    generator.Execute(node, 4);
    env.CrashAfter(8);
    EXPECT_THROW(node.ApplyUpdates(), std::exception);
  }
  ASSERT_FALSE(TLedgerJournal(interrupted).ReadState()->Entries.empty());
  ForEveryFaultPoint([&](TBlockchain& node) {
    fs::remove_all(Work());
    fs::copy(interrupted, Work(), fs::copy_options::recursive);
    try {
      Open(node, Work());
    } catch (const EPanicException& e) {
      // A failing disk is not a corrupted ledger.
      EXPECT_NE(e.Code(), kPanicChainIntegrity) << e.what();
    } catch (const std::exception&) {
    }
    return FBaseCount;
  });
}

// Batches leave their state files unsynced until the replay ends; any fault while several of
// them run and their replay syncs keeps every batch reported applied, and nothing else.
TEST_F(LedgerFaultTest, EveryFaultPointOfBatchesAndTheirReplay) {
  MakeBase(25, 2);
  ForEveryFaultPoint([&](TBlockchain& node) {
    Open(node, Work());
    test::TLedgerGenerator generator(26);
    generator.LoadBalances(node);
    int64_t kept = FBaseCount;
    for (int i = 0; i < 2 && node.Opened(); ++i)
      if (ApplyBatch(node, generator, 2)) kept = MasterCount(node);
    if (!node.Opened()) return kept;
    try {
      node.Reindex();
    } catch (const std::exception&) {
    }
    return kept;
  });
}

// A power loss after batches whose state was never synced: the blocks stay and the state is
// rebuilt to what a node that never crashed holds.
TEST_F(LedgerFaultTest, PowerLossBeforeTheStateSyncRebuildsTheState) {
  MakeBase(71, 2);
  const auto run = [&](const std::string& path, bool crash) {
    fs::remove_all(path);
    fs::copy(Base(), path, fs::copy_options::recursive);
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, path);
    test::TLedgerGenerator generator(72);
    generator.LoadBalances(node);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ApplyBatch(node, generator, 3));
    const int64_t applied = MasterCount(node);
    if (crash) {
      env.CrashNow();
      node.Close();
      env.DropUnsynced();
    }
    return applied;
  };
  const std::string clean = FDir / "clean";
  const int64_t applied = run(clean, false);
  ASSERT_EQ(run(Work(), true), applied);
  TBlockchain node;
  ASSERT_NO_THROW(Open(node, Work()));
  EXPECT_FALSE(TLedgerJournal(Work()).Exists());
  EXPECT_EQ(MasterCount(node), applied);
  ExpectConsistent(node);
  ExpectSameState(Work(), clean);
}

// A ledger that discards old records can no longer rebuild its state from them: a power loss
// after batches applied past a discard leaves the state a node that never crashed holds.
TEST_F(LedgerFaultTest, PowerLossAfterADiscardKeepsTheState) {
  MakeBase(83, 20);
  const nlohmann::json config = {{"blockchain", {{"discard", true}}}};
  {
    TBlockchain base;
    base.Open("testnet", Base(), &config, false);
    base.Discard();
    const std::lock_guard chainsLock(base.Monitor());
    ASSERT_GT(base.Chain<TSignIntoChain>().DiscardCount(), 0);
  }
  const auto run = [&](const std::string& path, bool crash) {
    TFaultFileEnv env;
    TBlockchain node;
    test::TLedgerGenerator generator(84);
    OpenCopyAfterTwoBatches(path, config, node, generator);
    if (crash) {
      env.CrashNow();
      node.Close();
      env.DropUnsynced();
    }
  };
  const std::string clean = FDir / "clean";
  run(clean, false);
  run(Work(), true);
  TBlockchain node;
  ASSERT_NO_THROW(node.Open("testnet", Work(), &config, false));
  node.Close();
  ExpectSameState(Work(), clean);
}

// The first discard comes after batches whose state was never synced: the state reaches the disk
// before any record goes, so a power loss anywhere in the discard keeps it; a state sync that
// fails discards nothing.
TEST_F(LedgerFaultTest, FirstDiscardSyncsTheStateBeforeRecordsGo) {
  MakeBase(87, 20);
  const nlohmann::json config = {{"blockchain", {{"discard", true}}}};
  // -1: no fault; -2: the state sync fails; n >= 0: the power is lost after n calls.
  const auto run = [&](const std::string& path, int fault) {
    TFaultFileEnv env;
    TBlockchain node;
    test::TLedgerGenerator generator(88);
    OpenCopyAfterTwoBatches(path, config, node, generator);
    if (fault == -1) return false;
    if (fault == -2) {
      env.FailAt(TFaultOp::Sync, 1);
      EXPECT_THROW(node.Discard(), EInOutError);
      const std::lock_guard chainsLock(node.Monitor());
      EXPECT_EQ(node.Chain<TSignIntoChain>().DiscardCount(), 0);
    } else {
      env.CrashAfter(fault);
      try {
        node.Discard();
      } catch (const EInOutError&) {
      }
    }
    const bool crashed = env.Injected() > 0;
    env.CrashNow();
    node.Close();
    env.DropUnsynced();
    return crashed;
  };
  const std::string clean = FDir / "clean";
  run(clean, -1);
  for (int fault = -2;; ++fault) {
    SCOPED_TRACE(::testing::Message() << "fault " << fault);
    const bool crashed = run(Work(), fault);
    TBlockchain node;
    ASSERT_NO_THROW(node.Open("testnet", Work(), &config, false));
    node.Close();
    ExpectSameState(Work(), clean);
    if (HasFailure() || (fault >= 0 && !crashed)) break;
  }
}

// A power loss after any prefix of the calls of a batch and its reindex: what was not synced is
// gone, the ledger reopens consistent and holds the batch exactly when it was reported applied.
TEST_F(LedgerFaultTest, PowerLossAtAnyPointKeepsEveryAppliedBatch) {
  MakeBase(31, 3);
  ForEveryPowerLoss(32,
                    [](TBlockchain& node, test::TLedgerGenerator& generator, int64_t& expected) {
                      if (ApplyBatch(node, generator, 3)) expected = MasterCount(node);
                      try {
                        node.Reindex();
                      } catch (const std::exception&) {
                      }
                    });
}

// A power loss anywhere in two batches, the second on the unsynced state of the first, and the
// close that syncs them: the batches reported applied stay and the state equals a rebuild.
TEST_F(LedgerFaultTest, PowerLossAtAnyPointOfTwoBatchesAndTheClose) {
  MakeBase(33, 3);
  ForEveryPowerLoss(34,
                    [](TBlockchain& node, test::TLedgerGenerator& generator, int64_t& expected) {
                      for (int i = 0; i < 2 && node.Opened(); ++i)
                        if (ApplyBatch(node, generator, 3)) expected = MasterCount(node);
                    });
}

// The first batch of a new ledger creates the side file of the raw requests: a power loss right
// after the batch is applied keeps the batch, new file included, though nothing else is synced.
TEST_F(LedgerFaultTest, PowerLossRightAfterTheFirstBatchKeepsItsNewFiles) {
  int64_t applied = 0;
  {
    TFaultFileEnv env;
    TBlockchain node;
    const std::lock_guard chainsLock(node.Monitor());
    Open(node, Work());
    ASSERT_FALSE(fs::exists(node.Chain<TRawTransactionChain>().FileNameRawData()));
    test::TLedgerGenerator generator(61);
    ASSERT_TRUE(ApplyBatch(node, generator, 6));
    ASSERT_TRUE(fs::exists(node.Chain<TRawTransactionChain>().FileNameRawData()));
    applied = MasterCount(node);
    env.CrashNow();  // nothing more reaches the disk, not even the close
    node.Close();
    env.DropUnsynced();
  }
  TBlockchain node;
  const std::lock_guard chainsLock(node.Monitor());
  ASSERT_NO_THROW(Open(node, Work()));
  EXPECT_EQ(MasterCount(node), applied);
  ExpectConsistent(node);
}

// Blocks read from a peer whose reindex has not run yet are replayed by the next batch, which
// runs under cached updates.
TEST_F(LedgerFaultTest, BatchAfterAPeerReadWithoutItsReindexKeepsBoth) {
  MakeBase(51, 3);
  const std::string stream = PeerStream(52);
  CopyBase();
  {
    TBlockchain node;
    Open(node, Work());
    node.RememberCount();
    std::istringstream in(stream);
    node.ReadFrom(in);
    ASSERT_EQ(MasterCount(node), FPeerCount);
    node.SetCachedUpdates(true);
    EXPECT_NO_THROW(node.ApplyUpdates());
    ASSERT_TRUE(node.Opened());
    node.SetCachedUpdates(false);
    EXPECT_EQ(MasterCount(node), FPeerCount);
    node.Reindex();
    ExpectConsistent(node);
  }
  TBlockchain node;
  Open(node, Work());
  EXPECT_EQ(MasterCount(node), FPeerCount);
  ExpectConsistent(node);
}

// A journal that cannot be written is an I/O error of the ledger, with its path, like any other,
// and the batch is dropped as on any other failed apply.
TEST_F(LedgerFaultTest, FailedJournalWriteIsAnInOutError) {
  MakeBase(61, 1);
  for (const TFaultOp op : {TFaultOp::Write, TFaultOp::Sync, TFaultOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    CopyBase();
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, Work());
    test::TLedgerGenerator generator(62);
    generator.LoadBalances(node);
    node.RememberCount();
    node.SetCachedUpdates(true);
    generator.Execute(node, 2);
    env.FailAt(op, 1, false, ENOSPC);
    try {
      node.ApplyUpdates();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Error(), ENOSPC) << e.what();
      EXPECT_FALSE(e.Path().empty()) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << typeid(e).name() << ": " << e.what();
    }
    env.Heal();
    // The failed batch left no cached block behind for the next apply to write.
    EXPECT_EQ(MasterCount(node), FBaseCount);
    node.ApplyUpdates();
    node.SetCachedUpdates(false);
    EXPECT_EQ(MasterCount(node), FBaseCount);
  }
}

// The same for a peer read and its reindex, and for the recovery of an interrupted batch in Open.
TEST_F(LedgerFaultTest, PowerLossDuringAPeerReadOrARecoveryReopensConsistent) {
  MakeBase(41, 3);
  const std::string stream = PeerStream(42);
  const std::string interrupted = FDir / "interrupted";
  {
    fs::copy(Base(), interrupted, fs::copy_options::recursive);
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, interrupted);
    test::TLedgerGenerator generator(43);
    generator.LoadBalances(node);
    node.SetCachedUpdates(true);
    generator.Execute(node, 4);
    env.CrashAfter(8);
    EXPECT_THROW(node.ApplyUpdates(), std::exception);
  }
  for (const bool recovery : {false, true}) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE(::testing::Message() << (recovery ? "recovery" : "peer read")
                                        << ": power lost after " << n << " calls");
      fs::remove_all(Work());
      fs::copy(recovery ? interrupted : Base(), Work(), fs::copy_options::recursive);
      int64_t expected = FBaseCount;
      bool crashed = false;
      {
        TFaultFileEnv env;
        auto node = std::make_unique<TBlockchain>();
        if (recovery) {
          env.CrashAfter(n);
          try {
            Open(*node, Work());
          } catch (const std::exception&) {
          }
        } else {
          Open(*node, Work());
          node->RememberCount();
          env.CrashAfter(n);
          std::istringstream in(stream);
          try {
            node->ReadFrom(in);
            node->Reindex();
            expected = FPeerCount;
          } catch (const std::exception&) {
          }
        }
        node.reset();
        crashed = env.Injected() > 0;
        env.DropUnsynced();
      }
      TBlockchain node;
      ASSERT_NO_THROW(Open(node, Work()));
      if (expected == FPeerCount)
        EXPECT_EQ(MasterCount(node), expected);
      else
        EXPECT_TRUE(MasterCount(node) == FBaseCount || MasterCount(node) == FPeerCount);
      ExpectConsistent(node);
      node.Close();
      ExpectStateAsRebuilt(Work(), FDir / "rebuilt");
      if (HasFailure() || !crashed) break;
    }
  }
}

// A batch whose last sync fails is reported failed and is not kept, not even by a clean close.
TEST_F(LedgerFaultTest, FailedFinalSyncUndoesTheBatch) {
  MakeBase(41, 2);
  CopyBase();
  {
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, Work());
    test::TLedgerGenerator generator(42);
    generator.LoadBalances(node);
    node.RememberCount();
    node.SetCachedUpdates(true);
    generator.Execute(node, 3);
    // The journal's own syncs come first (file, folder); the batch's own syncs follow.
    env.FailAt(TFaultOp::Sync, 3);
    EXPECT_THROW(node.ApplyUpdates(), EInOutError);
    EXPECT_EQ(MasterCount(node), FBaseCount);
    node.Close();
  }
  TBlockchain node;
  Open(node, Work());
  EXPECT_EQ(MasterCount(node), FBaseCount);
  ExpectConsistent(node);
}

// Any one sync of a batch that fails, a sync of a single chain file included, fails the whole
// batch: the call says so and the ledger holds what it held before, open and after a reopen.
TEST_F(LedgerFaultTest, EveryFailedSyncOfABatchFailsIt) {
  MakeBase(43, 2);
  // Runs the batch with the n-th sync failing (none when 0); returns the syncs it made.
  const auto run = [&](int n) {
    CopyBase();
    TFaultFileEnv env;
    TBlockchain node;
    Open(node, Work());
    test::TLedgerGenerator generator(44);
    generator.LoadBalances(node);
    node.RememberCount();
    node.SetCachedUpdates(true);
    generator.Execute(node, 3);
    const int before = env.Count(TFaultOp::Sync);
    if (n > 0) {
      env.FailAt(TFaultOp::Sync, n);
      EXPECT_THROW(node.ApplyUpdates(), EInOutError);
      EXPECT_EQ(env.Injected(), 1);
      EXPECT_EQ(MasterCount(node), FBaseCount);
    } else {
      node.ApplyUpdates();
    }
    return env.Count(TFaultOp::Sync) - before;
  };
  const int syncs = run(0);
  ASSERT_GT(syncs, 4);  // the journal twice, and the files the batch wrote
  for (int n = 1; n <= syncs; ++n) {
    SCOPED_TRACE(::testing::Message() << "sync " << n << " of " << syncs << " fails");
    run(n);
    TBlockchain node;
    ASSERT_NO_THROW(Open(node, Work()));
    EXPECT_FALSE(TLedgerJournal(Work()).Exists());
    EXPECT_EQ(MasterCount(node), FBaseCount);
    ExpectConsistent(node);
    if (HasFailure()) break;
  }
}

// When undoing a failed batch fails too, the ledger closes and says why on every call; it holds
// no chain any more; the next Open recovers.
TEST_F(LedgerFaultTest, FailedRecoveryClosesTheLedger) {
  MakeBase(51, 2);
  CopyBase();
  {
    TFaultFileEnv env;
    TBlockchain node;
    const std::lock_guard chainsLock(node.Monitor());
    Open(node, Work());
    test::TLedgerGenerator generator(52);
    generator.LoadBalances(node);
    node.SetCachedUpdates(true);
    generator.Execute(node, 3);
    env.FailAt(TFaultOp::Write, 3, true);
    EXPECT_THROW(node.ApplyUpdates(), EInOutError);
    env.Heal();
    EXPECT_FALSE(node.Opened());
    const std::function<void()> calls[] = {
        [&] { node.ApplyUpdates(); },
        [&] {
          std::istringstream in(std::string(16, 'x'));
          node.ReadFrom(in);
        },
        [&] { node.Reindex(); },
        [&] { node.RememberCount(); },
        [&] { node.Chain<TMasterChain>(); },
        [&] { node.ChainByDataName("master"); },
    };
    for (const auto& call : calls) {
      try {
        call();
        ADD_FAILURE() << "a closed ledger answered";
      } catch (const ERequireException& e) {
        EXPECT_NE(std::string(e.what()).find("failed recovery"), std::string::npos) << e.what();
      }
    }
  }
  TBlockchain node;
  Open(node, Work());
  EXPECT_EQ(MasterCount(node), FBaseCount);
  ExpectConsistent(node);
}

// Errors name their real cause: a lock file that cannot be opened is no lock held by another
// process, and a recovery that may not write is an I/O error, not a corrupted ledger.
TEST_F(LedgerFaultTest, ErrorsNameTheRealCause) {
  MakeBase(61, 2);
  CopyBase();
  fs::remove(Work() + "/" + kLockFileName);
  fs::create_directory(Work() + "/" + kLockFileName);
  {
    TBlockchain node;
    try {
      Open(node, Work());
      ADD_FAILURE() << "opened without its lock";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(node.Opened());
    // Held by another instance: that is "locked".
    fs::remove(Work() + "/" + kLockFileName);
    TBlockchain first;
    Open(first, Work());
    try {
      Open(node, Work());
      ADD_FAILURE() << "opened a locked folder";
    } catch (const EPanicException& e) {
      EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
  }

  std::vector<std::string> files;
  for (const TChainInfo& info : kChainTable) files.emplace_back(info.DataName);
  TLedgerJournal(Work()).Begin(files);
  fs::resize_file(Work() + "/master", fs::file_size(Work() + "/master") + 104);
  {
    TFaultFileEnv env;
    env.FailAt(TFaultOp::Write, 1, true, EACCES);
    TBlockchain node;
    try {
      Open(node, Work());
      ADD_FAILURE() << "recovered without writing";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Error(), EACCES);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "wrong cause: " << e.what();
    }
    EXPECT_FALSE(node.Opened());
  }
  TBlockchain node;
  Open(node, Work());
  EXPECT_EQ(MasterCount(node), FBaseCount);
  ExpectConsistent(node);
}

// A stream cut short anywhere, inside a chain name as well, is the sender's fault.
TEST_F(LedgerFaultTest, StreamCutInsideAChainNameIsTheSendersFault) {
  MakeBase(71, 1);
  CopyBase();
  TBlockchain node;
  Open(node, Work());
  std::ostringstream out;
  StreamWriteString(out, "accounts");
  const std::string whole = out.str();
  for (const size_t cut : {size_t{3}, size_t{8}, size_t{12}}) {
    std::istringstream in(whole.substr(0, cut));
    EXPECT_THROW(node.ReadFrom(in), EStreamError) << cut;
  }
  EXPECT_EQ(MasterCount(node), FBaseCount);
  EXPECT_FALSE(TLedgerJournal(Work()).Exists());
}

// What a killed discard or part write left beside the files is gone once the ledger opens.
TEST_F(LedgerFaultTest, OpenRemovesLeftoverTemporaries) {
  MakeBase(81, 1);
  CopyBase();
  const std::string parts = Work() + "-parts";
  fs::create_directories(parts);
  const std::string leftovers[] = {Work() + "/master.new", Work() + "/accounts-signinto.new",
                                   parts + "/.0-10000.a1B2c3"};
  const std::string kept[] = {parts + "/0-10000", Work() + "/notes.new.txt"};
  for (const auto& path : leftovers) std::ofstream(path) << "partial";
  for (const auto& path : kept) std::ofstream(path) << "whole";
  TBlockchain node;
  Open(node, Work());
  for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace norvex
