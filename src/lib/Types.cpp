/*
 * Builds the results, exceptions and formatted messages that the other layers use to report
 * failure. The printf-style functions share VFormat, and each pairs its own va_start with va_end
 * before it throws or returns.
 */
#include "lib/Types.h"

#include <cstdarg>
#include <cstdio>

namespace norvex {
namespace {

std::string VFormat(const char* format, va_list args) {
  // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
  // second pass.
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // An encoding error (negative size) and an empty result both give an empty string.
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  // The extra byte is the terminating null, which lands on the string's own terminator.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

TBoolean TBoolean::Create(bool valid, std::string errorMessage, int32_t errorCode) {
  TBoolean result;
  result.Valid = valid;
  if (!valid) {
    result.ErrorCode = errorCode;
    result.ErrorMessage = errorMessage.empty() ? "unknown error" : std::move(errorMessage);
  }
  return result;
}

void ThrowRequire(const std::string& message, int32_t code) {
  throw ERequireException(message, code);
}

void ThrowPanic(const std::string& message, int32_t code) {
  throw EPanicException(message, code);
}

void RequireFmt(bool condition, const char* format, ...) {
  if (condition) return;
  va_list args;
  va_start(args, format);
  std::string message = VFormat(format, args);
  va_end(args);
  throw ERequireException(message, 0);
}

void RequireResult(const TBoolean& result) {
  if (!result.Valid) throw ERequireException(result.ErrorMessage, result.ErrorCode);
}

// Only the text of the caught exception survives: an ERequireException loses its own code and an
// EInOutError its path and errno.
void Protect(const std::function<void()>& procedure, int32_t code) {
  try {
    procedure();
  } catch (const std::exception& e) {
    throw EPanicException(e.what(), code);
  }
}

void RaiseError(const std::string& message) {
  throw Exception(message);
}

void RaiseErrorFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = VFormat(format, args);
  va_end(args);
  throw Exception(message);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormat(format, args);
  va_end(args);
  return out;
}

}  // namespace norvex
