// The desktop program: the application core first, then the shell, then the event loop.
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

#include "app/AppRefs.h"
#include "core/AppCore.h"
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
#include "ui/wallet/Register.h"

namespace {

int gTerminatePipe[2] = {-1, -1};

// Only async-signal-safe work here: the main thread does the rest.
void OnTerminateSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gTerminatePipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
  norvex::ui::TApplication application(argc, argv);

  auto core = std::make_shared<norvex::TAppCore>();
  norvex::AppCore = core;
  auto ui = std::make_shared<norvex::ui::TUICore>();
  norvex::UI = ui;
  norvex::ui::RegisterHomeScreens(*ui);
  norvex::ui::RegisterWalletScreens(*ui);
  norvex::ui::RegisterOnboardingScreens(*ui);
  norvex::ui::RegisterNodeScreens(*ui);
  norvex::ui::RegisterImportScreens(*ui);
  norvex::ui::RegisterStakingScreens(*ui);
  norvex::ui::RegisterGameScreens(*ui);
  norvex::ui::RegisterExchangeScreens(*ui);
  norvex::ui::RegisterTokenScreens(*ui);
  norvex::ui::RegisterBootstrapScreen(*ui, norvex::ui::LocalNow);
  norvex::ui::RegisterNftScreens(*ui);
  norvex::ui::RegisterDEXScreens(*ui);
  norvex::ui::RegisterSwapScreens(*ui);
  norvex::ui::RegisterStorageScreens(*ui);

  // SIGTERM ends the run as closing the window does.
  std::unique_ptr<QSocketNotifier> terminateNotifier;
  if (pipe(gTerminatePipe) == 0) {
    terminateNotifier = std::make_unique<QSocketNotifier>(gTerminatePipe[0], QSocketNotifier::Read);
    QObject::connect(terminateNotifier.get(), &QSocketNotifier::activated, [] {
      char byte = 0;
      [[maybe_unused]] const ssize_t read = ::read(gTerminatePipe[0], &byte, 1);
      if (auto shell = norvex::UI)
        shell->Terminate();
      else
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
  }

  ui->Run();
  norvex::UI.reset();
  norvex::AppCore.reset();
  return 0;
}
