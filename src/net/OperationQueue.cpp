#include "net/OperationQueue.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "net/MainThread.h"

namespace norvex {

// Outlives the queue while workers still hold it.
struct TOperationQueue::TShared {
  mutable std::mutex Lock;
  std::condition_variable Ended;
  int32_t MaxCount = 1;
  int32_t Running = 0;
  std::deque<std::unique_ptr<TOperation>> Waiting;
  // Every Cancel starts a new generation; only operations started in the current one complete,
  // whether still running or with their completion already posted.
  std::atomic<uint64_t> Generation{0};

  bool Current(uint64_t Started) const { return Generation.load() == Started; }

  // Under Lock.
  void Start(const std::shared_ptr<TShared>& Self, std::unique_ptr<TOperation> Operation) {
    ++Running;
    try {
      std::thread(&TShared::Run, Self, Generation.load(), std::move(Operation)).detach();
    } catch (...) {
      --Running;
      throw;
    }
  }

  static void Run(std::shared_ptr<TShared> Self, uint64_t Started,
                  std::unique_ptr<TOperation> Operation) {
    std::exception_ptr error;
    try {
      if (Operation->Main) Operation->Main(*Operation);
    } catch (...) {
      error = std::current_exception();
    }
    if (Self->Current(Started) && Operation->Completion) {
      // The posted call frees the operation itself once the completion has run: copies of the
      // call may live on in the worker, and the last of them must not free it there.
      auto held = std::make_shared<std::unique_ptr<TOperation>>(std::move(Operation));
      try {
        PostToMain([held, Self, Started, error] {
          std::unique_ptr<TOperation> operation = std::move(*held);
          if (!operation || !Self->Current(Started) || !operation->Completion) return;
          operation->FException = error;
          operation->Completion(*operation);
        });
      } catch (...) {
        // The main loop is gone: nobody is left to complete it.
      }
    }
    Operation.reset();
    Self->ThreadEnded(Self);
  }

  void ThreadEnded(const std::shared_ptr<TShared>& Self) {
    std::lock_guard guard(Lock);
    --Running;
    Ended.notify_all();
    if (!Waiting.empty() && Running < MaxCount) {
      auto next = std::move(Waiting.front());
      Waiting.pop_front();
      try {
        Start(Self, std::move(next));
      } catch (...) {
        // No thread to be had: the operation is dropped as a cancelled one would be.
      }
    }
  }
};

TOperationQueue::TOperationQueue(int32_t MaxConcurrentOperationCount)
    : FShared(std::make_shared<TShared>()) {
  FShared->MaxCount = MaxConcurrentOperationCount;
}

TOperationQueue::~TOperationQueue() {
  Cancel();
  std::unique_lock guard(FShared->Lock);
  FShared->Ended.wait(guard, [&] { return FShared->Running == 0; });
}

void TOperationQueue::AddOperation(std::unique_ptr<TOperation> Operation) {
  assert(Operation);
  std::lock_guard guard(FShared->Lock);
  if (FShared->Running < FShared->MaxCount)
    FShared->Start(FShared, std::move(Operation));
  else
    FShared->Waiting.push_back(std::move(Operation));
}

void TOperationQueue::AddOperation(TOperation::TProc Main, TOperation::TProc Completion) {
  AddOperation(std::make_unique<TOperation>(std::move(Main), std::move(Completion)));
}

void TOperationQueue::Cancel() {
  std::deque<std::unique_ptr<TOperation>> dropped;
  {
    std::lock_guard guard(FShared->Lock);
    dropped.swap(FShared->Waiting);
    ++FShared->Generation;
  }
  // Freed outside the lock: an operation's destructor may be anything.
}

int32_t TOperationQueue::MaxConcurrentOperationCount() const {
  std::lock_guard guard(FShared->Lock);
  return FShared->MaxCount;
}

void TOperationQueue::SetMaxConcurrentOperationCount(int32_t Value) {
  std::lock_guard guard(FShared->Lock);
  FShared->MaxCount = Value;
}

int32_t TOperationQueue::OperationCount() const {
  std::lock_guard guard(FShared->Lock);
  return FShared->Running + static_cast<int32_t>(FShared->Waiting.size());
}

}  // namespace norvex
