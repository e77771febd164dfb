/*
 * Builds the wallet screen and drives it for one symbol at a time: SetSymbol resets the screen and
 * asks the core for fresh data, then SetWallet or SetCloudBalance brings the address and amount.
 * The deposit and transfer panels have no parent until the drawer shows one, and MultiViewHidden
 * detaches and resets them afterwards. A transfer goes from TransferClick through StartConfirm to
 * the confirmation frame, whose callback calls the subclass's Send. Balances of other symbols
 * leave the shown amount alone but still reach the transfer panel, because a fee may be paid in
 * another token.
 */
#include "ui/wallet/WalletForms.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/resources/SymbolResource.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/FieldCheck.h"
#include "ui/wallet/WalletLogic.h"

namespace norvex::ui {
namespace {

// The explorers' confirmations a cloud withdrawal waits for.
constexpr int32_t kWithdrawConfirmations = 6;

// The emblem shown where a symbol has none of its own.
constexpr const char* kDefaultEmblem = "wallet_emblem_HVN";

}  // namespace

// The drawer holding the deposit and transfer panels; its Back key is the form's to judge.
class TWalletDrawer : public TPickerViewFrame {
 public:
  explicit TWalletDrawer(TWalletFormBase* Form) : TPickerViewFrame(Form), FForm(Form) {
    setObjectName("MultiView");
  }

 protected:
  void BackKey() override { FForm->DrawerBackKey(); }

 private:
  // Not owned: the form creates the drawer and outlives it.
  TWalletFormBase* FForm;
};

TWalletFormBase::TWalletFormBase(QWidget* Parent) : TBaseForm(Parent) {
  SetSurface(this, "page");
  auto* outer = VBox(this);
  // The top row stays outside the scroll box, so the back button remains in place while the
  // content scrolls.
  auto* upper = NewBox(this, "UpperLayout", false);
  SetWalletFamily(upper);
  BackButton = new TBackButton(upper);
  BackButton->setObjectName("BackButton");
  CurrencyNameLabel = NewLabel(upper, "CurrencyNameLabel");
  upper->layout()->addWidget(BackButton);
  upper->layout()->addWidget(CurrencyNameLabel);
  outer->addWidget(upper);

  VertScrollBox = NewScrollBox(this);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);

  auto* content = new QWidget;
  content->setObjectName("BottomBackgroundRectangle");
  auto* column = VBox(content);
  SetScreenSides(column);
  CurrentWalletBalanceLabel =
      NewLabel(content, "CurrentWalletBalanceLabel", Text(Text::CurrentWalletBalance));
  AccountBalanceValueLabel = NewLabel(content, "AccountBalanceValueLabel");
  AccountBalanceValueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  AccountDollarsBalanceValueLabel = NewLabel(content, "AccountDollarsBalanceValueLabel");
  CurrencyName2Label = NewLabel(content, "CurrencyName2Label");
  auto* operations = NewBox(content, "OperationsLayout", false);
  DepositRectangle = NewButton(operations, "DepositRectangle", "DepositLabel", Text(Text::Deposit));
  TransferRectangle =
      NewButton(operations, "TransferRectangle", "TransferLabel", Text(Text::Transfer));
  Style::set(DepositRectangle, "variant", "primary");
  Style::set(TransferRectangle, "variant", "primary");
  operations->layout()->addWidget(DepositRectangle);
  operations->layout()->addWidget(TransferRectangle);
  InfoLayout = NewBox(content, "InfoLayout", true);
  LastTransactions = new TLastTransaction(InfoLayout);
  LastTransactions->LastTransactionsLabel->setText(Text(Text::LastTransactions));
  InfoLayout->layout()->addWidget(LastTransactions);
  // The order of this list is the order on screen from top to bottom; the stretch added after it
  // takes up the spare height below.
  for (QWidget* w : {static_cast<QWidget*>(CurrentWalletBalanceLabel),
                     static_cast<QWidget*>(AccountBalanceValueLabel),
                     static_cast<QWidget*>(AccountDollarsBalanceValueLabel),
                     static_cast<QWidget*>(CurrencyName2Label), operations, InfoLayout})
    column->addWidget(w);
  column->addStretch();
  VertScrollBox->setWidget(content);
  LastTransactions->TransaktionsLayout->OnRowClick = [this](const TLastTransactionItem& Row) {
    Detail(Row);
  };
  // Gives InfoLayout its fixed height for an empty list, before any symbol or history is known.
  FillTransactions({});

