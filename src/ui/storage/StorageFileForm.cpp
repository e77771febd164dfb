/*
 * Shows one stored file and lets its main button download it, open the local copy or, after a long
 * hold, delete that copy. RefreshInfo replaces FFileItem, and whether its LocalFilePath is empty
 * decides both the caption and what ButtonClick does. A mouse press records a tick through the
 * event filter, and the click that follows measures the hold from it. A download reports back
 * through BeginDownload, DoProcessDownloadFile and EndDownload, which ignore calls for a file
 * other than the one shown.
 */
#include "ui/storage/StorageFileForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/AppRefs.h"
#include "lib/Folder.h"
#include "text/SizeText.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageLogic.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {

constexpr const char* kEnterFilePassword = "Enter file password";
constexpr int kFileIconSide = 64;
constexpr int kOnlineSide = 20;
// The share button is this much wider than its caption.
constexpr int kShareExtra = 30;
constexpr int kLinkSide = 44;

// Where the download folder holds this file, as the core names it; empty when the core lists
// no such file.
std::string DownloadFolderCopy(int32_t FileID) {
  // If the core gives no list, the empty fallback makes the search end without a match.
  for (const queries::TFileItem& file :
       CoreOr(std::vector<queries::TFileItem>(), [](IAppCore& core) { return core.GetFiles(); }))
    if (file.FileID == FileID) return file.LocalFilePath;
  return {};
}

}  // namespace

TStorageFileForm::TStorageFileForm(TStorageTicks Ticks, QWidget* Parent)
    : TBaseForm(Parent), FTicks(std::move(Ticks)) {
  // FTicks is called without a check on each press, so the caller has to pass a callable clock.
  QVBoxLayout* layout = MakeFormLayout(this, "StorageFileForm");
  setProperty("storageForm", true);
  auto* bar = new TStorageNavigationBarFrame(this);
  bar->setObjectName("NavigationBarFrame");
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  QWidget* content = body.Content;
  QVBoxLayout* column = body.Column;

  FPlace = MakeLabel(content, "Label3");
  Style::set(FPlace, "tone", "text2");
  column->addWidget(FPlace);
  QWidget* card = MakeCard(content, "Layout2");
  auto* cardColumn = new QVBoxLayout(card);
  auto* iconRow = new QHBoxLayout;
  FIcon = new TIconPanel(card);
  FIcon->setObjectName("Panel1");
  FIcon->SetTinted(false);
  FIcon->setFixedSize(kFileIconSide, kFileIconSide);
  FOnline = new TIconPanel(card);
  FOnline->setObjectName("Panel2");
  FOnline->SetImageName("fileonline");
  FOnline->SetTinted(false);
  FOnline->setFixedSize(kOnlineSide, kOnlineSide);
  iconRow->addStretch();
  iconRow->addWidget(FIcon);
  iconRow->addWidget(FOnline, 0, Qt::AlignBottom);
  iconRow->addStretch();
  cardColumn->addLayout(iconRow);
  FName = MakeLabel(card, "lblFileName");
  FName->setAlignment(Qt::AlignHCenter);
  Style::set(FName, "type", "title");
  FSize = MakeLabel(card, "lblFileSize");
  FSize->setAlignment(Qt::AlignHCenter);
  FCategory = MakeLabel(card, "Text1");
  FCategory->setAlignment(Qt::AlignHCenter);
  Style::set(FCategory, "tone", "text2");
  cardColumn->addWidget(FName);
  cardColumn->addWidget(FSize);
  cardColumn->addWidget(FCategory);
  column->addWidget(card);

  auto* actions = new QWidget(content);
  actions->setObjectName("Layout3");
  auto* actionRow = new QHBoxLayout(actions);
  actionRow->setContentsMargins(0, 0, 0, 0);
  FButton = new TCaptionButton("rctnglBackOpenWith", "lblOpenWith", actions);
  Style::set(FButton, "variant", "primary");
  // The clicked signal does not say how long the button was held, so the press is caught by the
  // filter.
  FButton->installEventFilter(this);
  auto* link = new TToolButton(actions);
  link->setObjectName("rndrctLinkCopy");
  link->Image()->setObjectName("imgLinkCopy");
  link->SetImageName("fileonline");
  link->OnClick = [this] { Image4Click(); };
  link->setFixedSize(kLinkSide, kLinkSide);
  auto* share = new TCaptionButton("ShareRectangle", "lblCreateLink", actions);
  share->SetCaption(GetText(Text::Share));
  share->FitToCaption(kShareExtra);
  Style::set(share, "variant", "secondary");
  actionRow->addWidget(FButton, 1);
  actionRow->addWidget(link);
  actionRow->addWidget(share);
  column->addWidget(actions);
  column->addStretch();
  connect(FButton, &QPushButton::clicked, this, [this] { ButtonClick(); });
  connect(share, &QPushButton::clicked, this, [this] { Image4Click(); });

  FExecute = new TExecuteFrame(this);
  FExecute->setObjectName("ExecuteFrame");
  FExecute->SetCanCancel(true);
  // The wait display goes first, then the core is told. The file ID is read when cancel is
  // pressed, so it names the file shown at that moment.
  FExecute->SetOnCancel([this] {
    ShowWait(false);
    WithCore([&](IAppCore& core) { core.CancelDownload(FFileItem.FileID); });
  });
  FExecute->hide();
  // Comes after all widgets exist, since it writes to them. The empty item has no local path, so
  // the button starts out as Download.
  RefreshInfo({});
}

