/*
 * Runs a coin bet from input to outcome. The edit field, the slider and the doubling button all
 * write FValue, and the wallet update sets the range it is measured against. Roll sends the bet
 * and starts an endless spin; DoResult only stores the answer, which SpinStep notices and uses to
 * make the current turn the last. SpinFinished then turns the coin to the winning side, and
 * LandFinished shows the balance and a win sheet, a lose sheet or an error. Side, amount and roll
 * controls are disabled from the accepted bet until the landing ends.
 */
#include "ui/games/GameCoinForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "app/AppRefs.h"
#include "app/LightNodeTypes.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/games/CoinWidgets.h"
#include "ui/shell/CoreGuard.h"
#include "ui/staking/AmountSlider.h"
#include "ui/staking/StakingLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kBetDigits = 10;
// The menu lists these in order, and the first is selected when the form is built.
constexpr const char* kCurrencies[] = {"KOB", "TEV"};
// Height kept free above a result sheet; ShowSheet subtracts it from the form's height.
constexpr int kSheetTopGap = 109;
constexpr int kCurrencyPad = 8;

// Formats through the core, with an empty text as the fallback.
std::string Amount(const std::string& Symbol, long double Value) {
  return CoreOr(std::string(),
                [&](IAppCore& core) { return core.FormatAmount(Symbol, true, Value); });
}
}  // namespace

// Builds both outcomes from one layout: Win picks the object names, the texts and the tone of the
// result and total rows. Amounts and balance stay blank until SetAmounts and SetBalance fill them.
TCoinSheetFrame::TCoinSheetFrame(bool Win, QWidget* Parent) : TBaseFrame(Parent), FWin(Win) {
  setObjectName(Win ? "CoinWinFrame" : "CoinLoseFrame");
  setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  FBox = new QScrollArea(this);
  FBox->setObjectName("VertScrollBox1");
  FBox->setWidgetResizable(true);
  FBox->setFrameShape(QFrame::NoFrame);
  FBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetControlledScrollBox(FBox);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  auto* close = new TToolButton(content);
  close->setObjectName("CloseLayout");
  close->SetImageName("path_close");
  // OnClose is looked up at the click, not here, so the owner can assign it after construction.
  close->OnClick = [this] {
    if (OnClose) OnClose();
  };
  auto* title = MakeLabel(content, "Label5");
  title->setText(Q(GetText(Win ? Text::YouWIN : Text::YouLose)));
  Style::set(title, "type", "title");
  FBalanceCaption = MakeLabel(content, "Label6");
  Style::set(FBalanceCaption, "tone", "text2");
  FBalance = MakeLabel(content, "Label1", false);
  auto* grid = new QGridLayout;
  // Adds one caption and value row to the grid and returns the value label, which the caller keeps
  // and names. A null Tone leaves the value in its default colour.
  auto pair = [&](int Row, const char* Name, const std::string& Text, const char* Tone) {
    auto* caption = MakeLabel(content, Name);
    caption->setText(Q(Text));
    Style::set(caption, "tone", "text2");
    auto* value = MakeLabel(content, "", false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (Tone) Style::set(value, "tone", Tone);
    grid->addWidget(caption, Row, 0);
    grid->addWidget(value, Row, 1);
    return value;
  };
  FBet = pair(0, "Label8", GetText(Text::BET), nullptr);
  FResult = pair(1, "Label9", GetText(Win ? Text::WIN : Text::LOSE), Win ? "up" : "down");
  FTotal = pair(2, "Label10", GetText(Text::TOTAL), Win ? "up" : "down");
  FBet->setObjectName("BetValueLabel");
  FResult->setObjectName("ResultValueLabel");
  FTotal->setObjectName("TotalValueLabel");
  grid->setColumnStretch(0, 1);
  FContinue = new TCaptionButton(Win ? "Path5" : "Path3", Win ? "Label11" : "Label7", content);
  FContinue->SetCaption(GetText(Text::CONTINUE));
  Style::set(FContinue, "variant", "primary");
  connect(FContinue, &QPushButton::clicked, [this] {
    if (OnClose) OnClose();
  });
  column->addWidget(close, 0, Qt::AlignRight);
  column->addWidget(title);
  column->addWidget(FBalanceCaption);
  column->addWidget(FBalance);
  column->addLayout(grid);
  column->addWidget(FContinue);
  column->addStretch();
  // Comes after the layout has been installed, as QScrollArea requires for the content to show.
  // The scroll area also takes ownership of content, which was created without a parent.
  FBox->setWidget(content);
  outer->addWidget(FBox);
}

QPushButton* TCoinSheetFrame::ContinueButton() const {
  return FContinue;
}

// Expects positive amounts, since the sign is added as text. A win with bet 10, result 19 and
// total 9 reads "+ 19" and "+ 9" beside an unsigned bet; a loss puts "- " before its result and
// total.
void TCoinSheetFrame::SetAmounts(const std::string& Symbol, long double Bet, long double WinOrLose,
                                 long double Total) {
  if (FWin) {
    FBet->setText(Q(Amount(Symbol, Bet)));
    FResult->setText(Q("+ " + Amount(Symbol, WinOrLose)));
    FTotal->setText(Q("+ " + Amount(Symbol, Total)));
  } else {
    FBet->setText(Q(Amount(Symbol, Bet) + " "));
    FResult->setText(Q("- " + Amount(Symbol, WinOrLose) + " "));
    FTotal->setText(Q("- " + Amount(Symbol, Total) + " "));
  }
}

void TCoinSheetFrame::SetBalance(const std::string& Symbol, long double Amount_) {
  FBalanceCaption->setText(Q(Symbol + " " + GetText(Text::Balance381)));
  FBalance->setText(Q(Amount(Symbol, Amount_)));
}

// The sheets are reused for each result, so a scroll position left from the last one has to be
// reset.
void TCoinSheetFrame::ScrollToTop() {
  FBox->verticalScrollBar()->setValue(0);
}

// Back and Enter both close the sheet, like its two buttons, and are not passed on even when
// OnClose is empty.
void TCoinSheetFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack || IsEnter(Event)) {
    if (OnClose) OnClose();
    return;
  }
  TBaseFrame::keyPressEvent(Event);
}

