// The link check of data-chain validation: each record's ID is its index and its PreviousHash
// the hash of the record before it; the first fault in index order is reported. Hashing is
// nearly the whole cost, so it runs on several threads where it can.
//
// Records are taken as bytes of a fixed size: every hash-linked frame puts its ID and its
// PreviousHash at the same offsets (TDataBlock), so one compiled check serves every chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "blockchain/ChainFile.h"
#include "crypto/BlockHash.h"

namespace norvex {

class TWorkerGroup;

// Offsets of the link fields in every hash-linked frame.
inline constexpr size_t kLinkIDOffset = 0;
inline constexpr size_t kLinkPreviousHashOffset = 8;

// In the order they are checked on one record.
enum class TLinkFault { None, WrongIndex, WrongPreviousHash };

// Batches of records in index order (any chain, cache or file): hashes each batch on the
// workers, then checks it in order.
class TLinkValidator {
 public:
  // Threads: 0 means one per core. The first expected previous hash is all zero.
  TLinkValidator(size_t RecordSize, unsigned Threads);
  ~TLinkValidator();
  TLinkValidator(const TLinkValidator&) = delete;
  TLinkValidator& operator=(const TLinkValidator&) = delete;

  // The first fault of the batch (Indexes.size() records of RecordSize bytes at Records),
  // continuing from the previous batch.
  TLinkFault Check(const void* Records, std::span<const int64_t> Indexes);

 private:
  static constexpr size_t kParallelFrom = 1024;

  size_t FRecordSize;
  unsigned FParts;
  TBlockHashBytes FExpected{};
  std::unique_ptr<TWorkerGroup> FWorkers;
  std::vector<TBlockHashBytes> FHashes;
};

// Records First .. Last of a file in which record i lies at position i: each thread reads and
// checks its own slice with positional reads (each batch hashed in one call), and the seams
// between slices are checked after. The expected previous hash of record First is all zero.
TLinkFault ValidateDenseLinks(const TChainFile& File, int64_t First, int64_t Last,
                              unsigned Threads);

}  // namespace norvex
