// The member definitions of TSparseDataChain<T>; see BaseChainImpl.h for where they are
// included.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "blockchain/DataChainImpl.h"
#include "blockchain/ReplacementFile.h"
#include "blockchain/SparseDataChain.h"
#include "lib/Types.h"

namespace norvex {

// Works on file positions, so a chain that is already sparse can be discarded again. With IDs 0 to
// 9 the new file holds records 0 and 9, and SetSparse gets 9 - (2 - 1) = 8 discarded: index 9 now
// lies at position 1, and the next appended record, index 10, at position 2.
template <ChainPayload T>
void TSparseDataChain<T>::Discard() {
  auto guard = this->OpenDefer();
  const int64_t count = this->F->Count();
  const TBlock last = ReadAt(count - 1);
  if (last.ID < 2) return;
  // Two records with IDs 0 and 500, say, already have the wanted form, so only the sparse fields
  // need setting.
  if (count >= 3) {
    const TBlock genesis = ReadAt(0);
    TReplacementFile file(this->FChainFileName);
    file.Append(&genesis, sizeof genesis);
    file.Append(&last, sizeof last);
    Replace(file);
  }
  SetSparse(last.ID);
}

// Filter sees the records at positions 1 to count - 2 in file order, a batch at a time. Until it
// rejects one, nothing is copied; from then on kept records are gathered and appended in that same
// order, which the binary searches over the IDs rely on.
template <ChainPayload T>
void TSparseDataChain<T>::Discard(const TDiscardFilterFunc& Filter) {
  if (!Filter) RaiseError("filter unassigned");
  auto guard = this->OpenDefer();
  const int64_t count = this->F->Count();
  const TBlock last = ReadAt(count - 1);
  if (last.ID < 2) return;

  std::optional<TReplacementFile> file;  // made at the first dropped record
  std::vector<TBlock> kept;
  const auto flush = [&] {
    file->Append(kept.data(), kept.size() * sizeof(TBlock));
    kept.clear();
  };
  std::vector<TBlock> batch;
  const int64_t lastToExamine = count - 2;
  for (int64_t from = 1; from <= lastToExamine;) {
    const int64_t to = std::min(from + kBatch - 1, lastToExamine);
    ReadPositions(batch, from, to);
    for (size_t k = 0; k < batch.size(); ++k) {
      if (Filter(batch[k])) {
        if (!file) continue;  // still in place
        kept.push_back(batch[k]);
        if (kept.size() >= static_cast<size_t>(kBatch)) flush();
      } else if (!file) {
        // Everything before the first dropped record is kept as it lies.
        file.emplace(this->FChainFileName);
        // The end position is inclusive: a first drop at position 1 still copies record 0, which
        // Filter is never asked about.
        CopyPositions(*file, 0, from + static_cast<int64_t>(k) - 1);
      }
    }
    from = to + 1;
  }
  if (file) {
    kept.push_back(last);
    flush();
    Replace(*file);
  }
  SetSparse(last.ID);
}

template <ChainPayload T>
bool TSparseDataChain<T>::Exists(int64_t Index) {
  auto guard = this->OpenDefer();
  if (!TBase::Exists(Index)) return false;
  // Records from FSparseIndex on have no gaps, so the base class's answer is enough for them and
  // the ID list need not be loaded.
  if (FDiscardCount == 0 || Index == 0 || Index >= FSparseIndex) return true;
  LoadSparseIndexes();
  return std::binary_search(FSparseIndexes.begin(), FSparseIndexes.end(), Index);
}

template <ChainPayload T>
int64_t TSparseDataChain<T>::SparseIndex() {
  auto guard = this->OpenDefer();
  return FSparseIndex;
}

template <ChainPayload T>
int64_t TSparseDataChain<T>::DiscardCount() {
  auto guard = this->OpenDefer();
  return FDiscardCount;
}

template <ChainPayload T>
void TSparseDataChain<T>::OpenChainFile() {
  TBase::OpenChainFile();
  DetectSparse();
}

template <ChainPayload T>
void TSparseDataChain<T>::ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex,
                                     int64_t EndIndex) {
  if (FDiscardCount == 0 || StartIndex >= FSparseIndex) {
    TBase::ReadBlocks(Blocks, StartIndex, EndIndex);
    return;
  }
  // The result holds only records that exist, so it can be shorter than the range asked for. With
  // IDs 0, 3, 7, 9, 10, 11 and FSparseIndex 9, the range 4 to 10 gives first 2, last 3 and dense
  // 1: three records, 7, 9 and 10. The range 4 to 6 gives first 2 and last 1, hence none.
  const int64_t first = Search(StartIndex, TSparseSearchOption::FirstMore);
  const int64_t last = Search(EndIndex, TSparseSearchOption::LastLess);
  const int64_t dense = std::max<int64_t>(0, EndIndex - FSparseIndex);
  const int64_t n = std::max<int64_t>(0, last - first + 1 + dense);
  Blocks.resize(static_cast<size_t>(n));
  if (n == 0) return;
  this->F->Seek(first);
  this->F->Read(Blocks.data(), n);
}

template <ChainPayload T>
int64_t TSparseDataChain<T>::NextEnumerationIndex(int64_t Index) {
  if (FDiscardCount == 0 || Index <= 0 || Index >= FSparseIndex) return Index;
  // An index in a gap moves up to the next held one. The list ends with FSparseIndex itself, so a
  // smaller index cannot run off its end.
  return FSparseIndexes[static_cast<size_t>(Search(Index, TSparseSearchOption::FirstMore))];
}

