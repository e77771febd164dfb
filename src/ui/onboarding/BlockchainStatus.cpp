/*
 * Lets the user choose a network and a node mode, then follows the chain's progress until work can
 * start. Whether the mode panel is hidden tells the two phases apart: before ConfirmMode a picked
 * network is only stored, afterwards it goes to the core. Text, status and button changes resize
 * the progress area through UpdateLayout. HideWait ends the waiting and opens the start screen,
 * unless an update offer came first; then the user's answer to the offer decides.
 */
#include "ui/onboarding/BlockchainStatus.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ListFrame.h"
#include "ui/frames/PickerFrame.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/NetworkCaption.h"
#include "ui/onboarding/NetworkLists.h"
#include "ui/onboarding/Rules.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/widgets/ArcFrame.h"
#include "ui/widgets/MenuDotsButton.h"

namespace norvex::ui::onboarding {
namespace {

constexpr int kArcSize = 50;
// Position in the actions list filled in the constructor. It must follow that list's order if
// entries are added.
constexpr int kDeleteChainRow = 0;
// The progress area follows its texts in this time.
constexpr int kHeightGlideMs = 200;

}  // namespace

// With 1.2 running and 1.3 offered the text reads caption, 1.2, an empty line, caption, 1.3. The
// running version is asked of the core on each call.
QString UpdateOfferMessage(const std::string& Version) {
  std::string version;
  WithCore([&](IAppCore& core) { version = core.GetAppVersion(); });
  return Tx(Text::CurrentVersion) + ":\n" + QString::fromStdString(version) + "\n\n" +
         Tx(Text::AvailableVersion) + ":\n" + QString::fromStdString(Version);
}

TBlockchainStatus::TBlockchainStatus(IMonotonicClock& Clock) {
  setObjectName("BlockchainStatus");
  // Fills FTopLayout and FNetworkCaption through the pointers, so it must run before the caption's
  // hooks are set. The widget it returns is the parent of the panels below.
  QWidget* main = MakeNetworkHeader(this, Clock, &FTopLayout, &FNetworkCaption);
  FNetworkCaption->OnShortPress = [this] { ShowNetworkSelect(); };
  FNetworkCaption->OnLongPress = [this] { ShowActions(); };

  // The mode panel.
  FModePanel = new QFrame(main);
  FModePanel->setObjectName("CheckNodeModeRectangle");
  FModePanel->setProperty("surface", "card");
  FModePanel->setAttribute(Qt::WA_StyledBackground);
  auto* selectLabel = MakeLabel(FModePanel, "SelectNodeModeLabel", Text::SelectNodeMode, "subhead");
  auto* menu = new TMenuDotsButton(FModePanel);
  menu->setObjectName("MenuLayout");
  menu->setProperty("variant", "ghost");
  connect(menu, &QPushButton::clicked, this, [this] { ShowActions(); });
  auto* selectRow = new QHBoxLayout;
  selectRow->addWidget(selectLabel, 1);
  selectRow->addWidget(menu);
  FLightLabel = MakeLabel(FModePanel, "LightLabel", Text::Light);
  FNormalLabel = MakeLabel(FModePanel, "NormalLabel", Text::Normal);
  // Checked is light mode, the default. The thumb rests on the checked end, the right one, so
  // the light mode's caption stands on that side: the thumb sits beside the chosen mode.
  FSwitch = new TStyledSwitchFrame(FModePanel);
  FSwitch->setObjectName("SwitchFrame");
  FSwitch->SetIsChecked(true);
  // Attached after the initial SetIsChecked, which therefore doesn't reach this handler; that is
  // why MarkChosenMode is also called directly below.
  FSwitch->OnChange = [this](TSwitchFrame* Switch) {
    FNodeMode = Switch->IsChecked();
    MarkChosenMode();
  };
  // Right alignment puts this caption next to the switch, and the equal stretch of both captions
  // shares out the rest of the row.
  FNormalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* switchRow = new QHBoxLayout;
  switchRow->addWidget(FNormalLabel, 1);
  switchRow->addWidget(FSwitch);
  switchRow->addWidget(FLightLabel, 1);
  MarkChosenMode();
  FConfirm = new TCaptionButton(FModePanel, "ConfirmModeRectangle", "ConfirmModeLabel",
                                Text::ConfirmNodeMode);
  connect(FConfirm, &QPushButton::clicked, this, [this] { ConfirmMode(); });
  AddPressRipple(FConfirm);
  auto* panel = new QVBoxLayout(FModePanel);
  panel->addLayout(selectRow);
  panel->addLayout(switchRow);
  panel->addWidget(FConfirm);

  // The progress area.
  FProgress = new QWidget(main);
  FProgress->setObjectName("Layout1");
  FCircle = new TArcFrame(FProgress);
  FCircle->setObjectName("Circle");
  FCircle->setFixedSize(kArcSize, kArcSize);
  auto* texts = new QWidget(FProgress);
  texts->setObjectName("Layout2");
  FLabel1 = MakeLabel(texts, "Label1", 0, "subhead");
  FLabel1->setAlignment(Qt::AlignCenter);
  FLabel2 = MakeLabel(texts, "Label2", 0, "label");
  FLabel2->setAlignment(Qt::AlignCenter);
  FLabel2->setProperty("tone", "text2");
  auto* textLayout = new QVBoxLayout(texts);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addWidget(FLabel1);
  textLayout->addWidget(FLabel2);
  FImport =
      new TCaptionButton(FProgress, "Rectangle1", "Label4", Text::ImportFromFile, "secondary");
  // The inner callback captures nothing from this form, so it doesn't depend on the form still
  // existing when a file is chosen.
  connect(FImport, &QPushButton::clicked, this, [] {
    if (auto ui = UI)
      ui->ShowSelectFile("Caption", "", [](const std::string& FileName) {
        WithCore([&](IAppCore& core) { core.Unzip(FileName); });
      });
  });
  auto* progress = new QVBoxLayout(FProgress);
  progress->addWidget(FCircle, 0, Qt::AlignHCenter);
  progress->addWidget(texts);
  progress->addWidget(FImport);
  // Stays hidden until ConfirmMode decides whether the chosen mode needs it.
  FProgress->hide();

  FStartBackground = new QWidget(main);
  FStartBackground->setObjectName("StartBackgroundRectangle");
  FStartWork =
      new TCaptionButton(FStartBackground, "StartWorkRectangle", "StartWorkLabel", Text::Next);
  connect(FStartWork, &QPushButton::clicked, this, [this] { StartWork(); });
  auto* start = new QVBoxLayout(FStartBackground);
  start->setContentsMargins(0, 0, 0, 0);
  start->addWidget(FStartWork);
  FStartBackground->hide();
  // Hidden and disabled are separate states: HideWait enables the button, while going back from
  // the update offer shows it. The Enter key asks for both.
  FStartBackground->setEnabled(false);

  auto* versionBox = new QWidget(main);
  versionBox->setObjectName("Layout3");
  auto* version = MakeLabel(versionBox, "ImportAccLabel2", 0, "caption");
  version->setProperty("tone", "text2");
  version->setAlignment(Qt::AlignCenter);
  WithCore([&](IAppCore& core) { version->setText(QString::fromStdString(core.GetAppVersion())); });
  auto* versionLayout = new QVBoxLayout(versionBox);
  versionLayout->addWidget(version);

  auto* layout = new QVBoxLayout(main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTopLayout);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenSide, kScreenSide, kScreenSide, kScreenSide);
  // This stretch and the one after the panels centre them and keep the version at the bottom.
  body->addStretch();
  body->addWidget(FModePanel);
  body->addWidget(FProgress);
  body->addWidget(FStartBackground);
  body->addStretch();
  body->addWidget(versionBox);
  layout->addLayout(body, 1);

