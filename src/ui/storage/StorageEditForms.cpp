/*
 * Drives the screens that enter a storage size, keeping the typed text, the kilobyte figure FUseKb
 * and the usage bar in step. A change of the size field runs Edit3ChangeTracking, which converts
 * the text against LimitKb of the derived class and redraws the figures. The button and Enter both
 * end in Rectangle5Click, which hands over to the derived SendRequest and leaves the screen on
 * success. LimitKb and SendRequest are pure virtual in the base, so its constructor only connects
 * signals and the first calculation waits for a derived class.
 */
#include "ui/storage/StorageEditForms.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

#include "app/AppRefs.h"
#include "text/SizeText.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/shell/CoreGuard.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {

QLabel* Caption(QWidget* Parent, QVBoxLayout* Column, const char* Name, int Text) {
  auto* label = MakeLabel(Parent, Name);
  label->setText(Q(GetText(Text)));
  Style::set(label, "tone", "text2");
  Column->addWidget(label);
  return label;
}

QLineEdit* Field(QWidget* Parent, QVBoxLayout* Column, const char* Name, int Prompt) {
  auto* edit = MakeEdit(Parent, Name);
  edit->setPlaceholderText(Q(GetText(Prompt)));
  Column->addWidget(edit);
  return edit;
}

}  // namespace

TStorageSizeForm::TStorageSizeForm(bool Create, QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, Create ? "StorageCreateForm" : "StorageChangeForm");
  setProperty("storageForm", true);
  FBar = new TStorageNavigationBarFrame(this);
  FBar->setObjectName("NavigationBarFrame");
  layout->addWidget(FBar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  QWidget* content = body.Content;
  QVBoxLayout* column = body.Column;

  auto* title = MakeLabel(content, "lblApplications");
  title->setText(Q(GetText(Create ? Text::CreateRaDerirud : Text::ChangeRaDerirud)));
  Style::set(title, "type", "title");
  column->addWidget(title);

  QWidget* usage = MakeCard(content, "Rectangle6");
  auto* usageColumn = new QVBoxLayout(usage);
  Caption(usage, usageColumn, "Label6", 699);
  FAmounts = MakeLabel(usage, "Label7");
  FPercent = MakeLabel(usage, "Label8");
  usageColumn->addWidget(FAmounts);
  usageColumn->addWidget(FPercent);
  FTrack = new QWidget(usage);
  FTrack->setObjectName("Rectangle7");
  FTrack->setAttribute(Qt::WA_StyledBackground);
  // The fill is placed by hand and belongs to no layout, so the filter has to pass on each resize
  // of the track.
  FTrack->installEventFilter(this);
  FFill = new QWidget(FTrack);
  FFill->setObjectName("Rectangle8");
  FFill->setAttribute(Qt::WA_StyledBackground);
  usageColumn->addWidget(FTrack);
  Caption(usage, usageColumn, "Label2", 702);
  column->addWidget(usage);

  if (Create) {
    Caption(content, column, "WeightOfNodeLabel", 291);
    FNameEdit = Field(content, column, "Edit1", 703);
  }
  Caption(content, column, "Label1", 292);
  FSizeEdit = Field(content, column, "Edit3", 704);
  // Only digits can be typed, so no sign, decimal point or unit gets into the text; an empty field
  // is still allowed.
  FSizeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), FSizeEdit));
  connect(FSizeEdit, &QLineEdit::textChanged, this, [this] { Edit3ChangeTracking(); });
  if (!Create) {
    FLimitLabel = MakeLabel(content, "Label3");
    column->addWidget(FLimitLabel);
  }

  auto* buttonBack = new QWidget(content);
  buttonBack->setObjectName("StartBackgroundRectangle");
  auto* buttonColumn = new QVBoxLayout(buttonBack);
  buttonColumn->setContentsMargins(0, 0, 0, 0);
  FButton = new TCaptionButton("StartRPayRectangle", "StartRPayLabel", buttonBack);
  FButton->SetCaption(GetText(Create ? Text::CreateStorage : Text::ChangeLimit));
  Style::set(FButton, "variant", "primary");
  buttonColumn->addWidget(FButton);
  column->addWidget(buttonBack);
  auto* bottom = new QWidget(content);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();
  connect(FButton, &QPushButton::clicked, this, [this] { Rectangle5Click(); });
}

