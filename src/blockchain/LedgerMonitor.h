// TLedgerMonitor: the ledger's recursive mutex, which also knows the thread that holds it, so a
// chain accessor can check that its caller holds it (see Blockchain.h).
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace norvex {

class TLedgerMonitor {
 public:
  void lock() {
    FMutex.lock();
    Enter();
  }
  bool try_lock() {
    if (!FMutex.try_lock()) return false;
    Enter();
    return true;
  }
  void unlock() {
    if (--FDepth == 0) FOwner.store(std::thread::id(), std::memory_order_relaxed);
    FMutex.unlock();
  }
  // Exact for the asking thread: only it can store its own id, and it clears it before it lets go.
  bool HeldByThisThread() const {
    return FOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

 private:
  void Enter() {
    if (FDepth++ == 0) FOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }

  std::recursive_mutex FMutex;
  std::atomic<std::thread::id> FOwner{};
  int FDepth = 0;  // touched only by the holder
};

}  // namespace norvex
