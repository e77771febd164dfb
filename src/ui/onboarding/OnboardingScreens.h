// The onboarding screens' classes made known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;

void RegisterOnboardingScreens(TUICore& Shell);

}  // namespace norvex::ui
