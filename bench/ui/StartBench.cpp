// Cold start of the desktop program to the first paint of its first screen (the welcome screen
// on a fresh data root), against a bare window's cold start to its first paint. Each is measured
// in a fresh child process of this run, offscreen.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "core/ProgramFolders.h"
#include "support/RatioReporter.h"
#include "support/TempDir.h"
#include "ui/onboarding/OnboardingScreens.h"
#include "ui/shell/Application.h"
#include "ui/shell/UICore.h"

namespace norvex {
namespace {

// Nothing here may reach past the loopback: every outside service points at a closed port.
constexpr const char* kClosedLoopback = "http://127.0.0.1:9";
// A start that never paints its first screen ends here and reports no figure.
constexpr int kGiveUpMs = 30000;

// Ends the loop at the first paint of the widget named Name and keeps the elapsed time.
class TFirstPaint : public QObject {
 public:
  TFirstPaint(const char* Name, const QElapsedTimer& Timer) : FName(Name), FTimer(Timer) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && Ms < 0 && Watched->objectName() == FName) {
      Ms = static_cast<double>(FTimer.nsecsElapsed()) / 1e6;
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return false;
  }
  double Ms = -1;

 private:
  QString FName;
  const QElapsedTimer& FTimer;
};

double StartProgram(int argc, char** argv) {
  QElapsedTimer timer;
  timer.start();
  test::TempDir dir;
  ui::TApplication application(argc, argv);
  TFirstPaint paint("Welcome", timer);
  application.installEventFilter(&paint);
  TAppCoreSettings settings;
  settings.DataPath = (dir.Path() / "data" / "networks").string();
  test::PinProgramFolders(settings, dir.Path());
  settings.NetCore.SeedHosts = {{"devnet", {"127.0.0.1"}}};
  settings.Cloud = {"127.0.0.1", "127.0.0.1"};
  settings.Update.ManifestURL = std::string(kClosedLoopback) + "/updates.json";
  settings.Update.Http.AllowHttp = true;
  settings.Stock.RateURL = std::string(kClosedLoopback) + "/rate";
  settings.Stock.Http.AllowHttp = true;
  settings.News.BaseURL.clear();
  auto core = std::make_shared<TAppCore>(settings);
  AppCore = core;
  auto shell = std::make_shared<ui::TUICore>();
  UI = shell;
  ui::RegisterOnboardingScreens(*shell);
  QTimer::singleShot(kGiveUpMs, [] { QCoreApplication::exit(1); });
  shell->Run();
  UI.reset();
  AppCore.reset();
  return paint.Ms;
}

double StartBareWindow(int argc, char** argv) {
  QElapsedTimer timer;
  timer.start();
  QApplication application(argc, argv);
  TFirstPaint paint("Bare", timer);
  application.installEventFilter(&paint);
  QWidget window;
  window.setObjectName("Bare");
  window.resize(346, 720);
  window.show();
  QTimer::singleShot(kGiveUpMs, [] { QCoreApplication::exit(1); });
  QApplication::exec();
  return paint.Ms;
}

// Runs this program again with Mode and reads the milliseconds it prints.
double InChild(const char* Self, const char* Mode) {
  QProcess child;
  child.start(QString::fromLocal8Bit(Self), {QString::fromLatin1(Mode)});
  if (!child.waitForFinished(60000)) return -1;
  return std::atof(child.readAllStandardOutput().constData());
}

}  // namespace
}  // namespace norvex

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::string(argv[1]) == "--program") {
    std::printf("%.3f\n", norvex::StartProgram(1, argv));
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--bare") {
    std::printf("%.3f\n", norvex::StartBareWindow(1, argv));
    return 0;
  }
  const double program = norvex::InChild(argv[0], "--program");
  const double bare = norvex::InChild(argv[0], "--bare");
  if (program <= 0 || bare <= 0) {
    std::fprintf(stderr, "a start did not reach its first paint\n");
    return 1;
  }
  std::printf("ms cold_start_first_screen: %.1f (lower is better; target < 1000)\n", program);
  norvex::bench::PrintRatio("cold_start_first_screen", "program", "bare_window",
                            norvex::bench::TBetter::Lower, program / bare);
  return 0;
}
