// TBaseChain<TBlock>: a chain over a file of TBlock records (a TDataBlock or TDynamicBlock).
//
// Opening is counted: every operation that touches the file opens it for its own duration, so
// callers doing many reads keep the chain open around them (OpenChain / OpenDefer). Under
// cached updates appends and updates go to the cache (Cache.h) and lookups see them first.
// Enumerations read ahead in batches and keep their state in the enumerator, so lookups and
// nested enumerations of the same chain inside a loop are safe.
//
// What does not depend on the record type lives in TBaseChainCore (BaseChain.cpp). The member
// definitions of the template are in BaseChainImpl.h: each chain over a ledger record is
// instantiated once, in its own file of instances/, and declared `extern template` beside its
// record, so the code that uses a chain does not compile it again.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blockchain/Cache.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainFile.h"
#include "crypto/HashValues.h"

namespace norvex {

// A framed record: plain bytes led by its signed 64-bit index.
template <typename TBlock>
concept ChainBlock = std::is_trivially_copyable_v<TBlock> && std::is_standard_layout_v<TBlock> &&
    std::is_default_constructible_v<TBlock> && requires(TBlock block) {
  { block.ID } -> std::same_as<int64_t&>;
};

// A record that names the hash of the one before it (data chains).
template <typename TBlock>
concept HashLinkedBlock = ChainBlock<TBlock> && requires(const TBlock block) {
  { block.PreviousHash } -> std::convertible_to<TBlockHash>;
  { block.GetHash() } -> std::same_as<TBlockHash>;
};

// The part of every chain that does not depend on its record: the file, the open count, the
// range, the enumeration bounds and what readers ahead must notice.
class TBaseChainCore : public TChain {
 public:
  void OpenChain() override;
  void CloseChain() noexcept override;
  bool SyncWrites() override;
  // Opens by callers still to be closed; the batch's hold (SetHoldOpen) is not one.
  int32_t OpenCount() const noexcept { return FOpenCount - (FHeld ? 1 : 0); }

  // Bounds of the next enumeration only: each enumeration takes them and resets both to 0.
  // An end of 0 means the last record.
  int64_t EnumerationStartIndex() const noexcept { return FEnumerationStartIndex; }
  void SetEnumerationStartIndex(int64_t Value) noexcept { FEnumerationStartIndex = Value; }
  int64_t EnumerationEndIndex() const noexcept { return FEnumerationEndIndex; }
  void SetEnumerationEndIndex(int64_t Value) noexcept { FEnumerationEndIndex = Value; }

  // ---- ranges

  void RangeReset() override;
  bool ExistRangeData() const override { return FRangeStart <= FRangeEnd; }
  void SetRangeStart(int64_t Index) override { FRangeStart = Index; }
  void SetRangeEnd(int64_t Index) override { FRangeEnd = Index; }
  void RangeInclude(int64_t Index) override;
  int64_t RangeStart() const noexcept override { return FRangeStart; }
  int64_t RangeEnd() const noexcept override { return FRangeEnd; }
  void RangeStartToEnumerationStartIndex() override { FEnumerationStartIndex = FRangeStart; }
  void RangeEndToEnumerationEndIndex() override { FEnumerationEndIndex = FRangeEnd; }

 protected:
  // Creates the file with its all-zero record 0 of BlockSize bytes when it does not exist.
  TBaseChainCore(const std::string& FileName, bool ALightMode, int64_t BlockSize);

  // How a file is opened and closed, and how record indexes map to file positions: the
  // identity here; a chain that drops old records from its file maps them.
  virtual void OpenChainFile();
  virtual void CloseChainFile() noexcept;
  // The first index not below Index that holds a record.
  virtual int64_t NextEnumerationIndex(int64_t Index) { return Index; }
  virtual int64_t IndexToPosition(int64_t Index) { return Index; }
  virtual int64_t PositionToIndex(int64_t Position) { return Position; }

  // Call after changing records in place behind the chain's back (open enumerators re-read).
  void InvalidateReaders() noexcept {
    FLastHashIndex = -1;
    ++FGeneration;
  }

  // The bounds of an enumeration starting now (Last = -1 when the chain is empty), resetting
  // the chain's one-shot bounds.
  std::pair<int64_t, int64_t> TakeEnumerationBounds();

  // A stream of the range must not name records past Count: logs and panics, resetting the
  // enumeration bounds.
  void CheckStreamEnd(int64_t Count);

  // Under cached updates the file stays open from its first use until the mode changes (the
  // batch is applied or left): every request of a batch reads the same chains, and an open is
  // several system calls. Closing waits for the last guard as usual.
  void SetHoldOpen(bool Value) noexcept;

