// The one main thread: calls handed to it from workers, and the sink of exceptions that nobody
// on the main thread catches.
//
// The main thread is the thread of the QCoreApplication object. Synchronous calls from workers are
// kept in a queue of our own and drained both by the event loop and by every wait of the main
// thread (ProcessEventsUntil), so the main thread waiting for a worker that is itself waiting in a
// synchronous call never deadlocks.
#pragma once

#include <chrono>
#include <exception>
#include <functional>

#include "lib/Types.h"

namespace norvex {

// A synchronous call that can no longer run: the main loop is gone or shutting down.
class ECallCancelled : public Exception {
 public:
  ECallCancelled() : Exception("main thread call cancelled") {}
};

using ExceptionSink = std::function<void(std::exception_ptr)>;

// Where exceptions of posted calls, timers and worker ends go, on the main thread. The default
// writes the message to the background exception handler.
void SetExceptionSink(ExceptionSink sink);
// Hands the exception to the sink; on a worker it is queued to the main thread first.
void HandleUIException(std::exception_ptr error) noexcept;
// The innermost message of an exception, for logs and sinks.
std::string ExceptionMessage(std::exception_ptr error);

bool IsMainThread() noexcept;

// Queues the call to the main thread and returns; its exception goes to the sink.
void PostToMain(std::function<void()> call);

// Runs the call on the main thread and waits for it; inline when already there. Its exception is
// raised again in the caller. Raises ECallCancelled when the main loop is shut down.
void Synchronize(const std::function<void()>& call);

// Main thread only: runs events and synchronous calls until the condition holds or the time is
// up. Returns the condition's last value.
bool ProcessEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Main thread only: runs the synchronous calls waiting right now.
void ProcessSynchronousCalls();

// At the end of the main loop: every waiting and later synchronous call raises ECallCancelled.
// Reopen undoes it (a new loop in the same process, as in tests).
void ShutdownMainCalls();
void ReopenMainCalls();

}  // namespace norvex
