/*
 * Converts block data, indexes and text to and from package payloads. The functions share no
 * state, and the readers report bad input through their result: none for a damaged stream or short
 * index, 0 for text that is no number.
 */
#include "net/NodePackages.h"

#include <zlib.h>

#include <charconv>
#include <memory>

namespace norvex {

std::vector<uint8_t> ZipBlockData(const std::vector<uint8_t>& data) {
  // A scratch buffer left uninitialised: zeroing the worst-case bound cost as much as a good
  // share of the compression; only the bytes produced are copied out.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  const std::unique_ptr<uint8_t[]> scratch(new uint8_t[size]);
  // compress2 lowers size from the bound to the length written, which the copy below relies on. An
  // empty result means failure, since even empty input compresses to a nonempty stream.
  if (compress2(scratch.get(), &size, data.data(), static_cast<uLong>(data.size()), 1) != Z_OK)
    return {};
  return std::vector<uint8_t>(scratch.get(), scratch.get() + size);
}

std::optional<std::vector<uint8_t>> UnzipBlockData(const std::vector<uint8_t>& data,
                                                   std::size_t maxSize) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out;
  std::vector<uint8_t> chunk(64 * 1024);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    // Z_STREAM_END is the one successful way out. Empty input ends here with Z_BUF_ERROR, and
    // bytes after the stream's end are ignored.
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    const std::size_t produced = chunk.size() - stream.avail_out;
    // Refused as soon as it grows past the cap, before the rest is inflated.
    if (out.size() + produced > maxSize) {
      result = Z_DATA_ERROR;
      break;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
    if (result == Z_OK && produced == 0 && stream.avail_in == 0) {
      result = Z_DATA_ERROR;  // truncated stream
      break;
    }
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

std::vector<uint8_t> IndexPayload(int64_t index) {
  std::vector<uint8_t> out(8);
  const auto v = static_cast<uint64_t>(index);
  // Lowest byte first: 258 gives 2, 1 and six zeros, and -1 gives eight bytes of 255.
  for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
  return out;
}

std::optional<int64_t> ReadIndexPayload(const std::vector<uint8_t>& data) {
  if (data.size() < 8) return std::nullopt;
  uint64_t v = 0;
  // Starts at byte 7 so that it ends up highest; bytes past the eighth are ignored.
  for (int i = 7; i >= 0; --i) v = (v << 8) | data[static_cast<std::size_t>(i)];
  return static_cast<int64_t>(v);
}

// Gives one field more than there are blanks, so empty text yields a single empty field.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    if (blank == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
}

int64_t TextToInt64(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12x", "+5" and out-of-range numbers give 0, just as "0"
  // does.
  return ec == std::errc() && ptr == end ? value : 0;
}

}  // namespace norvex
