/*
 * Builds the update screen and passes requests and reports between it and the core. Pressing the
 * button stamps the clock; the click measures the hold and asks the core to start. Begin, progress
 * and end reports then drive the busy layer. Cancelling leaves a flag that the next progress
 * report hands back to its caller. The card for a found version starts one pixel high and
 * transparent, and one animation drives both its height and its opacity.
 */
#include "ui/node/NodeUpdateForm.h"

#include <QDate>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/node/NodeWidgets.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/util/DateText.h"

namespace norvex::ui {
namespace {

// Julian day of 30 December 1899, where a date value of 0 falls; a value of 2 therefore gives 1
// January 1900.
constexpr qint64 kUpdateEpochJulianDay = 2415019;
// Room below the description when the panel is open.
constexpr int kPanelBottomSpace = 20;

QString ShortDate(TDateTime Date) {
  // The whole part counts days and the fraction is the time of day, so 45000.0 and 45000.75 both
  // give 15 March 2023.
  const QDate date =
      QDate::fromJulianDay(kUpdateEpochJulianDay + static_cast<qint64>(std::floor(Date)));
  return FormatShortDate(date, QLocale::system());
}

}  // namespace

TNodeUpdateForm::TNodeUpdateForm(TTickClock Clock, QWidget* Parent)
    : TBaseForm(Parent), FClock(std::move(Clock)) {
  setObjectName("TNodeUpdateForm");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  auto* back = new TBackButton(this);
  back->setObjectName("BackButton");
  bar->addWidget(back);
  bar->addStretch();
  outer->addLayout(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("VertScrollBox1");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  SetControlledScrollBox(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  auto* title = NamedLabel(content, "TitleLabel");
  SetText(title, Text::CurrentVersion);
  FLabel3 = NamedLabel(content, "Label3");
  FText2 = NamedLabel(content, "Text2");
  column->addWidget(title);
  column->addWidget(FLabel3);
  column->addWidget(FText2);

  FRectangle1 = new QWidget(content);
  FRectangle1->setObjectName("Rectangle1");
  FRectangle1->setAttribute(Qt::WA_StyledBackground);
  Style::set(FRectangle1, "surface", "card");
  auto* panel = new QVBoxLayout(FRectangle1);
  panel->setContentsMargins(0, 0, 0, kPanelBottomSpace);
  auto* label4 = NamedLabel(FRectangle1, "Label4");
  SetText(label4, Text::AvailableVersion);
  FLabel5 = NamedLabel(FRectangle1, "Label5");
  FLabel6 = NamedLabel(FRectangle1, "Label6");
  FLabel1 = NamedLabel(FRectangle1, "Label1");
  for (QWidget* w : {static_cast<QWidget*>(label4), static_cast<QWidget*>(FLabel5),
                     static_cast<QWidget*>(FLabel6), static_cast<QWidget*>(FLabel1)})
    panel->addWidget(w);
  // Closed until an update is found.
  FRectangle1->setFixedHeight(1);
  // Opacity 0 goes with the closed height of 1; the animation handler below raises the two
  // together.
  FPanelOpacity = new QGraphicsOpacityEffect(FRectangle1);
  FPanelOpacity->setOpacity(0);
  FRectangle1->setGraphicsEffect(FPanelOpacity);
  column->addWidget(FRectangle1);

  FRectangle2 = new TPressRow(content, "Rectangle2");
  auto* buttonRow = new QHBoxLayout(FRectangle2);
  auto* text1 = NamedLabel(FRectangle2, "Text1");
  SetText(text1, Text::Update);
  text1->setAlignment(Qt::AlignCenter);
  buttonRow->addWidget(text1);
  // Both hooks are needed: the press stores the time that the click compares against.
  FRectangle2->OnPress = [this] { Rectangle2MouseDown(); };
  FRectangle2->OnClick = [this] { Rectangle2Click(); };
  column->addWidget(FRectangle2);
  column->addStretch();
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);

  FFloatAnimation1.setDuration(kPanelOpenMs);
  QObject::connect(
      &FFloatAnimation1, &QVariantAnimation::valueChanged, [this](const QVariant& Value) {
        FRectangle1->setFixedHeight(Value.toInt());
        // Opacity is the share of the height covered so far: going from 1 to 201, a height of 101
        // gives 100 / 200 = 0.5. A span of 0 counts as finished, which avoids dividing by zero.
        const int span =
            FFloatAnimation1.endValue().toInt() - FFloatAnimation1.startValue().toInt();
        const double progress =
            span > 0 ? double(Value.toInt() - FFloatAnimation1.startValue().toInt()) / span : 1.0;
        FPanelOpacity->setOpacity(std::clamp(progress, 0.0, 1.0));
      });

  FExecuteFrame = new TExecuteFrame(this);
  FExecuteFrame->setObjectName("ExecuteFrame");
  FExecuteFrame->SetCanCancel(true);
  FExecuteFrame->SetOnCancel([this] {
    // The cancel goes two ways: the flag stops the download through its next report, and the core
    // is told directly.
    FAbort = true;
    WithCore([&](IAppCore& core) { core.DoCancelUpdate(); });
  });
  // Runs last because it works on the buttons that exist by now.
  EnsureNodeHitAreas(this);
}

void TNodeUpdateForm::SetVersionInfo(const std::string& AppVersion, TDateTime) {
  FText2->setText(QStringLiteral("64bit"));
  FLabel3->setText(QString::fromStdString(AppVersion));
}

void TNodeUpdateForm::SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                         TDateTime Date) {
  FLabel5->setText(QString::fromStdString(Version));
  FLabel1->setText(QString::fromStdString(Description));
  FLabel6->setText(ShortDate(Date));
  // Must come before the height is measured, since a hidden label takes no room in the layout.
  FLabel1->setVisible(!Description.empty());
  // The open height: down to the description (or where it would start) and the space below it.
  const int width = std::max(FRectangle1->width(), 1);
  const int target = FRectangle1->layout()->totalHeightForWidth(width);
  // The panel only grows. At height 1 with a target of 180 it opens; the same texts again find 180
  // <= 180 and change nothing.
  if (Version.empty() || target <= FRectangle1->height()) return;
  // Stopping first lets a call made during an opening continue from the height already reached.
  FFloatAnimation1.stop();
  FFloatAnimation1.setStartValue(FRectangle1->height());
  FFloatAnimation1.setEndValue(target);
  FFloatAnimation1.start();
}

void TNodeUpdateForm::Rectangle2MouseDown() {
  DownUpdateTickCount = FClock();
}

void TNodeUpdateForm::Rectangle2Click() {
  // The comparison is strict: a hold of exactly 3000 ms starts a plain update, 3001 ms a forced
  // one. A key stamps and clicks in one go, so it doesn't force.
  const bool force = FClock() - DownUpdateTickCount > kForceUpdateHold;
  WithCore([&](IAppCore& core) { core.DoStartUpdate(force, false); });
}

void TNodeUpdateForm::DoBeginUpdate() {
  // Drops an earlier cancel, which would otherwise stop the new download at its first report.
  FAbort = false;
  FExecuteFrame->Show(this);
}

void TNodeUpdateForm::DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) {
  // A length of 0 or -1 (not told) runs the busy ring instead of a share.
  FExecuteFrame->DoProcess(ContentLength, ReadCount);
  // Abort is raised here but not cleared, so a stop already set by the caller stands.
  if (FAbort) Abort = true;
}

void TNodeUpdateForm::DoEndUpdate() {
  FExecuteFrame->Hide();
}

void TNodeUpdateForm::DoCancelUpdate() {
  FExecuteFrame->Hide();
}

void TNodeUpdateForm::SetHeaderArea(float Top, float) {
  // Only the top margin is replaced, with its fraction cut off: 47.9 becomes 47.
  const QMargins m = contentsMargins();
  setContentsMargins(m.left(), static_cast<int>(Top), m.right(), m.bottom());
}

}  // namespace norvex::ui
