/*
 * Builds the form that creates a stake, together with the two sheets that pick a miner and a
 * period. Balance, staked amount and profit arrive through setters, each of which stores its value
 * and calls EstimatesRefresh, so they may come in any order. The chosen amount lives in FValue,
 * which the slider, the MAX button and typing all change and SliderRefresh clamps to the range.
 * Send, however, reads the three edits and not FValue, so code that sets FValue must also call
 * AmountTextRefresh, unless the change came from the edit itself.
 */
#include "ui/staking/StakingCreateForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/ConvertError.h"
#include "lib/NumberFormat.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/staking/AmountSlider.h"
#include "ui/staking/StakingListForm.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// Passed to the formatter when FValue is written into the amount edit, the text that Send later
// parses.
constexpr uint8_t kAmountDigits = 10;
// Written into the period edit each time the form is shown; Send converts the months to days.
constexpr int32_t kDefaultMonths = 12;
// The stake's days are a 32-bit count: a longer or negative period would wrap or go negative.
constexpr int64_t kMaxMonths = INT32_MAX / 31;
// The sheets leave this much of the form above them.
constexpr int kSheetTopGap = 109;
// The edit buttons are their labels' width plus this.
constexpr int kEditButtonExtra = 40;
constexpr const char* kNoRate = "USD rate is not available";
constexpr const char* kDownMark = "\u25BC";

// The date source used when the constructor is given no other; passing one in makes the day count
// independent of the system clock.
QDate SystemToday() {
  return QDate::currentDate();
}

// An edit with its button at the right.
QWidget* EditRow(QWidget* Parent, QLineEdit* Edit, QWidget* Button) {
  auto* row = new QWidget(Parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  Edit->setParent(row);
  Button->setParent(row);
  layout->addWidget(Edit, 1);
  layout->addWidget(Button);
  return row;
}

// A picker button: a caption and the down mark.
TCaptionButton* PickButton(const char* Name, const char* CaptionName, const char* MarkName,
                           const std::string& Caption, QWidget* Parent) {
  auto* button = new TCaptionButton(Name, CaptionName, Parent);
  button->SetCaption(Caption);
  button->Caption()->setWordWrap(false);
  auto* mark = MakeLabel(button, MarkName, false);
  mark->setText(Q(kDownMark));
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  button->layout()->addWidget(mark);
  Style::set(button, "variant", "secondary");
  // Measured after the caption is set and its wrapping turned off, since both change the size
  // hint. The extra leaves room for the mark beside the caption.
  button->setMinimumWidth(button->Caption()->sizeHint().width() + kEditButtonExtra);
  return button;
}
}  // namespace

// PluralForm chooses among three texts: form 1 takes 1018, form 2 takes 1016 and every other
// result takes 1017. The number always stands before the word.
std::string MonthsText(int32_t Months) {
  const int32_t form = PluralForm(Months);
  const int32_t id = form == 1 ? 1018 : form == 2 ? 1016 : 1017;
  return std::to_string(Months) + " " + GetText(id);
}

// Lays out a closing bar, a header and a scrolling list that starts without rows; SetEntries fills
// it. FList is made without a parent because setWidget hands it to the scroll area, which then
// owns it.
TStakingPickFrame::TStakingPickFrame(const char* Name, const char* ListName, int HeaderTextId,
                                     QWidget* Parent)
    : QWidget(Parent) {
  setObjectName(Name);
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "bar");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  FBar = new TClosedBarFrame(this);
  FBar->setObjectName("ClosedBar");
  auto* header = MakeLabel(this, "HeaderText");
  header->setText(Q(GetText(HeaderTextId)));
  Style::set(header, "type", "headline");
  auto* box = new QScrollArea(this);
  box->setObjectName("VertScrollBox");
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList = new QWidget;
  FList->setObjectName(ListName);
  FListColumn = new QVBoxLayout(FList);
  FListColumn->setSpacing(0);
  // This stretch stays the last item of the column and pushes the rows to the top; SetEntries
  // inserts its rows before it.
  FListColumn->addStretch();
  box->setWidget(FList);
  column->addWidget(FBar);
  column->addWidget(header);
  column->addWidget(box, 1);
}

