// A bounded pool of worker threads: operations run at most N at a time, the rest wait in arrival
// order, and each finished operation's completion is posted to the main thread.
//
// A worker never waits for the main thread, so the destructor, which waits on the main thread for
// the running workers, cannot deadlock with a completion in flight.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace norvex {

class TOperation {
 public:
  using TProc = std::function<void(TOperation& Operation)>;

  TOperation() = default;
  TOperation(TProc AMain, TProc ACompletion)
      : Main(std::move(AMain)), Completion(std::move(ACompletion)) {}
  virtual ~TOperation() = default;
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

  // The work, on a worker thread.
  TProc Main;
  // On the main thread after Main; none: the operation is freed on its worker.
  TProc Completion;

  // What ended Main; set just before the completion runs.
  std::exception_ptr Exception() const { return FException; }
  bool IsCompleted() const { return !FException; }

 private:
  friend class TOperationQueue;
  std::exception_ptr FException;
};

class TOperationQueue {
 public:
  explicit TOperationQueue(int32_t MaxConcurrentOperationCount);
  // Cancels, then waits for the running operations; none of their completions runs.
  ~TOperationQueue();
  TOperationQueue(const TOperationQueue&) = delete;
  TOperationQueue& operator=(const TOperationQueue&) = delete;

  // Starts the operation or queues it; the queue owns it from here.
  void AddOperation(std::unique_ptr<TOperation> Operation);
  void AddOperation(TOperation::TProc Main, TOperation::TProc Completion);

  // Frees the waiting operations; the running ones end their work without their completions.
  void Cancel();

  int32_t MaxConcurrentOperationCount() const;
  // A higher limit takes effect at the next start: an added or an ended operation.
  void SetMaxConcurrentOperationCount(int32_t Value);
  // Waiting plus running.
  int32_t OperationCount() const;

 private:
  struct TShared;
  std::shared_ptr<TShared> FShared;
};

}  // namespace norvex
