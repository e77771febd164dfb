// The byte streams that carry chain sections between nodes (the synchronisation stream).
//
// A section is zero or more entries (a signed 64-bit index, then the raw record) ended by
// kStreamEndMark; all integers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "lib/Types.h"

namespace norvex {

inline constexpr int64_t kStreamEndMark = std::numeric_limits<int64_t>::max();

// Incoming stream data that cannot be used: it ended early, or a record it carries does not
// continue the receiving chain. A fault of the sender, never of the local ledger: the caller
// reports it and drops the stream.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class TChainStream {
 public:
  virtual ~TChainStream() = default;
  // Reads exactly Size bytes or raises EStreamError.
  virtual void ReadBuffer(void* Buffer, size_t Size) = 0;
  virtual void WriteBuffer(const void* Buffer, size_t Size) = 0;

  int64_t ReadInt64();
  void WriteInt64(int64_t Value);
};

// A stream over bytes in memory: what is written is appended, reads start at Position.
class TMemoryChainStream final : public TChainStream {
 public:
  TMemoryChainStream() = default;
  explicit TMemoryChainStream(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

  void ReadBuffer(void* Buffer, size_t Size) override;
  void WriteBuffer(const void* Buffer, size_t Size) override;

  const std::vector<uint8_t>& Bytes() const noexcept { return FBytes; }
  size_t Position() const noexcept { return FPosition; }
  void SetPosition(size_t Position) noexcept { FPosition = Position; }
  size_t Remaining() const noexcept { return FBytes.size() - FPosition; }

 private:
  std::vector<uint8_t> FBytes;
  size_t FPosition = 0;
};

}  // namespace norvex
