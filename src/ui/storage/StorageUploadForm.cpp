/*
 * Lets the user describe a chosen file, hands it to the core and follows the upload through the
 * reports that come back. ShowAddFile loads a file and forgets the previous upload;
 * Rectangle5Click then sends the request, and the core fills in FFileIdentity. Reports are matched
 * in two stages: by identity until SetFileIdentity stores the file's ID, and by FFileID from then
 * on. The button's spinner covers the wait before the transfer, and the FExecute overlay covers
 * the transfer itself, until EndUpload shows the result and leads back.
 */
#include "ui/storage/StorageUploadForm.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/Folder.h"
#include "text/SizeText.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/frames/IconPanel.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageLogic.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Graphics.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {

namespace {

// The overlay's cancel cannot stop an upload; the toast says so (a fixed text).
constexpr const char* kCantCancel = "can't cancel";
constexpr int kPreviewSide = 120;
constexpr int kUploadIconSide = 48;
constexpr int kSpinnerSide = 30;

struct TCategoryTexts {
  int Heading;
  int Button;
};

// Gives the text table IDs of the heading and the button: an image takes 678 and 688. Categories
// without a case of their own, FILE_CATEGORY_NONE among them, take 680 and 690.
TCategoryTexts CategoryTexts(queries::TFileCategory Category) {
  switch (Category) {
    case queries::FILE_CATEGORY_IMAGE:
      return {678, 688};
    case queries::FILE_CATEGORY_MUSIC:
      return {682, 692};
    case queries::FILE_CATEGORY_VIDEO:
      return {681, 691};
    case queries::FILE_CATEGORY_DOC:
      return {679, 689};
    default:
      return {680, 690};
  }
}

}  // namespace

// Strong focus lets both Tab and a click reach the circle, which keyPressEvent needs to act as a
// button.
TPreviewCircle::TPreviewCircle(QWidget* Parent)
    : QWidget(Parent), FFill(TokenColor(tok::color::storagePreview)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

// A null image is allowed and brings back the solid circle.
void TPreviewCircle::SetPicture(const QImage& Picture) {
  FPicture = Picture;
  update();
}

void TPreviewCircle::SetFillColor(const QColor& Color) {
  FFill = Color;
  update();
}

void TPreviewCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height());
  // The largest centred circle that fits: a 200 by 120 widget gives side 120 with its left edge at
  // 40 and its top at 0.
  const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  QPainterPath path;
  path.addEllipse(circle);
  if (FPicture.isNull()) {
    painter.fillPath(path, FFill);
    return;
  }
  painter.setClipPath(path);
  painter.setOpacity(kPictureOpacity);
  // The picture is stretched to the circle's square, so it must arrive square to keep its
  // proportions; ShowAddFile crops it for that.
  painter.drawImage(circle, FPicture);
}

// The click counts on release, so dragging off the widget cancels it. The test uses the whole
// rectangle, including the corners outside the circle.
void TPreviewCircle::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
    OnClick();
}

void TPreviewCircle::keyPressEvent(QKeyEvent* Event) {
  // Enter must stop here while OnClick is set. Passed on, it would reach the form's keyPressEvent
  // and start the upload instead of the preview.
  if ((IsEnter(Event) || Event->key() == Qt::Key_Space) && OnClick) return OnClick();
  QWidget::keyPressEvent(Event);
}

