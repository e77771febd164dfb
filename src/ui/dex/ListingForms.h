// The wizard that lists a token on the exchange: terms, suggested pairs, the chosen pairs, the
// payment and the closing note.
#pragma once

#include <string>
#include <vector>

#include "app/DexTypes.h"
#include "queries/TokenTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/shell/RelayPorts.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace norvex::ui {

class TCaptionButton;
class TTextFrame;

// The network's main token, in which each listed pair also costs one unit.
inline constexpr const char* kListingMainSymbol = "KOB";

// Continue works only while all three agreements are ticked. SetIco has to run before it, since
// that token goes on to the pair screen.
class TDEXTermsAndRulesForm : public TDEXForm, public IDEXTermsAndRulesScreen {
 public:
  explicit TDEXTermsAndRulesForm(QWidget* Parent = nullptr);
  void UnChecked() override;
  void SetIco(const queries::TIco& AIco) override { FIco = AIco; }
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  void ContinueRectangleClick();
  // Index runs from 0 to 2 and isn't checked. The object names count from 1, so Box(0) is
  // IAgreeBox1.
  QCheckBox* Box(int Index) const { return FBoxes[Index]; }
  TTextFrame* Agreement(int Index) const { return FTexts[Index]; }

 protected:
  void FormShow() override;

 private:
  // Worked out from all three boxes at each toggle; ContinueRectangleClick reads this and not the
  // boxes.
  bool FChecked = false;
  queries::TIco FIco;
  QCheckBox* FBoxes[3];
  TTextFrame* FTexts[3];
};

// One suggested pair with its rating, a tick box and a line below. Checked() keeps its value while
// the box is hidden, so a caller has to look at both.
class TDEXCreatePairItemFrame : public QWidget {
 public:
  explicit TDEXCreatePairItemFrame(QWidget* Parent = nullptr);
  void SetIcoAndCounter(const queries::TIco& AIco, const TDexCounter& ACounter);
  void SetCounterStatus(int32_t Status);
  // The box shows only for 0: a pair not yet requested, or one the exchange let go.
  void SetIcoStatus(int32_t Status);
  const std::string& Counter() const { return FCounter; }
  const queries::TIco& Ico() const { return FIco; }
  bool Checked() const { return FChecked; }
  QCheckBox* CheckBox() const { return FBox; }
  QWidget* Line() const { return FLine; }

 private:
  queries::TIco FIco;
  std::string FCounter;
  int32_t FStatus = 0;
  bool FChecked = false;
  QLabel *FPair, *FRating;
  QCheckBox* FBox;
  QWidget* FLine;
};

// SetIcoAndCounters comes first and builds the rows; SetTokensStatus then decides which of them
// get a box, and has nothing to work on before that.
class TDEXCreatePairsForm : public TDEXForm, public IDEXCreatePairsScreen {
 public:
  explicit TDEXCreatePairsForm(QWidget* Parent = nullptr);
  void SetIcoAndCounters(const queries::TIco& AIco, const TDexCounters& Counters) override;
  void SetTokensStatus(const TDexTokens& DexTokens) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  void UpdatePairs();
  void ContinueRectangleClick();
  std::vector<TDEXCreatePairItemFrame*> Rows() const;

 protected:
  void FormShow() override;

 private:
  queries::TIco FIco;
  TDexCounters FCounters;
  QWidget* FPairs;
  QVBoxLayout* FPairsColumn;
};

// The rows are for reading only: the list given to SetNewPairs goes on to the payment unchanged.
class TDEXSelectedPairs : public TDEXForm, public IDEXSelectedPairsScreen {
 public:
  explicit TDEXSelectedPairs(QWidget* Parent = nullptr);
  void SetNewPairs(const TDexTokens& DexTokens) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  void ContinueRectangleClick();
  int RowCount() const;

 protected:
  void FormShow() override;

 private:
  TDexTokens FDexTokens;
  QWidget* FPairs;
  QVBoxLayout* FPairsColumn;
};

// ShowPayment fills the list of pairs to pay for, and Continue takes them off the front one by
// one.
class TDEXConfirmPaymentForm : public TDEXForm, public IDEXConfirmPaymentScreen {
 public:
  explicit TDEXConfirmPaymentForm(QWidget* Parent = nullptr);
  void ShowPayment(const TDexTokens& DexTokens, const TDexConfig& DexConfig) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override {}
  void ContinueRectangleClick();
  std::string AmountText() const;
  // The pairs not yet requested: empty after a full run, and after a failed one starting with the
  // pair that failed.
  const TDexTokens& Pending() const { return FDexTokens; }

 protected:
  void FormShow() override;

 private:
  void ShowAmount();

  TDexTokens FDexTokens;
  TDexConfig FDexConfig;
  QLabel* FAmount;
};

// Holds no data of its own; its one button leads out of the wizard.
class TDEXCongratulationsForm : public TDEXForm, public IDEXCongratulationsScreen {
 public:
  explicit TDEXCongratulationsForm(QWidget* Parent = nullptr);
  void SetStatusOnline() override;
  void SetStatusOffline() override {}

 protected:
  void FormShow() override;
};

}  // namespace norvex::ui
