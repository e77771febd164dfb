// TBaseChain<TBlock>: a chain over a file of TBlock records (a TDataBlock or TDynamicBlock).
//
// Opening is counted: every operation that touches the file opens it for its own duration, so
// callers doing many reads keep the chain open around them (OpenChain / OpenDefer). Under
// cached updates appends and updates go to the cache (Cache.h) and lookups see them first.
// Enumerations read ahead in batches and keep their state in the enumerator, so lookups and
// nested enumerations of the same chain inside a loop are safe.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "blockchain/Cache.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainFile.h"
#include "blockchain/ChainStream.h"
#include "crypto/HashValues.h"
#include "lib/Defer.h"
#include "lib/Log.h"
#include "lib/Types.h"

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

template <ChainBlock TBlock>
class TBaseChain : public TChain {
 public:
  using TBlockType = TBlock;
  // Called for every record that a light-mode chain reads from a stream.
  using TUpdateBlockNotifyEvent = std::function<void(TChain& Sender, const TBlock& Block)>;

  class TBlockEnumerator;
  class TIterator;
  struct TIteratorEnd {};

  // Creates the file with its all-zero record 0 when it does not exist.
  TBaseChain(const std::string& FileName, bool ALightMode)
      : TChain(FileName, ALightMode),
        F(std::make_unique<TChainFile64>(FileName, static_cast<int64_t>(sizeof(TBlock)))) {
    if (!F->Exists()) {
      F->Rewrite();
      FOpenCount = 1;
      try {
        WriteGenesisBlock();
      } catch (...) {
        // A file without its record 0 would read as a broken chain from then on.
        F->Close();
        std::remove(FileName.c_str());
        throw;
      }
      CloseChain();
    }
  }

  // The all-zero record: every new record starts as one, so its padding bytes are zero.
  static TBlock NewBlock() noexcept {
    TBlock block;
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    return block;
  }

  void OpenChain() override {
    if (FOpenCount == 0) {
      try {
        OpenChainFile();
      } catch (...) {
        CloseChainFile();  // a derived chain may fail after the file itself opened
        throw;
      }
    }
    ++FOpenCount;
  }
  void CloseChain() noexcept override {
    if (FOpenCount > 0 && --FOpenCount == 0) CloseChainFile();
  }
  int32_t OpenCount() const noexcept { return FOpenCount; }

  int64_t GetCount() override {
    if (FCachedUpdates) return Cache.Count();
    auto guard = OpenDefer();
    return PositionToIndex(F->Count());
  }
  void SetCount(int64_t) override { RaiseError("set count blockchain forbidden"); }

  // Appends the record and returns its index; Block comes back as stored. On a failure
  // nothing is written or cached.
  int64_t Add(TBlock& Block) {
    if (FCachedUpdates) {
      const int64_t index = Cache.Count();
      PrepareNewBlock(index, Block);
      Cache.Append(Block);
      NoteAppended(index, Block);
      return index;
    }
    auto guard = OpenDefer();
    const int64_t index = GetCount();
    PrepareNewBlock(index, Block);
    F->Seek(IndexToPosition(index));
    F->Write(&Block, 1);
    NoteAppended(index, Block);
    return index;
  }

  // The record of Index; an index outside the chain raises the file's read error.
  TBlock Get(int64_t Index) {
    if (FCachedUpdates)
      if (const TBlock* cached = Cache.Find(Index)) return *cached;
    auto guard = OpenDefer();
    return ReadBlock(Index);
  }
  // Block is left alone when Exists(Index) is false.
  bool TryGet(int64_t Index, TBlock& Block) {
    if (!Exists(Index)) return false;
    Block = Get(Index);
    return true;
  }
  // Virtual: a chain that drops records from its file reports a dropped index as absent.
  virtual bool Exists(int64_t Index) { return Index >= 0 && Index < GetCount(); }
  TBlock GetLastBlock() { return Get(GetCount() - 1); }

  // The records of StartIndex .. EndIndex in one read; refused under cached updates.
  std::vector<TBlock> GetRange(int64_t StartIndex, int64_t EndIndex) {
    Require(StartIndex <= EndIndex, "invalid index range");
    Require(EndIndex < GetCount(), "index out of count");
    if (FCachedUpdates) RaiseError("not implemented in cached mode");
    auto guard = OpenDefer();
    std::vector<TBlock> blocks;
    ReadBlocks(blocks, StartIndex, EndIndex);
    return blocks;
  }
  std::vector<TBlock> GetRange2() { return GetRange(FRangeStart, FRangeEnd); }

  // Dynamic chains replace the record in place; data chains refuse.
  virtual void Update(int64_t Index, const TBlock& Block) = 0;

