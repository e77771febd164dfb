/*
 * Builds the node tab and keeps three things on it current: the clock, the link state and the
 * explorer entry. The clock runs on its own timer, which each tick sets anew. The link state comes
 * in through SetUptime, while a flip of the switch goes out to the core as a request; FConnected,
 * the last reported state, tells the two apart. The explorer address is asked of the core when the
 * form is shown and again on a click, and is not stored.
 */
#include "ui/node/NodeForm.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/node/NodeWidgets.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/widgets/MenuDotsButton.h"

namespace norvex::ui {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMillisecondsPerSecond = 1000;
constexpr double kSecondsPerDay = 86400.0;
// 1899-12-30, the day date-time values count from, in Julian days.
constexpr qint64 kDateTimeEpochJulianDay = 2415019;

// With a start position of 0, rfind can match only at the very beginning, so this is a prefix
// test. It is case-sensitive: a scheme written in capitals does not pass.
bool IsWebAddress(const std::string& Url) {
  return Url.rfind("http://", 0) == 0 || Url.rfind("https://", 0) == 0;
}

// The node screen's tab on the main bar: the last of the four.
constexpr int kNodeTab = 3;

}  // namespace

// Whole days since the epoch, plus the elapsed part of the day as a fraction: 1 January 1900 at
// 18:00 gives 2.75. Date and time come from one reading of the clock, so a call around midnight
// cannot pair the old date with the new time.
TDateTime LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  const QTime time = now.time();
  return static_cast<double>(now.date().toJulianDay() - kDateTimeEpochJulianDay) +
         (time.msecsSinceStartOfDay() / 1000.0) / kSecondsPerDay;
}

TNodeForm::TNodeForm(TWallClock Now, QWidget* Parent) : TBaseForm(Parent), FNow(std::move(Now)) {
  setObjectName("TNodeForm");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* top = new QWidget(this);
  top->setObjectName("MostTopRectangle");
  auto* topLayout = new QHBoxLayout(top);
  FTimeLabel = NamedLabel(top, "TimeLabel");
  auto* menu = new TMenuDotsButton(top);
  menu->setObjectName("MenuLayout");
  QObject::connect(menu, &QPushButton::clicked, [] {
    if (auto ui = UI) ui->ShowQuickAccess();
  });
  topLayout->addWidget(FTimeLabel, 1);
  topLayout->addWidget(menu);
  outer->addWidget(top);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("VertScrollBox");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  SetControlledScrollBox(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);

  auto* status = new QWidget(content);
  status->setObjectName("TopRectangle");
  status->setAttribute(Qt::WA_StyledBackground);
  Style::set(status, "surface", "card");
  auto* statusLayout = new QVBoxLayout(status);
  FUpTimeValueLabel = NamedLabel(status, "UpTimeValueLabel");
  auto* upTimeLabel = NamedLabel(status, "UpTimeLabel");
  SetText(upTimeLabel, Text::LastConnection);
  FNodeStatusLabel = NamedLabel(status, "NodeStatusLabel");
  SetText(FNodeStatusLabel, Text::Online);
  auto* switchRow = new QHBoxLayout;
  auto* off = NamedLabel(status, "Label1");
  SetText(off, Text::Off);
  FSwitch = new TStyledSwitchFrame(status);
  FSwitch->setObjectName("SwitchFrame");
  auto* on = NamedLabel(status, "Label2");
  SetText(on, Text::On);
  switchRow->addWidget(off);
  switchRow->addWidget(FSwitch);
  switchRow->addWidget(on);
  switchRow->addStretch();
  statusLayout->addWidget(FUpTimeValueLabel);
  statusLayout->addWidget(upTimeLabel);
  statusLayout->addWidget(FNodeStatusLabel);
  statusLayout->addLayout(switchRow);
  column->addWidget(status);

  auto* bottom = new QWidget(content);
  bottom->setObjectName("BottomRectangle");
  bottom->setAttribute(Qt::WA_StyledBackground);
  Style::set(bottom, "surface", "card");
  auto* bottomLayout = new QVBoxLayout(bottom);
  auto* settings = NamedLabel(bottom, "NodeSettingsLabel");
  SetText(settings, Text::NodeSettings);
  bottomLayout->addWidget(settings);
  // These three rows differ only in names, caption and action, so a new plain entry needs just one
  // more element. The explorer row is built separately because its pointer is kept for enabling
  // and disabling it later.
  struct TEntry {
    const char* Row;
    const char* Label;
    int Text;
    std::function<void()> Click;
  };
  const TEntry entries[] = {{"NodeStatsRectangle", "NodeStatsLabel", Text::NodeStatistics,
                             [] {
                               if (auto ui = UI) ui->ShowNodeStatistics();
                             }},
                            {"ExportPrKeyRectangle", "ExportPrKeyLabel", Text::Export,
                             [] {
                               if (auto ui = UI) ui->ShowExportPrivateKey();
                             }},
                            {"UpdateNodeRectangle", "UpdateNodeLabel", Text::UpdateNode,
                             [] { WithCore([&](IAppCore& core) { core.ShowUpdate(); }); }}};
  for (const TEntry& entry : entries) {
    auto* row = new TPressRow(bottom, entry.Row);
    auto* rowLayout = new QHBoxLayout(row);
    auto* caption = NamedLabel(row, entry.Label);
    SetText(caption, entry.Text);
    rowLayout->addWidget(caption);
    row->OnClick = entry.Click;
    bottomLayout->addWidget(row);
  }
  FOpenExplorer = new TPressRow(bottom, "OpenExplorerRectangle");
  auto* explorerRow = new QHBoxLayout(FOpenExplorer);
  auto* explorerLayout = new QWidget(FOpenExplorer);
  explorerLayout->setObjectName("OpenExplorerLayout");
  auto* explorerInner = new QHBoxLayout(explorerLayout);
  explorerInner->setContentsMargins(0, 0, 0, 0);
  auto* explorerText = NamedLabel(explorerLayout, "OpenExplorerText");
  SetText(explorerText, Text::GoToExplorer);
  auto* arrow = new QLabel(QStringLiteral("\u203A"), explorerLayout);
  arrow->setObjectName("Path3");
  explorerInner->addWidget(explorerText);
  explorerInner->addWidget(arrow);
  explorerRow->addWidget(explorerLayout);
  explorerRow->addStretch();
  FOpenExplorer->OnClick = [] {
    // The address is fetched and checked again at the click, as it may have changed since the form
    // was shown. Without a core the fallback is an empty string, which fails the check, so nothing
    // opens.
    const std::string url =
        CoreOr(std::string(), [](IAppCore& core) { return core.GetExplorerURL(""); });
    if (IsWebAddress(url)) OpenURL(url);
  };
  bottomLayout->addWidget(FOpenExplorer);
  column->addWidget(bottom);
  column->addStretch();
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
  // The way out of the node screen: the main sections' bar, with this screen's tab lit.
  auto* tabs = new TMainTabBarFrame(this);
  tabs->setObjectName("TabBarFrame");
  tabs->SetActiveTab(kNodeTab);
  outer->addWidget(tabs);

  FDateTimeTimer.setSingleShot(false);
  // A coarse timer may fire early, before the minute has turned.
  FDateTimeTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&FDateTimeTimer, &QTimer::timeout, [this] { DateTimeTimerTimer(); });
  // Called once by hand so that the label has a time at once and the timer has its first interval
  // before start() uses it. FNow must therefore be callable already during construction.
  DateTimeTimerTimer();
  FDateTimeTimer.start();

  FConnected = false;
  FSwitch->SetIsChecked(true);
  // Assigned only after the switch has its initial position. FConnected is false and the switch is
  // on here, so a handler running on that first change would see a difference and ask the core to
  // connect merely because the form was built.
  FSwitch->OnChange = [this](TSwitchFrame*) { OnConnectionSwitchChange(); };
  EnsureNodeHitAreas(this);
}