// Rebuilds the whole list on each call. The old rows are deleted at once, not later, so this must
// not be called from a row's own click handler. Deleting them also takes them out of the layout,
// which leaves the stretch as the only item and makes the insert positions start at 0 again.
void TStakingPickFrame::SetEntries(const std::vector<int64_t>& Entries, const char* RowName,
                                   const std::function<std::string(int64_t)>& Text,
                                   const std::function<void(int64_t)>& Choose) {
  for (QPushButton* row : FRows) delete row;
  FRows.clear();
  FList->setVisible(!Entries.empty());
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    const int64_t entry = Entries[i];
    // The entry is part of the object name: "MinerItemFrame" with entry 7 gives "MinerItemFrame7".
    // Equal entries would give rows of equal names.
    const std::string name = RowName + std::to_string(entry);
    auto* row = new TCaptionButton(name.c_str(), "", FList);
    row->SetCaption(Text(entry));
    row->setFixedHeight(kRowHeight);
    const bool first = i == 0;
    const bool last = i + 1 == Entries.size();
    // The rows look like one rounded block: a single entry gets "all", while three entries get
    // "top", "none" and "bottom". The last row has no separator under it.
    Style::set(row, "corners", first && last ? "all" : first ? "top" : last ? "bottom" : "none");
    Style::set(row, "separator", last ? "none" : "line");
    Style::set(row, "variant", "pickRow");
    // Choose and entry are captured by value because the click comes long after this call, when
    // the caller's function object may be gone.
    QObject::connect(row, &QPushButton::clicked, [Choose, entry] { Choose(entry); });
    FListColumn->insertWidget(static_cast<int>(i), row);
    FRows.push_back(row);
  }
}

TStakingSelectMinerFrame::TStakingSelectMinerFrame(QWidget* Parent)
    : TStakingPickFrame("SelectMinerFrame", "MinersListLayout", 994, Parent) {}

// A tap does not touch the form directly; it reports the id to the shell. Without a shell the tap
// does nothing.
void TStakingSelectMinerFrame::SetMiners(const TMiners& Miners) {
  SetEntries(
      Miners, "MinerItemFrame", [](int64_t ID) { return "ID = " + std::to_string(ID); },
      [](int64_t ID) {
        if (auto ui = norvex::UI) ui->SetStakingSelectedMiner(ID);
      });
}

TStakingSelectMonthsFrame::TStakingSelectMonthsFrame(QWidget* Parent)
    : TStakingPickFrame("SelectPeriodFrame", "PeriodsListLayout", 1019, Parent) {}

// The periods are copied into 64-bit values only because SetEntries is shared with the miner ids;
// both lambdas cast them back to the 32-bit count.
void TStakingSelectMonthsFrame::SetPeriods(const TStakingPeriods& Periods) {
  SetEntries(
      std::vector<int64_t>(Periods.begin(), Periods.end()), "PeriodItemFrame",
      [](int64_t Months) { return MonthsText(static_cast<int32_t>(Months)); },
      [](int64_t Months) {
        if (auto ui = norvex::UI) ui->SetStakingSelectedPeriod(static_cast<int32_t>(Months));
      });
}

