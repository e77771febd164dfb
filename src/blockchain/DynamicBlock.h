// The frame of a state record rewritten in place: dynamic chains. No link, no time.
//
//   ID         0  signed 64-bit, the record's index
//   Status     8  unsigned 8-bit
//   (padding)     zero bytes up to the alignment of T
//   Data          T
//   (padding)     zero bytes up to a multiple of 8
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "blockchain/RecordLayout.h"

namespace norvex {

template <ChainPayload T>
struct TDynamicBlock {
  static constexpr size_t kStatusOffset = 8;
  static constexpr size_t kDataOffset = AlignUp(kStatusOffset + 1, alignof(T));
  static constexpr size_t kSize = AlignUp(kDataOffset + sizeof(T), 8);

  int64_t ID;
  uint8_t Status;
  [[no_unique_address]] TPadding<kDataOffset - kStatusOffset - 1> Gap1;
  T Data;
  [[no_unique_address]] TPadding<kSize - kDataOffset - sizeof(T)> Gap2;

  // The frame as the chain format fixes it; checked where a chain over T is instantiated.
  static constexpr bool LayoutIsExact() {
    return std::is_standard_layout_v<TDynamicBlock> &&
           std::is_trivially_copyable_v<TDynamicBlock> && offsetof(TDynamicBlock, ID) == 0 &&
           offsetof(TDynamicBlock, Status) == kStatusOffset &&
           offsetof(TDynamicBlock, Data) == kDataOffset && sizeof(TDynamicBlock) == kSize &&
           alignof(TDynamicBlock) == 8;
  }
};

}  // namespace norvex
