/*
 * Wraps Qt's event delivery in a catch-all that counts an escaping exception, passes it to TUICore
 * and returns false for the event.
 */
#include "ui/shell/Application.h"

#include <atomic>

#include "ui/shell/UICore.h"

namespace norvex::ui {

namespace {
// Atomic because Qt also calls notify for receivers living in other threads.
std::atomic<int> Escaped{0};
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    ++Escaped;
    TUICore::PassException(std::current_exception());
    return false;
  }
}

int TApplication::EscapedExceptions() {
  return Escaped.load();
}

}  // namespace norvex::ui