  FLists = std::make_unique<TNetworkLists>(
      main, std::vector<std::string>{GetText(Text::DeleteBlockchain)});
  FLists->Networks()->SetOnChange([this](TListFrame*) { OnNetworkPickerChange(); });
  FLists->Actions()->SetOnChange([this](TListFrame*) { OnActionsPickerChange(); });

  FHeightAnimation.setDuration(kHeightGlideMs);
  FHeightAnimation.setEasingCurve(QEasingCurve::Linear);
  connect(&FHeightAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { FProgress->setFixedHeight(Value.toInt()); });

  FUpdateVersion = new TUpdateVersionFrame(this);
  // Going back from the offer shows the start button, because HideWait no longer opens the start
  // screen by itself once an offer was made.
  FUpdateVersion->OnBack = [this] {
    FUpdateVersion->Hide();
    FStartBackground->show();
  };
  FUpdateVersion->OnUpdate = [this] {
    FUpdateVersion->Hide();
    WithCore([&](IAppCore& core) { core.ShowUpdate(); });
  };
  // Measures the caption labels, the arc and the import button, so it can run only after they are
  // built.
  UpdateLayout(false);
  // Each call places its second widget right after its first, so the pairs form a chain only in
  // this order: caption, menu, switch, confirm, import, next.
  setTabOrder(FNetworkCaption, menu);
  setTabOrder(menu, FSwitch);
  setTabOrder(FSwitch, FConfirm);
  setTabOrder(FConfirm, FImport);
  setTabOrder(FImport, FStartWork);
}

