// A desktop that records the addresses and paths the screens ask it to open, and a wait on the
// event loop for what a screen does later (fades, queued calls).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "lib/Desktop.h"

namespace norvex::ui::test {

class TRecordingDesktop : public IDesktop {
 public:
  explicit TRecordingDesktop(std::vector<std::string>& Opened) : FOpened(Opened) {}
  bool OpenPath(const std::string& Path) override {
    FOpened.push_back(Path);
    return true;
  }
  bool OpenAddress(const std::string& Url) override {
    FOpened.push_back(Url);
    return true;
  }

 private:
  std::vector<std::string>& FOpened;
};

// Runs the event loop until Done holds or the time is up.
template <class TDone>
bool WaitFor(TDone Done, int Ms = 2000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done() && timer.elapsed() < Ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return Done();
}

}  // namespace norvex::ui::test