TStorageUploadForm::TStorageUploadForm(QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, "StorageUploadForm");
  setProperty("storageForm", true);
  auto* bar = new TStorageNavigationBarFrame(this);
  bar->setObjectName("StorageNavigationBarFrame1");
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  QWidget* content = body.Content;
  QVBoxLayout* column = body.Column;

  FHeading = MakeLabel(content, "Label3");
  Style::set(FHeading, "type", "title");
  column->addWidget(FHeading);

  auto* back = new QWidget(content);
  back->setObjectName("rctnglBackIconFile");
  auto* backRow = new QHBoxLayout(back);
  backRow->setContentsMargins(0, 0, 0, 0);
  FCircle = new TPreviewCircle(back);
  FCircle->setObjectName("Circle3");
  FCircle->setFixedSize(kPreviewSide, kPreviewSide);
  FCircle->OnClick = [this] { Circle1Click(); };
  auto* circleLayout = new QVBoxLayout(FCircle);
  FIcon = new TIconPanel(FCircle);
  FIcon->setObjectName("imgFile");
  FIcon->SetTinted(false);
  FIcon->setFixedSize(kUploadIconSide, kUploadIconSide);
  // The icon lies over the circle, so mouse presses have to fall through it to open the preview.
  FIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  circleLayout->addWidget(FIcon, 0, Qt::AlignCenter);
  backRow->addStretch();
  backRow->addWidget(FCircle);
  backRow->addStretch();
  column->addWidget(back);

  FName = MakeLabel(content, "lblFileName");
  FName->setAlignment(Qt::AlignHCenter);
  FSize = MakeLabel(content, "lblFileSize");
  FSize->setAlignment(Qt::AlignHCenter);
  Style::set(FSize, "tone", "text2");
  column->addWidget(FName);
  column->addWidget(FSize);

  // Each call appends to the column at once, so the order of these calls and of the edits between
  // them is the order on screen.
  const auto caption = [&](const char* Name, int Text) {
    auto* label = MakeLabel(content, Name);
    label->setText(Q(GetText(Text)));
    Style::set(label, "tone", "text2");
    column->addWidget(label);
  };
  caption("Label2", 667);
  FStorageName = MakeEdit(content, "Edit3");
  FStorageName->setPlaceholderText(Q(GetText(Text::EnterFileName)));
  column->addWidget(FStorageName);
  caption("Label1", 502);
  FDescription = MakeEdit(content, "Edit1");
  FDescription->setPlaceholderText(Q(GetText(Text::EnterFileDescription)));
  column->addWidget(FDescription);
  caption("Label5", 668);
  FPassword = onboarding::MakePasswordEdit(content, "Edit2", "PasswordEditButton1");
  FPassword->setPlaceholderText(Q(GetText(Text::EnterThePassword)));
  column->addWidget(FPassword);

  auto* buttonBack = new QWidget(content);
  buttonBack->setObjectName("StartBackgroundRectangle");
  auto* buttonColumn = new QVBoxLayout(buttonBack);
  buttonColumn->setContentsMargins(0, 0, 0, 0);
  FButton = new TCaptionButton("StartRPayRectangle", "StartRPayLabel", buttonBack);
  Style::set(FButton, "variant", "primary");
  // The spinner is a child of the button but in no layout; ShowWait positions it.
  FSpinner = new TArcFrame(FButton);
  FSpinner->setObjectName("Circle");
  FSpinner->resize(kSpinnerSide, kSpinnerSide);
  FSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  FSpinner->hide();
  buttonColumn->addWidget(FButton);
  column->addWidget(buttonBack);
  auto* bottom = new QWidget(content);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();
  connect(FButton, &QPushButton::clicked, this, [this] { Rectangle5Click(); });

  // The overlay is a child of the form and stays out of the layout, so it can cover the page.
  FExecute = new TExecuteFrame(this);
  FExecute->setObjectName("ExecuteFrame");
  FExecute->SetCanCancel(true);
  FExecute->SetOnCancel([] {
    if (auto ui = norvex::UI) ui->ShowToastMessage(kCantCancel);
  });
  FExecute->hide();
  // An empty path gives the form its first state: blank name and size, the category icon and no
  // upload to follow.
  ShowAddFile({}, queries::FILE_CATEGORY_NONE);
}

TStorageUploadForm::~TStorageUploadForm() = default;

void TStorageUploadForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  // A screen hidden during a wait comes back with a usable button. The identity and the ID are
  // kept, so reports of a running upload still match.
  ShowWait(false);
}

// Spontaneous hides come from the window system, for example on minimizing, and leave the typed
// password in place.
void TStorageUploadForm::hideEvent(QHideEvent* Event) {
  // The core took the password with the request; a hidden screen keeps no copy of it.
  if (!Event->spontaneous()) FPassword->clear();
  TBaseForm::hideEvent(Event);
}

void TStorageUploadForm::keyPressEvent(QKeyEvent* Event) {
  // click() does nothing on a disabled button, so Enter cannot send a second request during a
  // wait.
  if (IsEnter(Event)) return FButton->click();
  TBaseForm::keyPressEvent(Event);
}

// Resets the whole form for one file. FilePath may be empty, which leaves the name and size blank
// and makes Rectangle5Click do nothing.
void TStorageUploadForm::ShowAddFile(const std::string& FilePath,
                                     queries::TFileCategory FileCategory) {
  FFileName = FilePath;
  FFileCategory = FileCategory;
  // A new file: reports of an upload started earlier are no longer this screen's.
  FFileIdentity.clear();
  FFileID = kNoFileID;
  const TCategoryTexts texts = CategoryTexts(FileCategory);
  FHeading->setText(Q(GetText(texts.Heading)));
  FButton->SetCaption(GetText(texts.Button));
  FCategoryIcon = LargeIconStyle(FileCategory);
  FIcon->SetImageName(DrawableIcon(FCategoryIcon));
  FName->setText(FilePath.empty() ? QString() : QFileInfo(Q(FilePath)).fileName());
  int64_t sizeKb = 0;
  // A file whose size cannot be read is shown with size 0; the exception must not leave the method
  // and stop the rest of the setup.
  if (!FilePath.empty()) {
    try {
      sizeKb = FileGetSizeKb(FilePath);
    } catch (const std::exception&) {
      sizeKb = 0;
    }
  }
  FSize->setText(FilePath.empty() ? QString() : Q(FormatSizeKB(sizeKb)));
  FStorageName->clear();
  FDescription->clear();
  FPassword->clear();
  // The loader refuses pictures too large to decode safely: they show the icon.
  QImage picture;
  if (!FilePath.empty() && TryLoadBitmap(FilePath, picture)) {
    QImage cropped;
    // The crop takes the proportions of the 120 by 120 preview, so drawing it into the circle does
    // not distort it.
    CropBitmapToAspect(picture, cropped, QRectF(0, 0, kPreviewSide, kPreviewSide));
    FCircle->SetPicture(cropped);
    FIcon->hide();
  } else {
    FCircle->SetPicture({});
    FIcon->show();
  }
}

