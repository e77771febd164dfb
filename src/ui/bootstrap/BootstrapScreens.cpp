/*
 * Hands the shell a factory that builds a new panel on each call, with its own copy of Now.
 */
#include "ui/bootstrap/BootstrapScreens.h"

#include "ui/bootstrap/NetworkInitForm.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {

void RegisterBootstrapScreen(TUICore& Shell, std::function<TDateTime()> Now) {
  Shell.RegisterScreen(TScreen::NetworkInit, [Now] { return new TNetworkInitForm(Now); });
}

}  // namespace norvex::ui
