// TLedgerMonitor: the ledger's recursive mutex, which also knows the thread that holds it, so a
// chain accessor can check that its caller holds it (see Blockchain.h). It is a capability for
// clang's thread-safety analysis (lib/ThreadSafety.h): the accessors require it, and
// std::lock_guard over it is the scoped lock the analysis follows.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "lib/ThreadSafety.h"

namespace norvex {

class CAPABILITY("mutex") TLedgerMonitor {
 public:
  void lock() ACQUIRE() {
    FMutex.lock();
    Enter();
  }
  bool try_lock() TRY_ACQUIRE(true) {
    if (!FMutex.try_lock()) return false;
    Enter();
    return true;
  }
  void unlock() RELEASE() {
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

// libstdc++'s lock_guard carries no thread-safety attributes: over the monitor it is this one,
// the same scoped lock made visible to the analysis (`std::lock_guard lock(L.Monitor())` and
// queries::TLedgerLock pick it).
template <>
class SCOPED_CAPABILITY std::lock_guard<norvex::TLedgerMonitor> {
 public:
  using mutex_type = norvex::TLedgerMonitor;
  explicit lock_guard(mutex_type& monitor) ACQUIRE(monitor) : FMonitor(monitor) { FMonitor.lock(); }
  lock_guard(mutex_type& monitor, std::adopt_lock_t) REQUIRES(monitor) : FMonitor(monitor) {}
  ~lock_guard() RELEASE() { FMonitor.unlock(); }
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;

 private:
  mutex_type& FMonitor;
};