// Builds the widgets first, then the sheets and animations, then the connections, and only at the
// end sets the starting currency and side, because those calls reach into widgets made above.
TGameCoinForm::TGameCoinForm(QWidget* Parent)
    : TBaseForm(Parent),
      FSpin(std::make_unique<QVariantAnimation>()),
      FLand(std::make_unique<QVariantAnimation>()) {
  auto* layout = MakeFormLayout(this, "GameCoinForm");
  auto* top = new QWidget(this);
  auto* topRow = new QHBoxLayout(top);
  auto* exit = new TToolButton(top);
  exit->setObjectName("imgExit");
  exit->SetImageName("path_close");
  exit->OnClick = [this] { Exit(); };
  topRow->addStretch();
  topRow->addWidget(exit);
  layout->addWidget(top);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox1");
  SetControlledScrollBox(body.Box);
  QWidget* content = body.Content;

  auto* balanceCaption = MakeLabel(content, "LabelBalance");
  balanceCaption->setText(Q(GetText(Text::Balance381)));
  Style::set(balanceCaption, "tone", "text2");
  FBalance = MakeLabel(content, "BalanceLabel", false);
  Style::set(FBalance, "type", "amountL");
  auto* play = MakeLabel(content, "Label4");
  play->setText(Q(GetText(Text::LetsPlay)));
  Style::set(play, "type", "headline");
  FCoin = new TCoinView(content);
  auto* caption = MakeLabel(content, "CaptionLabel");
  caption->setText(Q(GetText(Text::PlaceYourBetAnd)));

  auto* sides = new QWidget(content);
  sides->setObjectName("Layout1");
  auto* sidesRow = new QHBoxLayout(sides);
  sidesRow->setContentsMargins(0, 0, 0, 0);
  FHead = new TCoinSideButton("Path2", "Label3", true, sides);
  FHead->SetCaption(Q(GetText(Text::HEAD)));
  FTail = new TCoinSideButton("Path1", "Label2", false, sides);
  FTail->SetCaption(Q(GetText(Text::TALL)));
  sidesRow->addWidget(FHead, 1);
  sidesRow->addWidget(FTail, 1);

  auto* betRow = new QWidget(content);
  auto* betLayout = new QHBoxLayout(betRow);
  betLayout->setContentsMargins(0, 0, 0, 0);
  FBetEdit = MakeEdit(betRow, "BetEdit");
  FBetEdit->setPlaceholderText(Q(GetText(Text::EnterAmount)));
  FCurrency = new QPushButton(betRow);
  FCurrency->setObjectName("CurrencyRectangle");
  FCurrency->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  Style::set(FCurrency, "variant", "secondary");
  auto* currencyRow = new QHBoxLayout(FCurrency);
  currencyRow->setContentsMargins(kCurrencyPad, 0, kCurrencyPad, 0);
  FCurrencyLabel = MakeLabel(FCurrency, "Label5", false);
  // Lets clicks on the symbol fall through to the currency button beneath it.
  FCurrencyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  currencyRow->addWidget(FCurrencyLabel);
  FMenu = new QMenu(FCurrency);
  FMenu->setObjectName("ListPicker");
  for (const char* symbol : kCurrencies)
    FMenu->addAction(QString::fromLatin1(symbol), [this, symbol] { SetCurrency(symbol); });
  betLayout->addWidget(FBetEdit, 1);
  betLayout->addWidget(FCurrency);

  FSlider = new TAmountSlider("Layout4", content);
  auto* ends = new QHBoxLayout;
  FRangeFrom = MakeLabel(content, "Label8", false);
  FRangeTo = MakeLabel(content, "Label9", false);
  FRangeTo->setAlignment(Qt::AlignRight);
  for (QLabel* end : {FRangeFrom, FRangeTo}) Style::set(end, "tone", "text2");
  ends->addWidget(FRangeFrom);
  ends->addWidget(FRangeTo);

  auto* actions = new QHBoxLayout;
  FDouble = new TCaptionButton("Path4", "Label1", content);
  FDouble->SetCaption(GetText(Text::BET) + " X2");
  Style::set(FDouble, "variant", "secondary");
  FRoll = new TCaptionButton("Path5", "LabelRoll", content);
  FRoll->SetCaption(GetText(Text::ROLL));
  Style::set(FRoll, "variant", "primary");
  actions->addWidget(FDouble, 1);
  actions->addWidget(FRoll, 1);

  body.Column->addWidget(balanceCaption);
  body.Column->addWidget(FBalance);
  body.Column->addWidget(play);
  body.Column->addWidget(FCoin, 0, Qt::AlignHCenter);
  body.Column->addWidget(caption);
  body.Column->addWidget(sides);
  body.Column->addWidget(betRow);
  body.Column->addWidget(FSlider);
  body.Column->addLayout(ends);
  body.Column->addLayout(actions);
  body.Column->addStretch();

  FPickerView = new TPickerViewFrame(this);
  FPickerView->setObjectName("PickerView");
  // Both sheets live inside the picker from the start and stay hidden until ShowSheet presents one
  // of them.
  FWinFrame = new TCoinWinFrame(FPickerView);
  FLoseFrame = new TCoinLoseFrame(FPickerView);
  FWinFrame->hide();
  FLoseFrame->hide();
  FWinFrame->OnClose = [this] { FPickerView->Close(); };
  FLoseFrame->OnClose = [this] { FPickerView->Close(); };

  FSpin->setDuration(kSpinMs);
  FSpin->setEasingCurve(QEasingCurve::Linear);
  // The angle is applied before SpinStep decides whether this turn is the last, so the coin keeps
  // moving on each tick whether or not a result is there.
  connect(FSpin.get(), &QVariantAnimation::valueChanged, this, [this](const QVariant& V) {
    FCoin->SetAngle(V.toDouble());
    SpinStep();
  });
  connect(FSpin.get(), &QVariantAnimation::finished, this, [this] { SpinFinished(); });
  FLand->setEasingCurve(QEasingCurve::OutQuad);
  connect(FLand.get(), &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { FCoin->SetAngle(V.toDouble()); });
  connect(FLand.get(), &QVariantAnimation::finished, this, [this] { LandFinished(); });

  // textEdited fires only for the user's own typing, so text written by UpdateBetText does not
  // come back as an edit.
  connect(FBetEdit, &QLineEdit::textEdited, this, [this] { BetEdited(); });
  connect(FCurrency, &QPushButton::clicked, this, [this] {
    if (!Spinning()) FMenu->popup(FCurrency->mapToGlobal(QPoint(0, FCurrency->height())));
  });
  FSlider->OnPointer = [this](double X) { SliderPointer(X); };
  FSlider->OnStep = [this](int Direction) { SliderStep(Direction); };
  FSlider->OnResized = [this] { UpdateSlider(); };
  connect(FDouble, &QPushButton::clicked, this, [this] { Double(); });
  connect(FRoll, &QPushButton::clicked, this, [this] { Roll(); });
  // Sides are chosen on press rather than on release, so the glide starts as soon as the button is
  // touched.
  connect(FHead, &QPushButton::pressed, this, [this] { ChooseSide(TCoinSide::Head); });
  connect(FTail, &QPushButton::pressed, this, [this] { ChooseSide(TCoinSide::Tail); });

  // Needs the labels, the slider and both sheets to exist, because SetCurrency passes through
  // SetWallet, which updates all of them.
  SetCurrency(kCurrencies[0]);
  EnableControls(true);
  // Set directly and without a glide: ChooseSide returns early when the side is unchanged and
  // would animate the first display.
  FBetSide = TCoinSide::Head;
  FHead->Choose(true, false);
  FTail->Choose(false, false);
}

