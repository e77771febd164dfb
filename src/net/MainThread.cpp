#include "net/MainThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "lib/ExceptionHandler.h"

namespace norvex {
namespace {

struct TSyncCall {
  const std::function<void()>* Call = nullptr;
  std::exception_ptr Error;
  bool Done = false;
  std::mutex Lock;
  std::condition_variable Finished;

  void Finish(std::exception_ptr error) {
    std::lock_guard guard(Lock);
    Error = std::move(error);
    Done = true;
    Finished.notify_all();
  }
};

struct TDispatcher {
  std::mutex Lock;
  std::deque<std::shared_ptr<TSyncCall>> Calls;
  // Posted calls wait here, not in Qt's event queue: a thread handing a call over and the main
  // thread taking it meet at Lock, a hand-off ThreadSanitizer sees (Qt's own queue it cannot
  // see). Each call has one wake-up event, carrying no data, posted to Waker.
  std::deque<std::function<void()>> Posted;
  QObject* Waker = nullptr;  // a child of the application object, on the main thread
  bool Closed = false;
  ExceptionSink Sink;
};

// Never destroyed: a detached worker may still be inside Synchronize while the process exits.
TDispatcher& Dispatcher() {
  static TDispatcher* const dispatcher = new TDispatcher;
  return *dispatcher;
}

void DeliverToSink(std::exception_ptr error) noexcept {
  ExceptionSink sink;
  {
    std::lock_guard guard(Dispatcher().Lock);
    sink = Dispatcher().Sink;
  }
  try {
    if (sink)
      sink(error);
    else
      HandleBackgroundException(ExceptionMessage(error));
  } catch (...) {
    HandleBackgroundException(ExceptionMessage(std::current_exception()));
  }
}

// The wake-up event itself is made on the posting thread and read on the main thread, through
// Qt's queue that ThreadSanitizer cannot see: that one hand-off is told to it by address.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define NORVEX_TSAN_HANDOFF(kind, address) __tsan_##kind(address)
#else
#define NORVEX_TSAN_HANDOFF(kind, address) static_cast<void>(address)
#endif

QEvent::Type WakeUpEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Runs the oldest posted call, one per wake-up, so posted calls keep their place among the
// application's other events.
class TWaker final : public QObject {
 public:
  using QObject::QObject;

  ~TWaker() override {
    // With the application object go the calls posted to it, unrun, as its events would.
    std::deque<std::function<void()>> dropped;
    std::lock_guard guard(Dispatcher().Lock);
    if (Dispatcher().Waker == this) Dispatcher().Waker = nullptr;
    dropped.swap(Dispatcher().Posted);
  }

 protected:
  bool event(QEvent* event) override {
    NORVEX_TSAN_HANDOFF(acquire, event);
    if (event->type() != WakeUpEvent()) return QObject::event(event);
    std::function<void()> call;
    {
      std::lock_guard guard(Dispatcher().Lock);
      if (Dispatcher().Posted.empty()) return true;
      call = std::move(Dispatcher().Posted.front());
      Dispatcher().Posted.pop_front();
    }
    call();
    return true;
  }
};

// Every application object gets its waker while it is built, on the main thread.
void InstallWaker() {
  auto* waker = new TWaker(QCoreApplication::instance());
  std::lock_guard guard(Dispatcher().Lock);
  Dispatcher().Waker = waker;
}
Q_COREAPP_STARTUP_FUNCTION(InstallWaker)

// The call must not throw. False when there is no application object (anymore).
bool PostRaw(std::function<void()> call) {
  auto wakeUp = std::make_unique<QEvent>(WakeUpEvent());
  std::lock_guard guard(Dispatcher().Lock);
  if (Dispatcher().Waker == nullptr || QCoreApplication::instance() == nullptr) return false;
  Dispatcher().Posted.push_back(std::move(call));
  // Under the lock, so the wake-ups are in the order of the calls and the waker cannot go
  // meanwhile.
  NORVEX_TSAN_HANDOFF(release, wakeUp.get());
  QCoreApplication::postEvent(Dispatcher().Waker, wakeUp.release());
  return true;
}

}  // namespace

void SetExceptionSink(ExceptionSink sink) {
  std::lock_guard guard(Dispatcher().Lock);
  Dispatcher().Sink = std::move(sink);
}

std::string ExceptionMessage(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void HandleUIException(std::exception_ptr error) noexcept {
  if (!error) return;
  if (IsMainThread()) {
    DeliverToSink(error);
    return;
  }
  try {
    if (PostRaw([error] { DeliverToSink(error); })) return;
  } catch (...) {
  }
  HandleBackgroundException(ExceptionMessage(error));
}

bool IsMainThread() noexcept {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->thread() == QThread::currentThread();
}

void PostToMain(std::function<void()> call) {
  const bool posted = PostRaw([call = std::move(call)] {
    try {
      call();
    } catch (...) {
      DeliverToSink(std::current_exception());
    }
  });
  if (!posted) throw ECallCancelled();
}

void ProcessSynchronousCalls() {
  for (;;) {
    std::shared_ptr<TSyncCall> call;
    {
      std::lock_guard guard(Dispatcher().Lock);
      if (Dispatcher().Calls.empty()) return;
      call = std::move(Dispatcher().Calls.front());
      Dispatcher().Calls.pop_front();
    }
    std::exception_ptr error;
    try {
      (*call->Call)();
    } catch (...) {
      error = std::current_exception();
    }
    // The main thread keeps no reference: the exception object ends on the caller's thread.
    call->Finish(std::move(error));
  }
}

void Synchronize(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
    return;
  }
  auto pending = std::make_shared<TSyncCall>();
  pending->Call = &call;
  {
    std::lock_guard guard(Dispatcher().Lock);
    if (Dispatcher().Closed) throw ECallCancelled();
    Dispatcher().Calls.push_back(pending);
  }
  // The queue is drained by whichever comes first: this posted event or a wait of the main thread.
  if (!PostRaw([] { ProcessSynchronousCalls(); })) {
    std::lock_guard guard(Dispatcher().Lock);
    std::erase(Dispatcher().Calls, pending);
    throw ECallCancelled();
  }
  std::unique_lock lock(pending->Lock);
  pending->Finished.wait(lock, [&] { return pending->Done; });
  std::exception_ptr error = std::move(pending->Error);
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

bool ProcessEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    ProcessSynchronousCalls();
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return condition();
    // Wakes the wait below when no event comes; a synchronous call posts its own wake-up.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(std::min<int64_t>(left.count(), 20)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void ShutdownMainCalls() {
  std::deque<std::shared_ptr<TSyncCall>> cancelled;
  {
    std::lock_guard guard(Dispatcher().Lock);
    Dispatcher().Closed = true;
    cancelled.swap(Dispatcher().Calls);
  }
  for (auto& call : cancelled) call->Finish(std::make_exception_ptr(ECallCancelled()));
}

void ReopenMainCalls() {
  std::lock_guard guard(Dispatcher().Lock);
  Dispatcher().Closed = false;
}

}  // namespace norvex
