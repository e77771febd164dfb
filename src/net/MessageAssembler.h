// Reassembly of framed messages from a byte stream: an 8-byte little-endian body length, then the
// body. Consumes by offset, so taking messages off the buffer stays linear in the bytes received.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/NetStream.h"

namespace norvex {

class TMessageAssembler {
 public:
  enum class TNext { Message, NeedMore, TooLong };

  explicit TMessageAssembler(uint64_t maxMessageSize) : FMaxMessageSize(maxMessageSize) {}

  void Append(const uint8_t* data, std::size_t size);
  // Message: the next complete body is in Body. TooLong: the buffer announces a body above the
  // cap; nothing more comes out until Reset.
  TNext Next(TNetStream& body);
  void Reset();

  // The announced length of the message at the front; 0 while fewer than 8 bytes are buffered.
  uint64_t PendingLength() const;
  std::size_t Buffered() const { return FData.size() - FOffset; }
  void SetMaxMessageSize(uint64_t size) { FMaxMessageSize = size; }

 private:
  std::vector<uint8_t> FData;
  std::size_t FOffset = 0;
  uint64_t FMaxMessageSize;
};

}  // namespace norvex