TStorageFileForm::~TStorageFileForm() = default;

void TStorageFileForm::RefreshInfo(const queries::TFileItem& FileItem) {
  FFileItem = FileItem;
  FName->setText(Q(FileItem.FileName));
  FSize->setText(Q(FormatSizeKB(BytesToKb(FileItem.FileSize))));
  FCategoryIcon = LargeIconStyle(FileItem.FileCategory);
  FIcon->SetImageName(DrawableIcon(FCategoryIcon));
  const std::string title = GetText(FolderTitleText(FileItem.FileCategory));
  FPlace->setText(Q(GetText(Text::Storage) + "/" + title));
  FCategory->setText(Q(title));
  // Tests only that a path is recorded, not that the file is still on disk; OpenClick checks that
  // at the time of the click.
  const bool local = !FileItem.LocalFilePath.empty();
  FOnline->setVisible(local);
  FButton->SetCaption(GetText(local ? Text::OpenWith : Text::Download));
}

void TStorageFileForm::Circle3MouseDown() {
  FPressedTick = FTicks();
  FPressKnown = true;
}

void TStorageFileForm::ButtonClick() {
  // A click without a press of the mouse (the keyboard) is a short press.
  const auto held =
      FPressKnown ? std::chrono::duration_cast<std::chrono::milliseconds>(FTicks() - FPressedTick)
                  : std::chrono::milliseconds(0);
  // The press is used up by this click, so a later click from the keyboard is not measured against
  // it. A press at 1000 ms and a click at 1700 ms give a hold of 700 ms.
  FPressKnown = false;
  if (FFileItem.LocalFilePath.empty())
    DownloadClick();
  else
    OpenClick(held);
}

void TStorageFileForm::OpenClick(std::chrono::milliseconds Held) {
  auto ui = norvex::UI;
  std::error_code error;
  // The error_code form does not throw; a path that cannot be examined is reported as not found,
  // just like a missing file.
  if (!std::filesystem::exists(FFileItem.LocalFilePath, error)) {
    if (ui) ui->ShowToastMessage(GetText(Text::FileNotFound));
    return;
  }
  // A hold of exactly kDeleteHold already counts as long and goes on to the deletion below.
  if (Held < kDeleteHold) {
    if (ui) ui->ShowPreviewFile(FFileItem.LocalFilePath);
    return;
  }
  // Only the copy the download folder holds for this very file is ever deleted.
  if (!RemoveLocalCopy(FFileItem.LocalFilePath, DownloadFolderCopy(FFileItem.FileID))) return;
  // Works on a copy because RefreshInfo assigns FFileItem from its argument. With the path
  // cleared, the button turns back to Download and the local mark disappears, while the other
  // details stay.
  queries::TFileItem item = FFileItem;
  item.LocalFilePath.clear();
  RefreshInfo(item);
}

void TStorageFileForm::DownloadClick() {
  auto ui = norvex::UI;
  if (!ui) return;
  // The ID is captured by value, so the password given later applies to the file for which it was
  // asked, even if the form shows another by then.
  const int64_t id = FFileItem.FileID;
  ui->ShowQueryPassword(kEnterFilePassword, [id](const std::string& Password) {
    WithCore([&](IAppCore& core) { core.DownloadFile(id, Password); });
  });
}

void TStorageFileForm::Image4Click() {
  if (auto ui = norvex::UI) ui->ShowUnderConstruction();
}

void TStorageFileForm::SetProgress(int64_t Size, int64_t Position) {
  FProgressSize = Size;
  FProgressPosition = Position;
  FExecute->DoProcess(Size, Position);
}

void TStorageFileForm::ShowWait(bool Wait) {
  FWaiting = Wait;
  if (Wait)
    FExecute->Show(this);
  else
    FExecute->Hide();
}

void TStorageFileForm::BeginDownload(int64_t FileID) {
  if (FileID != FFileItem.FileID) return;
  ShowWait(true);
  // Starts the display at position 0 of a fixed size; the later progress calls bring their own
  // sizes.
  SetProgress(kTransferStartSize, 0);
}

void TStorageFileForm::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (FileID != FFileItem.FileID) return;
  // Raises a small position to a minimum share of the size, so the display does not sit at zero
  // early on. If the divisor were 10, a size of 1000 would turn position 30 into 100 and leave 250
  // as it is.
  SetProgress(Size, std::max(Position, Size / kTransferMinShareDivisor));
}

void TStorageFileForm::EndDownload(const queries::TFileItem& FileItem) {
  if (FileItem.FileID != FFileItem.FileID) return;
  // Takes over the finished item, with its local path, before the wait display goes, so the button
  // already has its new caption when it can be seen again.
  RefreshInfo(FileItem);
  ShowWait(false);
  if (auto ui = norvex::UI) ui->ShowMessage(GetText(Text::DownloadedSuccessfully));
}

bool TStorageFileForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the left button starts a hold. The event is not consumed here, so the button still
  // receives the press and can emit its click.
  if (Watched == FButton && Event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
    Circle3MouseDown();
  return TBaseForm::eventFilter(Watched, Event);
}

void TStorageFileForm::keyPressEvent(QKeyEvent* Event) {
  // Enter records no press of its own and goes straight to the same decision between download and
  // opening.
  if (IsEnter(Event)) return ButtonClick();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
