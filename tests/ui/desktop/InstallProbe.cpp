// The real program's run, telling how it started and then ending itself. With the install screen
// up it prints "install-screen <target folder>", runs the move and prints "installed <moved
// program>" (or "install failed"); otherwise "started" when the core's services exist, else
// "not started".
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

#include "Desktop.h"
#include "app/AppRefs.h"
#include "app/IUI.h"
#include "core/AppCore.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/InstallForm.h"
#include "ui/shell/UICore.h"

namespace {

using norvex::ui::onboarding::TInstallForm;

void Say(const std::string& Line) {
  std::printf("%s\n", Line.c_str());
  std::fflush(stdout);
}

void End() {
  if (auto ui = norvex::UI) ui->Terminate();
}

void WatchMove(TInstallForm* Install, int PollsLeft) {
  if (Install->Page() == 2) {
    Say("installed " + Install->MovedApp());
    End();
    return;
  }
  if (!Install->BackButton()->isHidden() || PollsLeft == 0) {
    Say("install failed");
    for (const auto& [line, failure] : Install->LogLines()) Say("  " + line);
    End();
    return;
  }
  QTimer::singleShot(100, [Install, PollsLeft] { WatchMove(Install, PollsLeft - 1); });
}

void Report() {
  auto shell = std::dynamic_pointer_cast<norvex::ui::TUICore>(norvex::UI);
  auto* install =
      shell ? dynamic_cast<TInstallForm*>(shell->Screen(norvex::ui::TScreen::Install)) : nullptr;
  if (install && install->isVisible()) {
    Say("install-screen " + install->TargetFolder()->text().toStdString());
    install->MoveButton()->click();
    WatchMove(install, 300);
    return;
  }
  auto core = std::dynamic_pointer_cast<norvex::TAppCore>(norvex::AppCore);
  Say(core && core->Composed() ? "started" : "not started");
  End();
}

}  // namespace

int main(int argc, char** argv) {
  norvex::TDesktopHooks hooks;
  hooks.WindowShown = [] { QTimer::singleShot(0, Report); };
  return norvex::RunDesktop(argc, argv, hooks);
}