  // Bounds of the next enumeration only: each enumeration takes them and resets both to 0.
  // An end of 0 means the last record.
  int64_t EnumerationStartIndex() const noexcept { return FEnumerationStartIndex; }
  void SetEnumerationStartIndex(int64_t Value) noexcept { FEnumerationStartIndex = Value; }
  int64_t EnumerationEndIndex() const noexcept { return FEnumerationEndIndex; }
  void SetEnumerationEndIndex(int64_t Value) noexcept { FEnumerationEndIndex = Value; }

  TBlockEnumerator GetEnumerator() { return TBlockEnumerator(*this); }
  // for (const auto& block : chain): the records in index order, with the enumerator's bounds.
  TIterator begin() { return TIterator(GetEnumerator()); }
  TIteratorEnd end() const noexcept { return {}; }

  const TUpdateBlockNotifyEvent& OnUpdateBlock() const noexcept { return FOnUpdateBlock; }
  void SetOnUpdateBlock(TUpdateBlockNotifyEvent Handler) { FOnUpdateBlock = std::move(Handler); }

  // ---- cached updates and transactions

  void SetCachedUpdates(bool Value) override {
    if (Value == FCachedUpdates) return;
    if (Value) {
      Cache.Clear();
      Cache.MemoryIndex = GetCount();  // still the file's count: the mode is off
    } else {
      FLastHashIndex = -1;
    }
    FCachedUpdates = Value;
    ++FGeneration;
  }

  // Writes the cached updates, then the cached appends in one write; the chain stays in cached
  // mode with an empty cache, also when a write fails. A file that cannot be opened changes
  // nothing: the cache stays for another attempt.
  void ApplyUpdates() override {
    CheckCachedUpdates();
    Require(!Cache.InTransaction(), "transaction started");
    auto guard = OpenDefer();  // still open when the mode is re-entered, which counts the file
    SetCachedUpdates(false);
    auto reenter = Defer([this] { SetCachedUpdates(true); });
    for (const auto& [index, block] : Cache.Updated) Update(index, block);
    if (!Cache.Additional.empty()) {
      F->Seek(IndexToPosition(GetCount()));
      F->Write(Cache.Additional.data(), static_cast<int64_t>(Cache.Additional.size()));
    }
  }

  void StartTransaction() override {
    CheckCachedUpdates();
    Require(!Cache.InTransaction(), "transaction started");
    Cache.StartTransaction();
  }
  void CommitTransaction() override {
    CheckCachedUpdates();
    Require(Cache.InTransaction(), "transaction not started");
    Cache.CommitTransaction();
  }
  void RollbackTransaction() override {
    CheckCachedUpdates();
    Require(Cache.InTransaction(), "transaction not started");
    Cache.RollbackTransaction();
    FLastHashIndex = -1;
    ++FGeneration;
  }
  void RestartTransaction() override {
    RollbackTransaction();
    StartTransaction();
  }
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

  // ---- ranges

  void RangeReset() override {
    SetRangeStart(GetCount());
    SetRangeEnd(0);
  }
  bool ExistRangeData() const override { return FRangeStart <= FRangeEnd; }
  void SetRangeStart(int64_t Index) override { FRangeStart = Index; }
  void SetRangeEnd(int64_t Index) override { FRangeEnd = Index; }
  void RangeInclude(int64_t Index) override {
    SetRangeStart(std::min(FRangeStart, Index));
    SetRangeEnd(std::max(FRangeEnd, Index));
  }
  int64_t RangeStart() const noexcept override { return FRangeStart; }
  int64_t RangeEnd() const noexcept override { return FRangeEnd; }
  void RangeStartToEnumerationStartIndex() override { FEnumerationStartIndex = FRangeStart; }
  void RangeEndToEnumerationEndIndex() override { FEnumerationEndIndex = FRangeEnd; }

  // ---- synchronisation stream

  void WriteTo(std::ostream& Stream) override {
    RangeStartToEnumerationStartIndex();
    RangeEndToEnumerationEndIndex();
    auto guard = OpenDefer();
    const int64_t count = GetCount();
    if (FEnumerationEndIndex > count) {
      const int64_t endIndex = FEnumerationEndIndex;
      FEnumerationStartIndex = FEnumerationEndIndex = 0;
      Log("debug", Format("EnumerationEndIndex = %lld", static_cast<long long>(endIndex)));
      Log("debug", Format("Count = %lld", static_cast<long long>(count)));
      PanicIf(true, Format("chain \"%s\": data not found (index=%lld)", FDataName.c_str(),
                           static_cast<long long>(endIndex)));
    }
    auto [next, last] = TakeEnumerationBounds();
    std::vector<TBlock> blocks;
    std::vector<int64_t> indexes;
    std::vector<uint8_t> bytes;
    while (ReadBatch(next, last, kLargeBatch, blocks, indexes)) {
      bytes.resize(blocks.size() * kEntrySize);
      uint8_t* out = bytes.data();
      for (size_t k = 0; k < blocks.size(); ++k, out += kEntrySize) {
        std::memcpy(out, &indexes[k], sizeof(int64_t));
        std::memcpy(out + sizeof(int64_t), &blocks[k], sizeof(TBlock));
      }
      StreamWriteBuffer(Stream, bytes.data(), bytes.size());
    }
    StreamWriteInt64(Stream, kStreamEndMark);
  }

