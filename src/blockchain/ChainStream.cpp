/*
 * Moves raw bytes between memory and standard streams; a transfer that falls short raises, and the
 * 64-bit helpers inherit this from the buffer ones.
 */
#include "blockchain/ChainStream.h"

#include <bit>

namespace norvex {

// Integers are copied in native byte order without swapping.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

void StreamReadBuffer(std::istream& Stream, void* Buffer, size_t Size) {
  Stream.read(static_cast<char*>(Buffer), static_cast<std::streamsize>(Size));
  // A stream that ends after 5 of 8 bytes raises here.
  if (static_cast<size_t>(Stream.gcount()) != Size) throw EStreamError("stream read error");
}

int64_t StreamReadInt64(std::istream& Stream) {
  int64_t value;
  StreamReadBuffer(Stream, &value, sizeof value);
  return value;
}

void StreamWriteBuffer(std::ostream& Stream, const void* Buffer, size_t Size) {
  Stream.write(static_cast<const char*>(Buffer), static_cast<std::streamsize>(Size));
  if (!Stream) RaiseError("stream write error");
}

void StreamWriteInt64(std::ostream& Stream, int64_t Value) {
  StreamWriteBuffer(Stream, &Value, sizeof Value);
}

}  // namespace norvex
