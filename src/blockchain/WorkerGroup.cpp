/*
 * Keeps threads asleep between jobs: Run publishes a job under FLock, does part 0 itself and waits
 * until the last thread has counted itself out. Threads use the caller's job through a pointer,
 * which that wait keeps valid, and calls to Run must not overlap.
 */
#include "blockchain/WorkerGroup.h"

namespace norvex {

unsigned TWorkerGroup::Resolve(unsigned Parts) noexcept {
  if (Parts != 0) return Parts;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

TWorkerGroup::TWorkerGroup(unsigned Parts) {
  const unsigned parts = Resolve(Parts);
  FThreads.reserve(parts - 1);
  for (unsigned part = 1; part < parts; ++part) FThreads.emplace_back([this, part] { Loop(part); });
}

TWorkerGroup::~TWorkerGroup() {
  {
    std::lock_guard lock(FLock);
    FStop = true;
  }
  FWake.notify_all();
  for (auto& thread : FThreads) thread.join();
}

void TWorkerGroup::Run(const std::function<void(unsigned Part)>& Job) {
  {
    std::lock_guard lock(FLock);
    FJob = &Job;
    FPending = static_cast<unsigned>(FThreads.size());
    ++FRound;
  }
  FWake.notify_all();
  Job(0);
  std::unique_lock lock(FLock);
  FDone.wait(lock, [this] { return FPending == 0; });
  FJob = nullptr;
}

void TWorkerGroup::Loop(unsigned Part) {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(unsigned)>* job;
    {
      std::unique_lock lock(FLock);
      // The round number carries the news, not the wake-up: a thread not yet waiting still finds
      // the job, and none runs it twice.
      FWake.wait(lock, [&] { return FStop || FRound != seen; });
      if (FStop) return;
      seen = FRound;
      job = FJob;
    }
    (*job)(Part);
    std::lock_guard lock(FLock);
    if (--FPending == 0) FDone.notify_one();
  }
}

}  // namespace norvex
