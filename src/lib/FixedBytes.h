// Text in zero-filled fixed-size byte fields of stored records (8-bit Windows-1252 text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

// Zero-fills all `size` bytes, then copies the first min(size, n) bytes of the text's 8-bit
// encoding; a longer text is cut with no terminator.
void StrToFixedBytes(std::string_view text, void* buffer, size_t size);

// The `size` bytes decoded as 8-bit text, trailing U+0000 removed (inner zeros stay).
std::string FixedBytesToStr(const void* buffer, size_t size);

}  // namespace norvex
