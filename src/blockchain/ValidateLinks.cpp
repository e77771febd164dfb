/*
 * Checks that records name their own index and the hash of the record before them, by two routes.
 * TLinkValidator takes batches from its caller and carries the expected hash from one call to the
 * next, so batches must arrive in index order. ValidateDenseLinks reads the file itself in slices
 * that are checked at once, then compares the seams, because a slice alone can't tell which hash
 * its first record should name.
 */
#include "blockchain/ValidateLinks.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

#include "blockchain/WorkerGroup.h"

namespace norvex {

namespace {

int64_t RecordID(const uint8_t* Record) noexcept {
  int64_t id;
  std::memcpy(&id, Record + kLinkIDOffset, sizeof id);
  return id;
}

TBlockHashBytes RecordPreviousHash(const uint8_t* Record) noexcept {
  TBlockHashBytes hash;
  std::memcpy(hash.data(), Record + kLinkPreviousHashOffset, hash.size());
  return hash;
}

}  // namespace

TLinkValidator::TLinkValidator(size_t RecordSize, unsigned Threads)
    : FRecordSize(RecordSize), FParts(TWorkerGroup::Resolve(Threads)) {}

TLinkValidator::~TLinkValidator() = default;

TLinkFault TLinkValidator::Check(const void* Records, std::span<const int64_t> Indexes) {
  const auto* bytes = static_cast<const uint8_t*>(Records);
  const size_t count = Indexes.size();
  FHashes.resize(count);
  if (FParts == 1 || count < kParallelFrom) {
    BlockHashRecords(bytes, FRecordSize, count, FHashes.data());
  } else {
    // The threads start with the first batch large enough to need them and are kept for later
    // batches.
    if (!FWorkers) FWorkers = std::make_unique<TWorkerGroup>(FParts);
    const size_t parts = FWorkers->Parts();
    FWorkers->Run([&](unsigned part) {
      // Neighbouring parts share a bound, so no record is skipped or hashed twice: 1030 records in
      // 4 parts split at 257, 515 and 772. Each part writes its own range of FHashes, which needs
      // no lock.
      const size_t from = count * part / parts;
      const size_t to = count * (part + 1) / parts;
      BlockHashRecords(bytes + from * FRecordSize, FRecordSize, to - from, FHashes.data() + from);
    });
  }
  for (size_t k = 0; k < count; ++k) {
    const uint8_t* record = bytes + k * FRecordSize;
    if (RecordID(record) != Indexes[k]) return TLinkFault::WrongIndex;
    if (!SameBlockHash(RecordPreviousHash(record), FExpected)) return TLinkFault::WrongPreviousHash;
    // Moves on only past a good record, and the last one leaves its hash for the next call.
    FExpected = FHashes[k];
  }
  return TLinkFault::None;
}

TLinkFault ValidateDenseLinks(const TChainFile& File, int64_t First, int64_t Last,
                              unsigned Threads) {
  if (First > Last) return TLinkFault::None;
  const int64_t recordSize = File.RecordSize();
  // About 4 MiB per read: 20164 records of 208 bytes. A record larger than that still gives a
  // batch of one.
  const int64_t batchRecords = std::max<int64_t>(1, (int64_t{4} << 20) / recordSize);
  constexpr int64_t kMinSlice = 4096;
  const int64_t records = Last - First + 1;
  // A thread must have at least 4096 records to be worth starting: 10000 records get 2 parts even
  // if 8 threads are allowed, and fewer than 8192 stay on the calling thread.
  const auto parts = static_cast<unsigned>(
      std::clamp<int64_t>(records / kMinSlice, 1, TWorkerGroup::Resolve(Threads)));

  struct TSlice {
    int64_t From, To;
    int64_t FaultIndex = std::numeric_limits<int64_t>::max();
    TLinkFault Fault = TLinkFault::None;
    TBlockHashBytes FirstPrevious{};  // what the slice's first record names
    TBlockHashBytes LastHash{};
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
      const auto batch = static_cast<size_t>(std::min(batchRecords, slice.To - slice.From + 1));
      std::vector<uint8_t> blocks(batch * static_cast<size_t>(recordSize));
      std::vector<TBlockHashBytes> hashes(batch);
      TBlockHashBytes expected{};
      for (int64_t at = slice.From; at <= slice.To;) {
        const int64_t n = std::min<int64_t>(batchRecords, slice.To - at + 1);
        File.ReadAt(at, blocks.data(), n);
        BlockHashRecords(blocks.data(), static_cast<size_t>(recordSize), static_cast<size_t>(n),
                         hashes.data());
        for (int64_t k = 0; k < n; ++k, ++at) {
          const uint8_t* record = blocks.data() + static_cast<size_t>(k * recordSize);
          if (RecordID(record) != at) {
            slice.FaultIndex = at;
            slice.Fault = TLinkFault::WrongIndex;
            return;
          }
          // The record before this one belongs to another slice, so its hash isn't known here; the
          // named hash is kept for the seam check. Slice 0 compares with zeros instead.
          if (at == slice.From && part != 0) {
            slice.FirstPrevious = RecordPreviousHash(record);
          } else if (!SameBlockHash(RecordPreviousHash(record), expected)) {
            slice.FaultIndex = at;
            slice.Fault = TLinkFault::WrongPreviousHash;
            return;
          }
          expected = hashes[static_cast<size_t>(k)];
        }
      }
      slice.LastHash = expected;
    } catch (...) {
      // Nothing may be thrown out of a worker's job, so a failed read is kept and rethrown on the
      // calling thread.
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
    if (p > 0 && !SameBlockHash(slice.FirstPrevious, slices[p - 1].LastHash)) {
      // A bad seam is a fault at the slice's first record, ahead of any later fault in that slice.
      // Only a wrong index on that same record comes first, as the index is checked before the
      // hash.
      if (slice.Fault != TLinkFault::WrongIndex || slice.FaultIndex != slice.From)
        return TLinkFault::WrongPreviousHash;
    }
    if (slice.Fault != TLinkFault::None) return slice.Fault;
  }
  return TLinkFault::None;
}

}  // namespace norvex
