#include "blockchain/ChainStream.h"

#include <bit>
#include <cstring>

namespace norvex {

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

int64_t TChainStream::ReadInt64() {
  int64_t value;
  ReadBuffer(&value, sizeof value);
  return value;
}

void TChainStream::WriteInt64(int64_t Value) {
  WriteBuffer(&Value, sizeof Value);
}

void TMemoryChainStream::ReadBuffer(void* Buffer, size_t Size) {
  if (Size > Remaining()) {
    FPosition = FBytes.size();
    throw EStreamError("stream read error: unexpected end of stream");
  }
  if (Size != 0) std::memcpy(Buffer, FBytes.data() + FPosition, Size);
  FPosition += Size;
}

void TMemoryChainStream::WriteBuffer(const void* Buffer, size_t Size) {
  const auto* bytes = static_cast<const uint8_t*>(Buffer);
  FBytes.insert(FBytes.end(), bytes, bytes + Size);
}

}  // namespace norvex
