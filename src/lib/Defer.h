// Scope guards: run a procedure or free an object when the scope ends.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace norvex {

// Move-only guard. The procedure runs exactly once, when the last owner goes away. An exception
// from the procedure propagates, except while the stack is already unwinding, where it is
// dropped (throwing then would terminate the process).
class TDefer {
 public:
  TDefer() = default;
  explicit TDefer(std::function<void()> finallyProc)
      : FinallyProc(std::move(finallyProc)), FUncaught(std::uncaught_exceptions()) {}
  TDefer(TDefer&& other) noexcept
      : FinallyProc(std::exchange(other.FinallyProc, nullptr)), FUncaught(other.FUncaught) {}
  TDefer& operator=(TDefer&& other) noexcept(false) {
    if (this != &other) {
      Run();
      FinallyProc = std::exchange(other.FinallyProc, nullptr);
      FUncaught = other.FUncaught;
    }
    return *this;
  }
  TDefer(const TDefer&) = delete;
  TDefer& operator=(const TDefer&) = delete;

  ~TDefer() noexcept(false) {
    if (std::uncaught_exceptions() > FUncaught) {
      try {
        Run();
      } catch (...) {
      }
    } else {
      Run();
    }
  }

  // Drops the procedure without running it.
  void Cancel() noexcept { FinallyProc = nullptr; }

 private:
  void Run() {
    if (auto proc = std::exchange(FinallyProc, nullptr)) proc();
  }

  std::function<void()> FinallyProc;
  int FUncaught = 0;
};

[[nodiscard]] inline TDefer Defer(std::function<void()> finallyProc) {
  return TDefer(std::move(finallyProc));
}

// Owns the object from here on and deletes it at scope end; a null pointer is allowed.
template <typename T>
[[nodiscard]] TDefer DeferFree(T* releaseObject) {
  return TDefer([owned = std::shared_ptr<T>(releaseObject)]() mutable { owned.reset(); });
}

}  // namespace norvex
