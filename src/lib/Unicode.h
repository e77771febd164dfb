// Text conversions: UTF-8 (std::string) <-> UTF-16 (std::u16string) and the 8-bit code page
// Windows-1252 used by the fixed-size text fields of stored records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

// Malformed UTF-8 (bad lead, truncated or overlong sequence, surrogate, beyond U+10FFFF) decodes
// to U+FFFD per bad sequence; an unpaired surrogate in UTF-16 encodes as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Windows-1252 ("ANSI"): characters outside the code page become "?", one per code point.
// The five bytes the code page leaves unassigned map to the C1 controls of the same value,
// so every byte round-trips.
std::vector<uint8_t> Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::span<const uint8_t> bytes);

}  // namespace norvex
