#include "ui/onboarding/BlockchainStatus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextTable.h"
#include "ui/onboarding/ArcSeam.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/ListPopup.h"
#include "ui/onboarding/NetworkCaption.h"
#include "ui/onboarding/Rules.h"
#include "ui/onboarding/Safely.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/style/Style.h"

namespace norvex::ui::onboarding {
namespace {

constexpr int kTextNext = 7;
constexpr int kTextCurrentVersion = 297;
constexpr int kTextAvailableVersion = 310;
constexpr int kTextWaitingData = 478;
constexpr int kTextNetworks = 529;
constexpr int kTextActions = 530;
constexpr int kTextDeleteChain = 531;
constexpr int kTextCurrentNetwork = 592;
constexpr int kTextImportFromFile = 997;
constexpr int kTextConfirmMode = 1004;
constexpr int kTextSelectMode = 1005;
constexpr int kTextNormal = 1006;
constexpr int kTextLight = 1007;
constexpr int kNetworkListWidth = 250;
constexpr int kActionsListWidth = 300;
constexpr int kArcSize = 50;
constexpr int kDeleteChainRow = 0;

}  // namespace

QString UpdateOfferMessage(const std::string& Version) {
  std::string version;
  if (auto core = AppCore) version = core->GetAppVersion();
  return Tx(kTextCurrentVersion) + ":\n" + QString::fromStdString(version) + "\n\n" +
         Tx(kTextAvailableVersion) + ":\n" + QString::fromStdString(Version);
}

TBlockchainStatus::TBlockchainStatus(IMonotonicClock& Clock) {
  setObjectName("BlockchainStatus");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  setAttribute(Qt::WA_StyledBackground);
  auto* main = new QWidget(this);
  main->setObjectName("MainRectangle");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);

  FTopLayout = new QWidget(main);
  FTopLayout->setObjectName("TopLayout");
  FTopLayout->setProperty("surface", "bar");
  FTopLayout->setAttribute(Qt::WA_StyledBackground);
  auto* backNetwork = new QWidget(FTopLayout);
  backNetwork->setObjectName("rctnglBackNetwork");
  FNetworkCaption = new TNetworkCaption(backNetwork, Clock);
  FNetworkCaption->SetText(Tx(kTextCurrentNetwork));
  FNetworkCaption->OnShortPress = [this] { ShowNetworkSelect(); };
  FNetworkCaption->OnLongPress = [this] { ShowActions(); };
  auto* backLayout = new QHBoxLayout(backNetwork);
  backLayout->setContentsMargins(0, 0, 0, 0);
  backLayout->addWidget(FNetworkCaption, 0, Qt::AlignCenter);
  auto* topLayout = new QVBoxLayout(FTopLayout);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addStretch();
  topLayout->addWidget(backNetwork);

  // The mode panel.
  FModePanel = new QFrame(main);
  FModePanel->setObjectName("CheckNodeModeRectangle");
  FModePanel->setProperty("surface", "card");
  FModePanel->setAttribute(Qt::WA_StyledBackground);
  auto* selectLabel = MakeLabel(FModePanel, "SelectNodeModeLabel", kTextSelectMode, "subhead");
  auto* menu = new QPushButton(FModePanel);
  menu->setObjectName("MenuLayout");
  menu->setProperty("variant", "ghost");
  menu->setText(QStringLiteral("\u22EE"));
  menu->setFixedSize(kHitMin, kHitMin);
  connect(menu, &QPushButton::clicked, this, [this] { ShowActions(); });
  auto* selectRow = new QHBoxLayout;
  selectRow->addWidget(selectLabel, 1);
  selectRow->addWidget(menu);
  auto* lightLabel = MakeLabel(FModePanel, "LightLabel", kTextLight);
  auto* normalLabel = MakeLabel(FModePanel, "NormalLabel", kTextNormal);
  // LOCAL SEAM until the shared switch frame lands: checked is light mode.
  FSwitch = new QCheckBox(FModePanel);
  FSwitch->setObjectName("SwitchFrame");
  FSwitch->setChecked(true);
  FSwitch->setMinimumSize(kHitMin, kHitMin);
  connect(FSwitch, &QCheckBox::toggled, this, [this](bool Checked) { FNodeMode = Checked; });
  auto* switchRow = new QHBoxLayout;
  switchRow->addWidget(lightLabel, 1);
  switchRow->addWidget(FSwitch);
  switchRow->addWidget(normalLabel, 1);
  FConfirm =
      new TCaptionButton(FModePanel, "ConfirmModeRectangle", "ConfirmModeLabel", kTextConfirmMode);
  connect(FConfirm, &QPushButton::clicked, this, [this] { ConfirmMode(); });
  auto* panel = new QVBoxLayout(FModePanel);
  panel->addLayout(selectRow);
  panel->addLayout(switchRow);
  panel->addWidget(FConfirm);