// An empty Today falls back to the system date, so Send can call FToday without testing it. The
// widgets are built first, then the handlers are connected, and the core is asked for data last,
// because the refresh methods write to the labels, the edit and the slider.
TStakingCreateForm::TStakingCreateForm(QWidget* Parent, TToday Today)
    : TBaseForm(Parent), FToday(Today ? std::move(Today) : TToday(SystemToday)) {
  auto* layout = MakeFormLayout(this, "StakingCreateForm");
  auto* bar = new TStakingNavigationBarFrame(this);
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  QWidget* content = body.Content;
  // Read this early because the title and the notices below are formatted with the symbol. Without
  // a core it keeps its initial value.
  WithCore([&](IAppCore& core) { FSymbol = core.GetStakingSymbol(); });

  auto* title = MakeLabel(content, "Label1");
  title->setText(Q(GetTextFmt(Text::Staking613, {FSymbol})));
  Style::set(title, "type", "title");
  auto* earn = MakeLabel(content, "Label2");
  earn->setText(Q(GetTextFmt(Text::EarnNorvex, {FSymbol})));
  auto* notice = MakeLabel(content, "CaptionLabel");
  notice->setText(
      Q(GetTextFmt(Text::AMinimumBalanceOf, {StakeAmountText(FSymbol, true, kMinimumStake)})));
  Style::set(notice, "tone", "text2");

  auto* balanceCard = MakeCard(content, "BalanceRectangle");
  auto* balanceColumn = new QVBoxLayout(balanceCard);
  auto* balanceCaption = MakeLabel(balanceCard, "Label3");
  balanceCaption->setText(Q(GetText(Text::MyBalance)));
  Style::set(balanceCaption, "tone", "text2");
  FBalance = MakeLabel(balanceCard, "Label4");
  Style::set(FBalance, "type", "amountL");
  FDollars = MakeLabel(balanceCard, "Label5");
  Style::set(FDollars, "tone", "text2");
  balanceColumn->addWidget(balanceCaption);
  balanceColumn->addWidget(FBalance);
  balanceColumn->addWidget(FDollars);

  auto* amountCaption = MakeLabel(content, "Label6");
  amountCaption->setText(Q(GetText(Text::StakingAmount)));
  FAmountEdit = MakeEdit(content, "AmountEdit");
  FAmountEdit->setPlaceholderText(Q(GetText(Text::EnterAmount)));
  auto* max = new TCaptionButton("Rectangle1", "MaxLabel", content);
  max->SetCaption("MAX");
  max->Caption()->setWordWrap(false);
  max->FitToCaption(kEditButtonExtra);
  Style::set(max, "variant", "secondary");
  QWidget* amountRow = EditRow(content, FAmountEdit, max);

  FSlider = new TAmountSlider("Layout4", content);
  auto* ends = new QHBoxLayout;
  FRangeFrom = MakeLabel(content, "Label8", false);
  FRangeTo = MakeLabel(content, "Label9", false);
  FRangeTo->setAlignment(Qt::AlignRight);
  for (QLabel* end : {FRangeFrom, FRangeTo}) Style::set(end, "tone", "text2");
  ends->addWidget(FRangeFrom);
  ends->addWidget(FRangeTo);
  FChosen = MakeLabel(content, "Label10", false);
  Style::set(FChosen, "type", "headline");

  auto* estimates = MakeCard(content, "EstimatesRectangle");
  auto* grid = new QGridLayout(estimates);
  FYield = MakeLabel(estimates, "Label11", false);
  Style::set(FYield, "tone", "up");
  auto* dailyCaption = MakeLabel(estimates, "Label12");
  dailyCaption->setText(Q(GetText(Text::DailyProfit) + ":"));
  FDaily = MakeLabel(estimates, "Label13", false);
  auto* paymentsCaption = MakeLabel(estimates, "Label14");
  paymentsCaption->setText(Q(GetText(Text::Payments)));
  auto* payments = MakeLabel(estimates, "Label15");
  payments->setText(Q(GetText(Text::EveryDay)));
  for (QLabel* value : {FDaily, payments}) value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* name : {dailyCaption, paymentsCaption}) Style::set(name, "tone", "text2");
  grid->addWidget(FYield, 0, 0, 1, 2);
  grid->addWidget(dailyCaption, 1, 0);
  grid->addWidget(FDaily, 1, 1);
  grid->addWidget(paymentsCaption, 2, 0);
  grid->addWidget(payments, 2, 1);
  grid->setColumnStretch(0, 1);

  auto* delegateCaption = MakeLabel(content, "Label16");
  delegateCaption->setText(Q(GetText(Text::DelegateAccount)));
  FDelegateEdit = MakeEdit(content, "DelegateEdit");
  FDelegateEdit->setPlaceholderText(Q(GetText(Text::AccountID)));
  auto* miners =
      PickButton("MinerRectangle", "MinerLabel", "DownText", GetText(Text::Miners), content);
  QWidget* delegateRow = EditRow(content, FDelegateEdit, miners);
  delegateRow->setObjectName("MinerEditButton");

  auto* periodCaption = MakeLabel(content, "StakingPeriodLabel");
  periodCaption->setText(Q(GetText(Text::StakingPeriod)));
  FPeriodEdit = MakeEdit(content, "StakingPeriodEdit");
  FPeriodEdit->setPlaceholderText(Q(GetText(Text::StakingPeriod)));
  auto* months = PickButton("MonthsRectangle", "MonthsLabel", "MonthsDownText",
                            GetText(Text::Months), content);
  QWidget* periodRow = EditRow(content, FPeriodEdit, months);
  periodRow->setObjectName("MonthsEditButton");

  FStart = new TCaptionButton("StartWorkRectangle", "StartWorkLabel", content);
  FStart->SetCaption(GetText(Text::AddNewDeposit));
  Style::set(FStart, "variant", "primary");

  for (QWidget* w : std::initializer_list<QWidget*>{title, earn, notice, balanceCard, amountCaption,
                                                    amountRow, FSlider})
    body.Column->addWidget(w);
  body.Column->addLayout(ends);
  for (QWidget* w : std::initializer_list<QWidget*>{FChosen, estimates, delegateCaption,
                                                    delegateRow, periodCaption, periodRow, FStart})
    body.Column->addWidget(w);
  body.Column->addStretch();
  auto* tabs = new TMainTabBarFrame(this);
  tabs->setObjectName("TabBar");
  tabs->SetActiveTab(0);
  layout->addWidget(tabs);

  // The sheets are children of the form but are not added to its layout, so they take no room in
  // the column and can lie over it.
  FMinerSheet = new TPickerViewFrame(this);
  FMinerSheet->setObjectName("PickerFrameForMinerSelect");
  FPeriodSheet = new TPickerViewFrame(this);
  FPeriodSheet->setObjectName("PickerFrameForPeriodSelect");
  FSelectMiner = new TStakingSelectMinerFrame(FMinerSheet);
  FSelectPeriod = new TStakingSelectMonthsFrame(FPeriodSheet);
  FSelectMiner->hide();
  FSelectPeriod->hide();
  FSelectMiner->ClosedBar()->BackButton()->OnClick = [this] { FMinerSheet->Close(); };
  FSelectPeriod->ClosedBar()->BackButton()->OnClick = [this] { FPeriodSheet->Close(); };

  FSlider->OnPointer = [this](double X) { SliderPointer(X); };
  FSlider->OnStep = [this](int Direction) { SliderStep(Direction); };
  FSlider->OnResized = [this] { SliderRefresh(); };
  // textEdited is emitted for the user's typing and not for setText, so an amount written by the
  // slider or the MAX button does not come back through AmountChanged.
  FAmountHandler = connect(FAmountEdit, &QLineEdit::textEdited, [this] { AmountChanged(); });
  // Takes the range's end, which is the balance less what is already staked, and then follows the
  // same two steps as a slider move.
  connect(max, &QPushButton::clicked, [this] {
    FValue = FRangeEnd;
    SliderRefresh();
    AmountTextRefresh();
  });
  connect(miners, &QPushButton::clicked, [this] { OpenMiners(); });
  connect(months, &QPushButton::clicked, [this] { OpenPeriods(); });
  // Send throws on a period it cannot use, and Qt does not support exceptions that leave a slot,
  // so this connection goes through GuardSlot.
  connect(FStart, &QPushButton::clicked, GuardSlot([this] { Send(); }));

  // The symbol is stored before the updates are requested, since SetWallet and SetStakingBalance
  // drop values for any other symbol. The miners and periods are read once here and kept for the
  // pickers.
  WithCore([&](IAppCore& core) {
    FSymbol = core.GetStakingSymbol();
    core.DoUpdateWallets();
    core.DoUpdateStakings();
    FMiners = core.GetMiners();
    FPeriods = core.GetStakingPeriods();
  });
  // Fills the labels even if no value has arrived, so the form opens with its starting figures and
  // not with blank labels.
  EstimatesRefresh();
}

