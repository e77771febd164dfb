// The staking list: the user's position in the staking token and one row per open stake, each
// with a stop button; and the bar that heads the staking screens.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/StakingTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;

namespace norvex::ui {

class TBackButton;
class TCaptionButton;
class TMainTabBarFrame;
class TStakeBar;
class TToolButton;
class TTouchAnimation;

using TWallNow = std::function<TDateTime()>;
// Local date and time as a TDateTime; the default clock of the list form.
TDateTime WallNow();

class TStakingNavigationBarFrame : public QWidget {
 public:
  explicit TStakingNavigationBarFrame(QWidget* Parent = nullptr);
  TBackButton* BackButton() const { return FBack; }

 private:
  TBackButton* FBack;
};

// One stake's row. It reports through three callbacks and never removes itself: the list decides
// about unstaking, layout and deletion. Once StartDispose has run there is no way back.
class TStakingItemFrame : public QWidget {
 public:
  explicit TStakingItemFrame(TWallNow Now, QWidget* Parent = nullptr);
  ~TStakingItemFrame() override;

  void SetStaking(const TStaking& Staking);
  // Slides the stop button in or out.
  void ShowActions(bool Show);
  // Fades the row out; the list lets it collapse and frees it at the end.
  void StartDispose();
  void FrameClick() { ShowActions(!FActionsShown); }
  void SetPlace(bool First, bool Last);
  double Fade() const { return FFade; }
  bool ActionsShown() const { return FActionsShown; }
  bool Disposing() const { return FDisposing; }
  // The key by which DoUpdateStakings finds the row again; SetStaking must run before it means
  // anything.
  int64_t StakeID() const { return FID; }
  QPushButton* StopButton() const { return FStop; }

  // Set by the list right after creation; each is tested before the call, so a row without them
  // still works.
  std::function<void(TStakingItemFrame*)> FOnRemoveAction;
  std::function<void(TStakingItemFrame*)> FOnHideProcess;
  std::function<void(TStakingItemFrame*)> FOnHideFinish;

  static constexpr int kStopWidth = 50;
  static constexpr int kSlideMs = 200;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void PlaceStop(double Width);

  // Asked for the time in SetStaking alone, so a row turns late at the next update, not by itself.
  TWallNow FNow;
  int64_t FID = 0;
  QWidget* FCard;
  QLabel* FNumber;
  QLabel* FAmount;
  QLabel* FProfit;
  QLabel* FEnd;
  QLabel* FYield;
  QWidget* FLine;
  QPushButton* FStop;
  // Created without a Qt parent and owned here; the row's destructor frees them, which ends a
  // running slide or fade.
  std::unique_ptr<QVariantAnimation> FSlide;
  std::unique_ptr<QVariantAnimation> FFadeOut;
  // The current width in the slide, from 0 to kStopWidth, kept for the next resize.
  double FStopWidth = 0;
  // From 1 down to 0; serves as the opacity and as the factor on the row's height in the list.
  double FFade = 1;
  bool FActionsShown = false;
  bool FDisposing = false;
};

class TStakingListForm : public TBaseForm, public IWalletBalanceScreen {
 public:
  // Now is passed on to each row the form creates, where it decides whether a stake is late.
  explicit TStakingListForm(QWidget* Parent = nullptr, TWallNow Now = WallNow);
  ~TStakingListForm() override;

  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  void SetStakingBalance(const std::string& Symbol, long double Amount);
  void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit, long double APY,
                             int32_t ProfitLeftDays);
  void DoUpdateStakings(const TStakings& Stakings);

  // Builds a new vector on each call; the pointers in it can dangle after the next
  // DoUpdateStakings or a finished fade.
  std::vector<TStakingItemFrame*> Rows() const;
  QWidget* StakingList() const { return FList; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void LayoutRows();
  void SummaryRefresh();
  void Unstake(TStakingItemFrame* Row);
  TStakingItemFrame* RowAt(int Y) const;

  TWallNow FNow;
  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  long double FTotalProfit = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  int32_t FProfitLeftDays = 0;
  // True while DoUpdateStakings rearranges the rows; LayoutRows returns at once then.
  bool FUpdating = false;
  QScrollArea* FBox;
  QWidget* FList;
  QLabel* FShare;
  QLabel* FBalance;
  QLabel* FYield;
  QLabel* FDaily;
  QLabel* FLeft;
  QLabel* FTotal;
  QLabel* FCount;
  TStakeBar* FBar;
  TCaptionButton* FStart;
  std::unique_ptr<TTouchAnimation> FAni;
  // The row under the last press. QPointer turns null when the row is deleted, so an update
  // between press and release leaves no dangling pointer.
  QPointer<TStakingItemFrame> FClickItem;
};

}  // namespace norvex::ui