TGameCoinForm::~TGameCoinForm() = default;

// Gives the spin while it runs and the landing otherwise, even when neither is running.
QVariantAnimation* TGameCoinForm::Animation() const {
  return FSpin->state() == QAbstractAnimation::Running ? FSpin.get() : FLand.get();
}

// Covers both phases, so the form counts as busy from the first turn until the coin has come to
// rest.
bool TGameCoinForm::Spinning() const {
  return FSpin->state() == QAbstractAnimation::Running ||
         FLand->state() == QAbstractAnimation::Running;
}

// Refused while the coin moves, because the bet under way and its result sheet are shown in
// FSymbol. Choosing the current currency again does nothing.
void TGameCoinForm::SetCurrency(const std::string& Symbol) {
  if (Spinning() || Symbol == FSymbol) return;
  FSymbol = Symbol;
  FCurrencyLabel->setText(Q(Symbol));
  // The button has no text of its own, so its width follows the label: a symbol 40 wide needs 40 +
  // 2 * 8 = 56, with kMinHeight as the lower limit.
  FCurrency->setMinimumWidth(
      std::max(TCaptionButton::kMinHeight, FCurrencyLabel->sizeHint().width() + 2 * kCurrencyPad));
  // Clears the old currency's balance and range first, so they are not shown under the new symbol
  // while the update is awaited.
  SetWallet(Symbol, {}, {}, 0);
  WithCore([&](IAppCore& core) { core.DoUpdateWallets(); });
}

