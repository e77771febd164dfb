/*
 * Supplies the frame that exchange screens are built on, together with small rules for times,
 * tones and pair names. A screen derives from TDEXForm, whose constructor stacks the navigation
 * bar, a scrolling body and, if asked for, the tab bar; the screen then fills the body and does
 * its loading in FormShow. The two bars act on the global UI object directly, so a screen needs no
 * handlers for them. Text helpers that need the core fall back to an empty string.
 */
#include "ui/dex/DexCommon.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr double kCommonSecondsPerDay = 86400.0;
// Julian day of 1899-12-30, day 0 of the date-time values.
constexpr qint64 kCommonEpochJulianDay = 2415019;
}  // namespace

// Whole days come from the Julian day difference, the fraction from the milliseconds since
// midnight. 18:00 on 1899-12-31 gives 1 + 64800 / 86400 = 1.75.
TDateTime DexLocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(now.date().toJulianDay() - kCommonEpochJulianDay) +
         (now.time().msecsSinceStartOfDay() / 1000.0) / kCommonSecondsPerDay;
}

const char* ChangeTone(long double Percent) {
  // The shown figure has two decimals: what rounds to 0.00 has no direction.
  constexpr long double kShownStep = 0.005L;
  // A change of 0.004 falls between the two tests and stays neutral, while 0.006 is "up" and
  // -0.006 is "down".
  if (Percent <= -kShownStep) return "down";
  if (Percent >= kShownStep) return "up";
  return "text2";
}

// High and Low only decide whether there was a trade; Value is what gets formatted, so the caller
// passes the one it wants shown. A single zero among the two does not blank the text.
std::string PairExtreme(const std::string& Counter, long double High, long double Low,
                        long double Value) {
  if (High == 0 && Low == 0) return {};
  return CoreOr(std::string(),
                [&](IAppCore& core) { return core.FormatAmount(Counter, false, Value); });
}

// "A/B" gives "A" and "B"; "A" and "A/B/C" give false and two empty strings, so no earlier result
// is left in the outputs. Base must not be the same string as Pair, because it is written before
// the counter part is read.
bool SplitPair(const std::string& Pair, std::string& Base, std::string& Counter) {
  const size_t slash = Pair.find('/');
  if (slash == std::string::npos || Pair.find('/', slash + 1) != std::string::npos) {
    Base.clear();
    Counter.clear();
    return false;
  }
  Base = Pair.substr(0, slash);
  Counter = Pair.substr(slash + 1);
  return true;
}

bool StartsWithTicker(const std::string& Text, const std::string& Prefix) {
  // An empty prefix passes this test and matches every text, so an empty search filters nothing
  // out.
  if (Prefix.size() > Text.size()) return false;
  // Qt's case-blind compare folds ASCII alike in every UI language.
  return QString::fromStdString(Text).startsWith(QString::fromStdString(Prefix),
                                                 Qt::CaseInsensitive);
}

TDEXNavigationBarFrame::TDEXNavigationBarFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXNavigationBarFrame");
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  FBack = new TBackButton(this);
  FBack->setObjectName("BackButton");
  auto* logo = new QLabel(this);
  logo->setObjectName("DEXPanel");
  logo->setText(QStringLiteral("DEX"));
  logo->setAlignment(Qt::AlignCenter);
  auto* menu = new QWidget(this);
  menu->setObjectName("MenuLayout");
  auto* menuRow = new QHBoxLayout(menu);
  menuRow->setContentsMargins(0, 0, 0, 0);
  FClose = new TToolButton(menu);
  FClose->setObjectName("CloseImage");
  FClose->SetImageName("path_close");
  FClose->OnClick = [this] { MenuLayoutClick(); };
  // As wide as the back button: the title sits in the bar's middle, not between the two.
  menu->setFixedWidth(TBackButton::kWidth);
  menuRow->addStretch();
  menuRow->addWidget(FClose);
  row->addWidget(FBack);
  row->addWidget(logo, 1);
  row->addWidget(menu);
}

// The focus goes first, so a field being edited gets its focus-out while its screen is still
// there. The core is disconnected before Cancel leaves the screen.
void TDEXNavigationBarFrame::MenuLayoutClick() {
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  norvex::UI->SetFirstConnection();
  WithCore([&](IAppCore& core) { core.DEXDisconnect(); });
  norvex::UI->Cancel();
}

