// The coin game: a side, a bet in "KOB" or "TEV" set by an edit or a slider, and a roll; the
// coin spins until the game's result arrives, lands on the winning side and a sheet shows the
// amounts.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "contracts/GameResults.h"
#include "ui/base/BaseForm.h"
#include "ui/base/BaseFrame.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace norvex::ui {

// These are declared by name only, so this header can hold pointers to them; code that uses what
// Coin(), Slider() or PickerView() returns needs the class's own header as well.
class TAmountSlider;
class TCaptionButton;
class TCoinSideButton;
class TCoinView;
class TPickerViewFrame;

// The result sheets: a title, BET, WIN or LOSE, TOTAL and the balance after the game.
class TCoinSheetFrame : public TBaseFrame {
 public:
  TCoinSheetFrame(bool Win, QWidget* Parent = nullptr);
  void SetAmounts(const std::string& Symbol, long double Bet, long double WinOrLose,
                  long double Total);
  void SetBalance(const std::string& Symbol, long double Amount);
  void ScrollToTop();
  // Empty until the owner assigns it. Calling an empty std::function throws
  // std::bad_function_call, so a call has to be preceded by a test or an assignment.
  std::function<void()> OnClose;

  QLabel* BetValue() const { return FBet; }
  QLabel* ResultValue() const { return FResult; }
  QLabel* TotalValue() const { return FTotal; }
  QPushButton* ContinueButton() const;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  bool FWin;
  QScrollArea* FBox;
  QLabel* FBalanceCaption;
  QLabel* FBalance;
  QLabel* FBet;
  QLabel* FResult;
  QLabel* FTotal;
  TCaptionButton* FContinue;
};

// Only fixes the Win argument to true, as TCoinLoseFrame fixes it to false; layout, amounts and
// closing belong to the shared base, so a change there affects both outcomes.
class TCoinWinFrame : public TCoinSheetFrame {
 public:
  explicit TCoinWinFrame(QWidget* Parent = nullptr) : TCoinSheetFrame(true, Parent) {}
};

class TCoinLoseFrame : public TCoinSheetFrame {
 public:
  explicit TCoinLoseFrame(QWidget* Parent = nullptr) : TCoinSheetFrame(false, Parent) {}
};

class TGameCoinForm : public TBaseForm, public IWalletBalanceScreen {
 public:
  explicit TGameCoinForm(QWidget* Parent = nullptr);
  // Has to be defined where QVariantAnimation is a complete type: the two unique_ptr members
  // delete it, and here it is only forward declared.
  ~TGameCoinForm() override;

  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  void DoResult(const TCoinResult& CoinResult);
  void SetCurrency(const std::string& Symbol);

  bool Spinning() const;
  long double Value() const { return FValue; }
  // Returns a reference into the form, so a caller that needs the symbol after a currency change
  // or after the form is gone must copy it.
  const std::string& Symbol() const { return FSymbol; }
  TCoinSide BetSide() const { return FBetSide; }
  TCoinView* Coin() const { return FCoin; }
  TAmountSlider* Slider() const { return FSlider; }
  QLineEdit* BetEdit() const { return FBetEdit; }
  TPickerViewFrame* PickerView() const { return FPickerView; }
  TCoinWinFrame* WinFrame() const { return FWinFrame; }
  TCoinLoseFrame* LoseFrame() const { return FLoseFrame; }
  QMenu* CurrencyMenu() const { return FMenu; }
  QVariantAnimation* Animation() const;

  static constexpr int kSpinMs = 1000;
  static constexpr int kKeySteps = 20;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void UpdateBalanceLabels();
  void UpdateSlider();
  void UpdateBetText();
  void BetEdited();
  void SliderPointer(double X);
  void SliderStep(int Direction);
  void Double();
  void ChooseSide(TCoinSide Side);
  void Roll();
  void SpinStep();
  void SpinFinished();
  void LandFinished();
  void EnableControls(bool Enabled);
  void ShowSheet(TCoinSheetFrame* Sheet);
  void Exit();

  std::string FSymbol;
  long double FRangeStart = 0;
  long double FRangeEnd = 0;
  long double FValue = 0;
  long double FAmount = 0;
  TCoinResult FCoinResult;
  TCoinSide FBetSide = TCoinSide::Head;
  bool FResultReceived = false;
  bool FContinueAnimation = false;
  // The raw pointers from here on have no initializer, so the constructor must set each one before
  // an accessor or handler reads it.
  QLabel* FBalance;
  QLabel* FRangeFrom;
  QLabel* FRangeTo;
  QLabel* FCurrencyLabel;
  QLineEdit* FBetEdit;
  QPushButton* FCurrency;
  QMenu* FMenu;
  TAmountSlider* FSlider;
  TCoinSideButton* FHead;
  TCoinSideButton* FTail;
  TCaptionButton* FRoll;
  TCaptionButton* FDouble;
  TCoinView* FCoin;
  // Owned by the form through its members, which are destroyed before the QWidget base deletes its
  // child widgets; both animations are therefore gone before any child widget they drive.
  std::unique_ptr<QVariantAnimation> FSpin;
  std::unique_ptr<QVariantAnimation> FLand;
  TPickerViewFrame* FPickerView;
  TCoinWinFrame* FWinFrame;
  TCoinLoseFrame* FLoseFrame;
};

}  // namespace norvex::ui