  // Only the entry whose index is the chain's next one is stored (earlier ones are records the
  // chain has, later ones follow a gap); each must carry its index as ID and, in a data chain,
  // the hash of the record before it. The whole section is checked before anything is stored.
  void ReadFrom(std::istream& Stream) override {
    int64_t index = StreamReadInt64(Stream);
    if (FLightMode) {
      while (index != kStreamEndMark) {
        TBlock block;
        StreamReadBuffer(Stream, &block, sizeof block);
        index = StreamReadInt64(Stream);
        if (FOnUpdateBlock) FOnUpdateBlock(*this, block);
      }
      return;
    }
    if (index == kStreamEndMark) return;
    auto guard = OpenDefer();
    const int64_t first = GetCount();
    int64_t expected = first;
    std::vector<TBlock> received;
    [[maybe_unused]] TBlockHash link{};
    while (index != kStreamEndMark) {
      TBlock block;
      StreamReadBuffer(Stream, &block, sizeof block);
      if (index == expected) {
        if constexpr (HashLinkedBlock<TBlock>) {
          if (received.empty()) link = HashOf(expected - 1);
          if (block.ID != index) throw EStreamError(FDataName + " wrong block index");
          if (!(block.PreviousHash == link)) throw EStreamError(FDataName + " wrong previous hash");
          link = block.GetHash();
        } else {
          PrepareNewBlock(index, block);
        }
        received.push_back(block);
        ++expected;
      }
      index = StreamReadInt64(Stream);
    }
    if (received.empty()) return;
    if (FCachedUpdates) {
      for (const TBlock& block : received) Cache.Append(block);
    } else {
      F->Seek(IndexToPosition(first));
      F->Write(received.data(), static_cast<int64_t>(received.size()));
    }
    NoteAppended(expected - 1, received.back());
  }

 protected:
  static constexpr size_t kEntrySize = sizeof(int64_t) + sizeof(TBlock);
  // Records per read of validation and streaming (about 4 MiB).
  static constexpr size_t kLargeBatch = std::max<size_t>(1, (size_t{4} << 20) / sizeof(TBlock));

