// The real shell on a real display with a core that only reports: its start shows a stand-in
// start screen offline on "localnet"; every lock request is printed as "lock". Escape on the
// screen is Back. Each time the application leaves the foreground its clock runs 301 s ahead,
// so a return always counts as a long absence.
#include <QKeyEvent>
#include <QLabel>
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
    return std::chrono::steady_clock::now() + Away * std::chrono::seconds(301);
  }
  static inline int Away = 0;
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
  QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                   [](Qt::ApplicationState State) {
                     if (State != Qt::ApplicationActive) ++TProbeClock::Away;
                   });
  auto core = std::make_shared<TProbeCore>();
  AppCore = core;
  ui::TUICoreSeams seams;
  seams.Clock = std::make_unique<TProbeClock>();
  auto shell = std::make_shared<ui::TUICore>(std::move(seams));
  shell->RegisterScreen(ui::TScreen::Start, [] { return new TStartStandIn; });
  UI = shell;
  // A window of another kind to move the focus to.
  QLabel other("elsewhere");
  other.setWindowTitle("Elsewhere");
  other.resize(200, 100);
  other.show();
  shell->Run();
  UI.reset();
  AppCore.reset();
  return 0;
}