  // The progress area.
  FProgress = new QWidget(main);
  FProgress->setObjectName("Layout1");
  FCircle = new TArcSeam(FProgress, "Circle", kArcSize);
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
  FImport = new TCaptionButton(FProgress, "Rectangle1", "Label4", kTextImportFromFile, "secondary");
  connect(FImport, &QPushButton::clicked, this, [] {
    if (auto ui = UI)
      ui->ShowSelectFile("Caption", "", [](const std::string& FileName) {
        Safely([&] {
          if (auto core = AppCore) core->Unzip(FileName);
        });
      });
  });
  auto* progress = new QVBoxLayout(FProgress);
  progress->addWidget(FCircle, 0, Qt::AlignHCenter);
  progress->addWidget(texts);
  progress->addWidget(FImport);
  FProgress->hide();

  FStartBackground = new QWidget(main);
  FStartBackground->setObjectName("StartBackgroundRectangle");
  FStartWork =
      new TCaptionButton(FStartBackground, "StartWorkRectangle", "StartWorkLabel", kTextNext);
  connect(FStartWork, &QPushButton::clicked, this, [this] { StartWork(); });
  auto* start = new QVBoxLayout(FStartBackground);
  start->setContentsMargins(0, 0, 0, 0);
  start->addWidget(FStartWork);
  FStartBackground->hide();
  FStartBackground->setEnabled(false);

  auto* versionBox = new QWidget(main);
  versionBox->setObjectName("Layout3");
  auto* version = MakeLabel(versionBox, "ImportAccLabel2", 0, "caption");
  version->setProperty("tone", "text2");
  version->setAlignment(Qt::AlignCenter);
  if (auto core = AppCore) version->setText(QString::fromStdString(core->GetAppVersion()));
  auto* versionLayout = new QVBoxLayout(versionBox);
  versionLayout->addWidget(version);

  auto* layout = new QVBoxLayout(main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTopLayout);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenSide, kScreenSide, kScreenSide, kScreenSide);
  body->addStretch();
  body->addWidget(FModePanel);
  body->addWidget(FProgress);
  body->addWidget(FStartBackground);
  body->addStretch();
  body->addWidget(versionBox);
  layout->addLayout(body, 1);

  FNetworkPicker = new TListPopup(main, "NetworkPicker", kNetworkListWidth);
  QStringList networks;
  if (auto core = AppCore)
    for (const auto& name : core->GetNetworks()) networks << QString::fromStdString(name);
  FNetworkPicker->SetContent(Tx(kTextNetworks), networks);
  FNetworkPicker->OnChange = [this](int Row) { OnNetworkPickerChange(Row); };
  FActionsPicker = new TListPopup(main, "ActionsPicker", kActionsListWidth);
  FActionsPicker->SetContent(Tx(kTextActions), {Tx(kTextDeleteChain)});
  FActionsPicker->OnChange = [this](int Row) { OnActionsPickerChange(Row); };

  FUpdateVersion = new TUpdateVersionFrame(this);
  FUpdateVersion->OnBack = [this] {
    FUpdateVersion->Hide();
    FStartBackground->show();
  };
  FUpdateVersion->OnUpdate = [this] {
    FUpdateVersion->Hide();
    Safely([] {
      if (auto core = AppCore) core->ShowUpdate();
    });
  };
  setTabOrder(FNetworkCaption, menu);
  setTabOrder(menu, FSwitch);
  setTabOrder(FSwitch, FConfirm);
  setTabOrder(FConfirm, FImport);
  setTabOrder(FImport, FStartWork);
}

void TBlockchainStatus::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  FImport->show();
}