  MultiView = new TWalletDrawer(this);
  MultiView->OnHidden = [this] { MultiViewHidden(); };

  Deposit = new TWalletsReplenish(this);
  Deposit->ClosedBar->ActionNameLabel()->setText(Text(Text::Deposit));
  Deposit->WalletAddressLabel->setText(Text(Text::WalletAddress));
  Deposit->CopyAddressLabel->setText(Text(Text::CopyAddress));
  Deposit->AttentionLabel->setText(Text(Text::Attention));
  Deposit->OnCopy = [this] { CopyAddress(); };
  Deposit->OnClose = [this] { CloseMultiView(); };
  // From here on the panel has no parent, so the destructor must delete it unless the drawer holds
  // it at that moment. It stays disabled until DepositLayoutClick enables it.
  Deposit->setParent(nullptr);
  Deposit->setEnabled(false);

  Transfer = new TWalletsTransfer(this);
  Transfer->OnMax = [this] { MaxClick(); };
  Transfer->OnTransfer = [this] { TransferClick(); };
  Transfer->OnClose = [this] { CloseMultiView(); };
  Transfer->ClearEntries();
  Transfer->setParent(nullptr);
  Transfer->setEnabled(false);

  // These connections have no context object and last as long as the buttons, which are
  // descendants of the form that the lambdas capture.
  QObject::connect(DepositRectangle, &QPushButton::clicked, [this] { DepositLayoutClick(); });
  QObject::connect(TransferRectangle, &QPushButton::clicked, [this] { TransferLayoutClick(); });
  // The two panels are no longer children of the form at this point, so each is passed on its own.
  EnsureWalletHitAreas(this);
  EnsureWalletHitAreas(Deposit);
  EnsureWalletHitAreas(Transfer);
}

// Runs before the base destructor deletes the child widgets, so the drawer and a panel inside it
// still exist when their parents are read.
TWalletFormBase::~TWalletFormBase() {
  // Panels out of the drawer have no parent; the drawer's panel goes with the form.
  if (!Deposit->parent()) delete Deposit;
  if (!Transfer->parent()) delete Transfer;
  // A confirmation that is still a child of the form is deleted by the base destructor; only one
  // moved to another parent is deleted here. The QPointer reads null if the frame is already gone.
  if (FConfirm && FConfirm->parentWidget() != this) delete FConfirm.data();
}

int TWalletFormBase::TransactionCount() const {
  return static_cast<int>(LastTransactions->TransaktionsLayout->Rows().size());
}

// The height is read after Fill so that it matches the new rows. A frame height of 180 gives
// InfoLayout a fixed height of 200.
void TWalletFormBase::FillTransactions(const TTransactions& Transactions) {
  LastTransactions->Fill(Transactions, FSymbol);
  InfoLayout->setFixedHeight(LastTransactions->FrameHeight() + 20);
}

void TWalletFormBase::Detail(const TLastTransactionItem& Row) {
  // Without a UI a click on a row does nothing.
  if (auto ui = UI)
    ui->ShowTransactionDetails(Row.FiKind, Row.FiToken, Row.AmountText, Row.TimeText, Row.FiAddress,
                               Row.FiHASH);
}

bool TWalletFormBase::DepositOpen() const {
  return MultiView->IsShowFrame(Deposit);
}

bool TWalletFormBase::TransferOpen() const {
  return MultiView->IsShowFrame(Transfer);
}

