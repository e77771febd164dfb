/*
 * Fills memory from the kernel's generator by repeating getrandom until the span is full; the
 * integer helpers build on that loop.
 */
#include "crypto/SecureRandom.h"

#include <sys/random.h>
#include <cerrno>

#include "lib/PosixFile.h"

namespace norvex {

void SecureRandomBytes(std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n < 0) {
      // A signal that interrupts the call before any byte arrives is no failure: the request is
      // repeated from done.
      if (errno == EINTR) continue;
      ThrowErrno("secure random source");
    }
    done += static_cast<size_t>(n);
  }
}

uint64_t SecureRandomUInt64() {
  uint64_t value = 0;
  SecureRandomBytes({reinterpret_cast<uint8_t*>(&value), sizeof value});
  return value;
}

uint64_t SecureRandomBelow(uint64_t bound) {
  if (bound <= 1) return 0;
  // Values below `limit` are a whole number of copies of 0 .. bound-1.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  // With bound 10 the limit is UINT64_MAX - 5, so the top six values are drawn again.
  for (;;) {
    const uint64_t value = SecureRandomUInt64();
    if (value < limit) return value % bound;
  }
}

}  // namespace norvex
