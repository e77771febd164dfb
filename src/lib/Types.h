// Results and checks: the error convention of every layer.
//
// Query-style operations return TBoolean; everything else raises. Require states what must
// hold (rejected input), PanicIf states what is wrong (broken stored state).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace norvex {

// Base of every exception the system raises itself; carries the message only.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A request or an input is rejected: the user or the peer is told, the system goes on.
class ERequireException : public Exception {
 public:
  explicit ERequireException(const std::string& message, int32_t code = 0)
      : Exception(message), FCode(code) {}
  int32_t Code() const noexcept { return FCode; }

 private:
  int32_t FCode;
};

// Stored state or the environment is broken; top-level handlers act on the code.
class EPanicException : public Exception {
 public:
  explicit EPanicException(const std::string& message, int32_t code = 2)
      : Exception(message), FCode(code) {}
  int32_t Code() const noexcept { return FCode; }

 private:
  int32_t FCode;
};

// A file operation failed: the message, the path it failed on and the system's error (0 when the
// system reported none, e.g. a file shorter than its records say).
class EInOutError : public Exception {
 public:
  explicit EInOutError(const std::string& message, std::string path = {}, int error = 0)
      : Exception(message), FPath(std::move(path)), FError(error) {}
  const std::string& Path() const noexcept { return FPath; }
  int Error() const noexcept { return FError; }

 private:
  std::string FPath;
  int FError;
};

// Panic codes the application core tells apart.
inline constexpr int32_t kPanicGeneral = 0;
inline constexpr int32_t kPanicChainIntegrity = 2;
inline constexpr int32_t kPanicOtherNetwork = 3;
inline constexpr int32_t kPanicServerStart = 4;

struct TBoolean {
  bool Valid = false;
  std::string ErrorMessage;
  int32_t ErrorCode = 0;

  // A valid result drops message and code; a failed one always has a message.
  static TBoolean Create(bool valid, std::string errorMessage = {}, int32_t errorCode = 0);
  static TBoolean Ok() { return Create(true); }
  static TBoolean Fail(std::string errorMessage, int32_t errorCode = 0) {
    return Create(false, std::move(errorMessage), errorCode);
  }

  explicit operator bool() const noexcept { return Valid; }
  bool operator!() const noexcept { return !Valid; }
};

[[noreturn]] void ThrowRequire(const std::string& message, int32_t code);
[[noreturn]] void ThrowPanic(const std::string& message, int32_t code);

// Raises ERequireException when the condition is false. No work when it holds.
inline void Require(bool condition, const char* message, int32_t code = 0) {
  if (!condition) [[unlikely]]
    ThrowRequire(message, code);
}
inline void Require(bool condition, const std::string& message, int32_t code = 0) {
  if (!condition) [[unlikely]]
    ThrowRequire(message, code);
}

// printf-style message, checked at compile time; built only when the check fails.
[[gnu::format(printf, 2, 3)]] void RequireFmt(bool condition, const char* format, ...);

void RequireResult(const TBoolean& result);

// Raises EPanicException with the given code when the condition is true.
inline void PanicIfCode(bool condition, const char* message, int32_t code) {
  if (condition) [[unlikely]]
    ThrowPanic(message, code);
}
inline void PanicIfCode(bool condition, const std::string& message, int32_t code) {
  if (condition) [[unlikely]]
    ThrowPanic(message, code);
}
inline void PanicIf(bool condition, const char* message) {
  PanicIfCode(condition, message, kPanicChainIntegrity);
}
inline void PanicIf(bool condition, const std::string& message) {
  PanicIfCode(condition, message, kPanicChainIntegrity);
}

// Runs the procedure; any exception it raises becomes an EPanicException with the code.
void Protect(const std::function<void()>& procedure, int32_t code);

[[noreturn]] void RaiseError(const std::string& message);
[[noreturn, gnu::format(printf, 1, 2)]] void RaiseErrorFmt(const char* format, ...);

// snprintf into a std::string (no std::format on GCC 12).
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace norvex
