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
//
// Member definitions: SparseDataChainImpl.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blockchain/DataChain.h"
#include "lib/Types.h"

namespace norvex {

class TReplacementFile;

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
  void Discard();

  // Keeps record 0, the last record and every record between them that Filter keeps. Nothing
  // is written when the filter keeps everything.
  void Discard(const TDiscardFilterFunc& Filter);

  // False for an index outside the chain and for a discarded one (TryGet follows it).
  bool Exists(int64_t Index) override;

  // The index of the last record at the last discard (0 while the file is dense) and how many
  // indexes below it have no record.
  int64_t SparseIndex();
  int64_t DiscardCount();

 protected:
  void OpenChainFile() override;
  void ReadBlocks(std::vector<TBlock>& Blocks, int64_t StartIndex, int64_t EndIndex) override;
  int64_t NextEnumerationIndex(int64_t Index) override;
  int64_t IndexToPosition(int64_t Index) override;
  int64_t PositionToIndex(int64_t Position) override;

  // The file position of Index among the held records below FSparseIndex.
  int64_t Search(int64_t Index, TSparseSearchOption Option);

 private:
  // Records per read or write of a pass (about 4 MiB), so memory does not grow with the chain.
  static constexpr int64_t kBatch = static_cast<int64_t>(TBase::kLargeBatch);

  TBlock ReadAt(int64_t Position);
  void ReadPositions(std::vector<TBlock>& Blocks, int64_t From, int64_t To);
  void CopyPositions(TReplacementFile& File, int64_t From, int64_t To);

  // Moves the new content over the chain file and reopens it (the chain is open here).
  void Replace(TReplacementFile& File);

  void SetSparse(int64_t LastID);

  // A dense tail follows the last discard: from the first position p whose record has the ID
  // p + D, D being the last record's ID minus its position. IDs rise by at least one per
  // position, so ID(p) - p never falls and p is found by bisection.
  void DetectSparse();

  // The IDs of positions 0 .. FSparseIndex - FDiscardCount; kept until the next discard.
  void LoadSparseIndexes();

  int64_t FSparseIndex = 0;
  int64_t FDiscardCount = 0;
  std::vector<int64_t> FSparseIndexes;
};

}  // namespace norvex