// Defined here because unique_ptr needs the complete TNetworkLists type to delete it.
TBlockchainStatus::~TBlockchainStatus() = default;

TPickerFrame* TBlockchainStatus::Picker() const {
  return FLists->Picker();
}

TListFrame* TBlockchainStatus::NetworkPicker() const {
  return FLists->Networks();
}

TListFrame* TBlockchainStatus::ActionsPicker() const {
  return FLists->Actions();
}

void TBlockchainStatus::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  // Brings back the import button that HideWait took away, so the height has to be measured again;
  // it is set at once, without a glide.
  FImport->show();
  UpdateLayout(false);
}

void TBlockchainStatus::keyPressEvent(QKeyEvent* Event) {
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  // The mode panel comes first: while it is there Enter confirms the mode, and only afterwards can
  // it press the start button.
  if (enter && !FModePanel->isHidden()) {
    FConfirm->click();
    return;
  }
  if (enter && !FStartBackground->isHidden() && FStartBackground->isEnabled()) {
    FStartWork->click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

// While the mode panel is there, only the stored name, the caption and the header's style change.
// Once it is hidden, a new network also puts the screen back to waiting, with the start button
// disabled until the next HideWait.
void TBlockchainStatus::SetNetwork(const std::string& NetworkName) {
  FNetwork = NetworkName;
  FNetworkCaption->SetText(Tx(Text::CurrentNetwork) + " " + QString::fromStdString(NetworkName));
  Style::set(FTopLayout, "network", NetworkName.c_str());
  if (FModePanel->isHidden()) {
    FCircle->SetWaiting(true);
    FCircle->AnimateEndAngleTo(kMinArcAngle);
    FStartBackground->setEnabled(false);
    FLabel1->setText(Tx(Text::WaitingBlockchainData));
    FLabel2->clear();
    UpdateLayout(true);
  }
}

void TBlockchainStatus::MarkChosenMode() {
  // The chosen mode's caption reads bright and bold, the other dimmed.
  const bool light = FSwitch->IsChecked();
  // Both captions are restyled on each change, so the one that lost the choice doesn't keep its
  // bold look.
  Style::set(light ? FLightLabel : FNormalLabel, "type", "button");
  Style::set(light ? FLightLabel : FNormalLabel, "tone", "text");
  Style::set(light ? FNormalLabel : FLightLabel, "type", "body");
  Style::set(light ? FNormalLabel : FLightLabel, "tone", "text2");
}

void TBlockchainStatus::ShowNetworkSelect() {
  FLists->ShowNetworks(FNetwork);
}

void TBlockchainStatus::ShowActions() {
  FLists->ShowActions();
}

void TBlockchainStatus::OnNetworkPickerChange() {
  const std::string name = FLists->TakeNetwork();
  if (name.empty()) return;
  // Before the mode is confirmed the list only chooses which network will start.
  if (!FModePanel->isHidden()) {
    // Storing the name is enough here, since ConfirmMode later passes FNetwork to the core.
    SetNetwork(name);
    return;
  }
  // The caption isn't touched on this path; it changes when SetNetwork is called with the new
  // name.
  WithCore([&](IAppCore& core) { core.DoSwitchNetwork(name); });
}

void TBlockchainStatus::OnActionsPickerChange() {
  // The row is read now and captured by value, so the delayed call doesn't ask the list again.
  // Naming this form as the timer's context drops the call if the form is destroyed first.
  const int Row = FLists->TakeAction();
  // Runs after the list has closed and its handler returned.
  QTimer::singleShot(0, this, [Row] {
    if (Row != kDeleteChainRow) return;
    WithCore([&](IAppCore& core) { core.SetDeleteBlockChain(true); });
  });
}

void TBlockchainStatus::ConfirmMode() {
  bool deleting = false;
  WithCore([&](IAppCore& core) { deleting = core.GetDeleteBlockChain(); });
  // FNodeMode is true for light mode, so the progress area appears only in normal mode and only
  // when no deletion of the chain is pending.
  FProgress->setVisible(!FNodeMode && !deleting);
  UpdateLayout(false);
  // The panel must be hidden before the core starts the node: SetNetwork takes a hidden panel as
  // the sign that the mode is confirmed, and a report could arrive during the start.
  FModePanel->hide();
  WithCore([&](IAppCore& core) {
    // The mode is set before the start so that the node comes up in it.
    core.SetNodeMode(FNodeMode);
    core.DoStartNode(FNetwork);
  });
}

void TBlockchainStatus::StartWork() {
  // Without a network there is nothing to start with, so the button opens the network list
  // instead.
  if (FNetwork.empty()) {
    ShowNetworkSelect();
    return;
  }
  if (auto ui = UI) ui->ShowStart();
}

void TBlockchainStatus::ShowWait(const std::string& Text, QWidget*) {
  ShowText(Text);
  // ShowText has measured the area with this label still counted, so the height is worked out
  // again below. The label is hidden but keeps its text; the next status that isn't empty shows it
  // again.
  FLabel2->hide();
  FCircle->show();
  UpdateLayout(true);
  FCircle->SetWaiting(true);
  FCircle->AnimateEndAngleTo(kMinArcAngle);
}

void TBlockchainStatus::ShowText(const std::string& Text) {
  FLabel1->setText(QString::fromStdString(Text));
  UpdateLayout(true);
}

void TBlockchainStatus::ShowStatus(const std::string& Status) {
  FLabel2->setText(QString::fromStdString(Status));
  // An empty status removes the line, and with it the label's height and the spacing above it in
  // ProgressHeight.
  FLabel2->setVisible(!Status.empty());
  UpdateLayout(true);
}

// The caption is ignored; the call only refits the height.
void TBlockchainStatus::ShowButton(const std::string&) {
  UpdateLayout(true);
}

// Adds up margins, arc, texts and import button for the present width. With margins of 9 and 9, an
// arc of 50, spacings of 6, texts of 20 and 16 and a button of 36: 18 + 50 = 68, plus 6 and 42 for
// the texts is 116, plus 6 and 36 is 158. A part added to the area must be added here too, or the
// fixed height leaves no room for it.
int TBlockchainStatus::ProgressHeight() const {
  // Before the first layout the area takes the column's width.
  int width = FProgress->width();
  if (!FProgress->testAttribute(Qt::WA_Resized) || width <= 1)
    width = FProgress->parentWidget()->width() - 2 * kScreenSide;
  // Summed from the parts themselves: the layouts' own caches lag behind a new text.
  auto* area = static_cast<QBoxLayout*>(FProgress->layout());
  auto* texts = static_cast<QBoxLayout*>(FLabel1->parentWidget()->layout());
  const QMargins margins = area->contentsMargins();
  // Keeps the width passed to heightForWidth positive while the window is still very narrow.
  const int inner = std::max(1, width - margins.left() - margins.right());
  int textsHeight = FLabel1->heightForWidth(inner);
  // isHidden looks at the label's own state, so the sum is also right while the whole form is off
  // screen; isVisible would then leave the label out.
  if (!FLabel2->isHidden()) textsHeight += texts->spacing() + FLabel2->heightForWidth(inner);
  int height = margins.top() + margins.bottom() + FCircle->height();
  height += area->spacing() + textsHeight;
  if (!FImport->isHidden()) height += area->spacing() + FImport->heightForWidth(inner);
  return height;
}

// Fits the progress area to its contents, gliding or at once. Callers must change texts and
// visibility first, because the target is measured on entry.
void TBlockchainStatus::UpdateLayout(bool Animated) {
  const int target = ProgressHeight();
  // A running glide would overwrite the height set below. Stopped midway at 130, it goes on from
  // 130 to the new target.
  FHeightAnimation.stop();
  // A hidden area or an unchanged height has nothing to glide, so the height is simply fixed.
  if (!Animated || FProgress->isHidden() || FProgress->height() == target) {
    FProgress->setFixedHeight(target);
    return;
  }
  FHeightAnimation.setStartValue(FProgress->height());
  FHeightAnimation.setEndValue(target);
  FHeightAnimation.start();
}

void TBlockchainStatus::resizeEvent(QResizeEvent* Event) {
  TBaseForm::resizeEvent(Event);
  // A new width rewraps the texts; the area follows at once unless it is gliding.
  if (FHeightAnimation.state() != QAbstractAnimation::Running) UpdateLayout(false);
}

void TBlockchainStatus::DoProcess(int64_t Received, int64_t Total) {
  FCircle->SetSpinning(true);
  FCircle->AnimateEndAngleTo(ArcAngle(Received, Total));
}

void TBlockchainStatus::HideWait() {
  // Hidden before UpdateLayout, so that the new target no longer includes the button.
  FImport->hide();
  UpdateLayout(true);
  // Happens even when the start screen isn't opened below, so the button works once it is shown.
  FStartBackground->setEnabled(true);
  FCircle->SetWaiting(false);
  // The ready report hands over only while this screen is the one in front.
  if (!FShown && isVisible())
    if (auto ui = UI) ui->ShowStart();
}

void TBlockchainStatus::SetAvailableUpdate(const std::string& Version) {
  // Only the first offer is shown; later ones are dropped.
  if (FShown) return;
  // Set before the offer appears, so that a ready report arriving meanwhile doesn't open the start
  // screen over it.
  FShown = true;
  FUpdateVersion->DoUpdate(this, UpdateOfferMessage(Version));
}

void TBlockchainStatus::SetHeaderArea(float Top, float Height) {
  // The top inset is part of the header's height, so its background reaches the upper edge. The
  // sum is cut to whole pixels: 24.5 + 56 gives 80.
  FTopLayout->setFixedHeight(static_cast<int>(Top + Height));
}

void TBlockchainStatus::SetHeaderColors(uint32_t, uint32_t) {
  // The header's look comes from the style by network; the shell's colours are its own strip's.
}

}  // namespace norvex::ui::onboarding
