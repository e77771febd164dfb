// The IUI operations of the staking screens and the statistic sheet.
#include <QPointer>

#include "ui/frames/PickerViewFrame.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingCreateForm.h"
#include "ui/staking/StakingListForm.h"
#include "ui/staking/StakingScreens.h"
#include "ui/staking/StakingStatisticFrame.h"

namespace norvex::ui {

namespace {

// The sheet is kept by the form it was first shown over and goes with it; the next show after
// that makes a new one.
struct TStatisticSheet {
  // Both pointers turn null by themselves when Qt deletes the widgets, which is how the next show
  // learns that a new sheet is needed.
  QPointer<TPickerViewFrame> Picker;
  QPointer<TStakingStatisticFrame> Frame;
};

// One sheet for the whole process, made on first use and shared by the feeds, the show and hide
// operations and the logout.
TStatisticSheet& Sheet() {
  static TStatisticSheet sheet;
  return sheet;
}

// Gets the screen's form and creates it if need be. A null from the first try is taken as a screen
// not registered yet, so it is registered and tried once more. The result is null if the form is
// of another class, which the callers check.
template <class TForm>
TForm* Make(TUICore& Core, TScreen Screen) {
  QWidget* form = Core.CreateFormOnce(Screen, false);
  if (!form) {
    Core.RegisterScreen(Screen, [] { return new TForm; });
    form = Core.CreateFormOnce(Screen, false);
  }
  return dynamic_cast<TForm*>(form);
}

// Looks a form up without creating it, so a feed or a selection never builds a screen that has not
// been opened.
template <class TForm>
TForm* Existing(const TUICore& Core, TScreen Screen) {
  return dynamic_cast<TForm*>(Core.Screen(Screen));
}

TStakingStatisticFrame* StakingStatistic() {
  return Sheet().Frame;
}

}  // namespace

void RegisterStakingScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::StakingList, [] { return new TStakingListForm; });
  Shell.RegisterScreen(TScreen::StakingCreate, [] { return new TStakingCreateForm; });
}

void FeedStakingWallet(TUICore&, const std::string& Symbol, long double Amount) {
  if (auto* frame = StakingStatistic()) frame->SetWallet(Symbol, Amount);
}

void FeedStakingBalance(TUICore& Shell, const std::string& Symbol, long double Amount) {
  if (auto* form = Existing<TStakingListForm>(Shell, TScreen::StakingList))
    form->SetStakingBalance(Symbol, Amount);
  if (auto* form = Existing<TStakingCreateForm>(Shell, TScreen::StakingCreate))
    form->SetStakingBalance(Symbol, Amount);
  if (auto* frame = StakingStatistic()) frame->SetStakingBalance(Symbol, Amount);
}

void FeedStakings(TUICore& Shell, const TStakings& Stakings) {
  if (auto* form = Existing<TStakingListForm>(Shell, TScreen::StakingList))
    form->DoUpdateStakings(Stakings);
  if (auto* frame = StakingStatistic()) frame->DoUpdateStakings(Stakings);
}

// The list form takes all four values, while the create form and the sheet take only the daily
// profit and the yield.
void FeedStakingProfit(TUICore& Shell, long double TotalProfit, long double DailyProfit,
                       long double APY, int32_t ProfitLeftDays) {
  if (auto* form = Existing<TStakingListForm>(Shell, TScreen::StakingList))
    form->DoUpdateStakingProfit(TotalProfit, DailyProfit, APY, ProfitLeftDays);
  if (auto* form = Existing<TStakingCreateForm>(Shell, TScreen::StakingCreate))
    form->DoUpdateStakingProfit(DailyProfit, APY);
  if (auto* frame = StakingStatistic()) frame->DoUpdateStakingProfit(DailyProfit, APY);
}

void DropStakingStatistic() {
  TStatisticSheet& sheet = Sheet();
  // The picker is copied out and the shared record emptied first, so anything that hiding sets off
  // already finds no sheet. deleteLater lets a handler of the picker that is still running finish;
  // the frame, created as its child, goes with it.
  QPointer<TPickerViewFrame> picker = sheet.Picker;
  sheet = {};
  if (picker) {
    picker->hide();
    picker->deleteLater();
  }
}

void TUICore::ShowStakingList() {
  if (auto* form = Make<TStakingListForm>(*this, TScreen::StakingList)) ShowForm(form, false);
}

void TUICore::ShowStakingCreate() {
  if (auto* form = Make<TStakingCreateForm>(*this, TScreen::StakingCreate)) ShowForm(form, false);
}

void TUICore::ShowStakingStatistic() {
  QWidget* form = CurrentForm();
  if (!form) return;
  TStatisticSheet& sheet = Sheet();
  // Checking the picker is enough, as the frame is created as its child. A new frame starts hidden
  // and becomes visible through ShowFrame.
  if (!sheet.Picker) {
    sheet.Picker = new TPickerViewFrame(form);
    sheet.Picker->setObjectName("StakingStatisticPicker");
    sheet.Frame = new TStakingStatisticFrame(sheet.Picker);
    sheet.Frame->hide();
  }
  sheet.Frame->DoShow();
  sheet.Picker->ShowFrame(form, sheet.Frame, true);
}

// Closes the picker but keeps the pointers, so as long as the widgets live the feeds still reach
// the frame and the next show reuses it.
void TUICore::HideStakingStatistic() {
  if (auto* picker = Sheet().Picker.data()) picker->Close();
}

// Has no effect while the create form does not exist; the choice is not remembered for later.
void TUICore::SetStakingSelectedMiner(int64_t ID) {
  if (auto* form = Existing<TStakingCreateForm>(*this, TScreen::StakingCreate))
    form->SetStakingMiner(ID);
}

void TUICore::SetStakingSelectedPeriod(int32_t Period) {
  if (auto* form = Existing<TStakingCreateForm>(*this, TScreen::StakingCreate))
    form->SetStakingPeriod(Period);
}

}  // namespace norvex::ui
