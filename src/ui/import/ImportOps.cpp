// The import wizard's IUI operations and its screens' registration.
#include <initializer_list>

#include "app/AppRefs.h"
#include "ui/import/ImportForms.h"
#include "ui/import/ImportScreens.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {
namespace {

// The sign-in and the acceptance answer on a worker; when an answer comes the user may have left
// the step that asked (cancel, back), and it must not pull the wizard up again. An answer that
// comes while the lock screen is up waits for the unlock and is judged then: the lock alone does
// not mean the user left.
bool AskerLeft(const TUICore& Shell, std::initializer_list<TScreen> Askers) {
  QWidget* current = Shell.CurrentForm();
  bool asked = false;
  for (TScreen step : Askers) {
    QWidget* form = Shell.Screen(step);
    if (form && form == current) return false;
    asked = asked || form != nullptr;
  }
  return asked;
}

bool SignInLeft(const TUICore& Shell) {
  return AskerLeft(Shell, {TScreen::ImportPWZ2, TScreen::ImportPWZ2fa});
}

}  // namespace

void RegisterImportScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::ImportPWZ, [] { return new TImportPWZForm; });
  Shell.RegisterScreen(TScreen::ImportPWZ2, [] { return new TImportPWZ2Form; });
  Shell.RegisterScreen(TScreen::ImportPWZ2fa, [] { return new TImportPWZ2faForm; });
  Shell.RegisterScreen(TScreen::ImportPWZ3, [] { return new TImportPWZ3Form; });
  Shell.RegisterScreen(TScreen::ImportPWZ4, [] { return new TImportPWZ4Form; });
  Shell.RegisterScreen(TScreen::ImportPWZ5, [] { return new TImportPWZ5Form; });
}

void TUICore::ShowImportPWZ() {
  Savepoint();
  CreateAndShowForm(TScreen::ImportPWZ, false);
}

void TUICore::ShowImportPWZ2() {
  CreateAndShowForm(TScreen::ImportPWZ2, false);
}

void TUICore::ShowImportPWZ2fa() {
  if (LockScreenInFront()) {
    FHeld.push_back([this] { ShowImportPWZ2fa(); });
    return;
  }
  if (SignInLeft(*this)) return;
  CreateAndShowForm(TScreen::ImportPWZ2fa, false);
}

void TUICore::ShowImportPWZ3() {
  if (LockScreenInFront()) {
    FHeld.push_back([this] { ShowImportPWZ3(); });
    return;
  }
  if (SignInLeft(*this)) return;
  QWidget* form = CreateAndShowForm(TScreen::ImportPWZ3, false);
  auto* screen = dynamic_cast<TImportPWZ3Form*>(form);
  if (screen) WithCore([&](IAppCore& core) { screen->SetBalances(core.ImportTokenGetBalance()); });
}

void TUICore::ShowImportPWZ4() {
  CreateAndShowForm(TScreen::ImportPWZ4, false);
}

void TUICore::ShowImportPWZ5() {
  if (LockScreenInFront()) {
    FHeld.push_back([this] { ShowImportPWZ5(); });
    return;
  }
  if (AskerLeft(*this, {TScreen::ImportPWZ4})) return;
  CreateAndShowForm(TScreen::ImportPWZ5, false);
}

}  // namespace norvex::ui