void TWalletFormBase::TransferLayoutClick() {
  // The panel was left disabled by the constructor or by MultiViewHidden, and Qt gives no keyboard
  // focus to a disabled widget, so enabling has to come before setFocus.
  Transfer->setEnabled(true);
  MultiView->ShowFrame(this, Transfer, true);
  Transfer->EnterAddressEdit->setFocus();
}

void TWalletFormBase::DepositLayoutClick() {
  Deposit->setEnabled(true);
  MultiView->ShowFrame(this, Deposit, true);
}

std::string TWalletFormBase::EmblemName() const {
  // The flag takes part in the lookup because a network token and an outside coin can share a
  // ticker.
  return TSymbolResource::CreateBySymbol(FSymbol, FCloud).Image;
}

// Ends the input and closes the drawer, whichever panel is open. Detaching and clearing the panels
// is left to MultiViewHidden, which the drawer calls through OnHidden.
void TWalletFormBase::CloseMultiView() {
  Transfer->StopCamera();
  if (QWidget* focus = focusWidget()) focus->clearFocus();
  MultiView->Close();
}

void TWalletFormBase::MultiViewHidden() {
  for (TBaseFrame* panel :
       {static_cast<TBaseFrame*>(Deposit), static_cast<TBaseFrame*>(Transfer)}) {
    // The drawer hands a panel back hidden; detached again, it goes with the form's destructor.
    if (!MultiView->IsShowFrame(panel)) panel->setParent(nullptr);
    // Applies to both panels, not just the one that was shown; the click that opens a panel
    // enables it again.
    panel->setEnabled(false);
    if (auto* box = panel->GetControlledScrollBox()) box->verticalScrollBar()->setValue(0);
  }
  // Entries do not outlive the drawer, so the next transfer does not start with the previous
  // recipient and amount.
  Transfer->ClearEntries();
}

void TWalletFormBase::CopyAddress() {
  // Nothing to copy without an address: the label then only says so.
  if (!Deposit->HasAddress()) return;
  // The stored address is copied rather than the label's text, since the label can also hold a
  // message.
  if (auto ui = UI) ui->Copy(FWalletAddress);
  CloseMultiView();
}

// Uses the last reported balance and the fee held by the panel. With a fee of 1 KOB, a balance of
// 10 KOB fills in 9, while 10 of another network token fills in 10.
void TWalletFormBase::MaxClick() {
  Transfer->SetAmountValue(
      MaxTransferAmount(FAmount, FSymbol, Transfer->CommissionSymbol(), Transfer->GetCommission()));
}

void TWalletFormBase::TransferClick() {
  // The checks run from left to right, so EntriesRight is asked only when the panel is open and
  // the subclass allows a confirmation.
  if (!TransferOpen() || !CanConfirm() || !Transfer->EntriesRight()) return;
  // A network recipient no account has: the tokens would go nowhere anyone can reach, so the
  // user says so explicitly before the usual confirmation.
  TFieldRules ledger;
  ledger.Accounts = AccountLookup();
  // Only a definite No raises the question; any other answer goes straight on to StartConfirm.
  // FCloud is tested first, so an outside coin's address is never looked up among the network's
  // accounts.
  if (!FCloud && CheckRecipient(Transfer->Address(), ledger) == TAccountKnown::No) {
    // The answer can arrive after the form has been destroyed; the guarded pointer then reads null
    // and the callback does nothing.
    const QPointer<TWalletFormBase> self(this);
    if (auto ui = norvex::UI)
      ui->ShowMessageOKCancel(
          FieldText(TFieldText::UnknownRecipient, Transfer->Address()),
          [self](bool Ok) {
            if (Ok && self) self->StartConfirm();
          },
          false);
    // The confirmation is started by the callback, so this path stops here, also when there is no
    // UI to ask.
    return;
  }
  StartConfirm();
}