void TNodeForm::DateTimeTimerTimer() {
  const TDateTime now = FNow();
  FTimeLabel->setText(QString::fromStdString(FormatDayMonthTime(now)));
  // The next tick falls on the next full minute; counted in milliseconds, since a second
  // rounded up from the minute's last half second would skip a whole minute.
  const double dayFraction = now - std::floor(now);
  // Position within the current minute, from 0 to 59999. At 12:34:56.789 it is 56789, so the next
  // tick is due in 3211 ms; exactly on the minute it is 0 and the wait is the full 60000, so the
  // interval is never zero. Rounding absorbs the small error of holding the time as a fraction of
  // a day.
  const auto millisecond =
      static_cast<int>(std::llround(dayFraction * kSecondsPerDay * kMillisecondsPerSecond) %
                       (kSecondsPerMinute * kMillisecondsPerSecond));
  // On a running timer this restarts the wait with the new interval; on the first call, before
  // start(), it only stores it.
  FDateTimeTimer.setInterval(kSecondsPerMinute * kMillisecondsPerSecond - millisecond);
}

TSwitchFrame* TNodeForm::SwitchFrame() const {
  return FSwitch;
}

// Nothing on this form shows or stores the network's name; what depends on the network, the
// explorer address, is read from the core instead.
void TNodeForm::SetNetwork(const std::string&) {}

void TNodeForm::SetUptime(const std::string& UptimeText, bool Connected) {
  FUpTimeValueLabel->setText(QString::fromStdString(UptimeText));
  // Showing the reported state is no request to change it: the change handler finds the
  // switch where the node already is.
  FConnected = Connected;
  FSwitch->SetIsChecked(Connected);
  SetText(FNodeStatusLabel, Connected ? Text::Online : Text::Offline);
  Style::set(FNodeStatusLabel, "tone", Connected ? "online" : "offline");
}

void TNodeForm::OnConnectionSwitchChange() {
  const bool state = FSwitch->IsChecked();
  // Equal values mean there is nothing to ask for, as when SetUptime has just moved the switch. If
  // the last report was connected and the user switches off, false differs from true and the
  // request goes out. FConnected is not changed here: it follows only when SetUptime reports the
  // new state.
  if (state == FConnected) return;
  WithCore([&](IAppCore& core) { core.DoSetConnected(state); });
}

void TNodeForm::UpdateExplorerEntry() {
  // A network without an explorer, or with an address that is no web page, has no entry.
  std::string url;
  // If the callback does not run, url stays empty and the entry is disabled.
  WithCore([&](IAppCore& core) { url = core.GetExplorerURL(""); });
  FOpenExplorer->setEnabled(IsWebAddress(url));
}

void TNodeForm::showEvent(QShowEvent* Event) {
  // Done on every show, so an address that changed while the form was hidden is picked up.
  UpdateExplorerEntry();
  TBaseForm::showEvent(Event);
}

}  // namespace norvex::ui
