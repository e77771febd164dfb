// The transfer panel of the wallet screens and the confirmation shown before anything is sent.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "ui/base/BaseFrame.h"
#include "ui/wallet/QRCode.h"
#include "ui/wallet/WalletPanel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace norvex::ui {

class TFieldGuard;
class TSymbolPicture;

class TWalletsTransfer : public TWalletPanel {
 public:
  explicit TWalletsTransfer(QWidget* Parent = nullptr);

  void SetSymbol(const std::string& Symbol, const std::string& CommissionSymbol, bool IsCloud);
  void SetCommissionValue(const std::string& Symbol, long double Value);
  void SetBalance(const std::string& Symbol, long double Amount);
  void StopCamera();
  void ShowWait(bool Value);
  long double GetCommission() const;
  void SetAmountValue(long double Value);
  void UpdateAmountLabel();

  const std::string& Symbol() const { return FSymbol; }
  const std::string& CommissionSymbol() const { return FCommissionSymbol; }
  long double AmountValue() const { return FAmountValue; }
  // The address as typed, without the blanks a paste brings along.
  std::string Address() const;
  bool Waiting() const { return FWaiting; }
  // Empties both entries.
  void ClearEntries();
  // Every entry passes its check (the transfer button is enabled exactly then).
  bool EntriesRight() const;
  TFieldGuard& Guard() { return *FGuard; }
  // Digits after the point the token takes, from the core's formatting.
  int Decimals() const;

  // The dormant scanner: camera frames, or still images, arrive here; every 4th is decoded,
  // one at a time.
  void OpenScanner();
  void TakeFrame(const QImage& Frame);
  bool ScannerOpen() const { return FScannerOpen; }

  std::function<void()> OnMax;
  std::function<void()> OnTransfer;

  TSymbolPicture* EmblemImage;
  QLabel* YouWillTransferLabel;
  QLabel* AmountToTransferLabel;
  QLabel* AddressLabel;
  QLineEdit* EnterAddressEdit;
  QPushButton* LabelQR;
  QLabel* AmountLabel;
  QLineEdit* AmountEdit;
  QPushButton* MaxLabel;
  QLabel* Label2;
  QWidget* FeeLayout;
  QLabel* FeeLabel;
  QLineEdit* FeeEdit;
  QLabel* Label1;
  QLabel* Label3;
  QPushButton* TransferRectangle;
  QLabel* TransferLabel;
  QLabel* Circle;
  QWidget* CameraRectangle;
  QLabel* AddressSuccessLabel;
  QWidget* SuccessPanelRectangle;
  QLabel* StopCameraLabel;

 private:
  std::string Format(long double Value, bool WithSymbol, const std::string& Symbol) const;
  void AmountEditChange();
  void FeeEditChange();

  TFieldGuard* FGuard = nullptr;
  bool FBalanceKnown = false;
  long double FBalance = 0;
  bool FIsCloud = false;
  std::string FSymbol;
  std::string FCommissionSymbol;
  long double FAmountValue = 0;
  long double FCommissionValue = 0;
  bool FWaiting = false;
  bool FScannerOpen = false;
  int FFrameTake = 0;
  TQRScanner FScanner;
};

// What a confirmation showed; exactly this is sent.
struct TConfirmedTransfer {
  std::string Symbol;
  std::string Address;
  long double Amount = 0;
  long double Commission = 0;
};

class TConfirmTransferFrame : public QWidget {
 public:
  explicit TConfirmTransferFrame(QWidget* Parent = nullptr);
  // Covers Form; with no form nothing is shown.
  void StartConfirm(QWidget* Form, const std::string& Symbol, const std::string& Address,
                    long double Amount, long double Commission = 0);
  void Hide();
  bool Shown() const { return parentWidget() != nullptr && isVisible(); }
  const TConfirmedTransfer& Confirmed() const { return FConfirmed; }

  // The screen's send; the button is disabled before it runs, so one confirmation sends once.
  std::function<void(const TConfirmedTransfer&)> OnConfirm;

  QWidget* BackGroundRectangle;
  QLabel* ConfirmationLabel;
  TSymbolPicture* EmblemImage;
  QPushButton* ConfirmRectangle;
  QPushButton* CancelRectangle;
  QPushButton* CloseImage;

 protected:
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Confirm();
  TConfirmedTransfer FConfirmed;
};

}  // namespace norvex::ui