TStakingCreateForm::~TStakingCreateForm() = default;

// The two unnamed strings are not used. With a balance of 500 and 120 staked the range ends at
// 380; if the 120 came first, the balance was still 0 and the end was held at 0 until this call.
void TStakingCreateForm::SetWallet(const std::string& Symbol, const std::string&,
                                   const std::string&, long double Amount) {
  if (Symbol != FSymbol) return;
  FAmount = Amount;
  FRangeStart = 0;
  // The staked amount may arrive first: the range never ends below its start.
  FRangeEnd = std::max<long double>(0, FAmount - FStakingAmount);
  EstimatesRefresh();
}

// Mirrors SetWallet: both recompute the end from the two stored amounts, so the range comes out
// the same whichever arrives last.
void TStakingCreateForm::SetStakingBalance(const std::string& Symbol, long double Amount) {
  if (Symbol != FSymbol) return;
  FStakingAmount = Amount;
  FRangeStart = 0;
  FRangeEnd = std::max<long double>(0, FAmount - FStakingAmount);
  EstimatesRefresh();
}

void TStakingCreateForm::DoUpdateStakingProfit(long double DailyProfit, long double APY) {
  FDailyProfit = DailyProfit;
  FAPY = APY;
  EstimatesRefresh();
}

// The edit is the only place where the choice is kept: Send reads the id back from its text, and
// the user may still overtype it.
void TStakingCreateForm::SetStakingMiner(int64_t ID) {
  FDelegateEdit->setText(QString::number(ID));
  FMinerSheet->Close();
}

