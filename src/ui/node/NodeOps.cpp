// The node family's IUI operations and its screens' registration.
#include "app/AppRefs.h"
#include "ui/node/NodeFilesForm.h"
#include "ui/node/NodeScreens.h"
#include "ui/node/NodeStatisticsForm.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {

// Connects the shell to the node screens: factories that build them on request, calls that show
// them, and calls that pass update progress on. The clocks are captured by value, since a factory
// can run after registration has returned. The show calls first obtain the form and then hand it
// the state the shell holds. Progress calls look the update screen up by its interface and do
// nothing when it is not found.
void RegisterNodeScreens(TUICore& Shell, TWallClock Now, TTickClock Ticks) {
  Shell.RegisterScreen(TScreen::Node, [Now] { return new TNodeForm(Now); });
  Shell.RegisterScreen(TScreen::NodeStatistics, [] { return new TNodeStatisticsForm; });
  Shell.RegisterScreen(TScreen::NodeFiles, [] { return new TNodeFilesForm; });
  Shell.RegisterScreen(TScreen::NodeUpdate, [Ticks] { return new TNodeUpdateForm(Ticks); });
}

void TUICore::ShowNode() {
  QWidget* form = CreateAndShowForm(TScreen::Node, false);
  // A new form knows neither uptime nor link state, so both are pushed right after showing; if the
  // cast fails, nothing is pushed.
  if (auto* node = dynamic_cast<TNodeForm*>(form)) {
    node->SetNetwork(FNetwork);
    node->SetUptime(FUptimeString, FHeader.Connected);
  }
}

void TUICore::ShowNodeStatistics() {
  QWidget* form = CreateAndShowForm(TScreen::NodeStatistics, false);
  if (auto* screen = dynamic_cast<IUptimeScreen*>(form))
    screen->SetUptime(FUptimeString, FHeader.Connected);
}

// Nothing to hand over: the files form fetches its list from the core when it is shown.
void TUICore::ShowNodeFiles() {
  CreateAndShowForm(TScreen::NodeFiles, false);
}

void TUICore::ShowUpdate() {
  QWidget* form = CreateAndShowForm(TScreen::NodeUpdate, false);
  auto* screen = dynamic_cast<IUpdateScreen*>(form);
  if (screen)
    WithCore(
        [&](IAppCore& core) { screen->SetVersionInfo(core.GetAppVersion(), core.GetAppDate()); });
}

void TUICore::DoBeginUpdate() {
  if (auto* screen = Port<IUpdateScreen>(TScreen::NodeUpdate)) screen->DoBeginUpdate();
}

void TUICore::DoEndUpdate() {
  if (auto* screen = Port<IUpdateScreen>(TScreen::NodeUpdate)) screen->DoEndUpdate();
}

void TUICore::DoCancelUpdate() {
  if (auto* screen = Port<IUpdateScreen>(TScreen::NodeUpdate)) screen->DoCancelUpdate();
}

// Abort is passed by reference down to the screen, which can set it for the caller; with no screen
// found it keeps the caller's value.
void TUICore::DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) {
  if (auto* screen = Port<IUpdateScreen>(TScreen::NodeUpdate))
    screen->DoReceiveUpdate(ContentLength, ReadCount, Abort);
}

}  // namespace norvex::ui
