// The shell's tests run on one application object, offscreen unless a display is asked for.
#include <gmock/gmock.h>

#include "ui/shell/Application.h"

// Allocations Qt keeps for the process's life (input devices, event points, weak-pointer
// blocks) are not the shell's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Core.so\nleak:libQt6Gui.so\nleak:libQt6Widgets.so\n";
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  norvex::ui::TApplication application(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
