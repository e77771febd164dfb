/*
 * Wipes memory through explicit_bzero; the length check comes first, since a negative length cast
 * to size_t would become huge.
 */
#include "crypto/SecureClear.h"

#include <string.h>

namespace norvex {

void SecureClear(void* buffer, std::ptrdiff_t length) noexcept {
  if (buffer == nullptr || length <= 0) return;
  ::explicit_bzero(buffer, static_cast<size_t>(length));
}

void SecureClear64(void* buffer) noexcept {
  SecureClear(buffer, 64);
}
void SecureClear128(void* buffer) noexcept {
  SecureClear(buffer, 128);
}

}  // namespace norvex
