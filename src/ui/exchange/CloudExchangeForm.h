// The cloud exchange: the network token against its wrapped form kept on Ethereum, in either
// direction, with a confirmation and a success or error overlay.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace norvex::ui {

class TCaptionButton;
class TDialogFrame;

// One overlay card: an icon, a title, a text and its buttons.
class TExchangeMessageFrame : public QWidget {
 public:
  // Name is the object name, Icon an image name, and TitleId a text ID that is looked up once, at
  // construction.
  TExchangeMessageFrame(const char* Name, const char* Icon, int TitleId, QWidget* Parent);
  QLabel* MessageLabel() const { return FMessage; }
  QLabel* DescriptionLabel() const { return FDescription; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  // Holds the column that the derived constructors fill with buttons.
  QWidget* FButtons;
  // The button Enter presses. While it is null, Enter gets the default handling.
  TCaptionButton* FDefault = nullptr;

 private:
  QLabel* FMessage;
  QLabel* FDescription;
};

// Asks for consent; the form connects the buttons, the card itself decides nothing.
class TExchangeConfirmFrame : public TExchangeMessageFrame {
 public:
  explicit TExchangeConfirmFrame(QWidget* Parent = nullptr);
  TCaptionButton* ExchangeButton() const { return FExchange; }
  TCaptionButton* CancelButton() const { return FCancel; }

 private:
  TCaptionButton* FExchange;
  TCaptionButton* FCancel;
};

class TExchangeSuccessFrame : public TExchangeMessageFrame {
 public:
  explicit TExchangeSuccessFrame(QWidget* Parent = nullptr);
  TCaptionButton* DoneButton() const { return FDone; }

 private:
  TCaptionButton* FDone;
};

class TExchangeErrorFrame : public TExchangeMessageFrame {
 public:
  explicit TExchangeErrorFrame(QWidget* Parent = nullptr);
  TCaptionButton* BackButton() const { return FBack; }

 private:
  TCaptionButton* FBack;
};

// Wallet balances arrive through the IWalletBalanceScreen interface, the other data through the
// calls in UICoreExchange.cpp. The child widgets belong to Qt's parent tree, so the raw pointers
// below are not deleted by this class.
class TCloudExchangeForm : public TBaseForm, public IWalletBalanceScreen {
 public:
  explicit TCloudExchangeForm(QWidget* Parent = nullptr);
  ~TCloudExchangeForm() override;

  // Call this before the screen is used, and again for each new token: it resets the direction and
  // both balances.
  void SetSymbol(const std::string& Symbol);
  // Only Symbol and AmountS are used; the text is shown without being formatted again.
  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  // Address is not looked at, so the symbol alone decides which label changes.
  void SetCloudBalance(const std::string& Address, long double Amount, const std::string& Symbol);
  // Only the ETH value is used.
  void SetCloudCommission(long double BTC, long double LTC, long double ETH);
  void ShowConfirmation(const std::string& Symbol, bool Reverse, long double Amount,
                        int32_t TargetID);
  // Pass an empty string for success.
  void ShowResult(const std::string& Error);

  bool Reverse() const { return FReverse; }
  TDialogFrame* DialogFrame() const { return FDialog; }
  TExchangeConfirmFrame* ConfirmFrame() const { return FConfirm; }
  TExchangeSuccessFrame* SuccessFrame() const { return FSuccess; }
  TExchangeErrorFrame* ErrorFrame() const { return FError; }
  QWidget* TokenCard() const { return FTokenCard; }
  QWidget* CloudCard() const { return FCloudCard; }
  QVariantAnimation* CardsAnimation() const { return FCardsAnimation.get(); }

  static constexpr int kSwapMs = 200;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void UpdateDirection();
  void SwapClick();
  void ExchangeClick();
  void PlaceCards(double CloudY);
  void ShowOverlay(QWidget* Frame);

  std::string FSymbol;
  // Empty until SetSymbol runs, then the wrapped token.
  std::string FSymbolBack;
  // False gives the token for the wrapped one, true the other way round.
  bool FReverse = false;
  // This and the next field are finished texts with the symbol included, kept so that
  // UpdateDirection can rewrite the labels.
  std::string FSymbolBalance;
  std::string FSymbolBackBalance;
  int32_t FConfirmationTargetID = 0;
  // The y of the lower card, equal to the card height plus the gap; PlaceCards recomputes it on
  // each call.
  double FToPositionY = 0;
  // The cloud card's present y, from 0 to FToPositionY.
  double FCloudY = 0;
  QScrollArea* FBox;
  QWidget* FCards;
  QWidget* FTokenCard;
  QWidget* FCloudCard;
  QPushButton* FSwap;
  QLabel* FTokenCaption;
  QLabel* FTokenDirection;
  QLabel* FTokenBalance;
  QLabel* FCloudDirection;
  QLabel* FCloudBalance;
  QLabel* FSymbolLabel;
  QLabel* FEthBalance;
  QLineEdit* FAmountEdit;
  QLineEdit* FCommissionEdit;
  TCaptionButton* FExchange;
  TDialogFrame* FDialog;
  TExchangeConfirmFrame* FConfirm;
  TExchangeSuccessFrame* FSuccess;
  TExchangeErrorFrame* FError;
  // Has no Qt parent, so this pointer owns it and it goes before the child widgets do.
  std::unique_ptr<QVariantAnimation> FCardsAnimation;
};

}  // namespace norvex::ui
