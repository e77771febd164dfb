/*
 * Writes and reads byte blocks that start with an eight-byte length. Both writers end in
 * StreamWriteBytes; both readers go through ReadBuffer, which checks the length against the
 * caller's limit before it reads any content. After a failed read the stream stays where it
 * stopped, so the caller cannot simply read the next block.
 */
#include "lib/StreamUtils.h"

#include <algorithm>

#include "lib/Types.h"
#include "lib/Unicode.h"

namespace norvex {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

void WriteLength(std::ostream& stream, int64_t length) {
  char bytes[8];
  // Shifting fixes the byte order whatever the host's is: length 258 gives the bytes 2, 1, 0, 0,
  // 0, 0, 0, 0.
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<char>(static_cast<uint64_t>(length) >> (8 * i));
  stream.write(bytes, sizeof bytes);
}

// Reads exactly `size` bytes appended to `out`, growing it chunk by chunk.
template <typename Buffer>
void ReadExactly(std::istream& stream, Buffer& out, uint64_t size) {
  while (size > 0) {
    // A length of 150000 is read as 65536, 65536 and 18928 bytes, so a false length costs at most
    // one chunk beyond the data present.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size, kReadChunk));
    const size_t old = out.size();
    out.resize(old + chunk);
    stream.read(reinterpret_cast<char*>(out.data() + old), static_cast<std::streamsize>(chunk));
    Require(static_cast<size_t>(stream.gcount()) == chunk, "stream read error");
    size -= chunk;
  }
}

uint64_t ReadLength(std::istream& stream, uint64_t maxLength) {
  uint8_t bytes[8];
  stream.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  Require(stream.gcount() == sizeof bytes, "stream read error");
  uint64_t length = 0;
  for (int i = 7; i >= 0; --i) length = length << 8 | bytes[i];
  // The sign test still matters when maxLength itself lies above the signed range.
  Require(static_cast<int64_t>(length) >= 0 && length <= maxLength, "invalid stream length");
  return length;
}

template <typename Buffer>
Buffer ReadBuffer(std::istream& stream, uint64_t maxLength) {
  const uint64_t length = ReadLength(stream, maxLength);
  Buffer out;
  out.reserve(static_cast<size_t>(std::min<uint64_t>(length, kReadChunk)));
  ReadExactly(stream, out, length);
  return out;
}

}  // namespace

void StreamWriteBytes(std::ostream& stream, std::span<const uint8_t> bytes) {
  WriteLength(stream, static_cast<int64_t>(bytes.size()));
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  // One check covers both writes, as a failed stream ignores later ones. The prefix may already be
  // out when this raises.
  if (!stream) RaiseError("stream write error");
}

void StreamWriteString(std::ostream& stream, std::string_view text) {
  StreamWriteBytes(stream, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> StreamReadBytes(std::istream& stream, uint64_t maxLength) {
  return ReadBuffer<std::vector<uint8_t>>(stream, maxLength);
}

// maxLength limits the bytes read, not the result: one malformed byte becomes the three bytes of
// U+FFFD.
std::string StreamReadString(std::istream& stream, uint64_t maxLength) {
  // Decoded as UTF-8: malformed sequences become U+FFFD, as any text that enters the system.
  return Utf16ToUtf8(Utf8ToUtf16(ReadBuffer<std::string>(stream, maxLength)));
}

}  // namespace norvex
