// The real shell on a real display with a core that only reports: its start shows a stand-in
// start screen offline on "localnet"; every lock request is printed as "lock". Escape on the
// screen is Back. Each SIGUSR1 moves the clock 301 s ahead: sent while the focus is elsewhere,
// the return counts as a long absence.
#include <QKeyEvent>
#include <QLabel>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "../../app/NullAppCore.h"
#include "app/AppRefs.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/Application.h"
#include "ui/shell/Clock.h"
#include "ui/shell/UICore.h"

namespace {

using namespace norvex;

class TProbeCore : public test::TNullAppCore {
 public:
  void Init() override {
    UI->SetNetwork("localnet", nullptr);
    UI->ShowConnected(false, "");
    UI->ShowStart();
  }
  void DoLockScreen() override {
    std::printf("lock\n");
    std::fflush(stdout);
  }
};

class TProbeClock : public ui::IMonotonicClock {
 public:
  std::chrono::steady_clock::time_point Now() override {
    return std::chrono::steady_clock::now() + Away.load() * std::chrono::seconds(301);
  }
  static inline std::atomic<int> Away = 0;
};

class TStartStandIn : public ui::TBaseForm {
 public:
  TStartStandIn() {
    setObjectName("start");
    new QLabel("start", this);
  }

 protected:
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->key() == Qt::Key_Escape)
      UI->Backward();
    else
      ui::TBaseForm::keyPressEvent(Event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ui::TApplication application(argc, argv);
  std::signal(SIGUSR1, [](int) { ++TProbeClock::Away; });
  auto core = std::make_shared<TProbeCore>();
  AppCore = core;
  ui::TUICoreSeams seams;
  seams.Clock = std::make_unique<TProbeClock>();
  auto shell = std::make_shared<ui::TUICore>(std::move(seams));
  shell->RegisterScreen(ui::TScreen::Start, [] { return new TStartStandIn; });
  UI = shell;
  shell->Run();
  UI.reset();
  AppCore.reset();
  return 0;
}