void TWalletFormBase::StartConfirm() {
  // The drawer may have closed while the unknown recipient question was showing, so the panel is
  // checked again before its fields are read.
  if (!TransferOpen()) return;
  // The frame is made on first use and kept for later transfers; if it was deleted in the
  // meantime, the QPointer is null and a new one is made.
  if (!FConfirm) {
    FConfirm = new TConfirmTransferFrame(this);
    FConfirm->OnConfirm = [this](const TConfirmedTransfer& Confirmed) {
      // Send works with the values the user confirmed, not with the panel's fields, which closing
      // the drawer clears. FConfirm is tested again afterwards in case the frame went away during
      // Send.
      Send(Confirmed);
      if (FConfirm) FConfirm->Hide();
      CloseMultiView();
    };
  }
  // Set on each start because the kept frame may still show the emblem of an earlier symbol.
  FConfirm->EmblemImage->SetPicture(EmblemName(), kDefaultEmblem);
  FConfirm->StartConfirm(this, FSymbol, Transfer->Address(), Transfer->AmountValue(),
                         Transfer->GetCommission());
}

void TWalletFormBase::DrawerBackKey() {
  if (TransferOpen()) {
    // After the focus has moved to the drawer none of the three fields matches, so the next Back
    // press falls through to CloseMultiView. With the deposit panel open the first press closes.
    QWidget* focus = focusWidget();
    if (focus == Transfer->EnterAddressEdit || focus == Transfer->AmountEdit ||
        focus == Transfer->FeeEdit) {
      focus->clearFocus();
      // The drawer keeps the keys it takes while it shows.
      MultiView->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  CloseMultiView();
}

void TWalletFormBase::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->key() != kKeyBack) {
    TBaseForm::keyReleaseEvent(Event);
    return;
  }
  // The drawer handles the key while it shows; otherwise the key is the shell's.
  Event->ignore();
}

// The network token's wallet.

TWalletForm::TWalletForm(QWidget* Parent) : TWalletFormBase(Parent) {
  setObjectName("WalletForm");
  Transfer->ClosedBar->ActionNameLabel()->setText(Text(Text::TransferInTheNetwork));
  // The network fee is fixed and filled in by SetSymbol, so the user can read it but not edit it.
  Transfer->FeeEdit->setEnabled(false);
  Transfer->FeeEdit->setReadOnly(true);
}

void TWalletForm::SetSymbol(const std::string& Symbol) {
  VertScrollBox->verticalScrollBar()->setValue(0);
  // Set before the calls below, since EmblemName and FillTransactions read it and
  // UpdateSymbolImage ignores any other symbol.
  FSymbol = Symbol;
  CurrencyNameLabel->clear();
  CurrencyName2Label->setText(
      Qs(CoreOr(std::string(), [&](IAppCore& core) { return core.GetTokenName(FSymbol); })));
  Deposit->AttentionDescriptionLabel->setText(Qs(GetTextFmt(Text::TransferOnlyCoinsTo, {FSymbol})));
  UpdateSymbolImage(FSymbol);
  Transfer->SetSymbol(FSymbol, kMainTokenSymbol, false);
  // The fee is one main token whichever network token is sent, so the fee symbol can differ from
  // FSymbol.
  Transfer->SetCommissionValue(kMainTokenSymbol, kNetworkTransferFee);
  FillTransactions({});
  // Comes last because SetWallet takes over a balance only if its symbol equals FSymbol, which
  // must be the new one by then.
  WithCore([](IAppCore& core) { core.DoUpdateWallets(); });
}

void TWalletForm::SetWallet(const std::string& Symbol, const std::string& Address,
                            const std::string& AmountS, long double Amount) {
  if (Symbol == FSymbol && !FSymbol.empty()) {
    FAmount = Amount;
    AccountBalanceValueLabel->setText(Qs(AmountS + " " + Symbol));
    // Falls back to 0, which counts as an unknown rate and leaves the dollar label empty. A rate
    // of 0.5 and an amount of 12 show 6 dollars.
    const long double rate =
        CoreOr<long double>(0, [&](IAppCore& core) { return core.GetRate(FSymbol, "USD"); });
    AccountDollarsBalanceValueLabel->setText(rate > 0 ? Qs(FormatDollars(rate * Amount))
                                                      : QString());
    FWalletAddress = Address;
    Deposit->ShowAddress(Address, GetText(Text::AddressNotCreated));
    WithCore([&](IAppCore& core) {
      // The history is read from the core here only in node mode; otherwise this call leaves the
      // list as it is.
      if (core.GetNodeMode()) DoUpdateLastTransactions(core.GetTransactions());
    });
  }
  // Runs for other symbols too: while another token is shown, the panel still gets the KOB balance
  // that its fee is paid from.
  Transfer->SetBalance(Symbol, Amount);
}

