// The IUI operations of the home screen, the wallets, the transaction details and the products
// catalogue. Operations that also feed screens of other families reach the screens built so far;
// the others join them when their families are built.
#include "app/AppRefs.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"
#include "ui/wallet/TransactionDetailsForm.h"
#include "ui/wallet/WalletForms.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

// Gives null both for a null Form and for a widget of another class, so one test in the caller
// covers a screen that is not built and one of an unexpected type.
template <class TForm>
TForm* As(QWidget* Form) {
  return dynamic_cast<TForm*>(Form);
}

}  // namespace

// Each call of a lambda makes a new form without a parent, so whoever calls it has to take over
// the ownership.
void RegisterHomeScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::MainMenu, [] { return new TMainMenuForm; });
  Shell.RegisterScreen(TScreen::Products, [] { return new TProductsForm; });
}

void RegisterWalletScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::Wallets, [] { return new TWalletsForm; });
  Shell.RegisterScreen(TScreen::Wallet, [] { return new TWalletForm; });
  Shell.RegisterScreen(TScreen::CoinWallet, [] { return new TCoinWalletForm; });
  Shell.RegisterScreen(TScreen::TransactionDetails, [] { return new TWalletsTransactionDeposit; });
}

// The menu is shown first and then brought up to date from the network and header state kept in
// the shell; the screens it replaces are closed last.
void TUICore::ShowMenu() {
  QWidget* form = CreateFormOnce(TScreen::MainMenu, false);
  ShowForm(form, false);
  if (auto* menu = As<TMainMenuForm>(form)) {
    menu->SetStorageScope();
    menu->SetNetwork(FNetwork);
    // The state may have been reported before the screen existed.
    menu->ShowConnected(FHeader.Connected, FHeader.ConnectionText);
  }
  // Screen may give null, which the condition skips; the comparison with form keeps the loop from
  // closing the screen that was just shown.
  for (TScreen other : {TScreen::EnterPass, TScreen::Wallet, TScreen::CoinWallet, TScreen::Wallets})
    if (QWidget* screen = Screen(other); screen && screen != form) CloseForm(screen);
}

// Replays the stored network and account state into the list, then closes EnterPass and Wallet.
// Unlike ShowMenu it leaves CoinWallet as it is.
void TUICore::ShowListWallet() {
  QWidget* form = CreateFormOnce(TScreen::Wallets, false);
  ShowForm(form, false);
  if (auto* wallets = As<TWalletsForm>(form)) {
    wallets->SetNetwork(FNetwork);
    wallets->ShowAccount(FAccountText, FAccountActive);
  }
  for (TScreen other : {TScreen::EnterPass, TScreen::Wallet})
    if (QWidget* screen = Screen(other); screen && screen != form) CloseForm(screen);
}

// The symbol and network go in before ShowForm, so the form already has them when it appears;
// ShowMenu and ShowListWallet fill their forms after showing them.
void TUICore::ShowWallet(const std::string& Symbol) {
  QWidget* form = CreateFormOnce(TScreen::Wallet, false);
  if (auto* wallet = As<TWalletForm>(form)) {
    wallet->SetSymbol(Symbol);
    wallet->SetNetwork(FNetwork);
  }
  ShowForm(form, false);
}

void TUICore::ShowCloudWallet(const std::string& Symbol) {
  QWidget* form = CreateFormOnce(TScreen::CoinWallet, false);
  if (auto* wallet = As<TCoinWalletForm>(form)) {
    wallet->SetSymbol(Symbol);
    wallet->SetNetwork(FNetwork);
  }
  ShowForm(form, false);
}

// The six values keep their order on the way to the form. They are all strings, so two swapped
// arguments would still compile.
void TUICore::ShowTransactionDetails(const std::string& kind, const std::string& token,
                                     const std::string& amount, const std::string& date,
                                     const std::string& address, const std::string& hash) {
  QWidget* form = CreateFormOnce(TScreen::TransactionDetails, false);
  ShowForm(form, false);
  if (auto* details = As<TWalletsTransactionDeposit>(form))
    details->setInfoTransactions(kind, token, amount, date, address, hash);
}