void TStakingCreateForm::SetStakingPeriod(int32_t Period) {
  FPeriodEdit->setText(QString::number(Period));
  FPeriodSheet->Close();
}

// Rewrites every figure from the stored fields and ends in SliderRefresh, because a changed range
// can move the chosen amount. The amount edit is left alone, so a balance update does not disturb
// someone who is typing.
void TStakingCreateForm::EstimatesRefresh() {
  FBalance->setText(Q(StakeAmountText(FSymbol, true, FAmount)));
  // Without a core the rate is 0, which leads to the same "not available" text as a rate the core
  // reports as 0.
  const long double rate =
      CoreOr<long double>(0, [&](IAppCore& core) { return core.GetRate(FSymbol, "USD"); });
  FDollars->setText(Q(rate > 0 ? FormatDollars(FAmount * rate) : std::string(kNoRate)));
  FRangeFrom->setText(Q(StakeAmountText(FSymbol, true, FRangeStart)));
  FRangeTo->setText(Q(StakeAmountText(FSymbol, true, FRangeEnd)));
  FYield->setText(Q(FormatApy(FAPY)));
  FDaily->setText(Q("+ " + StakeAmountText(FSymbol, true, FDailyProfit)));
  SliderRefresh();
}

// The one place that clamps FValue, so callers may set it freely beforehand. The slider's width is
// read anew each time, which lets the same value get a new fill after a resize.
void TStakingCreateForm::SliderRefresh() {
  FValue = ClampToRange(FValue, FRangeStart, FRangeEnd);
  FSlider->SetFillWidth(SliderFillWidth(FValue, FSlider->width(), FRangeStart, FRangeEnd));
  FChosen->setText(Q(StakeAmountText(FSymbol, true, FValue)));
}

// Shows FValue with the cursor at the end and nothing selected. The blocker keeps the edit's
// signals silent while its text is replaced from code.
void TStakingCreateForm::AmountTextRefresh() {
  const QSignalBlocker block(FAmountEdit);
  FAmountEdit->setText(Q(FloatToStrDigitsLocal(FValue, kAmountDigits)));
  FAmountEdit->setCursorPosition(static_cast<int>(FAmountEdit->text().size()));
  FAmountEdit->deselect();
}

// SliderRefresh comes first because it clamps FValue; the edit then shows the clamped amount.
void TStakingCreateForm::SliderPointer(double X) {
  FValue = SliderValueAt(X, FSlider->width(), FRangeStart, FRangeEnd);
  SliderRefresh();
  AmountTextRefresh();
}

void TStakingCreateForm::SliderStep(int Direction) {
  FValue = SliderKeyStep(FValue, Direction, FRangeStart, FRangeEnd, kKeySteps);
  SliderRefresh();
  AmountTextRefresh();
}

