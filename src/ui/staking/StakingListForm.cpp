/*
 * Shows the user's staking position and a row for each stake still open, and lets the user stop
 * one. Figures arrive through the setters and DoUpdateStakings and end up in SummaryRefresh, for
 * the stakes by way of LayoutRows. An event filter on the list turns a press and release on the
 * same row into FrameClick, which slides the stop button in or out. The stop button leads through
 * Unstake to the core and starts the row's fade; the row's callbacks then close the gap step by
 * step and free the row.
 */
#include "ui/staking/StakingListForm.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "app/AppRefs.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/staking/StakingHomeFrames.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/DateText.h"

namespace norvex::ui {

namespace {
// A stake without a term of its own is late after this many days.
constexpr int32_t kDefaultTermDays = 90;
constexpr int kLineInset = 10;
constexpr int kLineHeight = 1;
const QDate kDateEpoch(1899, 12, 30);

// The floor drops the time of day, so 45000.75 gives the date of day 45000, 15 March 2023.
std::string ShortDate(TDateTime Value) {
  return FormatShortDate(kDateEpoch.addDays(static_cast<qint64>(std::floor(Value)))).toStdString();
}
}  // namespace

// Reads the clock once, so date and time belong to the same moment even around midnight. A day has
// 86400000 milliseconds, so 18:00 adds 0.75.
TDateTime WallNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(kDateEpoch.daysTo(now.date())) +
         now.time().msecsSinceStartOfDay() / 86400000.0;
}

TStakingNavigationBarFrame::TStakingNavigationBarFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("NavigationBar");
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  FBack = new TBackButton(this);
  FBack->setObjectName("BackButton");
  auto* logo = new QWidget(this);
  logo->setObjectName("Panel1");
  auto* menu = new TToolButton(this);
  menu->setObjectName("MenuLayout");
  menu->SetImageName("menu");
  menu->Image()->setObjectName("MenuPath");
  menu->OnClick = [this] {
    // Whatever field holds the keyboard focus gives it up before the quick access opens; the
    // window may have no focused widget.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    if (auto ui = norvex::UI) ui->ShowQuickAccess();
  };
  row->addWidget(FBack);
  row->addWidget(logo, 1);
  row->addWidget(menu);
}