TDEXTabBarFrame::TDEXTabBarFrame(TTab Current, QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXTabBarFrame");
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  struct TCell {
    const char* Layout;
    const char* Label;
    int Text;
  };
  // The order must match TTab: the index is compared with Current below, picks the button in Tab()
  // and selects the click handler. A new tab also needs a larger FTabs and loop bound.
  static constexpr TCell kCells[] = {{"MarketsLayout", "lblMarkets", Text::Markets},
                                     {"TokensLayout", "lblTokens", Text::MyTokens},
                                     {"OrdersLayout", "lblOrders", Text::Orders},
                                     {"WalletsLayout", "lblWallets", Text::Wallets107}};
  for (int i = 0; i < 4; ++i) {
    auto* tab = new TCaptionButton(kCells[i].Layout, kCells[i].Label, this);
    tab->SetCaption(GetText(kCells[i].Text));
    tab->Caption()->setWordWrap(false);
    tab->setFlat(true);
    // With Current at Orders, whose value is 2, only the third cell is marked "current".
    Style::set(tab, "tab", i == static_cast<int>(Current) ? "current" : "other");
    FTabs[i] = tab;
    row->addWidget(tab, 1);
  }
  connect(FTabs[0], &QPushButton::clicked, [] { norvex::UI->ShowDEXMarketsNew(); });
  connect(FTabs[1], &QPushButton::clicked, [] { norvex::UI->ShowDEXMyTokens(); });
  connect(FTabs[2], &QPushButton::clicked, [] { norvex::UI->ShowDEXOrdersNew(); });
  connect(FTabs[3], &QPushButton::clicked, [] { norvex::UI->ShowListWallet(); });
}

QPushButton* TDEXTabBarFrame::Tab(TTab Tab) const {
  return FTabs[static_cast<int>(Tab)];
}

TTextButton::TTextButton(const char* Name, QWidget* Parent) : QPushButton(Parent) {
  setObjectName(Name);
  setFlat(true);
  // In a dialog, an auto-default button would take the Enter key for itself.
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  // A short text alone would make a tiny target, so both sides get the minimum of the caption
  // buttons.
  setMinimumHeight(TCaptionButton::kMinHeight);
  setMinimumWidth(TCaptionButton::kMinHeight);
}

void TTextButton::SetText(const std::string& Text) {
  setText(Q(Text));
}

void TTextButton::SetState(const char* Property, const char* Value) {
  Style::set(this, Property, Value);
}

TElidedLabel::TElidedLabel(const char* Name, QWidget* Parent) : QLabel(Parent) {
  setObjectName(Name);
  setWordWrap(false);
  // Ignored keeps the text's length out of the layout's width, which also means that the shortened
  // text set by Fit cannot cause another resize.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setProperty("elides", true);
}

// The full text is kept apart because text() holds only the shortened form; the tooltip shows it
// whole.
void TElidedLabel::SetFullText(const QString& Text) {
  FText = Text;
  setToolTip(Text);
  Fit();
}

// QLabel would ask for the width of its text, and the layout could then not make the label narrow
// enough to elide.
QSize TElidedLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  Fit();
}

// Starts from FText each time, so letters cut in a narrow place return when the label widens.
// Before the first layout there may be no room, and the full text stands until a resize.
void TElidedLabel::Fit() {
  const int room = contentsRect().width();
  setText(room > 0 ? fontMetrics().elidedText(FText, Qt::ElideRight, room) : FText);
}

TDEXForm::TDEXForm(const char* Name, bool TabBar, TDEXTabBarFrame::TTab Tab, QWidget* Parent)
    : TBaseForm(Parent) {
  FFormLayout = MakeFormLayout(this, Name);
  setProperty("dex", true);
  FBar = new TDEXNavigationBarFrame(this);
  FFormLayout->addWidget(FBar);
  const TScreenBody body = MakeScreenBody(this, FFormLayout, "VertScrollBox");
  FBox = body.Box;
  FContent = body.Content;
  FColumn = body.Column;
  SetControlledScrollBox(FBox);
  // Without a tab bar FTabBar stays null and Tab is ignored, so a derived screen must test the
  // pointer before using it.
  if (TabBar) {
    FTabBar = new TDEXTabBarFrame(Tab, this);
    FFormLayout->addWidget(FTabBar);
  }
}

void TDEXForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  // A spontaneous show comes from the window system, for instance when the window is restored; it
  // must not run the screen's loading again.
  if (!Event->spontaneous()) FormShow();
}

// Only focus inside this form is dropped; a field elsewhere that already has it keeps it.
void TDEXForm::hideEvent(QHideEvent* Event) {
  // Closing only lets go of the focus.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
    focused->clearFocus();
  TBaseForm::hideEvent(Event);
}

// "Error" is set only when the core itself says it is not ready. If the core gives no result, the
// answer is false with nothing reported.
bool TDEXForm::CheckReady() {
  return CoreOr(false, [](IAppCore& core) {
    if (core.IsDEXReady()) return true;
    core.SetDEXReady("Error");
    return false;
  });
}

}  // namespace norvex::ui
