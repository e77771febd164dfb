// Fixed-capacity text fields of stored records. TString<N> holds N UTF-16 code units,
// TAnsiString<N> N bytes of 8-bit (Windows-1252) text; both are zero-filled after the text,
// because every byte of a record is hashed into the chain.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/FixedBytes.h"
#include "lib/Unicode.h"

namespace norvex {

template <size_t N>
struct TString {
  std::array<char16_t, N> Data{};

  static constexpr size_t Capacity() { return N; }

  // The first min(length, N) code units, unchanged: half a surrogate pair may end the field.
  static TString FromUtf16(std::u16string_view text) noexcept {
    TString value;
    std::copy_n(text.begin(), std::min(text.size(), N), value.Data.begin());
    return value;
  }
  static TString FromString(std::string_view utf8) { return FromUtf16(Utf8ToUtf16(utf8)); }

  // The code units before the first zero unit (all N when there is none).
  std::u16string_view ToUtf16() const noexcept {
    const auto end = std::find(Data.begin(), Data.end(), u'\0');
    return {Data.data(), static_cast<size_t>(end - Data.begin())};
  }
  std::string ToString() const { return Utf16ToUtf8(ToUtf16()); }

  friend bool operator==(const TString&, const TString&) = default;
};

template <size_t N>
struct TAnsiString {
  std::array<uint8_t, N> Data{};

  static constexpr size_t Capacity() { return N; }

  static TAnsiString FromString(std::string_view text) {
    TAnsiString value;
    StrToFixedBytes(text, value.Data.data(), N);
    return value;
  }
  // Only trailing zero bytes are dropped; zeros before a later byte stay as U+0000.
  std::string ToString() const { return FixedBytesToStr(Data.data(), N); }

  friend bool operator==(const TAnsiString&, const TAnsiString&) = default;
};

// The capacities that stored records use; no others exist. No header, no terminator.
template <size_t... N>
inline constexpr bool kStringLayouts = ((sizeof(TString<N>) == 2 * N && alignof(TString<N>) == 2) &&
                                        ...);
template <size_t... N>
inline constexpr bool kAnsiStringLayouts =
    ((sizeof(TAnsiString<N>) == N && alignof(TAnsiString<N>) == 1) && ...);
static_assert(kStringLayouts<8, 16, 32, 40, 51, 60, 61, 101, 255, 301, 801, 1025>);
static_assert(kAnsiStringLayouts<10, 40, 100, 101, 150>);

}  // namespace norvex
