// The member definitions of TBaseChain<TBlock>. Included only where a chain is instantiated:
// instances/ for the ledger's records, and tests or tools with records of their own.
#pragma once

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "blockchain/BaseChain.h"
#include "blockchain/ChainStream.h"
#include "lib/Defer.h"
#include "lib/Types.h"

namespace norvex {

template <ChainBlock TBlock>
int64_t TBaseChain<TBlock>::GetCount() {
  // The cache's count includes the appends not yet written, so callers see them as part of the
  // chain.
  if (FCachedUpdates) return Cache.Count();
  auto guard = OpenDefer();
  return PositionToIndex(F->Count());
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::SetCount(int64_t) {
  RaiseError("set count blockchain forbidden");
}

// PrepareNewBlock runs before anything is stored, so a record it rejects by throwing leaves the
// chain as it was. NoteAppended comes last, so the remembered hash belongs to a record that was
// really stored.
template <ChainBlock TBlock>
int64_t TBaseChain<TBlock>::Add(TBlock& Block) {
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
  WriteBlocks(index, &Block, 1);
  NoteAppended(index, Block);
  return index;
}

// Looks in the cheapest valid place first. Outside cached mode that is the resident copy, then the
// file; in cached mode it is the cache, the resident copy, the memo of earlier reads, then the
// file.
template <ChainBlock TBlock>
TBlock TBaseChain<TBlock>::Get(int64_t Index) {
  if (!FCachedUpdates) {
    auto guard = OpenDefer();
    if (LoadResident() && Index >= 0 && Index < static_cast<int64_t>(FResident.size()))
      return FResident[static_cast<size_t>(Index)];
    // An index outside the resident copy also ends up here, so that the file raises its own read
    // error.
    return ReadBlock(Index);
  }
  // The cache must come first: the resident copy and the memo hold records as they are in the
  // file, without the pending updates.
  if (const TBlock* cached = Cache.Find(Index)) return *cached;
  if (FResidentWanted) {
    auto guard = OpenDefer();
    if (LoadResident() && Index >= 0 && Index < static_cast<int64_t>(FResident.size()))
      return FResident[static_cast<size_t>(Index)];
  }
  if (const auto known = FReadMemo.find(Index); known != FReadMemo.end()) {
    known->second.Used = true;
    return known->second.Block;
  }
  auto guard = OpenDefer();
  const TBlock block = ReadBlock(Index);
  Remember(Index, block);
  return block;
}

// Index must not be in the memo yet, which Get ensures by calling this only after a miss. A
// duplicate would occupy two ring slots with one map entry, and evicting the second would look up
// an entry already erased.
template <ChainBlock TBlock>
void TBaseChain<TBlock>::Remember(int64_t Index, const TBlock& Block) {
  if (FMemoRing.size() < kReadMemoLimit) {
    FMemoRing.push_back(Index);
    FReadMemo.emplace(Index, TMemoEntry{Block, false});
    return;
  }
  // Ends after one lap at the latest: each record passed loses its mark, so the hand evicts it if
  // it comes round again.
  for (;;) {
    const auto victim = FReadMemo.find(FMemoRing[FMemoHand]);
    if (!victim->second.Used) {
      FReadMemo.erase(victim);
      break;
    }
    victim->second.Used = false;
    FMemoHand = (FMemoHand + 1) % kReadMemoLimit;
  }
  FMemoRing[FMemoHand] = Index;
  // The hand moves past the new record, which is therefore the last one to be considered for
  // eviction.
  FMemoHand = (FMemoHand + 1) % kReadMemoLimit;
  FReadMemo.emplace(Index, TMemoEntry{Block, false});
}

// The file must be open. A failed load returns false but leaves the wish set, so the next lookup
// tries again.
template <ChainBlock TBlock>
bool TBaseChain<TBlock>::LoadResident() {
  if (FResidentLoaded || !FResidentWanted) return FResidentLoaded;
  try {
    const int64_t count = F->Count();
    FResident.resize(static_cast<size_t>(count));
    if (count > 0) F->ReadAt(0, FResident.data(), count);
    FResidentLoaded = true;
  } catch (const std::exception&) {
    // Read record by record instead: a failure then concerns the record asked for alone.
    DropResident();
  }
  return FResidentLoaded;
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::WriteBlocks(int64_t Index, const TBlock* Blocks, int64_t Count) {
  F->Seek(IndexToPosition(Index));
  try {
    F->Write(Blocks, Count);
  } catch (...) {
    DropResident();
    throw;
  }
  if (!FResidentLoaded) return;
  const auto size = static_cast<int64_t>(FResident.size());
  if (Index > size) {
    DropResident();  // a gap: cannot happen through this chain, so trust nothing
    return;
  }
  // The part that overwrites known records is copied, the rest is appended. With 10 records in the
  // copy, Index 8 and Count 5, the overlap is 2 and the copy grows to 13.
  const int64_t overlap = std::min(Count, size - Index);
  std::copy(Blocks, Blocks + overlap, FResident.begin() + Index);
  // Grown by an eighth, not doubled: the copy of a large chain would otherwise hold up to as
  // much again unused, and three times its size while it moves.
  const auto needed = static_cast<size_t>(size + (Count - overlap));
  if (needed > FResident.capacity()) FResident.reserve(needed + needed / 8);
  FResident.insert(FResident.end(), Blocks + overlap, Blocks + Count);
}

template <ChainBlock TBlock>
bool TBaseChain<TBlock>::WriteUpdatesInRuns() {
  // Returning false promises that nothing was changed, as the caller then applies the same updates
  // one by one. That is why all indexes are checked before the copy is touched.
  if (!FResidentLoaded || Cache.Updated.size() < 2) return false;
  const auto size = static_cast<int64_t>(FResident.size());
  std::vector<int64_t>& order = FRunOrder;
  order.clear();
  for (const auto& entry : Cache.Updated) {
    if (entry.first < 0 || entry.first >= size) return false;  // past the file: one by one
    order.push_back(entry.first);
  }
  // The copy takes the updates first because the runs are written straight out of it. After a
  // failed write it may hold records that the file does not, so it is dropped.
  for (const auto& [index, block] : Cache.Updated) FResident[static_cast<size_t>(index)] = block;
  std::sort(order.begin(), order.end());
  // Records between two updates close together are written again as they are: one write of
  // a few more bytes costs less than a second system call.
  for (size_t k = 0; k < order.size();) {
    // The gap is measured from the last update joined, so a run can grow longer than kRunGap. With
    // a gap of 100, updates 5, 60 and 400 give one write of the 56 records 5..60 and another of
    // record 400.
    const int64_t first = order[k];
    int64_t last = first;
    while (++k < order.size() && order[k] - last <= kRunGap) last = order[k];
    F->Seek(IndexToPosition(first));
    try {
      F->Write(&FResident[static_cast<size_t>(first)], last - first + 1);
    } catch (...) {
      DropResident();
      throw;
    }
  }
  // The runs go round Update, so open enumerators and the remembered hash have to be told here.
  InvalidateReaders();
  return true;
}

template <ChainBlock TBlock>
bool TBaseChain<TBlock>::TryGet(int64_t Index, TBlock& Block) {
  if (!Exists(Index)) return false;
  Block = Get(Index);
  return true;
}

template <ChainBlock TBlock>
bool TBaseChain<TBlock>::Exists(int64_t Index) {
  return Index >= 0 && Index < GetCount();
}

template <ChainBlock TBlock>
std::vector<TBlock> TBaseChain<TBlock>::GetRange(int64_t StartIndex, int64_t EndIndex) {
  Require(StartIndex <= EndIndex, "invalid index range");
  Require(EndIndex < GetCount(), "index out of count");
  // The read below goes straight to the file and would miss updates and appends that are still in
  // the cache.
  if (FCachedUpdates) RaiseError("not implemented in cached mode");
  auto guard = OpenDefer();
  std::vector<TBlock> blocks;
  ReadBlocks(blocks, StartIndex, EndIndex);
  return blocks;
}

// ---- cached updates and transactions

template <ChainBlock TBlock>
void TBaseChain<TBlock>::SetCachedUpdates(bool Value) {
  // Setting the same mode again must not reach Cache.Clear, which would lose the pending changes.
  if (Value == FCachedUpdates) return;
  if (Value) {
    Cache.Clear();
    Cache.MemoryIndex = GetCount();  // still the file's count: the mode is off
  } else {
    // The remembered hash may belong to an append that stays in the cache and never reaches the
    // file. The cache itself is left as it is here, since ApplyUpdates still reads it after
    // leaving the mode.
    FLastHashIndex = -1;
  }
  FCachedUpdates = Value;
  ForgetReads();
  SetHoldOpen(Value);
  ++FGeneration;
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::ApplyUpdates() {
  CheckCachedUpdates();
  Require(!Cache.InTransaction(), "transaction started");
  // Opened first because leaving the mode gives up the hold, and because a failure to open must
  // happen while the cache is still intact.
  auto guard = OpenDefer();  // still open when the mode is re-entered, which counts the file
  SetCachedUpdates(false);
  // Entering the mode again clears the cache and counts the file afresh, also when a write below
  // throws.
  auto reenter = Defer([this] { SetCachedUpdates(true); });
  if (!WriteUpdatesInRuns())
    for (const auto& [index, block] : Cache.Updated) Update(index, block);
  // The mode is off, so GetCount is the file's count and the appends land right after its last
  // record.
  if (!Cache.Additional.empty())
    WriteBlocks(GetCount(), Cache.Additional.data(), static_cast<int64_t>(Cache.Additional.size()));
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::StartTransaction() {
  CheckCachedUpdates();
  Require(!Cache.InTransaction(), "transaction started");
  Cache.StartTransaction();
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::CommitTransaction() {
  CheckCachedUpdates();
  Require(Cache.InTransaction(), "transaction not started");
  Cache.CommitTransaction();
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::RollbackTransaction() {
  CheckCachedUpdates();
  Require(Cache.InTransaction(), "transaction not started");
  Cache.RollbackTransaction();
  // The remembered hash may be that of an append just rolled back, and enumerators may have read
  // such records ahead.
  FLastHashIndex = -1;
  ++FGeneration;
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::RestartTransaction() {
  RollbackTransaction();
  StartTransaction();
}

// ---- synchronisation stream

template <ChainBlock TBlock>
void TBaseChain<TBlock>::WriteTo(std::ostream& Stream) {
  // The range becomes the bounds of this one enumeration. After RangeReset on 5 records the range
  // is 5..0, which turns into 5..4, so only the end mark is written.
  RangeStartToEnumerationStartIndex();
  RangeEndToEnumerationEndIndex();
  auto guard = OpenDefer();
  // Checked before the first byte goes out, so a bad range leaves no half-written section in the
  // stream.
  CheckStreamEnd(GetCount());
  auto [next, last] = TakeEnumerationBounds();
  std::vector<TBlock> blocks;
  std::vector<int64_t> indexes;
  std::vector<uint8_t> bytes;
  while (ReadBatch(next, last, kLargeBatch, blocks, indexes)) {
    bytes.resize(blocks.size() * kEntrySize);
    uint8_t* out = bytes.data();
    for (size_t k = 0; k < blocks.size(); ++k, out += kEntrySize) {
      // An entry is the index followed by the raw record, the layout ReadFrom expects.
      std::memcpy(out, &indexes[k], sizeof(int64_t));
      std::memcpy(out + sizeof(int64_t), &blocks[k], sizeof(TBlock));
    }
    StreamWriteBuffer(Stream, bytes.data(), bytes.size());
  }
  StreamWriteInt64(Stream, kStreamEndMark);
}

template <ChainBlock TBlock>
void TBaseChain<TBlock>::ReadFrom(std::istream& Stream) {
  int64_t index = StreamReadInt64(Stream);
  // A light chain stores nothing: it hands each record to the handler, whatever its index, and
  // reads on to the end mark.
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
    // With 10 records in the chain, entries 8, 9, 10, 11 and 13 store only 10 and 11: the first
    // two are known, and 13 does not match the expected 12.
    if (index == expected) {
      if constexpr (HashLinkedBlock<TBlock>) {
        // Only the first accepted record is linked to the chain itself; each later one is linked
        // to the record received before it.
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
  // Reached only when the whole section has been read and checked, so a broken stream throws
  // before the chain changes.
  if (FCachedUpdates) {
    for (const TBlock& block : received) Cache.Append(block);
  } else {
    WriteBlocks(first, received.data(), static_cast<int64_t>(received.size()));
  }
  NoteAppended(expected - 1, received.back());
}

// ---- reading

template <ChainBlock TBlock>
void TBaseChain<TBlock>::ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex,
                                    int64_t EndIndex) {
  // Only StartIndex is mapped to a position; the records after it are taken from consecutive
  // positions.
  Blocks.resize(static_cast<size_t>(EndIndex - StartIndex + 1));
  F->Seek(IndexToPosition(StartIndex));
  F->Read(Blocks.data(), static_cast<int64_t>(Blocks.size()));
}

template <ChainBlock TBlock>
TBlock TBaseChain<TBlock>::ReadBlock(int64_t Index) {
  TBlock block;
  F->Seek(IndexToPosition(Index));
  F->Read(&block, 1);
  return block;
}

template <ChainBlock TBlock>
TBlockHash TBaseChain<TBlock>::HashOf(int64_t Index) requires HashLinkedBlock<TBlock> {
  // Clang 14 compiles this member in the explicit instantiations of the instances/ folder even
  // for records without a hash, whose constraint excludes it; the test keeps that body valid.
  if constexpr (HashLinkedBlock<TBlock>) {
    // Reading through Get also finds records that are still in the cache, so links can be checked
    // in cached mode too.
    if (FLastHashIndex != Index) {
      FLastHash = Get(Index).GetHash();
      FLastHashIndex = Index;
    }
  }
  return FLastHash;
}

// Each pass of the loop takes one stretch, from the file or from the cached appends, so a batch
// can span both. With MemoryIndex 100, Last 120, Next 90 and Max 16, it reads 90..99 from the
// file, then 100..105 from the cache, and leaves Next at 106.
template <ChainBlock TBlock>
bool TBaseChain<TBlock>::ReadBatch(int64_t& Next, int64_t Last, size_t Max,
                                   std::vector<TBlock>& Blocks, std::vector<int64_t>& Indexes) {
  Blocks.clear();
  Indexes.clear();
  while (Blocks.size() < Max && Next <= Last) {
    const int64_t index = NextEnumerationIndex(Next);
    // No record is left up to Last; moving Next beyond it makes the following call end at once.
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
    // At least one record is asked for even when the file is too short, so the read fails instead
    // of the loop running on without progress.
    const int64_t n =
        std::max<int64_t>(1, std::min({room, limit - index + 1, F->Count() - position}));
    const size_t old = Blocks.size();
    Blocks.resize(old + static_cast<size_t>(n));
    F->Seek(position);
    F->Read(&Blocks[old], n);  // raises when the file ends before `index`
    Next = limit + 1;
    for (int64_t k = 0; k < n; ++k) {
      // Where positions do not match indexes, neighbouring records can have indexes far apart, so
      // each one's index is worked out from its position.
      const int64_t at = k == 0 ? index : PositionToIndex(position + k);
      if (at > limit) {
        // This record lies past the limit: it and those after it are cut off, which keeps Blocks
        // and Indexes the same length.
        Blocks.resize(old + static_cast<size_t>(k));
        Next = at;
        break;
      }
      Indexes.push_back(at);
      Next = at + 1;
    }
    // What came from the file may be outdated, so pending updates replace it before the caller
    // sees it.
    if (FCachedUpdates && Cache.HasUpdates())
      for (size_t k = old; k < Blocks.size(); ++k)
        if (const TBlock* cached = Cache.Find(Indexes[k])) Blocks[k] = *cached;
  }
  return !Blocks.empty();
}

// ---- enumeration

template <ChainBlock TBlock>
bool TBaseChain<TBlock>::TBlockEnumerator::ReadNext() {
  // The read-ahead records are dropped and reading resumes behind the current one, so a change in
  // the middle of a loop neither repeats nor skips a record. FLast stays as it was at the start,
  // so records appended during the loop are not visited.
  if (FGeneration != FChain->FGeneration) {
    // Records changed under the enumerator: read again after the current one.
    if (FPos < FIndexes.size()) FNext = FIndexes[FPos] + 1;
    FBlocks.clear();
    FIndexes.clear();
    FBatch = kFirstBatch;
  }
  FGeneration = FChain->FGeneration;
  FPos = 0;
  if (!FChain->ReadBatch(FNext, FLast, FBatch, FBlocks, FIndexes)) return false;
  // Batches grow from 16 to 128 to 1024 and so on up to kLargeBatch, so long walks need few reads.
  FBatch = std::min(FBatch * 8, kLargeBatch);
  return true;
}

}  // namespace norvex
