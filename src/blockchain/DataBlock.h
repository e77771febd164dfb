// The frame of an append-only, hash-linked record: data chains and sparse data chains.
//
//   ID            0   signed 64-bit, the record's index
//   PreviousHash  8   block hash of record ID - 1 (zero in record 0)
//   Status        40  unsigned 8-bit
//   (padding)         zero bytes up to the alignment of T
//   Data              T
//   (padding)         zero bytes up to a multiple of 8
//   TimeEvent         the time of the request that produced the record
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "blockchain/RecordLayout.h"
#include "crypto/BlockHash.h"
#include "crypto/HashValues.h"
#include "lib/UnixTime.h"

namespace norvex {

template <ChainPayload T>
struct TDataBlock {
  static constexpr size_t kStatusOffset = 40;
  static constexpr size_t kDataOffset = AlignUp(kStatusOffset + 1, alignof(T));
  static constexpr size_t kTimeEventOffset = AlignUp(kDataOffset + sizeof(T), 8);

  int64_t ID;
  TBlockHash PreviousHash;
  uint8_t Status;
  [[no_unique_address]] TPadding<kDataOffset - kStatusOffset - 1> Gap1;
  T Data;
  [[no_unique_address]] TPadding<kTimeEventOffset - kDataOffset - sizeof(T)> Gap2;
  TUnixTime TimeEvent;

  // Block hash of all the record's bytes, padding included.
  TBlockHash GetHash() const noexcept {
    return TBlockHash::Create(this, static_cast<uint32_t>(sizeof(*this)));
  }

  // GetHash of every record of a contiguous run, at a lower cost per record.
  static void GetHashes(std::span<const TDataBlock> Blocks, TBlockHashBytes* Out) noexcept {
    BlockHashRecords(reinterpret_cast<const uint8_t*>(Blocks.data()), sizeof(TDataBlock),
                     Blocks.size(), Out);
  }

  // The frame as the chain format fixes it; checked where a chain over T is instantiated.
  static constexpr bool LayoutIsExact() {
    return std::is_standard_layout_v<TDataBlock> && std::is_trivially_copyable_v<TDataBlock> &&
           offsetof(TDataBlock, ID) == 0 && offsetof(TDataBlock, PreviousHash) == 8 &&
           offsetof(TDataBlock, Status) == kStatusOffset &&
           offsetof(TDataBlock, Data) == kDataOffset &&
           offsetof(TDataBlock, TimeEvent) == kTimeEventOffset &&
           sizeof(TDataBlock) == kTimeEventOffset + 8 && alignof(TDataBlock) == 8;
  }
};

}  // namespace norvex
