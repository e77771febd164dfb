// The onboarding family's IUI operations and its screens' registration.
#include "ui/onboarding/OnboardingScreens.h"
#include "ui/node/NodePorts.h"

#include <QCoreApplication>

#include "app/AppRefs.h"
#include "ui/onboarding/BlockchainStatus.h"
#include "ui/onboarding/EnterPass.h"
#include "ui/onboarding/InstallForm.h"
#include "ui/onboarding/KeyScreens.h"
#include "ui/onboarding/LockScreen.h"
#include "ui/onboarding/NewAutorisation.h"
#include "ui/onboarding/NewRegistration.h"
#include "ui/onboarding/QuickAccess.h"
#include "ui/onboarding/StartForm.h"
#include "ui/onboarding/Welcome.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {

using namespace onboarding;

namespace {

template <class TForm>
TForm* As(QWidget* Form) {
  return dynamic_cast<TForm*>(Form);
}

}  // namespace

void RegisterOnboardingScreens(TUICore& Shell) {
  IMonotonicClock& clock = Shell.Clock();
  Shell.RegisterScreen(TScreen::Welcome, [] { return new TWelcome; });
  Shell.RegisterScreen(TScreen::Install, [] { return new TInstallForm; });
  Shell.RegisterScreen(TScreen::Start, [&clock] { return new TStartForm(clock); });
  Shell.RegisterScreen(TScreen::BlockchainStatus,
                       [&clock] { return new TBlockchainStatus(clock); });
  Shell.RegisterScreen(TScreen::NewAutorisation, [] { return new TNewAutorisation; });
  Shell.RegisterScreen(TScreen::NewRegistration, [] { return new TNewRegistration; });
  Shell.RegisterScreen(TScreen::EnterPass, [] { return new TEnterPassForm; });
  Shell.RegisterScreen(TScreen::Congrats, [] { return new TCongratsForm; });
  Shell.RegisterScreen(TScreen::ExportPrivateKey, [] { return new TExportPrivateKeyForm; });
  Shell.RegisterScreen(TScreen::ImportPrivateKey, [] { return new TImportPrivateKeyForm; });
  Shell.RegisterScreen(TScreen::ImportKeySuccess, [] { return new TImportKeySuccessForm; });
  Shell.RegisterScreen(TScreen::LockScreen, [] { return new TLockScreenForm; });
  Shell.RegisterScreen(TScreen::QuickAccess, [] { return new TFormQuickAccess; });
}

void TUICore::ShowWelcome() {
  CreateAndShowForm(TScreen::Welcome, true);
}

void TUICore::ShowInstall() {
  // Installing moves the program; a lock in the middle would strand the user.
  FCanLock = false;
  CreateAndShowForm(TScreen::Install, true);
}

void TUICore::DoInstallAction(const std::string& Text, int32_t Threshold) {
  // The move reports from its worker: the lines reach the screen through the main thread's
  // queue, in the order they were sent and before the worker's end.
  QMetaObject::invokeMethod(
      qApp,
      [this, Text, Threshold] {
        if (auto* install = As<TInstallForm>(Screen(TScreen::Install)))
          install->DoInstallAction(Text, Threshold);
      },
      Qt::QueuedConnection);
}

void TUICore::ShowStart() {
  QWidget* form = CreateFormOnce(TScreen::Start, true);
  if (auto* start = As<TStartForm>(form)) start->SetNetwork(FNetwork);
  ShowForm(form, true);
  // The welcome screen is not needed again; it goes once the start screen is the main form,
  // since closing the main form would end the run.
  DropForm(TScreen::Welcome, false);
}

void TUICore::ShowBlockchainStatus() {
  QWidget* form = CreateAndShowForm(TScreen::BlockchainStatus, true);
  if (auto* status = As<TBlockchainStatus>(form)) {
    status->SetNetwork(FNetwork);
    WithCore([&](IAppCore& core) { core.DoGetUpdates(true); });
  }
}

void TUICore::ShowNetworkSelect() {
  if (auto* status = As<TBlockchainStatus>(Screen(TScreen::BlockchainStatus)))
    status->ShowNetworkSelect();
}

void TUICore::SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                 TDateTime Date) {
  if (auto* start = As<TStartForm>(Screen(TScreen::Start))) start->SetAvailableUpdate(Version);
  if (auto* status = As<TBlockchainStatus>(Screen(TScreen::BlockchainStatus)))
    status->SetAvailableUpdate(Version);
  if (auto* update = Port<IUpdateScreen>(TScreen::NodeUpdate))
    update->SetAvailableUpdate(Version, Description, Date);
}

void TUICore::SetNewsList(const TNewsList& List) {
  if (auto* start = As<TStartForm>(Screen(TScreen::Start))) start->SetNewsList(List);
}

void TUICore::SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) {
  if (auto* start = As<TStartForm>(Screen(TScreen::Start))) start->SetNewsContent(NewsID, Stream);
}

void TUICore::ShowRegistration() {
  CreateAndShowForm(TScreen::NewRegistration, false);
}

void TUICore::ShowEnterPassword() {
  CreateAndShowForm(TScreen::EnterPass, false);
}

void TUICore::ShowSelectAccount() {
  CreateAndShowForm(TScreen::NewAutorisation, false);
  for (TScreen screen : {TScreen::Congrats, TScreen::NewRegistration, TScreen::ImportKeySuccess,
                         TScreen::ImportPrivateKey, TScreen::ExportPrivateKey})
    if (QWidget* form = Screen(screen); form && form != CurrentForm()) CloseForm(form);
}

void TUICore::ShowCongrats() {
  CreateAndShowForm(TScreen::Congrats, false);
}

void TUICore::ShowExportPrivateKey() {
  QWidget* form = CreateAndShowForm(TScreen::ExportPrivateKey, false);
  if (auto* exportKey = As<TExportPrivateKeyForm>(form)) exportKey->Clear();
}

void TUICore::ShowImportPrivateKey() {
  CreateAndShowForm(TScreen::ImportPrivateKey, false);
}

void TUICore::ShowImportKeySuccess() {
  CreateAndShowForm(TScreen::ImportKeySuccess, false);
}

void TUICore::ShowQuickAccess() {
  CreateAndShowForm(TScreen::QuickAccess, false);
}

void TUICore::DoLockScreen() {
  // The import's acceptance steps are never on the back stack: the unlock comes back to them by
  // name, so the answer the user waits for there is shown over them.
  if (!LockScreenInFront()) {
    QWidget* current = CurrentForm();
    FLockCovered = nullptr;
    for (TScreen step : {TScreen::ImportPWZ4, TScreen::ImportPWZ5})
      if (current && current == Screen(step)) FLockCovered = current;
  }
  QWidget* form = CreateFormOnce(TScreen::LockScreen, false);
  if (auto* lock = As<TLockScreenForm>(form)) lock->SetAccount(FAccountName);
  ShowForm(form, false);
}

}  // namespace norvex::ui