  std::unique_ptr<TChainFile> F;
  int64_t FRangeStart = 0;
  int64_t FRangeEnd = 0;
  int32_t FOpenCount = 0;
  bool FHoldOpen = false;  // keep the file open once it is opened
  bool FHeld = false;      // FOpenCount includes the hold
  bool FCreated = false;   // the file was created since the last SyncWrites
  bool FUnsynced = false;  // changed, and a sync of it failed
  int64_t FEnumerationStartIndex = 0;
  int64_t FEnumerationEndIndex = 0;
  // Changes whenever records an enumerator may have read ahead can change.
  uint64_t FGeneration = 0;
  // The hash of the last record appended or asked for, so appending reads nothing back.
  TBlockHash FLastHash{};
  int64_t FLastHashIndex = -1;
};

template <ChainBlock TBlock>
class TBaseChain : public TBaseChainCore {
 public:
  using TBlockType = TBlock;
  // Called for every record that a light-mode chain reads from a stream.
  using TUpdateBlockNotifyEvent = std::function<void(TChain& Sender, const TBlock& Block)>;

  class TBlockEnumerator;
  class TIterator;
  struct TIteratorEnd {};

  // Creates the file with its all-zero record 0 when it does not exist.
  TBaseChain(const std::string& FileName, bool ALightMode)
      : TBaseChainCore(FileName, ALightMode, static_cast<int64_t>(sizeof(TBlock))) {}

  // The all-zero record: every new record starts as one, so its padding bytes are zero.
  static TBlock NewBlock() noexcept {
    TBlock block;
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    return block;
  }

  int64_t GetCount() override;
  void SetCount(int64_t) override;

  // Appends the record and returns its index; Block comes back as stored. On a failure
  // nothing is written or cached.
  int64_t Add(TBlock& Block);

  // The record of Index; an index outside the chain raises the file's read error.
  TBlock Get(int64_t Index);
  // Block is left alone when Exists(Index) is false.
  bool TryGet(int64_t Index, TBlock& Block);
  // Virtual: a chain that drops records from its file reports a dropped index as absent.
  virtual bool Exists(int64_t Index);
  TBlock GetLastBlock() { return Get(GetCount() - 1); }

  // The records of StartIndex .. EndIndex in one read; refused under cached updates.
  std::vector<TBlock> GetRange(int64_t StartIndex, int64_t EndIndex);
  std::vector<TBlock> GetRange2() { return GetRange(FRangeStart, FRangeEnd); }

  // Dynamic chains replace the record in place; data chains refuse.
  virtual void Update(int64_t Index, const TBlock& Block) = 0;

  TBlockEnumerator GetEnumerator() { return TBlockEnumerator(*this); }
  // for (const auto& block : chain): the records in index order, with the enumerator's bounds.
  TIterator begin() { return TIterator(GetEnumerator()); }
  TIteratorEnd end() const noexcept { return {}; }

  // Keeps a copy of every record in memory, read whole at the first lookup and written through
  // by every write of this chain, so the records every request reads cost no system call. Only
  // for chains whose records sit at their own index in the file.
  void SetResident(bool Value) noexcept {
    FResidentWanted = Value;
    DropResident();
  }
  bool Resident() const noexcept { return FResidentLoaded; }

  const TUpdateBlockNotifyEvent& OnUpdateBlock() const noexcept { return FOnUpdateBlock; }
  void SetOnUpdateBlock(TUpdateBlockNotifyEvent Handler) { FOnUpdateBlock = std::move(Handler); }

  // ---- cached updates and transactions

  void SetCachedUpdates(bool Value) override;
  // Writes the cached updates, then the cached appends in one write; the chain stays in cached
  // mode with an empty cache, also when a write fails. A file that cannot be opened changes
  // nothing: the cache stays for another attempt.
  void ApplyUpdates() override;
  void StartTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;
  void RestartTransaction() override;
  bool InTransaction() const noexcept override { return FCachedUpdates && Cache.InTransaction(); }
  void SetSavepoint() override {
    CheckCachedUpdates();
    Require(Cache.InTransaction(), "transaction not started");
    Require(!Cache.HasSavepoint(), "savepoint set");
    Cache.SetSavepoint();
  }
  void ReleaseSavepoint() override {
    CheckCachedUpdates();
    Require(Cache.HasSavepoint(), "savepoint not set");
    Cache.ReleaseSavepoint();
  }
  void RollbackToSavepoint() override {
    CheckCachedUpdates();
    Require(Cache.HasSavepoint(), "savepoint not set");
    Cache.RollbackToSavepoint();
    FLastHashIndex = -1;
    ++FGeneration;
  }

  // ---- synchronisation stream

  void WriteTo(std::ostream& Stream) override;
  // Only the entry whose index is the chain's next one is stored (earlier ones are records the
  // chain has, later ones follow a gap); each must carry its index as ID and, in a data chain,
  // the hash of the record before it. The whole section is checked before anything is stored.
  void ReadFrom(std::istream& Stream) override;

 protected:
  static constexpr size_t kEntrySize = sizeof(int64_t) + sizeof(TBlock);
  // Records per read of validation and streaming (about 4 MiB).
  static constexpr size_t kLargeBatch = std::max<size_t>(1, (size_t{4} << 20) / sizeof(TBlock));

  virtual void ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex, int64_t EndIndex);
  virtual TBlock ReadBlock(int64_t Index);

