#include "lib/ExceptionHandler.h"

#include <cstdio>
#include <mutex>

namespace norvex {
namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

BackgroundExceptionHandler& Handler() {
  static BackgroundExceptionHandler handler;
  return handler;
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
