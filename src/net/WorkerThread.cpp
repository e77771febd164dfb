#include "net/WorkerThread.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "net/MainThread.h"

namespace norvex {
namespace {

std::atomic<std::size_t> GLiveWorkers{0};

}  // namespace

struct TWorkerState {
  std::mutex StartLock;  // held while the thread handle is stored
  std::thread Thread;
  std::atomic<bool> Ended{false};

  ~TWorkerState() {
    // Only when the main loop went away before the end handler could run.
    if (Thread.joinable()) Thread.detach();
  }
};

TWorkerThread TWorkerThread::Start(std::function<void()> body, EndHandler onEnd) {
  auto state = std::make_shared<TWorkerState>();
  ++GLiveWorkers;
  auto run = [state, body = std::move(body), onEnd = std::move(onEnd)]() mutable {
    std::exception_ptr error;
    try {
      body();
    } catch (...) {
      error = std::current_exception();
    }
    body = nullptr;
    auto finish = [state, error, onEnd = std::move(onEnd)] {
      {
        std::lock_guard guard(state->StartLock);
        if (state->Thread.joinable()) state->Thread.join();
      }
      state->Ended = true;
      --GLiveWorkers;
      if (onEnd)
        onEnd(error);
      else if (error)
        std::rethrow_exception(error);
    };
    try {
      PostToMain(std::move(finish));
    } catch (...) {
      state->Ended = true;
      --GLiveWorkers;
    }
  };
  // The thread may end before its handle is stored: the end step takes the lock before it joins.
  std::lock_guard guard(state->StartLock);
  state->Thread = std::thread(std::move(run));
  return TWorkerThread(std::move(state));
}

bool TWorkerThread::Ended() const {
  return FState->Ended;
}

bool TWorkerThread::WaitFor(std::chrono::milliseconds timeout) const {
  return ProcessEventsUntil([this] { return Ended(); }, timeout);
}

std::size_t LiveWorkers() noexcept {
  return GLiveWorkers;
}

bool WaitForWorkers(std::chrono::milliseconds timeout) {
  return ProcessEventsUntil([] { return GLiveWorkers == 0; }, timeout);
}

}  // namespace norvex
