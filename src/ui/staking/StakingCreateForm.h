// The new stake: an amount of the staking token (edit and slider follow each other), a delegate
// picked from the miners and a period in months.
#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/StakingTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

class TAmountSlider;
class TCaptionButton;
class TClosedBarFrame;
class TPickerViewFrame;

// A sheet's list of choices: a header, a close button and one row per entry.
class TStakingPickFrame : public QWidget {
 public:
  // Name, ListName and HeaderTextId are handed in by each derived sheet; the rows themselves
  // arrive later through SetEntries.
  TStakingPickFrame(const char* Name, const char* ListName, int HeaderTextId, QWidget* Parent);
  // Rebuilds the rows: Text(entry) is shown, a press hands the entry to Choose.
  void SetEntries(const std::vector<int64_t>& Entries, const char* RowName,
                  const std::function<std::string(int64_t)>& Text,
                  const std::function<void(int64_t)>& Choose);
  std::size_t Count() const { return FRows.size(); }
  // Returns a reference to the live list, so a later SetEntries shows through it; do not hold on
  // to single buttons across a rebuild.
  const std::vector<QPushButton*>& Rows() const { return FRows; }
  TClosedBarFrame* ClosedBar() const { return FBar; }

  static constexpr int kRowHeight = 50;
  static constexpr int kChrome = 138;

 private:
  TClosedBarFrame* FBar;
  QWidget* FList;
  QVBoxLayout* FListColumn;
  std::vector<QPushButton*> FRows;
};

// Adds a setter that takes miners to the shared sheet; rows, close button and counting stay in the
// base class.
class TStakingSelectMinerFrame : public TStakingPickFrame {
 public:
  explicit TStakingSelectMinerFrame(QWidget* Parent = nullptr);
  void SetMiners(const TMiners& Miners);
};

class TStakingSelectMonthsFrame : public TStakingPickFrame {
 public:
  explicit TStakingSelectMonthsFrame(QWidget* Parent = nullptr);
  void SetPeriods(const TStakingPeriods& Periods);
};

// "12 Months" with the plural form of the count.
std::string MonthsText(int32_t Months);

using TToday = std::function<QDate()>;

class TStakingCreateForm : public TBaseForm, public IWalletBalanceScreen {
 public:
  // Today defaults to an empty function, which throws std::bad_function_call when called, so it
  // has to be tested or replaced before use.
  explicit TStakingCreateForm(QWidget* Parent = nullptr, TToday Today = {});
  ~TStakingCreateForm() override;

  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  void SetStakingBalance(const std::string& Symbol, long double Amount);
  void DoUpdateStakingProfit(long double DailyProfit, long double APY);
  void SetStakingMiner(int64_t ID);
  void SetStakingPeriod(int32_t Period);

  long double Value() const { return FValue; }
  long double RangeStart() const { return FRangeStart; }
  long double RangeEnd() const { return FRangeEnd; }
  TAmountSlider* Slider() const { return FSlider; }
  TPickerViewFrame* MinerSheet() const { return FMinerSheet; }
  TPickerViewFrame* PeriodSheet() const { return FPeriodSheet; }
  TStakingSelectMinerFrame* SelectMinerFrame() const { return FSelectMiner; }
  TStakingSelectMonthsFrame* SelectPeriodFrame() const { return FSelectPeriod; }

  // Keys move the amount by this share of the range.
  static constexpr int kKeySteps = 20;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void EstimatesRefresh();
  void SliderRefresh();
  void AmountTextRefresh();
  void SliderPointer(double X);
  // Given kKeySteps (20), SliderKeyStep moves a range of 100 to 1100 by 50 a key, and a range
  // shorter than 40 by 1.
  void SliderStep(int Direction);
  void AmountChanged();
  void Send();
  void OpenMiners();
  void OpenPeriods();
  void SizeSheets();

  // Supplies the current date. DaysInMonths needs one because a month has no fixed length: one
  // month from 1 January is 31 days, from 1 February of a common year 28.
  TToday FToday;
  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  // Start and end are both 0 until a range is known. For such an empty range SliderValueAt gives
  // the start and SliderFillWidth the smallest fill, so neither divides by zero.
  long double FRangeStart = 0;
  long double FRangeEnd = 0;
  // The amount as a number, kept beside the edit's text and the slider's position; Value() returns
  // it without parsing anything.
  long double FValue = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  TMiners FMiners;
  TStakingPeriods FPeriods;
  // From here on the widget pointers have no initial value, so nothing may read them before the
  // constructor has assigned them.
  QScrollArea* FBox;
  QLabel* FBalance;
  QLabel* FDollars;
  QLabel* FRangeFrom;
  QLabel* FRangeTo;
  QLabel* FChosen;
  QLabel* FYield;
  QLabel* FDaily;
  QLineEdit* FAmountEdit;
  QLineEdit* FDelegateEdit;
  QLineEdit* FPeriodEdit;
  TAmountSlider* FSlider;
  TCaptionButton* FStart;
  TPickerViewFrame* FMinerSheet;
  TPickerViewFrame* FPeriodSheet;
  TStakingSelectMinerFrame* FSelectMiner;
  TStakingSelectMonthsFrame* FSelectPeriod;
  // Handle of one signal connection; with it exactly this connection can be cut while others on
  // the same sender stay.
  QMetaObject::Connection FAmountHandler;
};

}  // namespace norvex::ui