// Text that is not a number counts as the range's start. The edit is not rewritten, since that
// would replace a half-typed number and move the cursor under the user's hands.
void TStakingCreateForm::AmountChanged() {
  FValue = ParseFloatDef(FAmountEdit->text().toStdString(), FRangeStart);
  SliderRefresh();
}

void TStakingCreateForm::Send() {
  const long double amount = ParseFloat(FAmountEdit->text().toStdString());
  // An unreadable delegate is sent as 0, whereas an unreadable period stops the sending below.
  const int64_t delegate = ParseWhole(FDelegateEdit->text().toStdString()).value_or(0);
  const auto months = ParseWhole(FPeriodEdit->text().toStdString());
  // The limit is 2147483647 / 31 = 69273666 months, which at 31 days each makes 2147483646 days
  // and still fits. One month more is refused, as are negative and unreadable values; 0 is let
  // through. The check must come before the cast to 32 bits.
  if (!months || *months < 0 || *months > kMaxMonths)
    throw EConvertError("'" + FPeriodEdit->text().toStdString() + "' is not a valid integer value");
  // The day count depends on the date the form's own source gives at the moment of sending, not on
  // when the form was opened.
  const int32_t days = DaysInMonths(FToday(), static_cast<int32_t>(*months));
  // Stays false when the lambda does not run or does not get past DoStakeToken. The form is then
  // left open with its input, and only a request that was handed over leads back to the previous
  // screen.
  bool sent = false;
  WithCore([&](IAppCore& core) {
    core.DoStakeToken(FSymbol, delegate, days, amount);
    sent = true;
  });
  if (!sent) return;
  if (auto ui = norvex::UI) ui->Backward();
}

// An empty list opens no sheet. Otherwise the rows are built and the frame is sized before it is
// shown, so it does not appear with old rows or an old height.
void TStakingCreateForm::OpenMiners() {
  if (FMiners.empty()) return;
  FSelectMiner->SetMiners(FMiners);
  SizeSheets();
  FMinerSheet->ShowFrame(this, FSelectMiner, false);
}

void TStakingCreateForm::OpenPeriods() {
  if (FPeriods.empty()) return;
  FSelectPeriod->SetPeriods(FPeriods);
  SizeSheets();
  FPeriodSheet->ShowFrame(this, FSelectPeriod, false);
}

// Each frame is as high as its rows and its chrome need, but leaves the gap above it. In a form
// 600 high the limit is 491, and longer lists scroll; in one 100 high the limit would be -9, so
// the height becomes 0.
void TStakingCreateForm::SizeSheets() {
  for (TStakingPickFrame* frame :
       std::initializer_list<TStakingPickFrame*>{FSelectMiner, FSelectPeriod}) {
    const std::size_t n = frame == FSelectMiner ? FMiners.size() : FPeriods.size();
    const int wanted =
        static_cast<int>(n) * TStakingPickFrame::kRowHeight + TStakingPickFrame::kChrome;
    frame->setFixedHeight(std::max(0, std::min(wanted, height() - kSheetTopGap)));
  }
}

// Starts the form over at each show: the amount returns to the range's start, open sheets are
// closed, and the delegate becomes the first miner, or 1 when there are none. Input from an
// earlier visit is not kept.
void TStakingCreateForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  FValue = FRangeStart;
  SliderRefresh();
  AmountTextRefresh();
  FMinerSheet->Close();
  FPeriodSheet->Close();
  FDelegateEdit->setText(FMiners.empty() ? QStringLiteral("1") : QString::number(FMiners.front()));
  FPeriodEdit->setText(QString::number(kDefaultMonths));
}

// Closing the sheets here keeps one from staying open on a hidden form.
void TStakingCreateForm::hideEvent(QHideEvent* Event) {
  FMinerSheet->Close();
  FPeriodSheet->Close();
  TBaseForm::hideEvent(Event);
}

// The limit in SizeSheets depends on the form's height, so it is applied again here. The slider
// needs no call, as it reports its own resize through OnResized.
void TStakingCreateForm::resizeEvent(QResizeEvent* Event) {
  TBaseForm::resizeEvent(Event);
  SizeSheets();
}

// Enter goes through the button's click and not straight to Send, so it takes the same guarded
// path as a tap and does nothing while the button is disabled.
void TStakingCreateForm::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FStart->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
