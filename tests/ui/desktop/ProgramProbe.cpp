// The real program's run with one addition: once its window shows, the open-file dialog opens as
// the key-file and picture screens open it ("open-file" on stdout first), and stays open.
#include <QTimer>
#include <cstdio>

#include "Desktop.h"
#include "app/AppRefs.h"
#include "app/IUI.h"

int main(int argc, char** argv) {
  norvex::TDesktopHooks hooks;
  hooks.WindowShown = [] {
    QTimer::singleShot(0, [] {
      std::printf("open-file\n");
      std::fflush(stdout);
      if (auto ui = norvex::UI) ui->ShowOpenFile(0, 0);
    });
  };
  return norvex::RunDesktop(argc, argv, hooks);
}