// A row is normally born without a parent; DoUpdateStakings adopts it once the order of the rows
// is settled.
TStakingItemFrame::TStakingItemFrame(TWallNow Now, QWidget* Parent)
    : QWidget(Parent),
      FNow(std::move(Now)),
      FSlide(std::make_unique<QVariantAnimation>()),
      FFadeOut(std::make_unique<QVariantAnimation>()) {
  setObjectName("StakingItemFrame");
  FCard = MakeCard(this, "Rectangle1");
  // Mouse events skip the card and its labels and reach the row, which does not handle them, so Qt
  // passes them up to the list, where the form's event filter waits.
  FCard->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* grid = new QGridLayout(FCard);
  FNumber = MakeLabel(FCard, "Label4", false);
  FAmount = MakeLabel(FCard, "Label12");
  FProfit = MakeLabel(FCard, "Label13");
  FEnd = MakeLabel(FCard, "Label2");
  Style::set(FEnd, "tone", "text2");
  auto* badge = new QWidget(FCard);
  badge->setObjectName("Rectangle2");
  badge->setAttribute(Qt::WA_StyledBackground);
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(kLineInset / 2, 0, kLineInset / 2, 0);
  FYield = MakeLabel(badge, "Label1", false);
  badgeRow->addWidget(FYield);
  grid->addWidget(FNumber, 0, 0);
  grid->addWidget(FAmount, 0, 1);
  grid->addWidget(badge, 0, 2, Qt::AlignRight);
  grid->addWidget(FProfit, 1, 1, 1, 2);
  grid->addWidget(FEnd, 2, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  FLine = new QWidget(this);
  FLine->setObjectName("Line");
  FLine->setAttribute(Qt::WA_StyledBackground);
  FStop = new QPushButton(this);
  FStop->setObjectName("Rectangle3");
  FStop->setAccessibleName(Q(GetText(Text::StopStaking)));
  FStop->setCursor(Qt::PointingHandCursor);
  FStop->hide();
  connect(FStop, &QPushButton::clicked, [this] {
    if (FOnRemoveAction) FOnRemoveAction(this);
  });
  FSlide->setDuration(kSlideMs);
  FSlide->setStartValue(0.0);
  FSlide->setEndValue(static_cast<double>(kStopWidth));
  // The slide drives the geometry directly: each value from 0 to kStopWidth is the current width
  // of the stop button.
  QObject::connect(FSlide.get(), &QVariantAnimation::valueChanged,
                   [this](const QVariant& V) { PlaceStop(V.toDouble()); });
  FFadeOut->setDuration(kSlideMs);
  FFadeOut->setStartValue(1.0);
  FFadeOut->setEndValue(0.0);
  QObject::connect(FFadeOut.get(), &QVariantAnimation::valueChanged, [this](const QVariant& V) {
    // Stored before the callback runs, because LayoutRows reads it through Fade() to shrink the
    // row's space.
    FFade = V.toDouble();
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
      effect->setOpacity(FFade);
    if (FOnHideProcess) FOnHideProcess(this);
  });
  QObject::connect(FFadeOut.get(), &QVariantAnimation::finished, [this] {
    // Sets the end value exactly, then lets the list remove the row; the callback must come last,
    // as it gives the row up for deletion.
    FFade = 0;
    if (FOnHideFinish) FOnHideFinish(this);
  });
}

// Defined here because the header just forward-declares QVariantAnimation, and unique_ptr needs
// the complete type to delete it.
TStakingItemFrame::~TStakingItemFrame() = default;

// Also runs on rows kept from an earlier update, so it rewrites the texts and leaves the slide and
// the fade as they are.
void TStakingItemFrame::SetStaking(const TStaking& Staking) {
  FID = Staking.ID;
  FNumber->setText(Q("#" + std::to_string(Staking.Num)));
  FAmount->setText(Q(StakeAmountText(Staking.Symbol, true, Staking.Amount) + " (" +
                     std::to_string(Staking.DelegateAccountID) + ")"));
  FYield->setText(Q(FormatApy(Staking.APY)));
  FProfit->setText(
      Q(GetText(Text::Profit) + ": + " + StakeAmountText(Staking.Symbol, true, Staking.Profit)));
  // A term of 0 means none was set, and 90 days are used for the lateness check.
  const int32_t term = Staking.StakeDays == 0 ? kDefaultTermDays : Staking.StakeDays;
  // Whole days held: 90.9 days count as 90 and are still within a 90 day term, 91.0 are over it.
  const auto held = static_cast<int64_t>(std::trunc(FNow() - Staking.StakeDate));
  Style::set(FProfit, "stakeTerm", held > term ? "over" : "within");
  FEnd->setText(Q(GetText(Text::To1020) + " " + ShortDate(Staking.StakeDate + Staking.StakeDays)));
}

void TStakingItemFrame::ShowActions(bool Show) {
  // A repeated request for a state already reached does nothing, so the button does not slide
  // again.
  if (Show == FActionsShown && FSlide->state() != QAbstractAnimation::Running) return;
  FActionsShown = Show;
  FSlide->stop();
  // After the stop, start() begins at the far end of the chosen direction: forward runs from 0 to
  // 50, backward from 50 to 0.
  FSlide->setDirection(Show ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  FSlide->start();
}

void TStakingItemFrame::StartDispose() {
  // A second call would replace the effect and restart the fade.
  if (FDisposing) return;
  FDisposing = true;
  FStop->setEnabled(false);
  // Only while it fades: an effect on every row would cost each paint an offscreen pass.
  setGraphicsEffect(new QGraphicsOpacityEffect(this));
  // Started after the effect is installed, so the value handler finds an effect to set.
  FFadeOut->start();
}

// Rounds the outer corners of the list as a whole. A single row is both first and last and gets
// all four; the stop button sits at the right edge and so takes just the right-hand ones. The last
// row has no line below it.
void TStakingItemFrame::SetPlace(bool First, bool Last) {
  const char* corners = First && Last ? "all" : First ? "top" : Last ? "bottom" : "none";
  Style::set(FCard, "corners", corners);
  Style::set(FStop, "corners",
             First && Last ? "right"
             : First       ? "topRight"
             : Last        ? "bottomRight"
                           : "none");
  FLine->setVisible(!Last);
}

void TStakingItemFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Uses the remembered width, so a resize in mid-slide or with the button open keeps the button
  // where it is.
  PlaceStop(FStopWidth);
}

// Splits the row between card and stop button. At 300 by 61 pixels and a Width of 50, the card
// gets 250 by 60, the button starts at x 250, and the line lies at y 60 from x 10 with a width of
// 230.
void TStakingItemFrame::PlaceStop(double Width) {
  FStopWidth = Width;
  const int stop = static_cast<int>(std::lround(Width));
  const int h = height() - kLineHeight;
  FCard->setGeometry(0, 0, width() - stop, h);
  // The lower limit keeps the line's width from going negative while the row is still very narrow.
  FLine->setGeometry(kLineInset, h, std::max(0, width() - stop - 2 * kLineInset), kLineHeight);
  FStop->setGeometry(width() - stop, 0, stop, h);
  FStop->setVisible(stop > 0);
}

TStakingListForm::TStakingListForm(QWidget* Parent, TWallNow Now)
    : TBaseForm(Parent), FNow(std::move(Now)), FAni(std::make_unique<TTouchAnimation>()) {
  auto* layout = MakeFormLayout(this, "StakingListForm");
  auto* bar = new TStakingNavigationBarFrame(this);
  bar->BackButton()->hide();
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  // Read before the caption is built and before any update: the caption shows the symbol, and
  // SetWallet and SetStakingBalance compare against it.
  WithCore([&](IAppCore& core) { FSymbol = core.GetStakingSymbol(); });
  auto* caption = MakeLabel(body.Content, "CaptionLabel");
  caption->setText(Q(GetTextFmt(Text::Staking613, {FSymbol})));
  Style::set(caption, "type", "title");
  auto* top = MakeCard(body.Content, "TopMiddleRectangle");
  auto* grid = new QGridLayout(top);
  FShare = MakeLabel(top, "Label8", false);
  Style::set(FShare, "type", "headline");
  FBalance = MakeLabel(top, "Label3");
  FYield = MakeLabel(top, "Label4", false);
  Style::set(FYield, "tone", "up");
  FBar = new TStakeBar("Rectangle2", "Rectangle3", top);
  // Adds one caption and value line to the grid and returns the value label, which SummaryRefresh
  // fills later.
  auto pair = [&](int Row, const char* CaptionName, const char* ValueName,
                  const std::string& Text) {
    auto* name = MakeLabel(top, CaptionName);
    name->setText(Q(Text));
    Style::set(name, "tone", "text2");
    auto* value = MakeLabel(top, ValueName, false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(name, Row, 0);
    grid->addWidget(value, Row, 1);
    return value;
  };
  grid->addWidget(FShare, 0, 0);
  grid->addWidget(FYield, 0, 1, Qt::AlignRight);
  grid->addWidget(FBalance, 1, 0, 1, 2);
  grid->addWidget(FBar, 2, 0, 1, 2);
  FDaily = pair(3, "Label12", "Label13", GetText(Text::DailyProfit) + ":");
  FLeft = pair(4, "Label14", "Label15", GetText(Text::LeftForPayment));
  FTotal = pair(5, "Label1", "Label2", GetText(Text::TotalProfit) + ":");
  FCount = pair(6, "Label6", "Label7", GetText(Text::StackingCount));
  grid->setColumnStretch(0, 1);
  FStart = new TCaptionButton("StartWorkRectangle", "StartWorkLabel", body.Content);
  FStart->SetCaption(GetText(Text::AddNewDeposit));
  Style::set(FStart, "variant", "primary");
  FList = new QWidget(body.Content);
  FList->setObjectName("StakingList");
  // The rows leave presses to their parent, so clicks are caught here; resizes of the list come
  // the same way and trigger a new layout.
  FList->installEventFilter(this);
  body.Column->addWidget(caption);
  body.Column->addWidget(top);
  body.Column->addWidget(FStart);
  body.Column->addWidget(FList);
  body.Column->addStretch();
  auto* tabs = new TMainTabBarFrame(this);
  tabs->setObjectName("TabBarFrame");
  tabs->SetActiveTab(0);
  layout->addWidget(tabs);
  FAni->SetStartColor(TokenColor(tok::color::card));
  FAni->SetSelectedColor(TokenColor(tok::color::ripple));
  connect(FStart, &QPushButton::clicked, [] {
    if (auto ui = norvex::UI) ui->ShowStakingCreate();
  });
  // Scrolling cancels a press in progress, so letting go after a scroll does not toggle a row.
  connect(FBox->verticalScrollBar(), &QScrollBar::valueChanged, [this] {
    FClickItem = nullptr;
    FAni->Leave(true);
  });
  SummaryRefresh();
  // Asked for last, so that an update arriving during these calls finds the labels and the list
  // already built.
  WithCore([&](IAppCore& core) {
    core.DoUpdateWallets();
    core.DoUpdateStakings();
  });
}

TStakingListForm::~TStakingListForm() {
  // The child widgets are deleted later, in the QWidget destructor, when members such as FAni are
  // already gone, so the list must stop reporting here first.
  FList->removeEventFilter(this);
}

void TStakingListForm::SetWallet(const std::string& Symbol, const std::string&, const std::string&,
                                 long double Amount) {
  if (Symbol != FSymbol) return;
  FAmount = Amount;
  SummaryRefresh();
}

void TStakingListForm::SetStakingBalance(const std::string& Symbol, long double Amount) {
  if (Symbol != FSymbol) return;
  FStakingAmount = Amount;
  SummaryRefresh();
}

void TStakingListForm::DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                             long double APY, int32_t ProfitLeftDays) {
  FTotalProfit = TotalProfit;
  FDailyProfit = DailyProfit;
  FAPY = APY;
  FProfitLeftDays = ProfitLeftDays;
  SummaryRefresh();
}

// The list's children are the one record of the rows. Their order is the order in which they were
// given this parent, and fading rows count until they are detached.
std::vector<TStakingItemFrame*> TStakingListForm::Rows() const {
  std::vector<TStakingItemFrame*> rows;
  for (QObject* child : FList->children())
    if (auto* row = dynamic_cast<TStakingItemFrame*>(child)) rows.push_back(row);
  return rows;
}

// Matches rows to stakes by ID, so a surviving row keeps its open button or its fade. With rows 1,
// 2, 3 and open stakes 2, 4, row 2 is kept, 4 is created, 1 and 3 are deleted, and the list shows
// 2, 4.
void TStakingListForm::DoUpdateStakings(const TStakings& Stakings) {
  // Holds back LayoutRows while rows are detached or half replaced; the single call at the end
  // does the work.
  FUpdating = true;
  std::vector<TStakingItemFrame*> current = Rows();
  std::vector<TStakingItemFrame*> next;
  for (const TStaking& stake : Stakings) {
    if (stake.Unstaked) continue;
    // Entries already taken are null, hence the test; a second stake with the same ID therefore
    // gets a row of its own.
    auto kept = std::find_if(current.begin(), current.end(), [&](TStakingItemFrame* Row) {
      return Row && Row->StakeID() == stake.ID;
    });
    TStakingItemFrame* row = nullptr;
    if (kept != current.end()) {
      row = *kept;
      *kept = nullptr;
      // Detaching lets the loop below append old and new rows in the order of the stakes. It also
      // hides the row, which is why show() follows there.
      row->setParent(nullptr);
    } else {
      row = new TStakingItemFrame(FNow);
      row->FOnHideProcess = [this](TStakingItemFrame*) { LayoutRows(); };
      row->FOnHideFinish = [this](TStakingItemFrame* Row) {
        Row->hide();
        // Leaves the list before the new layout, so Rows() no longer finds the row and the summary
        // counts one less.
        Row->setParent(nullptr);
        // This runs inside a signal of the row's own animation, so deleting the row at once would
        // destroy the animation while it is still emitting.
        Row->deleteLater();
        LayoutRows();
      };
      row->FOnRemoveAction = [this](TStakingItemFrame* Row) { Unstake(Row); };
    }
    row->SetStaking(stake);
    next.push_back(row);
  }
  for (TStakingItemFrame* row : current)
    if (row) delete row;
  for (TStakingItemFrame* row : next) {
    row->setParent(FList);
    row->show();
  }
  FUpdating = false;
  LayoutRows();
}

void TStakingListForm::Unstake(TStakingItemFrame* Row) {
  // One request per row: a row already fading has sent its stake to the core.
  if (Row->Disposing()) return;
  WithCore([&](IAppCore& core) { core.DoUnstakeToken(Row->StakeID()); });
  Row->StartDispose();
}

// Stacks the rows from the top, each taking its height times its fade. Of two rows 61 high with
// the first at 0.5, the second starts at 30.5, rounded to 31, and the list becomes 92 high.
void TStakingListForm::LayoutRows() {
  if (FUpdating) return;
  const std::vector<TStakingItemFrame*> rows = Rows();
  const int w = FList->width();
  double y = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TStakingItemFrame* row = rows[i];
    row->SetPlace(i == 0, i + 1 == rows.size());
    // Relies on the object name and the layout that the row's constructor gives its card; renaming
    // the card there breaks this lookup.
    const QLayout* card = row->findChild<QWidget*>("Rectangle1")->layout();
    // Wrapped labels need the height for the actual width. The full width is used even with the
    // stop button open, so sliding it does not change the row's height.
    const int h =
        (card->hasHeightForWidth() ? card->totalHeightForWidth(w) : card->sizeHint().height()) +
        kLineHeight;
    row->setGeometry(0, static_cast<int>(std::lround(y)), w, h);
    // A fading row collapses with its opacity.
    y += h * row->Fade();
  }
  // May resize the list and bring LayoutRows in again through the event filter; that pass finds
  // the same height and so ends the cycle.
  FList->setFixedHeight(static_cast<int>(std::lround(y)));
  SummaryRefresh();
}

