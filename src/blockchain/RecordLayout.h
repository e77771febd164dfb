// Building blocks of stored record layouts.
//
// Records are written and hashed byte for byte, padding included, so every gap in a frame is a
// named, zero-filled field and every record type is trivially copyable and standard-layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace norvex {

// A payload record a chain can store: plain bytes, copied with memcpy.
template <typename T>
concept ChainPayload = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> &&
    std::is_default_constructible_v<T>;

constexpr size_t AlignUp(size_t offset, size_t alignment) {
  return (offset + alignment - 1) / alignment * alignment;
}

// N zero bytes of explicit padding; TPadding<0> is empty and takes no room where it is declared
// [[no_unique_address]].
template <size_t N>
struct TPadding {
  uint8_t Bytes[N];
};
template <>
struct TPadding<0> {};

}  // namespace norvex