void TGameCoinForm::SetWallet(const std::string& Symbol, const std::string&, const std::string&,
                              long double Amount_) {
  // Balances for a currency other than the selected one are dropped; the form keeps only one at a
  // time.
  if (Symbol != FSymbol) return;
  FAmount = Amount_;
  FRangeStart = 0;
  FRangeEnd = Amount_;
  UpdateBalanceLabels();
  UpdateSlider();
  FWinFrame->SetBalance(Symbol, Amount_);
  FLoseFrame->SetBalance(Symbol, Amount_);
}

// Only records the answer. The coin may be in mid-turn, so SpinStep picks the flag up on its next
// tick and the sheet waits for the landing.
void TGameCoinForm::DoResult(const TCoinResult& CoinResult) {
  FCoinResult = CoinResult;
  FResultReceived = true;
}

void TGameCoinForm::UpdateBalanceLabels() {
  // A balance that arrives during the spin would give the outcome away. It stays in FAmount, and
  // LandFinished calls this again once the coin rests.
  if (Spinning()) return;
  FBalance->setText(Q(Amount(FSymbol, FAmount)));
  FRangeFrom->setText(Q(Amount(FSymbol, FRangeStart)));
  FRangeTo->setText(Q(Amount(FSymbol, FRangeEnd)));
}