void TStakingListForm::SummaryRefresh() {
  FCount->setText(QString::number(Rows().size()));
  FBalance->setText(Q(StakeAmountText(FSymbol, false, FStakingAmount) + " / " +
                      StakeAmountText(FSymbol, true, FAmount)));
  FShare->setText(Q(FormatShare(FStakingAmount, FAmount)));
  FYield->setText(Q(FormatApy(FAPY)));
  FDaily->setText(Q("+ " + StakeAmountText(FSymbol, true, FDailyProfit)));
  FLeft->setText(Q(FormatHours(FProfitLeftDays)));
  FTotal->setText(Q("+ " + StakeAmountText(FSymbol, true, FTotalProfit)));
  FBar->SetShare(FStakingAmount, FAmount);
}

TStakingItemFrame* TStakingListForm::RowAt(int Y) const {
  for (TStakingItemFrame* row : Rows())
    if (row->geometry().top() <= Y && Y < row->geometry().bottom() + 1) return row;
  return nullptr;
}

bool TStakingListForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FList) {
    if (Event->type() == QEvent::Resize) {
      LayoutRows();
    } else if (Event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      FAni->Leave(true);
      // Remembers the pressed row for the release to compare with; null when the press fell on no
      // row.
      FClickItem = RowAt(static_cast<int>(mouse->position().y()));
      if (FClickItem) {
        QWidget* card = FClickItem->findChild<QWidget*>("Rectangle1");
        // The press position is in list coordinates, but the animation runs on the card.
        FAni->Start(card, card->mapFrom(FList, mouse->position()));
      }
      return true;
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      FAni->Leave(false);
      TStakingItemFrame* row = RowAt(static_cast<int>(mouse->position().y()));
      // A click needs press and release on the same row. If the pressed row was deleted in
      // between, FClickItem is null and nothing is toggled.
      if (row && row == FClickItem) row->FrameClick();
      FClickItem = nullptr;
      return true;
    }
  }
  return TBaseForm::eventFilter(Watched, Event);
}

void TStakingListForm::keyPressEvent(QKeyEvent* Event) {
  // Enter acts as a press of the button for a new stake, and the key goes no further.
  if (IsEnter(Event)) return FStart->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