void TBlockchainStatus::keyPressEvent(QKeyEvent* Event) {
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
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

void TBlockchainStatus::SetNetwork(const std::string& NetworkName) {
  FNetwork = NetworkName;
  FNetworkCaption->SetText(Tx(kTextCurrentNetwork) + " " + QString::fromStdString(NetworkName));
  Style::set(FTopLayout, "network", NetworkName.c_str());
  if (FModePanel->isHidden()) {
    FCircle->SetWaiting(true);
    FCircle->AnimateEndAngleTo(kMinArcAngle);
    FStartBackground->setEnabled(false);
    FLabel1->setText(Tx(kTextWaitingData));
    FLabel2->clear();
  }
}

void TBlockchainStatus::ShowNetworkSelect() {
  const QString current = QString::fromStdString(FNetwork);
  int row = -1;
  for (int i = 0; i < FNetworkPicker->List()->count(); ++i)
    if (FNetworkPicker->List()->item(i)->text() == current) row = i;
  FNetworkPicker->Popup(row);
}

void TBlockchainStatus::ShowActions() {
  FActionsPicker->Popup(-1);
}

void TBlockchainStatus::OnNetworkPickerChange(int Row) {
  if (Row < 0) return;
  const std::string name = FNetworkPicker->List()->item(Row)->text().toStdString();
  // Before the mode is confirmed the list only chooses which network will start.
  if (!FModePanel->isHidden()) {
    SetNetwork(name);
    return;
  }
  Safely([&] {
    if (auto core = AppCore) core->DoSwitchNetwork(name);
  });
}

void TBlockchainStatus::OnActionsPickerChange(int Row) {
  // Runs after the list has closed and its handler returned.
  QTimer::singleShot(0, this, [Row] {
    if (Row != kDeleteChainRow) return;
    Safely([] {
      if (auto core = AppCore) core->SetDeleteBlockChain(true);
    });
  });
}

void TBlockchainStatus::ConfirmMode() {
  bool deleting = false;
  if (auto core = AppCore) deleting = core->GetDeleteBlockChain();
  FProgress->setVisible(!FNodeMode && !deleting);
  FModePanel->hide();
  Safely([this] {
    if (auto core = AppCore) {
      core->SetNodeMode(FNodeMode);
      core->DoStartNode(FNetwork);
    }
  });
}

void TBlockchainStatus::StartWork() {
  if (FNetwork.empty()) {
    ShowNetworkSelect();
    return;
  }
  if (auto ui = UI) ui->ShowStart();
}

void TBlockchainStatus::ShowWait(const std::string& Text, QWidget*) {
  ShowText(Text);
  FLabel2->hide();
  FCircle->show();
  FCircle->SetWaiting(true);
  FCircle->AnimateEndAngleTo(kMinArcAngle);
}

void TBlockchainStatus::ShowText(const std::string& Text) {
  FLabel1->setText(QString::fromStdString(Text));
}

void TBlockchainStatus::ShowStatus(const std::string& Status) {
  FLabel2->setText(QString::fromStdString(Status));
  FLabel2->setVisible(!Status.empty());
}

void TBlockchainStatus::ShowButton(const std::string&) {
  FProgress->updateGeometry();
}

void TBlockchainStatus::DoProcess(int64_t Received, int64_t Total) {
  FCircle->SetSpinning(true);
  FCircle->AnimateEndAngleTo(ArcAngle(Received, Total));
}

void TBlockchainStatus::HideWait() {
  FImport->hide();
  FStartBackground->setEnabled(true);
  FCircle->SetWaiting(false);
  FCircle->SetSpinning(false);
  // The ready report hands over only while this screen is the one in front.
  if (!FShown && isVisible())
    if (auto ui = UI) ui->ShowStart();
}

void TBlockchainStatus::SetAvailableUpdate(const std::string& Version) {
  if (FShown) return;
  FShown = true;
  FUpdateVersion->DoUpdate(this, UpdateOfferMessage(Version));
}

void TBlockchainStatus::SetHeaderArea(float Top, float Height) {
  FTopLayout->setFixedHeight(static_cast<int>(Top + Height));
}

void TBlockchainStatus::SetHeaderColors(uint32_t, uint32_t) {
  // The header's look comes from the style by network; the shell's colours are its own strip's.
}

}  // namespace norvex::ui::onboarding