  // Fills in or checks what the chain fixes in a record about to be appended at Index.
  virtual void PrepareNewBlock(int64_t Index, TBlock& Block) {
    (void)Index;
    (void)Block;
  }

  // Writes Count records from Index on at the file's position of Index (the file open),
  // keeping the resident copy in step; a failed write drops the copy, since what reached the
  // file is unknown.
  void WriteBlocks(int64_t Index, const TBlock* Blocks, int64_t Count);
  void DropResident() noexcept {
    FResidentLoaded = false;
    std::vector<TBlock>().swap(FResident);
  }

  // The hash of record Index; the last appended record's hash is kept, so appending reads
  // nothing back.
  TBlockHash HashOf(int64_t Index) requires HashLinkedBlock<TBlock>;

  // Reads up to Max records of the enumeration from Next to Last (inclusive), in index order,
  // with their indexes, and moves Next past them. The file must be open. False when none is
  // left.
  bool ReadBatch(int64_t& Next, int64_t Last, size_t Max, std::vector<TBlock>& Blocks,
                 std::vector<int64_t>& Indexes);

  TCache<TBlock> Cache;
  TUpdateBlockNotifyEvent FOnUpdateBlock;

  // Records read from the file under cached updates. The file does not change in that mode
  // (changes go to the cache, which is looked at first), so a batch reads a record once; the
  // memo goes whenever the mode changes or the file is replaced.
  void ForgetReads() noexcept {
    FReadMemo.clear();
    FMemoRing.clear();
    FMemoHand = 0;
  }

 private:
  static constexpr size_t kReadMemoLimit = 512;
  struct TMemoEntry {
    TBlock Block;
    bool Used;  // read again since the hand last passed it
  };
  // Full: the hand evicts the first record not read again since it last passed (a clock), so
  // the records every request reads (the miner's holding, the main token) stay.
  void Remember(int64_t Index, const TBlock& Block);
  std::unordered_map<int64_t, TMemoEntry> FReadMemo;
  std::vector<int64_t> FMemoRing;  // the remembered indexes, in the hand's order
  size_t FMemoHand = 0;

  // The resident copy: FResident[i] is record i of the file while FResidentLoaded.
  bool LoadResident();
  // Writes the cached updates of a resident chain in runs of nearby records, in index order;
  // false when it is not one (the caller writes them one by one).
  bool WriteUpdatesInRuns();
  // Updates at most this many records apart share one write: with the state's sync off the
  // batch, a system call costs more than copying 32 KiB of unchanged records again.
  static constexpr int64_t kRunGap = std::max<int64_t>(1, 32768 / int64_t{sizeof(TBlock)});
  std::vector<int64_t> FRunOrder;
  bool FResidentWanted = false;
  bool FResidentLoaded = false;
  std::vector<TBlock> FResident;

  void NoteAppended(int64_t Index, const TBlock& Block) {
    if constexpr (HashLinkedBlock<TBlock>) {
      FLastHash = Block.GetHash();
      FLastHashIndex = Index;
    } else {
      (void)Index;
      (void)Block;
    }
  }
};

// Walks the records of one enumeration: MoveNext, then Current and Index. Keeps the chain open
// while it lives.
template <ChainBlock TBlock>
class TBaseChain<TBlock>::TBlockEnumerator {
 public:
  bool MoveNext() {
    if (FGeneration == FChain->FGeneration && FPos + 1 < FBlocks.size()) {
      ++FPos;
      return true;
    }
    return ReadNext();
  }
  const TBlock& Current() const noexcept { return FBlocks[FPos]; }
  int64_t Index() const noexcept { return FIndexes[FPos]; }

 private:
  friend class TBaseChain;
  // Starts small: loops that stop early read little.
  static constexpr size_t kFirstBatch = 16;

  explicit TBlockEnumerator(TBaseChain& Chain)
      : FChain(&Chain), FGuard(Chain.OpenDefer()), FGeneration(Chain.FGeneration) {
    std::tie(FNext, FLast) = Chain.TakeEnumerationBounds();
  }

  // The next batch, read afresh after the current record when records changed under it.
  bool ReadNext();

  TBaseChain* FChain;
  TChainOpenGuard FGuard;
  uint64_t FGeneration;
  int64_t FNext = 0;
  int64_t FLast = -1;
  std::vector<TBlock> FBlocks;
  std::vector<int64_t> FIndexes;
  size_t FPos = 0;
  size_t FBatch = kFirstBatch;
};

template <ChainBlock TBlock>
class TBaseChain<TBlock>::TIterator {
 public:
  explicit TIterator(TBlockEnumerator Enumerator)
      : FEnumerator(std::move(Enumerator)), FValid(FEnumerator.MoveNext()) {}
  const TBlock& operator*() const noexcept { return FEnumerator.Current(); }
  TIterator& operator++() {
    FValid = FEnumerator.MoveNext();
    return *this;
  }
  bool operator!=(TIteratorEnd) const noexcept { return FValid; }
  int64_t Index() const noexcept { return FEnumerator.Index(); }

 private:
  TBlockEnumerator FEnumerator;
  bool FValid;
};

}  // namespace norvex
