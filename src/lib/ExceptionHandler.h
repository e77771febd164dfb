// The process-wide handler of exceptions that end a worker thread with nobody to catch them.
#pragma once

#include <functional>
#include <string>

namespace norvex {

// The application core installs its handler at start-up; until then messages go to stderr.
using BackgroundExceptionHandler = std::function<void(const std::string& message)>;
void SetBackgroundExceptionHandler(BackgroundExceptionHandler handler);
void HandleBackgroundException(const std::string& message) noexcept;

}  // namespace norvex
