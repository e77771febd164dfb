// The link check of data-chain validation over batches of records in index order: each
// record's ID is its index and its PreviousHash the hash of the record before it. Hashing is
// the whole cost, so large batches are hashed on several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "blockchain/WorkerGroup.h"
#include "crypto/HashValues.h"

namespace norvex {

enum class TLinkFault { None, WrongIndex, WrongPreviousHash };

template <typename TBlock>
class TLinkValidator {
 public:
  // Threads: 0 means one per core. The first expected previous hash is all zero.
  explicit TLinkValidator(unsigned Threads) : FParts(TWorkerGroup::Resolve(Threads)) {}

  // The first fault of the batch, continuing from the previous batch.
  TLinkFault Check(std::span<const TBlock> Blocks, std::span<const int64_t> Indexes) {
    if (FParts == 1 || Blocks.size() < kParallelFrom) {
      for (size_t k = 0; k < Blocks.size(); ++k) {
        if (Blocks[k].ID != Indexes[k]) return TLinkFault::WrongIndex;
        if (!(Blocks[k].PreviousHash == FExpected)) return TLinkFault::WrongPreviousHash;
        FExpected = Blocks[k].GetHash();
      }
      return TLinkFault::None;
    }
    if (!FWorkers) FWorkers = std::make_unique<TWorkerGroup>(FParts);
    FHashes.resize(Blocks.size());
    const size_t parts = FWorkers->Parts();
    FWorkers->Run([&](unsigned part) {
      const size_t from = Blocks.size() * part / parts;
      const size_t to = Blocks.size() * (part + 1) / parts;
      for (size_t k = from; k < to; ++k) FHashes[k] = Blocks[k].GetHash();
    });
    for (size_t k = 0; k < Blocks.size(); ++k) {
      if (Blocks[k].ID != Indexes[k]) return TLinkFault::WrongIndex;
      if (!(Blocks[k].PreviousHash == FExpected)) return TLinkFault::WrongPreviousHash;
      FExpected = FHashes[k];
    }
    return TLinkFault::None;
  }

 private:
  static constexpr size_t kParallelFrom = 1024;

  unsigned FParts;
  TBlockHash FExpected{};
  std::unique_ptr<TWorkerGroup> FWorkers;
  std::vector<TBlockHash> FHashes;
};

}  // namespace norvex
