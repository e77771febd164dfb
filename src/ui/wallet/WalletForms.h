// The wallet of one token: the network token's (TWalletForm) and an outside coin's held with
// the cloud exchange (TCoinWalletForm), on one base with the deposit and transfer panels in a
// bottom drawer, the confirmation and the token's last transactions.
#pragma once

#include <QImage>
#include <QPointer>
#include <string>

#include "app/BalanceTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/wallet/Replenish.h"
#include "ui/wallet/TransactionRows.h"
#include "ui/wallet/TransferFrames.h"
#include "ui/wallet/WalletWidgets.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace norvex::ui {

class TBackButton;

class TWalletDrawer;

class TWalletFormBase : public TBaseForm, public IBusyScreen {
 public:
  explicit TWalletFormBase(QWidget* Parent = nullptr);
  ~TWalletFormBase() override;

  const std::string& Symbol() const { return FSymbol; }
  long double Amount() const { return FAmount; }
  const std::string& WalletAddress() const { return FWalletAddress; }
  int TransactionCount() const;

  void TransferLayoutClick();
  void DepositLayoutClick();
  void CloseMultiView();
  void CopyAddress();
  void TransferClick();
  // The confirmation of what the transfer panel holds.
  void StartConfirm();
  bool DepositOpen() const;
  bool TransferOpen() const;
  // The Back key while the drawer shows: a field with the focus lets it go first.
  void DrawerBackKey();
  TConfirmTransferFrame* ConfirmFrame() const { return FConfirm; }

  QScrollArea* VertScrollBox;
  TBackButton* BackButton;
  QLabel* CurrencyNameLabel;
  QLabel* CurrentWalletBalanceLabel;
  QLabel* AccountBalanceValueLabel;
  QLabel* AccountDollarsBalanceValueLabel;
  QLabel* CurrencyName2Label;
  QPushButton* DepositRectangle;
  QPushButton* TransferRectangle;
  QWidget* InfoLayout;
  TLastTransaction* LastTransactions;
  TWalletDrawer* MultiView;
  TWalletsReplenish* Deposit;
  TWalletsTransfer* Transfer;

 protected:
  void keyReleaseEvent(QKeyEvent* Event) override;
  // Whether a transfer may be confirmed at all.
  virtual bool CanConfirm() const = 0;
  virtual void Send(const TConfirmedTransfer& Transfer) = 0;
  virtual void MaxClick();
  void FillTransactions(const TTransactions& Transactions);
  void Detail(const TLastTransactionItem& Row);
  void MultiViewHidden();
  // The image resource of the symbol's emblem.
  std::string EmblemName() const;

  std::string FSymbol;
  std::string FWalletAddress;
  long double FAmount = 0;
  bool FCloud = false;  // an outside coin held with the cloud exchange
  QPointer<TConfirmTransferFrame> FConfirm;
};

class TWalletForm : public TWalletFormBase, public IWalletBalanceScreen, public ISymbolImageScreen {
 public:
  explicit TWalletForm(QWidget* Parent = nullptr);
  void SetSymbol(const std::string& Symbol);
  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  void DoUpdateLastTransactions(const TTransactions& LastTransactions);
  void SetNetwork(const std::string&) {}
  void UpdateSymbolImage(const std::string& Symbol) override;
  void ShowWait(bool Value) override;

 protected:
  bool CanConfirm() const override;
  void Send(const TConfirmedTransfer& Confirmed) override;
};

class TCoinWalletForm : public TWalletFormBase {
 public:
  explicit TCoinWalletForm(QWidget* Parent = nullptr);
  void SetSymbol(const std::string& Symbol);
  void SetCloudBalance(const std::string& Symbol, const std::string& Address, long double Amount);
  void SetCloudCommission(long double CommissionBTC, long double CommissionLTC,
                          long double CommissionETH);
  void DoUpdateLastTransactions(const std::string& ASymbol, const TTransactions& LastTransactions);
  void SetNetwork(const std::string&) {}
  void ShowWait(bool Value) override;

 protected:
  bool CanConfirm() const override;
  void Send(const TConfirmedTransfer& Confirmed) override;

 private:
  void SetWalletAddress(const std::string& Address);
};

}  // namespace norvex::ui