void TGameCoinForm::UpdateSlider() {
  FSlider->SetFillWidth(SliderFillWidth(FValue, FSlider->width(), FRangeStart, FRangeEnd));
}

void TGameCoinForm::UpdateBetText() {
  // Keeps the field's signals quiet while the code rewrites it, so listeners see only the user's
  // edits.
  const QSignalBlocker block(FBetEdit);
  FBetEdit->setText(Q(FloatToStrDigitsLocal(FValue, kBetDigits)));
  FBetEdit->setCursorPosition(static_cast<int>(FBetEdit->text().size()));
  FBetEdit->deselect();
}

// Takes the typed text as the bet, with the start of the range as the default for text that is not
// a number. The field itself is not rewritten, since that would move the cursor while the user
// types.
void TGameCoinForm::BetEdited() {
  FValue = ParseFloatDef(FBetEdit->text().toStdString(), FRangeStart);
  UpdateSlider();
  EnableControls(true);
}

// Turns a pointer position into a bet: the slider's width stands for the whole range, so the value
// depends on the balance last received. The field is then rewritten to match.
void TGameCoinForm::SliderPointer(double X) {
  FValue = SliderValueAt(X, FSlider->width(), FRangeStart, FRangeEnd);
  UpdateSlider();
  UpdateBetText();
}

void TGameCoinForm::SliderStep(int Direction) {
  FValue = SliderKeyStep(FValue, Direction, FRangeStart, FRangeEnd, kKeySteps);
  UpdateSlider();
  UpdateBetText();
}

void TGameCoinForm::Double() {
  // Capped at the balance: with 50 available, 20 becomes 40 and 30 becomes 50 rather than 60. A
  // bet of 0 stays 0.
  FValue = std::min(2 * FValue, FRangeEnd);
  UpdateBetText();
  UpdateSlider();
}

void TGameCoinForm::ChooseSide(TCoinSide Side) {
  // Pressing the chosen side again must not restart its glide.
  if (FBetSide == Side) return;
  FBetSide = Side;
  EnableControls(true);
  FHead->Choose(Side == TCoinSide::Head, true);
  FTail->Choose(Side == TCoinSide::Tail, true);
}

// Sends the bet and, if it is accepted, sets the coin spinning. The request comes first inside the
// callback, so an exception from it skips the rest and leaves the coin still and the controls
// enabled.
void TGameCoinForm::Roll() {
  if (Spinning()) return;
  // Cleared before the request, because an answer that arrives during the call would be lost if
  // the flag were reset afterwards.
  FResultReceived = false;
  WithCore([&](IAppCore& core) {
    // A refused bet raises here, before the coin moves.
    if (core.GetNodeMode()) {
      TLightCoinData data;
      data.Side = FBetSide;
      data.Amount = FValue;
      data.Currency = FSymbol;
      core.RequestLightCoinData(data);
    } else {
      core.DoCoinGame(FBetSide, FSymbol, 0, 0, FValue);
    }
    // Set before start(), since a tick of the spin ignores the result while this is false.
    FContinueAnimation = true;
    // Each loop is one full turn from the coin's present position, for example 180 to 540, so the
    // jump back to the start value is not visible.
    const double angle = ReduceAngle(FCoin->Angle());
    FSpin->setStartValue(angle);
    FSpin->setEndValue(angle + 360);
    // Repeats without end until a result arrives. It must be set for each roll, because SpinStep
    // left a finite count after the last one.
    FSpin->setLoopCount(-1);
    FSpin->start();
    EnableControls(false);
  });
}

