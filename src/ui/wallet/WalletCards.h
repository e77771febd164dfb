// The cards of the wallets list and of the home screen's slider.
#pragma once

#include <QPushButton>

#include <functional>
#include <string>
#include "ui/wallet/WalletWidgets.h"

class QCheckBox;
class QLabel;

namespace norvex::ui {

// A card of the wallets list: a network token or an outside coin of the same ticker are
// separate cards.
class TWalletFrame : public TLayoutButton {
 public:
  TWalletFrame(QWidget* Parent, bool IsCloud);
  void SetAmount(const std::string& Symbol, const std::string& AmountS, long double Amount,
                 long double AmountUSD);
  void SetCurrencyName(const std::string& CurrName);
  // 0: normal mode, 1: the check box fully in (edit mode).
  void DoAnimationCheck(float T);
  // The image resource of the card's emblem.
  std::string EmblemResource() const;

  bool IsCloud() const { return FIsCloud; }
  const std::string& Symbol() const { return FSymbol; }
  long double Amount() const { return FAmount; }
  long double AmountUSD() const { return FAmountUSD; }

  TSymbolPicture* EmblemImage;
  QLabel* CurrencyBalanceLabel;
  QLabel* CurrencyNameLabel;
  QWidget* RectCheck;
  QCheckBox* cbVisible;

 private:
  bool FIsCloud;
  std::string FSymbol;
  long double FAmount = 0;
  long double FAmountUSD = 0;
};

// A card of the home screen's wallet slider.
class TMainMenuWalletFrame : public TLayoutButton {
 public:
  explicit TMainMenuWalletFrame(QWidget* Parent = nullptr);
  void SetAmount(const std::string& Symbol, const std::string& AmountS, long double Amount);
  void throwOff();
  const std::string& Symbol() const { return FSymbol; }

  TSymbolPicture* MainImage;
  QLabel* WalletNameLabel;
  QLabel* CurrencyValueBalanceLabel;
  QLabel* DollarsValueBalanceLabel;

 private:
  std::string FSymbol;
};

}  // namespace norvex::ui
