// The application object. The screens stop their exceptions at the core guard
// (ui/shell/CoreGuard.h); what still escapes an event handler, a slot or a timer on the main
// thread, which Qt does not promise to survive, goes to the core here as a last resort and is
// counted, so tests can require that nothing took that way.
#pragma once

#include <QApplication>

namespace norvex::ui {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
  // How many exceptions reached notify since the start.
  static int EscapedExceptions();
};

}  // namespace norvex::ui
