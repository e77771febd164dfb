#include "net/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "net/MainThread.h"

namespace norvex {
namespace {

std::atomic<std::size_t> GLiveWorkers{0};

}  // namespace

struct TWorkerState {
  std::mutex StartLock;  // held while the thread handle is stored or joined
  std::thread Thread;
  std::atomic<bool> Ended{false};
  std::atomic<bool> BodyDone{false};  // past the body: the thread only hands its end over

  ~TWorkerState() {
    // Only when the main loop went away before the end handler could run.
    if (!Thread.joinable()) return;
    if (Thread.get_id() == std::this_thread::get_id())
      Thread.detach();
    else
      Thread.join();
  }
};

namespace {

// The workers whose end handler may not have run. A worker's thread is joined by its end
// handler on the main thread; at process exit the handlers still queued never run, so the exit
// joins the threads that are past their body themselves (those still in it end with the
// process, detached).
class TWorkerRegistry {
 public:
  void Add(const std::shared_ptr<TWorkerState>& state) {
    std::lock_guard guard(FLock);
    std::erase_if(FStates, [](const auto& entry) { return entry.expired(); });
    FStates.push_back(state);
  }

  void JoinAtExit() {
    std::vector<std::weak_ptr<TWorkerState>> states;
    {
      std::lock_guard guard(FLock);
      states.swap(FStates);
    }
    for (const auto& entry : states) {
      const std::shared_ptr<TWorkerState> state = entry.lock();
      if (!state) continue;
      std::lock_guard guard(state->StartLock);
      if (!state->Thread.joinable() || state->Thread.get_id() == std::this_thread::get_id())
        continue;
      if (state->BodyDone)
        state->Thread.join();
      else
        state->Thread.detach();
    }
  }

 private:
  std::mutex FLock;
  std::vector<std::weak_ptr<TWorkerState>> FStates;
};

// Never destroyed: the exit handler runs after static objects may be gone.
TWorkerRegistry& Registry() {
  static TWorkerRegistry* const registry = [] {
    auto* created = new TWorkerRegistry;
    std::atexit([] { Registry().JoinAtExit(); });
    return created;
  }();
  return *registry;
}

}  // namespace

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
    state->BodyDone = true;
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
  Registry().Add(state);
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