void TStorageUploadForm::ShowWait(bool Value) {
  FWaiting = Value;
  // Centred anew on each call because the layout may have resized the button: at 300 by 50 the
  // spinner of 30 goes to 135, 10.
  FSpinner->move((FButton->width() - kSpinnerSide) / 2, (FButton->height() - kSpinnerSide) / 2);
  FSpinner->setVisible(Value);
  FSpinner->SetWaiting(Value);
  FButton->Caption()->setVisible(!Value);
  FButton->setEnabled(!Value);
}

void TStorageUploadForm::DoAddUploadFile(const std::string& FileIdentity) {
  // An empty FFileIdentity means that no request is pending, so it matches nothing, not even an
  // empty identity in the report.
  if (!FFileIdentity.empty() && FileIdentity == FFileIdentity) ShowWait(true);
}

void TStorageUploadForm::SetFileIdentity(const std::string& FileIdentity, int64_t FileID) {
  // From here on reports are recognised by ID; until this runs, BeginUpload, DoProcessUploadFile
  // and EndUpload return at once.
  if (!FFileIdentity.empty() && FileIdentity == FFileIdentity) FFileID = FileID;
}

// The figures are kept beside the overlay so that the getters can report what it was last given.
void TStorageUploadForm::SetProgress(int64_t Size, int64_t Position) {
  FProgressSize = Size;
  FProgressPosition = Position;
  FExecute->DoProcess(Size, Position);
}

void TStorageUploadForm::BeginUpload(int64_t FileID) {
  // The first test is needed because a report carrying -1 would otherwise equal the unset ID.
  if (FFileID == kNoFileID || FileID != FFileID) return;
  // The button's wait ends as the overlay takes over. The starting figures replace those left by
  // an earlier upload until the first progress report.
  ShowWait(false);
  FUploading = true;
  FExecute->Show(this);
  SetProgress(kTransferStartSize, 0);
}

void TStorageUploadForm::DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (FFileID == kNoFileID || FileID != FFileID) return;
  // Position is raised to a minimum share of Size, so the bar shows something from the start. If
  // the divisor were 10, position 0 of 1000 would be shown as 100.
  SetProgress(Size, std::max(Position, Size / kTransferMinShareDivisor));
}

void TStorageUploadForm::EndUpload(int64_t FileID, bool Success) {
  if (FFileID == kNoFileID || FileID != FFileID) return;
  FUploading = false;
  // The overlay goes down before the shell is looked up, so it closes even when there is no shell
  // to show the message.
  FExecute->Hide();
  auto ui = norvex::UI;
  if (!ui) return;
  // Success picks only the text; either way OK leads back. The callback captures nothing of the
  // form and looks the shell up again, so it does not depend on either still being there.
  ui->ShowMessageOK(GetText(Success ? Text::UploadedSuccessfully : Text::PartsOfFileWill), [] {
    if (auto shell = norvex::UI) shell->Backward();
  });
}

void TStorageUploadForm::Circle1Click() {
  if (auto ui = norvex::UI) ui->ShowPreviewFile(FFileName);
}

void TStorageUploadForm::Rectangle5Click() {
  // FWaiting stops a repeated request even if this is called without the button, which is disabled
  // during a wait.
  if (FWaiting || FFileName.empty()) return;
  // The core gives the identity before it asks to confirm the charge, so its report after the
  // confirmation finds it here.
  FFileIdentity.clear();
  FFileID = kNoFileID;
  WithCore([&](IAppCore& core) {
    // The member itself is passed as the last argument for the core to fill, so the reports that
    // follow can be compared with it.
    core.DoAddFile(FFileName, FStorageName->text().toStdString(),
                   FDescription->text().toStdString(), FPassword->text().toStdString(),
                   FFileCategory, FFileIdentity);
  });
}

}  // namespace norvex::ui