void TWalletForm::DoUpdateLastTransactions(const TTransactions& LastTransactions_) {
  FillTransactions(LastTransactions_);
}

void TWalletForm::UpdateSymbolImage(const std::string& Symbol) {
  // Image updates for other symbols are dropped. The confirmation frame needs no update here, as
  // StartConfirm sets its emblem itself.
  if (Symbol != FSymbol) return;
  Deposit->EmblemImage->SetPicture(EmblemName(), kDefaultEmblem);
  Transfer->EmblemImage->SetPicture(EmblemName(), kDefaultEmblem);
}

void TWalletForm::ShowWait(bool Value) {
  Transfer->ShowWait(Value);
}

bool TWalletForm::CanConfirm() const {
  // A zero amount or an empty address stops TransferClick before the recipient is looked up.
  return Transfer->AmountValue() > 0 && !Transfer->Address().empty();
}

void TWalletForm::Send(const TConfirmedTransfer& Confirmed) {
  WithCore([&](IAppCore& core) {
    // Confirmed.Commission is not passed on, because on this form the fee is the fixed network
    // fee.
    core.DoTransfer(Confirmed.Symbol, Confirmed.Address, Confirmed.Amount);
  });
}

// An outside coin's wallet.

TCoinWalletForm::TCoinWalletForm(QWidget* Parent) : TWalletFormBase(Parent) {
  // Makes EmblemName pick the outside coin's emblem and TransferClick skip the account lookup.
  FCloud = true;
  setObjectName("CoinWalletForm");
  Transfer->ClosedBar->ActionNameLabel()->setText(Text(Text::TransferInTheNetwork));
  Transfer->FeeLabel->setText(Text(Text::Fee));
  Transfer->FeeEdit->setPlaceholderText(Text(Text::EnterFee));
  Transfer->FeeEdit->clear();
  Transfer->EnterAddressEdit->setPlaceholderText(Text(Text::EnterWalletAddress));
}

void TCoinWalletForm::SetSymbol(const std::string& Symbol) {
  VertScrollBox->verticalScrollBar()->setValue(0);
  // With symbol and address both empty, SetWalletAddress clears the old address and list and
  // returns before it requests a history.
  FSymbol.clear();
  SetWalletAddress({});
  FSymbol = Symbol;
  // Until the new coin's balance arrives, MAX works from 0 instead of the previous coin's amount.
  FAmount = 0;
  Deposit->AttentionDescriptionLabel->setText(Qs(GetTextFmt(
      Text::TransferOnlyCoinsTo,
      {CoreOr(FSymbol, [&](IAppCore& core) { return core.GetCloudDisplaySymbol(FSymbol); })})));
  CurrencyNameLabel->clear();
  CurrencyName2Label->setText(
      Qs(CoreOr(std::string(), [&](IAppCore& core) { return core.GetCloudTokenName(FSymbol); })));
  // Stays until SetCloudBalance is called with this symbol.
  AccountBalanceValueLabel->setText(Text(Text::Loading));
  AccountDollarsBalanceValueLabel->clear();
  Deposit->EmblemImage->SetPicture(EmblemName(), kDefaultEmblem);
  Transfer->EmblemImage->SetPicture(EmblemName(), kDefaultEmblem);
  const std::string fee = CoinFeeSymbol(FSymbol);
  Transfer->SetSymbol(FSymbol, fee, true);
  WithCore([&](IAppCore& core) {
    core.CloudRequestBalance(FSymbol);
    // The balance that pays the fee is needed too when it is a different coin: USDT asks for USDT
    // and ETH, BTC asks once, and TRX has no fee coin and also asks once.
    if (!fee.empty() && fee != FSymbol) core.CloudRequestBalance(fee);
    core.CloudRequestCommission();
  });
}