void TUICore::ShowProducts() {
  QWidget* form = CreateFormOnce(TScreen::Products, false);
  ShowForm(form, false);
  if (auto* products = As<TProductsForm>(form)) products->SetNetwork(FNetwork);
}

// Updates look the forms up with Screen instead of CreateFormOnce, so incoming data does not build
// a screen; a form that does not exist yet is skipped.
void TUICore::DoUpdateLastTransactions(const TTransactions& LastTransactions) {
  if (auto* menu = As<TMainMenuForm>(Screen(TScreen::MainMenu)))
    menu->DoUpdateLastTransactions(LastTransactions);
  if (auto* wallet = As<TWalletForm>(Screen(TScreen::Wallet)))
    wallet->DoUpdateLastTransactions(LastTransactions);
}

void TUICore::DoChangeHiddenWallets(const std::string& Symbols) {
  if (auto* wallets = As<TWalletsForm>(Screen(TScreen::Wallets)))
    wallets->ChangeHiddenWallets(Symbols);
  if (auto* menu = As<TMainMenuForm>(Screen(TScreen::MainMenu))) menu->ChangeHiddenWallets(Symbols);
}

// FeedCloudBalance stands outside both conditions, so it runs even when neither the coin wallet
// nor the wallet list exists.
void TUICore::SetCloudBalance(const std::string& Symbol, const std::string& Address,
                              long double Amount) {
  if (auto* wallet = As<TCoinWalletForm>(Screen(TScreen::CoinWallet)))
    wallet->SetCloudBalance(Symbol, Address, Amount);
  if (auto* wallets = As<TWalletsForm>(Screen(TScreen::Wallets)))
    wallets->SetCloudBalance(Symbol, Address, Amount);
  FeedCloudBalance(*this, Symbol, Address, Amount);
}

// The three commissions travel in the order BTC, LTC, ETH. They share one type, so the compiler
// would not notice a swap in either call.
void TUICore::SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                        long double CommissionETH) {
  if (auto* wallet = As<TCoinWalletForm>(Screen(TScreen::CoinWallet)))
    wallet->SetCloudCommission(CommissionBTC, CommissionLTC, CommissionETH);
  FeedCloudCommission(*this, CommissionBTC, CommissionLTC, CommissionETH);
}

// Works as SetTxs does: the list goes to the coin wallet together with its symbol, and is dropped
// here when that screen does not exist.
void TUICore::SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  if (auto* wallet = As<TCoinWalletForm>(Screen(TScreen::CoinWallet)))
    wallet->DoUpdateLastTransactions(ASymbol, Transactions);
}

void TUICore::SetTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  if (auto* wallet = As<TCoinWalletForm>(Screen(TScreen::CoinWallet)))
    wallet->DoUpdateLastTransactions(ASymbol, Transactions);
}

void TUICore::DoUpdateStakings(const TStakings& Stakings) {
  if (auto* menu = As<TMainMenuForm>(Screen(TScreen::MainMenu))) menu->DoUpdateStakings(Stakings);
  FeedStakings(*this, Stakings);
}

// The menu is served only if it exists; FeedStakingProfit gets the same four values in either
// case.
void TUICore::DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                    long double APY, int32_t ProfitLeftDays) {
  if (auto* menu = As<TMainMenuForm>(Screen(TScreen::MainMenu)))
    menu->DoUpdateStakingProfit(TotalProfit, DailyProfit, APY, ProfitLeftDays);
  FeedStakingProfit(*this, TotalProfit, DailyProfit, APY, ProfitLeftDays);
}

void TUICore::SetStakingBalance(const std::string& Symbol, long double Amount) {
  if (auto* menu = As<TMainMenuForm>(Screen(TScreen::MainMenu)))
    menu->SetStakingBalance(Symbol, Amount);
  FeedStakingBalance(*this, Symbol, Amount);
}

}  // namespace norvex::ui
