// The file-type guess by extension used by the storage and NFT screens, and the byte range of a
// sample buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace norvex {

enum TFileType : uint8_t { ftAny = 0, ftImage = 1, ftVideo = 2, ftMusic = 3, ftDoc = 4 };

// By the extension (from the last "." of the last path component on, case ignored).
TFileType GetFileType(std::string_view fileName);

struct TBytesRange {
  uint8_t MinValue = 0;
  uint8_t MaxValue = 0;

  // Smallest and largest byte; both 0 for no bytes.
  static TBytesRange Create(std::span<const uint8_t> bytes);
};

}  // namespace norvex
