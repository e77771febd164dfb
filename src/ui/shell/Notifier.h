// System notifications: the freedesktop notification service on the session bus; without a
// session bus (or the service) notifications are quietly not shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace norvex::ui {

class INotifier {
 public:
  virtual ~INotifier() = default;
  // Answers whether notifications can be shown; the answer may come later, on the main thread.
  virtual void RequestPermission(std::function<void(bool Granted)> Answer) = 0;
  virtual void Present(const std::string& Title, const std::string& Body) = 0;
  // Withdraws every notification presented so far.
  virtual void WithdrawAll() = 0;
};

std::unique_ptr<INotifier> CreateSessionNotifier();

}  // namespace norvex::ui
