// TBlockchain: the local ledger of one network, the 44 chains of its data folder.
//
// It creates the chains in the order of ChainTable.h, hands every ledger-wide operation to all of
// them in that order, writes and reads the ledger stream and its part files, discards the old
// records of the sparse chains, rebuilds the state chains and checks the ledger.
//
// Threads: the chains take no locks. Every entry point here takes Monitor() (a recursive mutex),
// so a catch-up thread reading blocks and a thread serving parts never mark or read ranges at the
// same time; callers hold it across several calls (RememberCount, ReadFrom, Reindex) as well.
// The chain accessors (Chain<T>, ChainAt, ChainBy..., Chains) take no lock: whoever asks for a
// chain holds Monitor() on its own thread for as long as it uses the chain (the contract engine
// under its batch's hold, the queries and the core's operations under their own), and it is
// asserted when assertions are on. A failed batch replaces the chain objects, so no chain is kept
// past the hold.
//
// Crash safety: a batch and the replay of the state chains for it are one crash unit under the
// crash journal (LedgerJournal.h). ApplyUpdates journals the file sizes before it and, once its
// blocks are synced, keeps only the replay start until Reindex has brought the state up to date;
// ReadFrom keeps the sizes until its Reindex. Every batch ends its journal on every path: a
// failure cuts the files back to the sizes before it (or, for a rejected peer stream, replays what
// was accepted); a batch never joins another's journal. Opening a ledger whose journal is there
// cuts the files back (full state rebuild) or replays from the recorded start.
// A batch syncs its data files only: the state files are derived from them and synced when the
// replay ends (Reindex, Close) or before a discard. Until then the journal names the state files,
// so a crash rebuilds the state whole from the synced blocks (a state record written in place can
// be torn across pages, and the staking replay adds to what it finds, so a partial replay over
// unsynced state is not safe). A ledger whose discarded records the state was built from syncs
// its state with every batch instead.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "blockchain/ChainSlots.h"
#include "blockchain/ChainTable.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/LedgerMonitor.h"

namespace norvex {

class TChain;
class TLedgerJournal;

class TBlockchain {
 public:
  TBlockchain();
  ~TBlockchain();
  TBlockchain(const TBlockchain&) = delete;
  TBlockchain& operator=(const TBlockchain&) = delete;

  // Opens the ledger of a network in its data folder (created when missing) and locks the folder
  // (full mode). "blockchain.discard" of the configuration switches Sparse on. A crash journal
  // left by an interrupted batch is recovered here.
  void Open(const std::string& Network, const std::string& DataPath, const nlohmann::json* jsConfig,
            bool ALightMode);
  void Open(const std::string& Network, const std::string& DataPath,
            const nlohmann::ordered_json* jsConfig, bool ALightMode);
  // No configuration: discard off.
  void Open(const std::string& Network, const std::string& DataPath, std::nullptr_t,
            bool ALightMode) {
    Open(Network, DataPath, static_cast<const nlohmann::json*>(nullptr), ALightMode);
  }
  bool Opened() const;
  void Close();
  // Deletes every file of the data folder but the lock file, and the part folder. A closed ledger
  // (also one whose recovery failed at Open) deletes those of the folder it was last opened on,
  // under the folder's lock; one never opened has nothing to delete.
  void Delete();
  // The data folder of the last Open, kept after Close or a failed Open; empty before any.
  const std::string& LastDataPath() const { return FLastDataPath; }

  const std::string& Network() const { return FNetwork; }
  // A failed recovery on the catch-up thread clears it: read under Monitor().
  const std::string& DataPath() const REQUIRES(FMonitor) {
    AssertHeld();
    return FDataPath;
  }
  const std::string& PartDataPath() const { return FPartDataPath; }
  bool Sparse() const { return FSparse; }
  bool LightMode() const { return FLightMode; }
  bool IsMainnet() const;
  // Bytes of the files directly inside the data folder.
  int64_t Size() const;

  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool Value);
  // Writes every chain's cached blocks under the crash journal and syncs them. When any step
  // fails, the final sync included, the batch is dropped and the error is raised: a journal that
  // cannot be written only empties the caches; after that the files are cut back to where they
  // were and the chains are opened again (new objects). Either way they stay in cached-updates
  // mode with empty caches. When even that fails, the ledger is closed and reports why on every
  // later call.
  void ApplyUpdates();
  void StartTransaction();
  void RestartTransaction();
  void CommitTransaction();
  void RollbackTransaction();
  // One savepoint inside the transaction of every chain: a part of a request that fails can be
  // undone without the rest ("transaction not started" outside one).
  void SetSavepoint();
  void ReleaseSavepoint();
  void RollbackToSavepoint();

  // Ranges: RememberCount empties every range at the chain's end and remembers the counts from
  // which Reindex replays; ResetRememberCount moves every range and the replay back to block 0.
  void RememberCount();
  void ResetRememberCount();
  void RangeEndToCount();

