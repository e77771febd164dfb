// A few threads that run one job at a time together with the caller (validation hashing).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace norvex {

class TWorkerGroup {
 public:
  // Parts: how many threads a job runs on, the caller included; 0 means one per core.
  explicit TWorkerGroup(unsigned Parts);
  ~TWorkerGroup();
  TWorkerGroup(const TWorkerGroup&) = delete;
  TWorkerGroup& operator=(const TWorkerGroup&) = delete;

  unsigned Parts() const noexcept { return static_cast<unsigned>(FThreads.size()) + 1; }
  // Runs Job(Part) for every Part in 0 .. Parts() - 1 at once and returns when all are done.
  // The job must not raise.
  void Run(const std::function<void(unsigned Part)>& Job);

  // The threads a request for Parts threads gets on this machine.
  static unsigned Resolve(unsigned Parts) noexcept;

 private:
  void Loop(unsigned Part);

  std::mutex FLock;
  std::condition_variable FWake;
  std::condition_variable FDone;
  const std::function<void(unsigned)>* FJob = nullptr;
  uint64_t FRound = 0;
  unsigned FPending = 0;
  bool FStop = false;
  std::vector<std::thread> FThreads;
};

}  // namespace norvex