template <ChainPayload T>
int64_t TSparseDataChain<T>::IndexToPosition(int64_t Index) {
  if (FDiscardCount == 0 || Index <= 0) return Index;
  if (Index < FSparseIndex) return Search(Index, TSparseSearchOption::This);
  // Past the gaps the shift is constant: with 6 discarded, index 10 lies at position 4.
  return Index - FDiscardCount;
}

template <ChainPayload T>
int64_t TSparseDataChain<T>::PositionToIndex(int64_t Position) {
  if (FDiscardCount == 0 || Position <= 0) return Position;
  if (Position < FSparseIndex - FDiscardCount) {
    LoadSparseIndexes();
    return FSparseIndexes[static_cast<size_t>(Position)];
  }
  return Position + FDiscardCount;
}

// Callers deal with a dense chain first, since its ID list stays empty and no index would be found
// in it.
template <ChainPayload T>
int64_t TSparseDataChain<T>::Search(int64_t Index, TSparseSearchOption Option) {
  LoadSparseIndexes();
  const auto it = std::lower_bound(FSparseIndexes.begin(), FSparseIndexes.end(), Index);
  const auto position = static_cast<int64_t>(it - FSparseIndexes.begin());
  if (it != FSparseIndexes.end() && *it == Index) return position;
  switch (Option) {
    case TSparseSearchOption::LastLess:
      return position - 1;
    case TSparseSearchOption::FirstMore:
      return position;
    case TSparseSearchOption::This:
      break;
  }
  throw ESparseIndexException(Format("Sparse index (%lld) not found in chain \"%s\"",
                                     static_cast<long long>(Index), this->FDataName.c_str()));
}

template <ChainPayload T>
auto TSparseDataChain<T>::ReadAt(int64_t Position) -> TBlock {
  TBlock block;
  this->F->Seek(Position);
  this->F->Read(&block, 1);
  return block;
}

template <ChainPayload T>
void TSparseDataChain<T>::ReadPositions(std::vector<TBlock>& Blocks, int64_t From, int64_t To) {
  Blocks.resize(static_cast<size_t>(To - From + 1));
  this->F->Seek(From);
  this->F->Read(Blocks.data(), To - From + 1);
}

template <ChainPayload T>
void TSparseDataChain<T>::CopyPositions(TReplacementFile& File, int64_t From, int64_t To) {
  std::vector<TBlock> blocks;
  for (int64_t at = From; at <= To; at += kBatch) {
    ReadPositions(blocks, at, std::min(at + kBatch - 1, To));
    File.Append(blocks.data(), blocks.size() * sizeof(TBlock));
  }
}

// The sparse fields still describe the old file when this returns, so SetSparse has to follow.
// Reopening is needed because a handle opened before the rename keeps reading the replaced file.
template <ChainPayload T>
void TSparseDataChain<T>::Replace(TReplacementFile& File) {
  this->ForgetReads();
  File.Commit();
  this->F->Close();
  this->F->Open();
}

// Takes the record count from the open file, so it must run after Replace; before it, the
// discarded count would come out too low.
template <ChainPayload T>
void TSparseDataChain<T>::SetSparse(int64_t LastID) {
  FSparseIndex = LastID;
  FDiscardCount = LastID - (this->F->Count() - 1);
  FSparseIndexes.clear();
  this->InvalidateReaders();
}

template <ChainPayload T>
void TSparseDataChain<T>::DetectSparse() {
  const int64_t count = this->F->Count();
  const int64_t discarded = count >= 2 ? ReadAt(count - 1).ID - (count - 1) : 0;
  if (discarded <= 0) {
    FSparseIndex = FDiscardCount = 0;
    FSparseIndexes.clear();
    return;
  }
  // Appending raises the last ID and its position alike, so the difference holds and an ID list
  // already loaded stays usable.
  if (discarded == FDiscardCount) return;  // as this object left it
  int64_t low = 1, high = count - 1;
  // For IDs 0, 3, 7, 9, 10, 11 the differences are 0, 2, 5, 6, 6, 6, and the search stops at
  // position 3, giving FSparseIndex 3 + 6 = 9. If kept records ran up to the discard's last one
  // without a gap, the result is a lower index, but positions work out the same.
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (ReadAt(middle).ID - middle >= discarded)
      high = middle;
    else
      low = middle + 1;
  }
  FSparseIndex = low + discarded;
  FDiscardCount = discarded;
  FSparseIndexes.clear();
}

// Reads nothing once the list is filled; SetSparse and DetectSparse empty it when the layout
// changes.
template <ChainPayload T>
void TSparseDataChain<T>::LoadSparseIndexes() {
  if (FDiscardCount == 0 || !FSparseIndexes.empty()) return;
  auto guard = this->OpenDefer();
  const int64_t last = FSparseIndex - FDiscardCount;
  std::vector<int64_t> indexes(static_cast<size_t>(last + 1));
  std::vector<TBlock> blocks;
  for (int64_t from = 0; from <= last; from += kBatch) {
    ReadPositions(blocks, from, std::min(from + kBatch - 1, last));
    for (size_t k = 0; k < blocks.size(); ++k)
      indexes[static_cast<size_t>(from) + k] = blocks[k].ID;
  }
  // Assigned only when complete: a read that throws leaves the member empty, so the next call
  // loads it again.
  FSparseIndexes = std::move(indexes);
}

}  // namespace norvex