// FUseKb has to be set before the labels and the bar, because Rectangle7Resize reads it again from
// the field. A negative limit is shown as zero in the amounts.
void TStorageSizeForm::Edit3ChangeTracking() {
  const int64_t limit = LimitKb();
  FUseKb = SizeEntryKb(FSizeEdit->text().toStdString(), limit);
  FAmounts->setText(Q(GetTextFmt(
      Text::From662, {FormatSizeKB(FUseKb), FormatSizeKB(std::max<int64_t>(limit, 0))})));
  FPercent->setText(Q(UsagePercentText(FUseKb, limit)));
  Rectangle7Resize();
}

void TStorageSizeForm::Rectangle7Resize() {
  FFill->setGeometry(0, 0, BarWidth(FTrack->width(), UsageFraction(FUseKb, LimitKb())),
                     FTrack->height());
}

void TStorageSizeForm::Rectangle5Click() {
  // A refused size: the core shows why and the screen stays.
  if (!SendRequest()) return;
  if (auto ui = norvex::UI) ui->Backward();
}

void TStorageSizeForm::keyPressEvent(QKeyEvent* Event) {
  // Enter clicks the button instead of calling the handler, so it does nothing while the button is
  // disabled.
  if (IsEnter(Event)) return FButton->click();
  TBaseForm::keyPressEvent(Event);
}

bool TStorageSizeForm::eventFilter(QObject* Watched, QEvent* Event) {
  // The filter only watches: the base class still decides whether the event goes on to the track.
  if (Watched == FTrack && Event->type() == QEvent::Resize) Rectangle7Resize();
  return TBaseForm::eventFilter(Watched, Event);
}

TStorageCreateForm::TStorageCreateForm(QWidget* Parent) : TStorageSizeForm(true, Parent) {
  FNameEdit->clear();
  FSizeEdit->clear();
}

void TStorageCreateForm::SetAccount(const std::string& AccountName) {
  // This only prefills the field; SendRequest reads whatever name stands there when the button is
  // pressed.
  FNameEdit->setText(Q(AccountName));
}

void TStorageCreateForm::showEvent(QShowEvent* Event) {
  TStorageSizeForm::showEvent(Event);
  // Free space is read again on each show. If the call does not complete, FTotalKb keeps its last
  // value, which is 0 at first. The recalculation below is needed because the limit can change
  // while the text does not.
  WithCore([&](IAppCore& core) { FTotalKb = core.GetFreeSpace(); });
  Edit3ChangeTracking();
}

bool TStorageCreateForm::SendRequest() {
  return WithCore(
      [&](IAppCore& core) { core.DoAddStorage(FNameEdit->text().toStdString(), FUseKb); });
}

TStorageChangeForm::TStorageChangeForm(QWidget* Parent) : TStorageSizeForm(false, Parent) {
  FSizeEdit->clear();
  // The object is a TStorageChangeForm by now, so LimitKb can be called; it gives 0 until
  // SetStorageScope runs.
  Edit3ChangeTracking();
}

void TStorageChangeForm::SetStorageScope(const queries::TStorage& Storage) {
  // With 3000 KB free and a storage of 1000 KB the limit becomes 4000 KB. The sum is capped by a
  // test made before adding, since signed overflow is undefined. Without an answer from the core
  // the limit is the current size alone.
  const int64_t free = CoreOr<int64_t>(0, [](IAppCore& core) { return core.GetFreeSpace(); });
  // The current size counts as available.
  FFreeDiskSpace = free > std::numeric_limits<int64_t>::max() - Storage.SizeKb
                       ? std::numeric_limits<int64_t>::max()
                       : free + Storage.SizeKb;
  FLimitLabel->setText(Q(GetTextFmt(Text::CurrentLimit, {FormatSizeKB(Storage.SizeKb)}) + "\n" +
                         GetTextFmt(Text::Used, {FormatSizeKB(Storage.UsedKb)})));
  // Only an empty field is filled, so an entry already typed survives a second call. The integer
  // division drops any remainder below a whole unit. The explicit recalculation that follows
  // covers the case where the text stays and only the limit moved.
  if (FSizeEdit->text().isEmpty()) FSizeEdit->setText(QString::number(Storage.SizeKb / kKbPerMb));
  Edit3ChangeTracking();
}

bool TStorageChangeForm::SendRequest() {
  return WithCore([&](IAppCore& core) { core.DoChangeStorage(FUseKb); });
}

}  // namespace norvex::ui
