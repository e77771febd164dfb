/*
 * Builds the storage settings page once in the constructor; afterwards SetStorageScope switches it
 * between the "not created" state and the figures of a real storage. The usage bar is drawn by
 * hand from FUsage, which SetStorageScope stores and Rectangle7Resize turns into a width, both on
 * new figures and when the track changes size. FStorageExists decides whether the tab bar's create
 * action opens the creation or the change screen. The click handlers look up the shell at the
 * moment of the click and do nothing without one.
 */
#include "ui/storage/StorageSettingsForm.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/SizeText.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/IconPanel.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/wallet/WalletLogic.h"

namespace norvex::ui {

namespace {

// The storage service's website; the text table fills in the configured address.
constexpr int kHeaderHeight = 120;

// Text is a text table ID, while Name and Caption are passed on to the button's constructor.
// Parent owns the result.
TCaptionButton* Button(QWidget* Parent, const char* Name, const char* Caption, int Text,
                       const char* Variant) {
  auto* button = new TCaptionButton(Name, Caption, Parent);
  button->SetCaption(GetText(Text));
  Style::set(button, "variant", Variant);
  return button;
}

}  // namespace

// The widgets must all exist before the closing SetStorageScope call, which writes to the labels
// and sizes the bar.
TStorageSettings::TStorageSettings(QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, "StorageSettings");
  setProperty("storageForm", true);
  auto* bar = new TStorageNavigationBarFrame(this);
  bar->setObjectName("StorageNavigationBarFrame1");
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  QWidget* content = body.Content;
  QVBoxLayout* column = body.Column;

  QWidget* header = MakeCard(content, "Rectangle3");
  // The picture below ignores its own size hint, so this fixed height is what gives the header its
  // room.
  header->setFixedHeight(kHeaderHeight);
  auto* headerColumn = new QVBoxLayout(header);
  auto* picture = new TIconPanel(header);
  picture->setObjectName("Rectangle4");
  picture->SetImageName("storageimage");
  picture->SetTinted(false);
  // The picture follows the panel; it never widens the page.
  picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  headerColumn->addWidget(picture);
  column->addWidget(header);

  FName = MakeLabel(content, "Label3");
  Style::set(FName, "type", "title");
  column->addWidget(FName);
  auto* plan = MakeLabel(content, "Label4");
  plan->setText(Q(GetText(Text::Basic)));
  Style::set(plan, "tone", "text2");
  column->addWidget(plan);
  // The plan's "Manage" button is not offered.
  auto* planButtons = new QWidget(content);
  planButtons->setObjectName("Layout3");
  auto* planRow = new QHBoxLayout(planButtons);
  planRow->addWidget(Button(planButtons, "Rectangle5", "txtPay", 697, "secondary"));
  // An explicit hide outlasts the showing of the parent, so the row stays out of sight and takes
  // no space in the column.
  planButtons->hide();
  column->addWidget(planButtons);

  // Everything that makes sense only for an existing storage sits in this one box, so
  // SetStorageScope can show or hide it in a single step.
  FMore = new QWidget(content);
  FMore->setObjectName("Layout4");
  auto* moreColumn = new QVBoxLayout(FMore);
  moreColumn->setContentsMargins(0, 0, 0, 0);
  auto* moreTitle = MakeLabel(FMore, "Label5");
  moreTitle->setText(Q(GetText(Text::MoreInformation)));
  moreColumn->addWidget(moreTitle);
  QWidget* usage = MakeCard(FMore, "Rectangle6");
  auto* usageColumn = new QVBoxLayout(usage);
  auto* usageCaption = MakeLabel(usage, "Label6");
  usageCaption->setText(Q(GetText(Text::UsageStorageSpace)));
  Style::set(usageCaption, "tone", "text2");
  FAmounts = MakeLabel(usage, "Label7");
  FPercent = MakeLabel(usage, "Label8");
  usageColumn->addWidget(usageCaption);
  usageColumn->addWidget(FAmounts);
  usageColumn->addWidget(FPercent);
  FTrack = new QWidget(usage);
  FTrack->setObjectName("Rectangle7");
  FTrack->setAttribute(Qt::WA_StyledBackground);
  // The layout decides the track's width, and the fill is in no layout. Watching the track's
  // resize events is what keeps the fill in proportion.
  FTrack->installEventFilter(this);
  FFill = new QWidget(FTrack);
  FFill->setObjectName("Rectangle8");
  FFill->setAttribute(Qt::WA_StyledBackground);
  usageColumn->addWidget(FTrack);
  auto* increaseBox = new QWidget(usage);
  increaseBox->setObjectName("Layout2");
  auto* increaseRow = new QHBoxLayout(increaseBox);
  increaseRow->setContentsMargins(0, 0, 0, 0);
  auto* increase = Button(increaseBox, "Rectangle9", "Text1", 242, "primary");
  increaseRow->addWidget(increase);
  usageColumn->addWidget(increaseBox);
  moreColumn->addWidget(usage);
  column->addWidget(FMore);