  // The ledger stream of the current ranges: per distributed chain with range data its data name,
  // then its section.
  void WriteTo(std::ostream& Stream);
  // Reads sections until the stream ends. A name that is no distributed chain of this ledger, or a
  // stream cut short, is a fault of the sender (EStreamError). On a failure the sections read
  // before it stay and their state is replayed at once (cut back when even that fails).
  void ReadFrom(std::istream& Stream);
  // One section of the stream, as ReadFrom reads it; false once the stream has ended. A reader
  // that lets go of Monitor() between sections lets other threads in while a batch is read.
  bool ReadSection(std::istream& Stream);
  void GetBlocks(int64_t MasterStartIndex, std::ostream& Stream);
  void WritePartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex, std::ostream& Stream);
  // The master count, then the ledger stream of the part from the peer's index; complete parts
  // come from and go to the part folder.
  void GetPartBlocks(int64_t MasterStartIndex, std::ostream& Stream);
  void PrepareGetPartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex);

  void Discard();
  // Rebuilds the state chains from the data blocks added since RememberCount (or since the start
  // recorded by the batch that added them). When the blocks of a peer cannot be replayed, they
  // are cut away again and the error is raised.
  void Reindex();
  // Every chain's structure, then every token balance against the transfer history.
  void Validate();

  TChain& ChainByDataName(std::string_view DataName) const REQUIRES(FMonitor);
  TChain& ChainBy(std::string_view DataName) const REQUIRES(FMonitor) {
    return ChainByDataName(DataName);
  }
  TChain& ChainByID(int32_t ID) const REQUIRES(FMonitor);
  const std::vector<std::unique_ptr<TChain>>& Chains() const REQUIRES(FMonitor) {
    AssertHeld();
    return FChains;
  }
  // The chain of type C (include its header), valid between Open and Close; raises when the
  // ledger holds no chains.
  template <class C>
  C& Chain() const REQUIRES(FMonitor) {
    static_assert(kChainSlot<C> < kChainTable.size(), "not a chain of the ledger");
    return static_cast<C&>(ChainAt(kChainSlot<C>));
  }
  TChain& ChainAt(size_t Slot) const REQUIRES(FMonitor);

  TLedgerMonitor& Monitor() const RETURN_CAPABILITY(FMonitor) { return FMonitor; }
  // The calling thread holds Monitor() (checked by the chain accessors).
  bool HeldByThisThread() const { return FMonitor.HeldByThisThread(); }
  // For code the analysis cannot follow into (a lambda run by a walk inside the caller's hold):
  // asserts the hold at run time, and the analysis takes Monitor() as held after it.
  void AssertMonitorHeld() const ASSERT_CAPABILITY(FMonitor) { AssertHeld(); }

 private:
  void AssertHeld() const {
    assert(FMonitor.HeldByThisThread() && "ledger chains are read under Monitor()");
  }
  void OpenWith(const std::string& Network, const std::string& DataPath, bool Discard,
                bool ALightMode);
  void CreateChains();
  void FreeChains();
  // Removes every file of the data folder but the lock file, and the part folder.
  void RemoveFiles(const std::string& DataPath, const std::string& PartDataPath) const;
  // Removes what an interrupted write left beside the files: replacement and part temporaries.
  void RemoveLeftovers() const;

  // The crash journal (see the top of this file).
  std::vector<std::string> JournalFiles() const;
  // Journals the sizes of every file and the replay start (the remembered counts, or an earlier
  // start still due).
  void BeginBatch();
  // The batch's blocks are synced; only its replay stays due.
  void CommitBatch();
  // Replays the state from the recorded start, syncs it and removes the journal.
  void FinishReplay() REQUIRES(FMonitor);
  // Puts the files back as they were before the batch; when that fails, closes the ledger.
  void UndoBatch(const std::string& Cause) noexcept REQUIRES(FMonitor);
  // Empties every chain's cache when nothing of the batch reached a file; falls back on UndoBatch
  // when a chain cannot re-enter the mode.
  void DropCaches(const std::string& Cause) noexcept REQUIRES(FMonitor);
  enum class TSyncState : uint8_t { Include, Leave };
  void SyncChainFiles(TSyncState State = TSyncState::Include);
  // The state files reach the disk and the journal goes back to a plain replay start.
  void SyncStateFiles();
  std::vector<std::string> StateFiles() const;
  // Records the state was built from were discarded: a rebuild from record 0 would lose them.
  bool StateOutlivesItsRecords() const REQUIRES(FMonitor);
  // Cuts every file back to the journal's sizes and the state chains to record 0.
  void Recover(const std::vector<TJournalEntry>& Entries);
  // Recover with new chain objects and a full state rebuild (after a failure inside a batch,
  // whose chain objects no longer match their files).
  void RecoverInPlace() REQUIRES(FMonitor);
  void CloseAfterFailure(const std::string& Cause) noexcept;
  std::vector<int64_t> ReplayStart() const;

  // The ledger holds its chains (raises the reason it was closed otherwise).
  void RequireChains() const;
  void ResetRanges();
  void MarkMasterRange(int64_t From, int64_t End, bool ToLastRecord) REQUIRES(FMonitor);
  void ReindexFrom(const std::vector<int64_t>& From) REQUIRES(FMonitor);

  std::string FNetwork;
  std::string FDataPath;
  std::string FPartDataPath;
  std::string FLastDataPath;
  bool FCachedUpdates = false;
  bool FSparse = false;
  int LockHandle = -1;
  bool FLightMode = false;
  std::vector<std::unique_ptr<TChain>> FChains;
  // Counts from which Reindex replays each chain: set by RememberCount, 0 after Open.
  std::vector<int64_t> FRememberedCounts;
  std::unique_ptr<TLedgerJournal> FJournal;
  bool FBatchOpen = false;      // the journal holds sizes: the batch may be cut back
  bool FReplayPending = false;  // the journal holds only the replay start
  // State files written since their last sync: the journal demands a full state rebuild.
  bool FStateUnsynced = false;
  // The state cannot be rebuilt whole: every batch syncs it (see StateOutlivesItsRecords).
  bool FStateSyncedPerBatch = false;
  std::vector<int64_t> FReplayFrom;  // the replay start the journal holds
  // The sizes before the open batch: what an undo cuts back to, whatever the journal's last
  // rewrite left on the disk.
  std::vector<TJournalEntry> FBatchSizes;
  std::string FFailure;  // why the ledger closed itself; empty otherwise
  mutable TLedgerMonitor FMonitor;
};

}  // namespace norvex
