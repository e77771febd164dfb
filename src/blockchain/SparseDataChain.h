// TSparseDataChain<T>: a data chain whose old records can be dropped from its file while every
// remaining record keeps its index. Record 0 and the last record always stay; a filter may keep
// more. Count and the numbering of new records stay those of the full chain.
//
// File after a discard: record 0, the kept older records in index order, the record of index
// FSparseIndex, then one record per index for everything appended since. Records keep their
// bytes, so the hash links are broken at every gap (Validate reports the first one).
//
// Whether a file is sparse is read from the file when it is opened (the last record's ID
// against its position), so a file discarded in an earlier run reads right whether or not
// this run discards again. A discard writes the new file beside the old one and renames it
// over it: a crash leaves the old file or the new one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "blockchain/DataChain.h"
#include "blockchain/ReplacementFile.h"
#include "lib/Types.h"

namespace norvex {

// An index whose record was discarded.
class ESparseIndexException : public Exception {
 public:
  using Exception::Exception;
};

// What a search of an index that the file does not hold answers: nothing (This), the
// nearest held index below it (LastLess) or above it (FirstMore).
enum class TSparseSearchOption { This, LastLess, FirstMore };

template <ChainPayload T>
class TSparseDataChain : public TDataChain<T> {
  using TBase = TDataChain<T>;

 public:
  using TBlock = TDataBlock<T>;
  // True keeps the record.
  using TDiscardFilterFunc = std::function<bool(const TBlock& Block)>;

  TSparseDataChain(const std::string& FileName, bool ALightMode) : TBase(FileName, ALightMode) {}

  // Keeps record 0 and the last record.
  void Discard() {
    auto guard = this->OpenDefer();
    const int64_t count = this->F->Count();
    const TBlock last = ReadAt(count - 1);
    if (last.ID < 2) return;
    if (count >= 3) {
      const TBlock genesis = ReadAt(0);
      TReplacementFile file(this->FChainFileName);
      file.Append(&genesis, sizeof genesis);
      file.Append(&last, sizeof last);
      Replace(file);
    }
    SetSparse(last.ID);
  }

  // Keeps record 0, the last record and every record between them that Filter keeps. Nothing
  // is written when the filter keeps everything.
  void Discard(const TDiscardFilterFunc& Filter) {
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

  // False for an index outside the chain and for a discarded one (TryGet follows it).
  bool Exists(int64_t Index) override {
    auto guard = this->OpenDefer();
    if (!TBase::Exists(Index)) return false;
    if (FDiscardCount == 0 || Index == 0 || Index >= FSparseIndex) return true;
    LoadSparseIndexes();
    return std::binary_search(FSparseIndexes.begin(), FSparseIndexes.end(), Index);
  }

  // The index of the last record at the last discard (0 while the file is dense) and how many
  // indexes below it have no record.
  int64_t SparseIndex() {
    auto guard = this->OpenDefer();
    return FSparseIndex;
  }
  int64_t DiscardCount() {
    auto guard = this->OpenDefer();
    return FDiscardCount;
  }

 protected:
  void OpenChainFile() override {
    TBase::OpenChainFile();
    DetectSparse();
  }

  void ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex, int64_t EndIndex) override {
    if (FDiscardCount == 0 || StartIndex >= FSparseIndex) {
      TBase::ReadBlocks(Blocks, StartIndex, EndIndex);
      return;
    }
    const int64_t first = Search(StartIndex, TSparseSearchOption::FirstMore);
    const int64_t last = Search(EndIndex, TSparseSearchOption::LastLess);
    const int64_t dense = std::max<int64_t>(0, EndIndex - FSparseIndex);
    const int64_t n = std::max<int64_t>(0, last - first + 1 + dense);
    Blocks.resize(static_cast<size_t>(n));
    if (n == 0) return;
    this->F->Seek(first);
    this->F->Read(Blocks.data(), n);
  }

  int64_t NextEnumerationIndex(int64_t Index) override {
    if (FDiscardCount == 0 || Index <= 0 || Index >= FSparseIndex) return Index;
    return FSparseIndexes[static_cast<size_t>(Search(Index, TSparseSearchOption::FirstMore))];
  }

  int64_t IndexToPosition(int64_t Index) override {
    if (FDiscardCount == 0 || Index <= 0) return Index;
    if (Index < FSparseIndex) return Search(Index, TSparseSearchOption::This);
    return Index - FDiscardCount;
  }

  int64_t PositionToIndex(int64_t Position) override {
    if (FDiscardCount == 0 || Position <= 0) return Position;
    if (Position < FSparseIndex - FDiscardCount) {
      LoadSparseIndexes();
      return FSparseIndexes[static_cast<size_t>(Position)];
    }
    return Position + FDiscardCount;
  }

  // The file position of Index among the held records below FSparseIndex.
  int64_t Search(int64_t Index, TSparseSearchOption Option) {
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

 private:
  // Records per read or write of a pass (about 4 MiB), so memory does not grow with the chain.
  static constexpr int64_t kBatch = static_cast<int64_t>(TBase::kLargeBatch);

  TBlock ReadAt(int64_t Position) {
    TBlock block;
    this->F->Seek(Position);
    this->F->Read(&block, 1);
    return block;
  }

  void ReadPositions(std::vector<TBlock>& Blocks, int64_t From, int64_t To) {
    Blocks.resize(static_cast<size_t>(To - From + 1));
    this->F->Seek(From);
    this->F->Read(Blocks.data(), To - From + 1);
  }

  void CopyPositions(TReplacementFile& File, int64_t From, int64_t To) {
    std::vector<TBlock> blocks;
    for (int64_t at = From; at <= To; at += kBatch) {
      ReadPositions(blocks, at, std::min(at + kBatch - 1, To));
      File.Append(blocks.data(), blocks.size() * sizeof(TBlock));
    }
  }

  // Moves the new content over the chain file and reopens it (the chain is open here).
  void Replace(TReplacementFile& File) {
    File.Commit();
    this->F->Close();
    this->F->Open();
  }

  void SetSparse(int64_t LastID) {
    FSparseIndex = LastID;
    FDiscardCount = LastID - (this->F->Count() - 1);
    FSparseIndexes.clear();
    this->InvalidateReaders();
  }

  // A dense tail follows the last discard: from the first position p whose record has the ID
  // p + D, D being the last record's ID minus its position. IDs rise by at least one per
  // position, so ID(p) - p never falls and p is found by bisection.
  void DetectSparse() {
    const int64_t count = this->F->Count();
    const int64_t discarded = count >= 2 ? ReadAt(count - 1).ID - (count - 1) : 0;
    if (discarded <= 0) {
      FSparseIndex = FDiscardCount = 0;
      FSparseIndexes.clear();
      return;
    }
    if (discarded == FDiscardCount) return;  // as this object left it
    int64_t low = 1, high = count - 1;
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

  // The IDs of positions 0 .. FSparseIndex - FDiscardCount; kept until the next discard.
  void LoadSparseIndexes() {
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
    FSparseIndexes = std::move(indexes);
  }

  int64_t FSparseIndex = 0;
  int64_t FDiscardCount = 0;
  std::vector<int64_t> FSparseIndexes;
};

}  // namespace norvex
