// The link check of data-chain validation: each record's ID is its index and its PreviousHash
// the hash of the record before it; the first fault in index order is reported. Hashing is
// nearly the whole cost, so it runs on several threads where it can.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "blockchain/ChainFile.h"
#include "blockchain/WorkerGroup.h"
#include "crypto/BlockHash.h"
#include "crypto/HashValues.h"

namespace norvex {

// In the order they are checked on one record.
enum class TLinkFault { None, WrongIndex, WrongPreviousHash };

// Batches of records in index order (any chain, cache or file): hashes each batch on the
// workers, then checks it in order.
template <typename TBlock>
class TLinkValidator {
 public:
  // Threads: 0 means one per core. The first expected previous hash is all zero.
  explicit TLinkValidator(unsigned Threads) : FParts(TWorkerGroup::Resolve(Threads)) {}

  // The first fault of the batch, continuing from the previous batch.
  TLinkFault Check(std::span<const TBlock> Blocks, std::span<const int64_t> Indexes) {
    FHashes.resize(Blocks.size());
    if (FParts == 1 || Blocks.size() < kParallelFrom) {
      TBlock::GetHashes(Blocks, FHashes.data());
    } else {
      if (!FWorkers) FWorkers = std::make_unique<TWorkerGroup>(FParts);
      const size_t parts = FWorkers->Parts();
      FWorkers->Run([&](unsigned part) {
        const size_t from = Blocks.size() * part / parts;
        const size_t to = Blocks.size() * (part + 1) / parts;
        TBlock::GetHashes(Blocks.subspan(from, to - from), FHashes.data() + from);
      });
    }
    for (size_t k = 0; k < Blocks.size(); ++k) {
      if (Blocks[k].ID != Indexes[k]) return TLinkFault::WrongIndex;
      if (!SameBlockHash(Blocks[k].PreviousHash.Data, FExpected)) return TLinkFault::WrongPreviousHash;
      FExpected = FHashes[k];
    }
    return TLinkFault::None;
  }

 private:
  static constexpr size_t kParallelFrom = 1024;

  unsigned FParts;
  TBlockHashBytes FExpected{};
  std::unique_ptr<TWorkerGroup> FWorkers;
  std::vector<TBlockHashBytes> FHashes;
};

// Records First .. Last of a file in which record i lies at position i: each thread reads and
// checks its own slice with positional reads (each batch hashed in one call, see
// TBlock::GetHashes), and the seams between slices are checked after.
// The expected previous hash of record First is all zero.
template <typename TBlock>
TLinkFault ValidateDenseLinks(const TChainFile& File, int64_t First, int64_t Last,
                              unsigned Threads) {
  if (First > Last) return TLinkFault::None;
  constexpr int64_t kBatch = std::max<int64_t>(1, (int64_t{4} << 20) / int64_t{sizeof(TBlock)});
  constexpr int64_t kMinSlice = 4096;
  const int64_t records = Last - First + 1;
  const auto parts = static_cast<unsigned>(
      std::clamp<int64_t>(records / kMinSlice, 1, TWorkerGroup::Resolve(Threads)));

  struct TSlice {
    int64_t From, To;
    int64_t FaultIndex = std::numeric_limits<int64_t>::max();
    TLinkFault Fault = TLinkFault::None;
    TBlockHash FirstPrevious{};  // what the slice's first record names
    TBlockHash LastHash{};
    std::exception_ptr Error;
  };
  std::vector<TSlice> slices(parts);
  for (unsigned p = 0; p < parts; ++p) {
    slices[p].From = First + records * p / parts;
    slices[p].To = First + records * (p + 1) / parts - 1;
  }

  auto check = [&](unsigned part) noexcept {
    TSlice& slice = slices[part];
    try {
      const auto batch = static_cast<size_t>(std::min(kBatch, slice.To - slice.From + 1));
      std::vector<TBlock> blocks(batch);
      std::vector<TBlockHashBytes> hashes(batch);
      TBlockHashBytes expected{};
      for (int64_t at = slice.From; at <= slice.To;) {
        const int64_t n = std::min<int64_t>(kBatch, slice.To - at + 1);
        File.ReadAt(at, blocks.data(), n);
        TBlock::GetHashes({blocks.data(), static_cast<size_t>(n)}, hashes.data());
        for (int64_t k = 0; k < n; ++k, ++at) {
          const TBlock& block = blocks[static_cast<size_t>(k)];
          if (block.ID != at) {
            slice.FaultIndex = at;
            slice.Fault = TLinkFault::WrongIndex;
            return;
          }
          if (at == slice.From && part != 0) {
            slice.FirstPrevious = block.PreviousHash;
          } else if (!SameBlockHash(block.PreviousHash.Data, expected)) {
            slice.FaultIndex = at;
            slice.Fault = TLinkFault::WrongPreviousHash;
            return;
          }
          expected = hashes[static_cast<size_t>(k)];
        }
      }
      slice.LastHash.Data = expected;
    } catch (...) {
      slice.Error = std::current_exception();
    }
  };
  if (parts == 1) {
    check(0);
  } else {
    TWorkerGroup workers(parts);
    workers.Run(check);
  }

  // The first fault in index order; a slice after a faulty or failed one is not reached.
  for (unsigned p = 0; p < parts; ++p) {
    const TSlice& slice = slices[p];
    if (slice.Error) std::rethrow_exception(slice.Error);
    if (p > 0 && !(slice.FirstPrevious == slices[p - 1].LastHash)) {
      if (slice.Fault != TLinkFault::WrongIndex || slice.FaultIndex != slice.From)
        return TLinkFault::WrongPreviousHash;
    }
    if (slice.Fault != TLinkFault::None) return slice.Fault;
  }
  return TLinkFault::None;
}

}  // namespace norvex
