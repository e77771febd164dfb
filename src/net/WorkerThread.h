// Threads created per task whose end is handed to the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace norvex {

struct TWorkerState;

// Handle of a started worker; the worker runs on whether handles exist or not.
class TWorkerThread {
 public:
  using EndHandler = std::function<void(std::exception_ptr error)>;

  // Runs the body on a new thread. When it ends, the end handler runs on the main thread with the
  // body's exception (none on success); without a handler the exception goes to the sink.
  static TWorkerThread Start(std::function<void()> body, EndHandler onEnd = nullptr);

  // Whether the end handler has run.
  bool Ended() const;
  // Main thread only: waits, running events and synchronous calls, until the end handler has run.
  bool WaitFor(std::chrono::milliseconds timeout) const;

 private:
  explicit TWorkerThread(std::shared_ptr<TWorkerState> state) : FState(std::move(state)) {}
  std::shared_ptr<TWorkerState> FState;
};

// Workers whose end handler has not run yet.
std::size_t LiveWorkers() noexcept;
// Main thread only: waits as WaitFor does until no worker is left.
bool WaitForWorkers(std::chrono::milliseconds timeout);

}  // namespace norvex
