// The IUI operations of the token, payment and contract screens and their registration.
#include "ui/contracts/ContractScreens.h"
#include "ui/payments/PaymentListForm.h"
#include "ui/payments/PaymentScreens.h"
#include "ui/resources/Resources.h"
#include "ui/shell/UICore.h"
#include "ui/tokens/Register.h"
#include "ui/tokens/TokenEditForms.h"
#include "ui/tokens/TokenScreens.h"

namespace norvex::ui {

namespace {

// The screen, created on first need from its registered factory.
template <class TForm>
TForm* Make(TUICore& Core, TScreen Screen) {
  // The cast gives null when there is no form or it has another type, so callers test the result
  // before using it.
  return dynamic_cast<TForm*>(Core.CreateFormOnce(Screen, false));
}

// Stores a factory and builds nothing yet. The form type needs a constructor callable without
// arguments, and the new form starts with no parent.
template <class TForm>
void Register(TUICore& Shell, TScreen Screen) {
  Shell.RegisterScreen(Screen, [] { return new TForm; });
}

// Looks a screen up without creating it. The change notifications use this, so a screen that was
// never opened isn't built just to be refreshed.
template <class TForm>
TForm* Existing(const TUICore& Core, TScreen Screen) {
  return dynamic_cast<TForm*>(Core.Screen(Screen));
}

}  // namespace

// Has to run before the Show methods below, which create their forms from these factories. The
// type paired with a screen here must match the one used in Make and Existing; with a mismatch the
// cast gives null and the operation silently does nothing.
void RegisterTokenScreens(TUICore& Shell) {
  Register<TTokenStartForm>(Shell, TScreen::TokenStart);
  Register<TTokenListForm>(Shell, TScreen::TokenList);
  Register<TTokenForm>(Shell, TScreen::Token);
  Register<TTokenCreateForm>(Shell, TScreen::TokenCreate);
  Register<TTokenChangeForm>(Shell, TScreen::TokenChange);
  Register<TContractListForm>(Shell, TScreen::ContractList);
  Register<TContractCreateForm>(Shell, TScreen::ContractCreate);
  Register<TPaymentStartForm>(Shell, TScreen::PaymentStart);
  Register<TPaymentListForm>(Shell, TScreen::PaymentList);
  Register<TPaymentPaidForm>(Shell, TScreen::PaymentPaid);
}

// The savepoint is taken before the screen changes. ShowSafeTokenStart is the same step without a
// savepoint.
void TUICore::ShowTokenStart() {
  Savepoint();
  ShowSafeTokenStart();
}

void TUICore::ShowSafeTokenStart() {
  if (auto* form = Make<TTokenStartForm>(*this, TScreen::TokenStart)) ShowForm(form, false);
}

// The tokens aren't reread here: the form reads them when constructed, and DoTokensChange
// refreshes them afterwards.
void TUICore::ShowTokenList() {
  if (auto* form = Make<TTokenListForm>(*this, TScreen::TokenList)) ShowForm(form, false);
}

void TUICore::ShowToken(int64_t IcoID) {
  if (auto* form = Make<TTokenForm>(*this, TScreen::Token)) {
    // The form is filled before it is shown, so a reused form doesn't appear with the previous
    // token.
    form->SetIco(IcoID);
    ShowForm(form, false);
  }
}

void TUICore::ShowTokenCreate() {
  if (auto* form = Make<TTokenCreateForm>(*this, TScreen::TokenCreate)) {
    // Runs on each opening, not just at creation, because the form is kept and reused.
    form->InitIco();
    ShowForm(form, false);
  }
}

void TUICore::ShowTokenChange(int64_t IcoID) {
  if (auto* form = Make<TTokenChangeForm>(*this, TScreen::TokenChange)) {
    form->SetIco(IcoID);
    ShowForm(form, false);
  }
}

// Refreshes both places that hold copies of token data. Each is checked separately, as either
// screen may exist without the other.
void TUICore::DoTokensChange() {
  if (auto* form = Existing<TTokenForm>(*this, TScreen::Token)) form->UpdateIco();
  if (auto* form = Existing<TTokenListForm>(*this, TScreen::TokenList)) form->UpdateICO();
}

void TUICore::ShowContractStart() {
  Savepoint();
  ShowContractList();
}

void TUICore::ShowContractList() {
  if (auto* form = Make<TContractListForm>(*this, TScreen::ContractList)) ShowForm(form, false);
}

void TUICore::ShowContractCreate() {
  if (auto* form = Make<TContractCreateForm>(*this, TScreen::ContractCreate)) ShowForm(form, false);
}

void TUICore::DoContractsChange() {
  if (auto* form = Existing<TContractListForm>(*this, TScreen::ContractList))
    form->UpdateContracts();
}

void TUICore::ShowPaymentStart() {
  Savepoint();
  // Once the payment list exists, it is opened in place of the start screen. The lookup doesn't
  // create the list, so before its first opening the start screen is shown.
  if (Screen(TScreen::PaymentList)) return ShowPaymentList();
  ShowPaymentStartSafe();
}

void TUICore::ShowPaymentStartSafe() {
  if (auto* form = Make<TPaymentStartForm>(*this, TScreen::PaymentStart)) ShowForm(form, false);
}

void TUICore::ShowPaymentList() {
  if (auto* form = Make<TPaymentListForm>(*this, TScreen::PaymentList)) ShowForm(form, false);
}

void TUICore::ShowPaymentPaid(const TPayment& Payment) {
  if (auto* form = Make<TPaymentPaidForm>(*this, TScreen::PaymentPaid)) {
    form->setInfo(Payment);
    ShowForm(form, false);
  }
}

// The list is told about each waiting payment, but the single-payment form only if it shows that
// same payment and the payment is still waiting. If the form shows payment 7, a call for payment 8
// reaches the list alone.
void TUICore::ShowPaymentWait(const TPayment& Payment) {
  if (auto* list = Existing<TPaymentListForm>(*this, TScreen::PaymentList))
    list->ShowPaymentWait(Payment);
  auto* form = Existing<TPaymentPaidForm>(*this, TScreen::PaymentPaid);
  if (form && form->PaymentID() == Payment.ID && Payment.Waiting) form->ShowPaymentWait();
}

// Passes new payment data to up to three places, each of which may be absent. The single-payment
// form is refilled only when the ids match, so an update to another payment can't replace what the
// user is looking at.
void TUICore::ShowPaymentUpdate(const TPayment& Payment) {
  if (auto* list = Existing<TPaymentListForm>(*this, TScreen::PaymentList))
    list->PaymentUpdate(Payment);
  auto* form = Existing<TPaymentPaidForm>(*this, TScreen::PaymentPaid);
  if (form && form->PaymentID() == Payment.ID) form->setInfo(Payment);
  if (auto* menu = Port<IMainMenuPayments>(TScreen::MainMenu)) menu->PaymentUpdate(Payment);
}

}  // namespace norvex::ui