void TGameCoinForm::SpinStep() {
  // Once the result is in, the current turn is the last.
  if (FResultReceived && FContinueAnimation && FSpin->loopCount() < 0)
    FSpin->setLoopCount(FSpin->currentLoop() + 1);
}

// Reached only after SpinStep has limited the loops, so FCoinResult already holds the answer. The
// flag is cleared so that one roll leads to one landing.
void TGameCoinForm::SpinFinished() {
  if (!FContinueAnimation) return;
  FContinueAnimation = false;
  const double angle = ReduceAngle(FCoin->Angle());
  // LandingFor picks how far to turn from here and for how long, given the side that won. The
  // landing starts at the angle where the spin stopped, so the movement has no break.
  const TCoinLanding landing = LandingFor(angle, FCoinResult.WinSide);
  FLand->setStartValue(angle);
  FLand->setEndValue(angle + landing.Turn);
  FLand->setDuration(landing.DurationMs);
  FLand->start();
}

void TGameCoinForm::LandFinished() {
  // The landing has already stopped when its finished signal arrives, so Spinning() is false and
  // the labels accept the balance held back during the spin.
  UpdateBalanceLabels();
  EnableControls(true);
  switch (FCoinResult.Status) {
    case TGameStatus::WIN: {
      // The contract's payout, not a rate of the bet.
      FWinFrame->ScrollToTop();
      // The result row shows the whole payout and the total row the gain: a bet of 10 that pays 19
      // gives 19 and 19 - 10 = 9.
      FWinFrame->SetAmounts(FSymbol, FCoinResult.BetAmount, FCoinResult.WinAmount,
                            FCoinResult.WinAmount - FCoinResult.BetAmount);
      ShowSheet(FWinFrame);
      break;
    }
    case TGameStatus::LOSE: {
      const long double bet = FCoinResult.BetAmount;
      FLoseFrame->ScrollToTop();
      // A loss costs exactly the stake, so the bet, result and total rows all carry the same
      // amount.
      FLoseFrame->SetAmounts(FSymbol, bet, bet, bet);
      ShowSheet(FLoseFrame);
      break;
    }
    case TGameStatus::ERROR:
      if (auto ui = norvex::UI) ui->ShowException(FCoinResult.StatusText);
      break;
  }
}

// On a form 700 high a sheet may take up to 700 - 109 = 591: content of 400 keeps its height,
// content of 650 is cut to 591 and scrolls. A form lower than the gap gives 0, not a negative
// height.
void TGameCoinForm::ShowSheet(TCoinSheetFrame* Sheet) {
  // As tall as its content, leaving the top of the screen in view.
  Sheet->resize(width(),
                std::max(0, std::min(Sheet->sizeHint().height(), height() - kSheetTopGap)));
  FPickerView->ShowFrame(this, Sheet, false);
}

// The currency button is not in the list; its click handler and SetCurrency test Spinning()
// themselves. The exit button stays usable during a spin.
void TGameCoinForm::EnableControls(bool Enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{FHead, FTail, FSlider, FRoll, FDouble, FBetEdit})
    control->setEnabled(Enabled);
}

void TGameCoinForm::Exit() {
  // Closes an open sheet before leaving, so it is not still up when the form is shown again.
  FPickerView->Close();
  if (auto ui = norvex::UI) ui->Backward();
}

// Puts the bet back to the start of the range when the form is shown, and brings the slider and
// the field into line with it.
void TGameCoinForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  FValue = FRangeStart;
  UpdateSlider();
  UpdateBetText();
}

void TGameCoinForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) return Exit();
  // Enter acts as the roll button only while that is enabled; during a spin the key goes on to the
  // base form.
  if (IsEnter(Event) && FRoll->isEnabled()) return FRoll->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
