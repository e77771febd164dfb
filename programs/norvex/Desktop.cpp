#include "Desktop.h"

#include <unistd.h>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "lib/Folder.h"
#include "ui/bootstrap/BootstrapScreens.h"
#include "ui/dex/DexScreens.h"
#include "ui/import/ImportScreens.h"
#include "ui/nft/NftScreens.h"
#include "ui/node/NodeScreens.h"
#include "ui/onboarding/OnboardingScreens.h"
#include "ui/shell/Application.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"
#include "ui/storage/StorageScreens.h"
#include "ui/swap/SwapScreens.h"
#include "ui/tokens/Register.h"
#include "ui/util/FieldCheck.h"
#include "ui/wallet/Register.h"

namespace norvex {
namespace {

int gTerminatePipe[2] = {-1, -1};

// Only async-signal-safe work here: the main thread does the rest.
void OnTerminateSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gTerminatePipe[1], &byte, 1);
}

void RegisterEveryScreen(ui::TUICore& Shell) {
  ui::RegisterHomeScreens(Shell);
  ui::RegisterWalletScreens(Shell);
  ui::RegisterOnboardingScreens(Shell);
  ui::RegisterNodeScreens(Shell);
  ui::RegisterImportScreens(Shell);
  ui::RegisterStakingScreens(Shell);
  ui::RegisterGameScreens(Shell);
  ui::RegisterExchangeScreens(Shell);
  ui::RegisterTokenScreens(Shell);
  ui::RegisterBootstrapScreen(Shell, ui::LocalNow);
  ui::RegisterNftScreens(Shell);
  ui::RegisterDEXScreens(Shell);
  ui::RegisterSwapScreens(Shell);
  ui::RegisterStorageScreens(Shell);
}

bool AnyWindowVisible() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) return true;
  return false;
}

// Polls for the first visible window; a start that shows none still gets the hook after the
// limit, so a driver never waits forever.
void CallWhenWindowShown(std::function<void()> Hook) {
  constexpr int PollMs = 50;
  constexpr int PollLimit = 600;  // 30 s
  auto polls = std::make_shared<int>(0);
  auto timer = new QTimer(qApp);
  timer->setInterval(PollMs);
  QObject::connect(timer, &QTimer::timeout, [timer, polls, Hook = std::move(Hook)] {
    if (!AnyWindowVisible() && ++*polls < PollLimit) return;
    timer->stop();
    timer->deleteLater();
    Hook();
  });
  timer->start();
}

}  // namespace

int RunDesktop(int argc, char** argv, const TDesktopHooks& Hooks) {
  ui::TApplication application(argc, argv);

  TAppCoreSettings settings;
  settings.InstallCheck = WantsInstallCheck(TFolder::GetAppPath());
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ApplyDesktopOptions(args, settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norvex: %s\n", e.what());
    return 2;
  }
  if (Hooks.Settings) Hooks.Settings(settings);
  auto core = std::make_shared<TAppCore>(std::move(settings));
  AppCore = core;
  // The transfer screens ask the ledger whether a recipient names an account.
  ui::SetAccountLookup([weak = std::weak_ptr<TAppCore>(core)](const std::string& Recipient) {
    const auto held = weak.lock();
    const std::optional<bool> named = held ? held->NamesAccount(Recipient) : std::nullopt;
    if (!named) return ui::TAccountKnown::Unknown;
    return *named ? ui::TAccountKnown::Yes : ui::TAccountKnown::No;
  });
  auto shell = std::make_shared<ui::TUICore>();
  UI = shell;
  RegisterEveryScreen(*shell);

  // SIGTERM and Ctrl-C end the run as closing the window does, with the core's orderly shutdown
  // rather than a kill mid-write. A SIGINT ignored on entry (a script's background job) stays
  // ignored: whoever started the program stops it.
  std::unique_ptr<QSocketNotifier> terminateNotifier;
  if (pipe(gTerminatePipe) == 0) {
    terminateNotifier = std::make_unique<QSocketNotifier>(gTerminatePipe[0], QSocketNotifier::Read);
    QObject::connect(terminateNotifier.get(), &QSocketNotifier::activated, [] {
      char byte = 0;
      [[maybe_unused]] const ssize_t read = ::read(gTerminatePipe[0], &byte, 1);
      if (auto ui = UI)
        ui->Terminate();
      else
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction interrupt {};
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
      sigaction(SIGINT, &action, nullptr);
  }

  if (Hooks.WindowShown) CallWhenWindowShown(Hooks.WindowShown);
  shell->Run();
  UI.reset();
  AppCore.reset();
  // Services keep a reference to the screens and may still report while they stop: the core
  // goes while the shell is there.
  core.reset();
  shell.reset();
  return 0;
}

}  // namespace norvex
