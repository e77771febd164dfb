// Reading and writing chain sections of the synchronisation stream on standard streams.
//
// A section is zero or more entries (a signed 64-bit index, then the raw record) ended by
// kStreamEndMark; all integers little-endian. The blockchain object writes each chain's name
// before its section (StreamWriteString, lib/StreamUtils.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "lib/Types.h"

namespace norvex {

inline constexpr int64_t kStreamEndMark = std::numeric_limits<int64_t>::max();

// Incoming stream data that cannot be used: it ends early, or a record it carries does not
// continue the receiving chain. The sender's fault, never the local ledger's: the caller
// reports it and drops the stream.
class EStreamError : public ERequireException {
 public:
  explicit EStreamError(const std::string& message) : ERequireException(message) {}
};

// Exactly Size bytes, or EStreamError "stream read error".
void StreamReadBuffer(std::istream& Stream, void* Buffer, size_t Size);
int64_t StreamReadInt64(std::istream& Stream);
// Raises "stream write error" when the stream fails.
void StreamWriteBuffer(std::ostream& Stream, const void* Buffer, size_t Size);
void StreamWriteInt64(std::ostream& Stream, int64_t Value);

}  // namespace norvex