  auto* website = Button(content, "CancelRectangle", "CancelLabel", 701, "secondary");
  column->addWidget(website);
  column->addStretch();

  // The tab bar joins the outer layout, not the scrolled column, so it stays in place while the
  // page scrolls.
  FTabBar = new TStorageTabBarFrame(this);
  FTabBar->setObjectName("TabBarFrame");
  FTabBar->SetActiveTab(2);
  FTabBar->OnCreate = [this] { Image6Click(); };
  layout->addWidget(FTabBar);

  connect(increase, &QPushButton::clicked, this, [this] { Rectangle9Click(); });
  connect(website, &QPushButton::clicked, this, [this] { CancelRectangleClick(); });
  // Gives the page a defined state before the shell hands over a storage.
  SetStorageScope({});
}

void TStorageSettings::SetStorageScope(const queries::TStorage& Storage) {
  // An ID of 0 means that there is no storage. The early return then leaves the figures and FUsage
  // as they were, hidden inside FMore.
  FStorageExists = Storage.StorageID != 0;
  if (!FStorageExists) {
    FName->setText(Q(GetText(Text::NotCreated)));
    FMore->hide();
    return;
  }
  FName->setText(Q(Storage.StorageName));
  FMore->show();
  std::string used = FormatSizeKB(Storage.UsedKb);
  // The engaged size is added in brackets only when it differs: 100 used and 150 engaged shows
  // both, 100 and 100 shows one.
  if (Storage.UsedKb != Storage.EngagedKb) used += " (" + FormatSizeKB(Storage.EngagedKb) + ")";
  FAmounts->setText(Q(GetTextFmt(Text::From662, {used, FormatSizeKB(Storage.SizeKb)})));
  FPercent->setText(Q(UsagePercentText(Storage.UsedKb, Storage.SizeKb)));
  FUsage = static_cast<float>(UsageFraction(Storage.UsedKb, Storage.SizeKb));
  // A new fraction causes no resize event by itself, so the bar is redrawn here directly.
  Rectangle7Resize();
}

void TStorageSettings::Image6Click() {
  auto ui = norvex::UI;
  if (!ui) return;
  if (FStorageExists)
    ui->ShowStorageChange();
  else
    ui->ShowAddStorage();
}

void TStorageSettings::Rectangle9Click() {
  if (auto ui = norvex::UI) ui->ShowStorageChange();
}

void TStorageSettings::CancelRectangleClick() {
  // The address comes from the text table; if it does not pass as a web address, the click does
  // nothing.
  const std::string address = GetText(Text::Row);
  if (IsWebAddress(address)) OpenURL(address);
}

void TStorageSettings::Rectangle7Resize() {
  FFill->setGeometry(0, 0, BarWidth(FTrack->width(), FUsage), FTrack->height());
}

bool TStorageSettings::eventFilter(QObject* Watched, QEvent* Event) {
  // The track already has its new size when the event arrives. The event is passed on to the base
  // class, not consumed.
  if (Watched == FTrack && Event->type() == QEvent::Resize) Rectangle7Resize();
  return TBaseForm::eventFilter(Watched, Event);
}

}  // namespace norvex::ui