  // How a file is opened and closed, and how record indexes map to file positions: the
  // identity here; a chain that drops old records from its file maps them.
  virtual void OpenChainFile() { F->Open(); }
  virtual void CloseChainFile() noexcept { F->Close(); }
  virtual void ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex, int64_t EndIndex) {
    Blocks.resize(static_cast<size_t>(EndIndex - StartIndex + 1));
    F->Seek(IndexToPosition(StartIndex));
    F->Read(Blocks.data(), static_cast<int64_t>(Blocks.size()));
  }
  virtual TBlock ReadBlock(int64_t Index) {
    TBlock block;
    F->Seek(IndexToPosition(Index));
    F->Read(&block, 1);
    return block;
  }
  // The first index not below Index that holds a record.
  virtual int64_t NextEnumerationIndex(int64_t Index) { return Index; }
  virtual int64_t IndexToPosition(int64_t Index) { return Index; }
  virtual int64_t PositionToIndex(int64_t Position) { return Position; }

  // Writes record 0 at the file's position.
  void WriteGenesisBlock() {
    const TBlock block = NewBlock();
    F->Write(&block, 1);
  }
  // Fills in or checks what the chain fixes in a record about to be appended at Index.
  virtual void PrepareNewBlock(int64_t Index, TBlock& Block) {
    (void)Index;
    (void)Block;
  }

  // The hash of record Index; the last appended record's hash is kept, so appending reads
  // nothing back.
  TBlockHash HashOf(int64_t Index) requires HashLinkedBlock<TBlock> {
    if (FLastHashIndex != Index) {
      FLastHash = Get(Index).GetHash();
      FLastHashIndex = Index;
    }
    return FLastHash;
  }

  // Call after changing records in place behind the chain's back (open enumerators re-read).
  void InvalidateReaders() noexcept {
    FLastHashIndex = -1;
    ++FGeneration;
  }

  // The bounds of an enumeration starting now (Last = -1 when the chain is empty), resetting
  // the chain's one-shot bounds.
  std::pair<int64_t, int64_t> TakeEnumerationBounds() {
    const int64_t count = GetCount();
    const int64_t last =
        FEnumerationEndIndex == 0 ? count - 1 : std::min(FEnumerationEndIndex, count - 1);
    const int64_t first = FEnumerationStartIndex;
    FEnumerationStartIndex = FEnumerationEndIndex = 0;
    return {first, last};
  }

  // Reads up to Max records of the enumeration from Next to Last (inclusive), in index order,
  // with their indexes, and moves Next past them. The file must be open. False when none is
  // left.
  bool ReadBatch(int64_t& Next, int64_t Last, size_t Max, std::vector<TBlock>& Blocks,
                 std::vector<int64_t>& Indexes) {
    Blocks.clear();
    Indexes.clear();
    while (Blocks.size() < Max && Next <= Last) {
      const int64_t index = NextEnumerationIndex(Next);
      if (index > Last) {
        Next = index;
        break;
      }
      const auto room = static_cast<int64_t>(Max - Blocks.size());
      if (FCachedUpdates && index >= Cache.MemoryIndex) {
        // Appended under cached updates: straight from the cache.
        const int64_t n = std::min(room, Last - index + 1);
        Require(Cache.InAdditional(index + n - 1), "index out of count");
        const auto from = Cache.Additional.begin() + (index - Cache.MemoryIndex);
        Blocks.insert(Blocks.end(), from, from + n);
        for (int64_t k = 0; k < n; ++k) Indexes.push_back(index + k);
        Next = index + n;
        continue;
      }
      // From the file, up to Last or the first cached append. Positions advance no faster
      // than indexes, so reading `room` positions never passes Last.
      const int64_t limit = FCachedUpdates ? std::min(Last, Cache.MemoryIndex - 1) : Last;
      const int64_t position = IndexToPosition(index);
      const int64_t n =
          std::max<int64_t>(1, std::min({room, limit - index + 1, F->Count() - position}));
      const size_t old = Blocks.size();
      Blocks.resize(old + static_cast<size_t>(n));
      F->Seek(position);
      F->Read(&Blocks[old], n);  // raises when the file ends before `index`
      Next = limit + 1;
      for (int64_t k = 0; k < n; ++k) {
        const int64_t at = k == 0 ? index : PositionToIndex(position + k);
        if (at > limit) {
          Blocks.resize(old + static_cast<size_t>(k));
          Next = at;
          break;
        }
        Indexes.push_back(at);
        Next = at + 1;
      }
      if (FCachedUpdates && Cache.HasUpdates())
        for (size_t k = old; k < Blocks.size(); ++k)
          if (const TBlock* cached = Cache.Find(Indexes[k])) Blocks[k] = *cached;
    }
    return !Blocks.empty();
  }

  std::unique_ptr<TChainFile> F;
  TCache<TBlock> Cache;
  int64_t FRangeStart = 0;
  int64_t FRangeEnd = 0;
  int32_t FOpenCount = 0;
  int64_t FEnumerationStartIndex = 0;
  int64_t FEnumerationEndIndex = 0;
  TUpdateBlockNotifyEvent FOnUpdateBlock;

 private:
  void NoteAppended(int64_t Index, const TBlock& Block) {
    if constexpr (HashLinkedBlock<TBlock>) {
      FLastHash = Block.GetHash();
      FLastHashIndex = Index;
    } else {
      (void)Index;
      (void)Block;
    }
  }

  // Changes whenever records an enumerator may have read ahead can change.
  uint64_t FGeneration = 0;
  TBlockHash FLastHash{};
  int64_t FLastHashIndex = -1;
};

// Walks the records of one enumeration: MoveNext, then Current and Index. Keeps the chain open
// while it lives.
template <ChainBlock TBlock>
class TBaseChain<TBlock>::TBlockEnumerator {
 public:
  bool MoveNext() {
    if (FGeneration != FChain->FGeneration) {
      // Records changed under the enumerator: read again after the current one.
      if (FPos < FIndexes.size()) FNext = FIndexes[FPos] + 1;
      FBlocks.clear();
      FIndexes.clear();
      FBatch = kFirstBatch;
    } else if (FPos + 1 < FBlocks.size()) {
      ++FPos;
      return true;
    }
    FGeneration = FChain->FGeneration;
    FPos = 0;
    if (!FChain->ReadBatch(FNext, FLast, FBatch, FBlocks, FIndexes)) return false;
    FBatch = std::min(FBatch * 8, kLargeBatch);
    return true;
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
