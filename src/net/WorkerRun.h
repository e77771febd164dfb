// One run of a background worker: the abort flag the run reads and the end its owner waits for.
// The run outlives its owner, so an end handler that arrives after the owner aborted sees the
// flag and does nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "lib/Types.h"

namespace norvex {

// The user or the owner stopped the work; reported to nobody.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

class TWorkerRun {
 public:
  std::atomic<bool> Aborted{false};

  void Finish() {
    std::lock_guard lock(FMutex);
    FDone = true;
    FDoneChanged.notify_all();
  }
  void Wait() {
    std::unique_lock lock(FMutex);
    FDoneChanged.wait(lock, [&] { return FDone; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FDoneChanged;
  bool FDone = false;
};

// Sets the run's end on every path out of the worker's body.
struct TRunFinisher {
  std::shared_ptr<TWorkerRun> Run;
  ~TRunFinisher() { Run->Finish(); }
};

}  // namespace norvex
