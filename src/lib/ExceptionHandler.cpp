#include "lib/ExceptionHandler.h"

#include <cstdio>
#include <mutex>

namespace norvex {
namespace {

// Never destroyed: workers that are joined while the process exits may still report here.
std::mutex& HandlerLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Guarded by HandlerLock.
BackgroundExceptionHandler& Handler() {
  static auto* handler = new BackgroundExceptionHandler;
  return *handler;
}

}  // namespace

void SetBackgroundExceptionHandler(BackgroundExceptionHandler handler) {
  std::lock_guard guard(HandlerLock());
  Handler() = std::move(handler);
}

void HandleBackgroundException(const std::string& message) noexcept {
  try {
    std::lock_guard guard(HandlerLock());
    if (Handler())
      Handler()(message);
    else
      std::fprintf(stderr, "%s\n", message.c_str());
  } catch (...) {
  }
}

}  // namespace norvex
