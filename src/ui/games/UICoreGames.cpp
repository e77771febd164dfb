// The IUI operations of the coin game.
#include "ui/games/GameCoinForm.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"

namespace norvex::ui {

void RegisterGameScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::GameCoin, [] { return new TGameCoinForm; });
}

void TUICore::ShowGameCoin() {
  // A null form here means the screen is not registered yet, so it is registered and asked for
  // once more.
  QWidget* form = CreateFormOnce(TScreen::GameCoin, false);
  if (!form) {
    RegisterGameScreens(*this);
    form = CreateFormOnce(TScreen::GameCoin, false);
  }
  if (form) ShowForm(form, false);
}

void TUICore::DoCoinResult(const TCoinResult& CoinResult) {
  // The cast gives null for a null screen or another class, and the result is then dropped.
  if (auto* form = dynamic_cast<TGameCoinForm*>(Screen(TScreen::GameCoin)))
    form->DoResult(CoinResult);
}

}  // namespace norvex::ui
