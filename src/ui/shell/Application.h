// The application object: every exception that escapes an event handler, a slot or a timer on
// the main thread goes to the core instead of ending the process.
#pragma once

#include <QApplication>

namespace norvex::ui {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
};

}  // namespace norvex::ui