void TCoinWalletForm::SetCloudBalance(const std::string& Symbol, const std::string& Address,
                                      long double Amount) {
  if (Symbol == FSymbol && !FSymbol.empty()) {
    // Each balance of the shown coin thus also empties the list and requests its history again.
    SetWalletAddress(Address);
    FAmount = Amount;
    AccountBalanceValueLabel->setText(Qs(CoreOr(std::string(), [&](IAppCore& core) {
      return core.FormatCloudAmount(Symbol, true, Amount);
    })));
    // An unknown rate is no value: the label stays empty rather than claiming $ 0.00.
    const long double rate =
        CoreOr<long double>(0, [&](IAppCore& core) { return core.GetRate(Symbol, "USD"); });
    AccountDollarsBalanceValueLabel->setText(rate > 0 ? Qs(FormatDollars(rate * Amount))
                                                      : QString());
  }
  // Stays outside the condition so that the panel of a USDT wallet also receives the ETH balance
  // for its fee.
  Transfer->SetBalance(Symbol, Amount);
}

void TCoinWalletForm::SetWalletAddress(const std::string& Address) {
  FWalletAddress = Address;
  Deposit->ShowAddress(Address, GetText(Text::TheAddressWasNot));
  // Rows of the former address are removed first, since the new history is only requested below
  // and a coin without a source gets none.
  FillTransactions({});
  if (Address.empty() || FSymbol.empty()) return;
  WithCore([&](IAppCore& core) {
    switch (CoinHistorySource(FSymbol)) {
      case TCoinHistory::Tron:
        core.GetTronTransactions(Address, FSymbol);
        break;
      case TCoinHistory::Explorer:
        core.GetWalletTransactions(Address, FSymbol);
        break;
      case TCoinHistory::None:
        break;
    }
  });
}

void TCoinWalletForm::SetCloudCommission(long double CommissionBTC, long double CommissionLTC,
                                         long double CommissionETH) {
  const std::string fee = CoinFeeSymbol(FSymbol);
  // Three fees arrive together and the coin picks one: for USDT and an ETH fee of 0.002, the panel
  // gets 0.002 in ETH. TRX has no fee coin, so it gets 0 under its own symbol.
  Transfer->SetCommissionValue(
      fee.empty() ? FSymbol : fee,
      CoinCommission(FSymbol, CommissionBTC, CommissionLTC, CommissionETH));
}

void TCoinWalletForm::DoUpdateLastTransactions(const std::string&,
                                               const TTransactions& LastTransactions_) {
  FillTransactions(LastTransactions_);
}

void TCoinWalletForm::ShowWait(bool Value) {
  // Only the deposit panel shows the waiting state; when it ends, the label is restored from
  // FWalletAddress, which waiting does not change.
  if (!DepositOpen()) return;
  if (Value)
    Deposit->ShowLoading(GetText(Text::Loading));
  else
    Deposit->ShowAddress(FWalletAddress, GetText(Text::TheAddressWasNot));
}

bool TCoinWalletForm::CanConfirm() const {
  // The cloud judges the amount, address and fee itself.
  return true;
}

void TCoinWalletForm::Send(const TConfirmedTransfer& Confirmed) {
  WithCore([&](IAppCore& core) {
    core.CloudRequestTransfer(Confirmed.Symbol, Confirmed.Address, kWithdrawConfirmations,
                              Confirmed.Amount, Confirmed.Commission);
    // Asked for again right after the withdrawal request, so that the label and the MAX amount can
    // follow the new balance.
    core.CloudRequestBalance(FSymbol);
  });
}

}  // namespace norvex::ui
