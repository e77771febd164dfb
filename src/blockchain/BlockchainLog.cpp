#include "blockchain/BlockchainLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "lib/Log.h"

namespace norvex {

void BlockchainLog(std::string_view Msg) noexcept {
  NetLog(Msg);
}

void BlockchainLogFmt(const char* Fmt, ...) noexcept {
  va_list args;
  va_start(args, Fmt);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, Fmt, copy);
  va_end(copy);
  try {
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, Fmt, args);
    BlockchainLog(text);
  } catch (...) {
    // Logging never raises; a line that cannot be built is dropped.
  }
  va_end(args);
}

}  // namespace norvex
