#include "ui/shell/Application.h"

#include "ui/shell/UICore.h"

namespace norvex::ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    TUICore::PassException(std::current_exception());
    return false;
  }
}

}  // namespace norvex::ui
