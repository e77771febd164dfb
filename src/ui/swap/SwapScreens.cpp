/*
 * Gives the shell a factory for each swap screen and overlay. Nothing is built during
 * registration; a new object is made whenever the shell calls the factory.
 */
#include "ui/swap/SwapScreens.h"

#include "ui/shell/UICore.h"
#include "ui/swap/SwapBuySellForm.h"
#include "ui/swap/SwapMainForm.h"
#include "ui/swap/SwapOverlays.h"

namespace norvex::ui {

void RegisterSwapScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::SwapMain, [] { return new swap::TJOVSwapMainForm; });
  Shell.RegisterScreen(TScreen::SwapBuySell, [] { return new swap::TJOVSwapBuySellForm; });
  Shell.RegisterOverlay(TOverlay::SwapMessage, [] { return new swap::TJOVSwapMessageFrame; });
  // Both lambdas hold Shell by reference, so it must outlive the help window, which asks for its
  // owner each time it is shown.
  Shell.RegisterOverlay(TOverlay::SwapHelp, [&Shell] {
    return new swap::TJOVSwapHelpWindowsForm([&Shell]() -> QWidget* {
      if (QWidget* form = Shell.CurrentForm()) return form;
      return Shell.MainForm();
    });
  });
}

}  // namespace norvex::ui
