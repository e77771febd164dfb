// The IUI operations of the cloud exchange screen.
#include "ui/exchange/CloudExchangeForm.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"

namespace norvex::ui {

namespace {
// Gives null when there is no such screen or it is of another type. The feeds below then drop
// their data, so an answer that arrives late does no work.
TCloudExchangeForm* Existing(const TUICore& Shell) {
  return dynamic_cast<TCloudExchangeForm*>(Shell.Screen(TScreen::CloudExchange));
}
}  // namespace

void RegisterExchangeScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::CloudExchange, [] { return new TCloudExchangeForm; });
}

// The form takes the address first and the symbol last; both are strings, so the compiler would
// not notice a mix-up.
void FeedCloudBalance(TUICore& Shell, const std::string& Symbol, const std::string& Address,
                      long double Amount) {
  if (auto* form = Existing(Shell)) form->SetCloudBalance(Address, Amount, Symbol);
}

void FeedCloudCommission(TUICore& Shell, long double BTC, long double LTC, long double ETH) {
  if (auto* form = Existing(Shell)) form->SetCloudCommission(BTC, LTC, ETH);
}

void TUICore::ShowCloudExchange(const std::string& Symbol) {
  Savepoint();
  QWidget* form = CreateFormOnce(TScreen::CloudExchange, false);
  // A null form is taken to mean that the screen is not registered yet, so it is registered and
  // tried once more.
  if (!form) {
    RegisterExchangeScreens(*this);
    form = CreateFormOnce(TScreen::CloudExchange, false);
  }
  auto* exchange = dynamic_cast<TCloudExchangeForm*>(form);
  if (!exchange) return;
  ShowForm(exchange, false);
  // Runs at each opening, so a form that already existed also starts from a clean state for its
  // token.
  exchange->SetSymbol(Symbol);
}

void TUICore::ShowCloudExchangeConfirmation(const std::string& Symbol, bool Reverse,
                                            long double Amount, int32_t TargetID) {
  if (auto* form = Existing(*this)) form->ShowConfirmation(Symbol, Reverse, Amount, TargetID);
}

void TUICore::ShowCloudExchangeResult(const std::string& Error) {
  if (auto* form = Existing(*this)) form->ShowResult(Error);
}

}  // namespace norvex::ui
