/*
 * Builds four key screens, each laid out by its constructor on a scrolling page from MakePage and
 * Column. On the export screen the PIN goes to the core, the key text comes back into a read-only
 * box, and the share and save buttons read it from there. On the import screen the key is typed or
 * loaded through DoSelectFile, then Import hands it to the core with the PIN while the screen
 * shows itself busy. Both of these screens wipe key and PIN when hidden. Navigation goes through
 * the shared UI reference, which is tested before each use; core calls run inside WithCore, whose
 * false answer means failure.
 */
#include "ui/onboarding/KeyScreens.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/base/BaseForm.h"
#include "ui/base/GlideGuard.h"
#include "ui/frames/BackButton.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {

// The key box's height before a key is there, in lines of text.
constexpr int kEmptyKeyLines = 3;
constexpr const char* kAnyFile = "*/*";

// Turns Form into a page and returns the inner widget that takes the content, not Form itself. A
// back button is added when Name is given; it sits above the scroll area, so it stays in place
// while the page scrolls. Scroll, when given, receives the area for later glide checks and for
// resetting the position.
QWidget* MakePage(QWidget* Form, const char* Name, QScrollArea** Scroll = nullptr) {
  Form->setProperty("surface", "page");
  // A plain QWidget subclass does not paint its style sheet background without this attribute.
  Form->setAttribute(Qt::WA_StyledBackground);
  QWidget* page = nullptr;
  QScrollArea* box = MakeScrollPage(Form, "VertScrollBox", &page);
  auto* outer = new QVBoxLayout(Form);
  outer->setContentsMargins(0, 0, 0, 0);
  if (Name) {
    auto* back = new TBackButton(Form);
    back->setObjectName(Name);
    outer->addWidget(back, 0, Qt::AlignLeft);
  }
  outer->addWidget(box);
  if (Scroll) *Scroll = box;
  return page;
}

// The cast is unchecked: it relies on MakeScrollPage having given the page a vertical box layout.
QVBoxLayout* Column(QWidget* Page) {
  return static_cast<QVBoxLayout*>(Page->layout());
}

QPlainTextEdit* MakeKeyBox(QWidget* Parent) {
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName("MemoKey");
  // Keys are one long word per line: they wrap anywhere.
  memo->setWordWrapMode(QTextOption::WrapAnywhere);
  memo->setProperty("type", "figures");
  return memo;
}

// Fixes the height so that the given number of text lines fits, adding the document margin and the
// frame at top and bottom. With a line spacing of 16, a margin of 4 and a frame of 1, three lines
// give 48 + 8 + 2 = 58 pixels.
void SetKeyBoxLines(QPlainTextEdit* Memo, int Lines) {
  const int line = Memo->fontMetrics().lineSpacing();
  Memo->setFixedHeight(Lines * line + 2 * static_cast<int>(Memo->document()->documentMargin()) +
                       2 * Memo->frameWidth());
}

// Qt reports the main key and the keypad key under different codes, so both are tested.
bool IsEnter(const QKeyEvent* Event) {
  return Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
}

}  // namespace

// Congratulations.

TCongratsForm::TCongratsForm() {
  setObjectName("CongratsForm");
  setProperty("family", "onboarding");
  // Without a name MakePage adds no back button; the export and skip buttons lead on from here.
  QWidget* page = MakePage(this, nullptr);
  auto* column = Column(page);
  column->addWidget(MakeLabel(page, "CongratsLabel", Text::Congratulations, "title"));
  column->addWidget(MakeLabel(page, "SuccessLabel1", Text::YourAccountIsCreated, "subhead"));
  column->addWidget(MakeLabel(page, "lblDearUser", Text::DearUser));
  column->addWidget(MakeLabel(page, "lblRemember", Text::Remember));
  column->addWidget(MakeLabel(page, "lblIfYouPrivate", Text::IfYouOwnA));
  column->addWidget(MakeLabel(page, "SuccessLabel2", Text::WeStronglyRecommendYou));
  auto* exportKey = new TCaptionButton(page, "CreateAccRectangle", "CreateAccButtonLabel",
                                       Text::ExportPrivateKey);
  connect(exportKey, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowExportPrivateKey();
  });
  auto* skipBackground = new QWidget(page);
  skipBackground->setObjectName("rctnglBackGrayButton");
  auto* skip = new TCaptionButton(skipBackground, "", "Label1", Text::Skip, "secondary");
  auto* skipLayout = new QVBoxLayout(skipBackground);
  skipLayout->setContentsMargins(0, 0, 0, 0);
  skipLayout->addWidget(skip);
  connect(skip, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowSelectAccount();
  });
  column->addWidget(exportKey);
  column->addWidget(skipBackground);
  column->addStretch();
  setTabOrder(exportKey, skip);
}

// Export.

TExportPrivateKeyForm::TExportPrivateKeyForm() {
  setObjectName("ExportPrivateKeyForm");
  setProperty("family", "onboarding");
  QWidget* page = MakePage(this, "BackButton", &FScroll);
  auto* column = Column(page);
  column->addWidget(MakeLabel(page, "lblExportTitle", Text::ExportPrivateKey, "title"));
  column->addWidget(MakeLabel(page, "lblPinDescription", Text::EnterYourPINFor));
  auto* panel = new QFrame(page);
  panel->setObjectName("rctnglBackPin");
  panel->setProperty("surface", "card");
  panel->setAttribute(Qt::WA_StyledBackground);
  FPin = MakePinEdit(panel, "edtPin");
  FMemo = MakeKeyBox(panel);
  // The user cannot edit the box, so share and save pass on the key as Generate placed it.
  FMemo->setReadOnly(true);
  FPlaceholder = MakeLabel(FMemo, "Label2", Text::TheKeyWillAppear, "label");
  FPlaceholder->setProperty("tone", "text2");
  // The layout lives inside the memo, so the placeholder lies over the text area and has to be
  // hidden once a key is there.
  auto* placeholderLayout = new QVBoxLayout(FMemo);
  placeholderLayout->addWidget(FPlaceholder);
  FShare = new TCaptionButton(panel, "Rectangle1", "Label6", Text::Share, "secondary");
  FSave = new TCaptionButton(panel, "Rectangle2", "Label1", Text::SaveToFile, "secondary");
  FGenerate = new TCaptionButton(panel, "rctnglBackExport", "lblBtnExport", Text::Generate);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(MakeLabel(panel, "lblPin", Text::PIN4To8, "label"));
  layout->addWidget(FPin);
  layout->addWidget(FGenerate);
  layout->addWidget(MakeLabel(panel, "lblPrivateKey", Text::YourPrivateKey, "label"));
  layout->addWidget(FMemo);
  layout->addWidget(FShare);
  layout->addWidget(FSave);
  column->addWidget(panel);
  auto* bottom = new QWidget(page);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();

  connect(FGenerate, &QPushButton::clicked, this, [this] { Generate(); });
  connect(FPin, &QLineEdit::returnPressed, this, [this] { Generate(); });
  connect(FShare, &QPushButton::clicked, this, [this] {
    // A press made while the page still glides is ignored, as in Generate and Import.
    if (Scrolling()) return;
    if (auto ui = UI) ui->ShowShareText(FMemo->toPlainText().toStdString());
  });
  connect(FSave, &QPushButton::clicked, this, [this] {
    if (Scrolling()) return;
    // The shell is tested before the core is asked, so no key file data is produced without a
    // dialog to receive it. The core turns the key text into the file's bytes, and the dialog gets
    // them with a suggested folder and name.
    WithCore([this](IAppCore& core) {
      auto ui = UI;
      if (!ui) return;
      const TBytes data = core.GetPrivateKeyFileData(FMemo->toPlainText().toStdString());
      const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      ui->ShowSaveFile(kAnyFile, documents.toStdString(), kKeyFileName, data);
    });
  });
  // Each call places its second widget after its first, so the pairs must run in order to form one
  // chain: PIN, generate, share, save.
  setTabOrder(FPin, FGenerate);
  setTabOrder(FGenerate, FShare);
  setTabOrder(FShare, FSave);
  AddPressRipples(this, {"rctnglBackExport", "Rectangle1", "Rectangle2"});
  // Sets the starting state and must come last, since it touches the scroll area and the widgets
  // created above.
  Clear();
}

bool TExportPrivateKeyForm::Scrolling() const {
  return IsScrolling(FScroll);
}

// Undoes everything Generate changes: the caption, the box height, the placeholder and the two
// extra buttons. It is run by the constructor and by each hide, so the screen opens in the same
// state every time.
void TExportPrivateKeyForm::Clear() {
  ForgetSecret(FPin);
  FMemo->clear();
  FScroll->verticalScrollBar()->setValue(0);
  FGenerate->SetCaption(Tx(Text::Generate));
  SetKeyBoxLines(FMemo, kEmptyKeyLines);
  FPlaceholder->show();
  FSave->hide();
  FShare->hide();
}

void TExportPrivateKeyForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // The key text never stays on a closed screen.
  Clear();
}

void TExportPrivateKeyForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    if (auto ui = UI) ui->Backward();
    return;
  }
  QWidget::keyPressEvent(Event);
}

// Reached from the button and from Enter in the PIN field. On success it switches the screen to
// its filled state; pressing again asks the core anew and replaces the text.
void TExportPrivateKeyForm::Generate() {
  if (Scrolling()) return;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Filled inside the lambda through the reference and read after WithCore has answered true; on
  // false the old text and buttons stay.
  std::string key;
  // A short PIN is refused by the core with its message; the screen stays as it was.
  if (!WithCore([&](IAppCore& core) { key = core.ExportPrivateKey(FPin->text().toStdString()); }))
    return;
  FMemo->setPlainText(QString::fromStdString(key));
  FGenerate->SetCaption(Tx(Text::GenerateAgain));
  FPlaceholder->hide();
  FShare->show();
  FSave->show();
  // Must follow setPlainText, as it counts the new text's blocks. A block ends at a line break, so
  // "a\nb\nc" gives 3, while a long line that wraps still counts as one.
  SetKeyBoxLines(FMemo, std::max(1, FMemo->document()->blockCount()));
}

// Import.

TImportPrivateKeyForm::TImportPrivateKeyForm() {
  setObjectName("ImportPrivateKeyForm");
  setProperty("family", "onboarding");
  QWidget* page = MakePage(this, "BackButton", &FScroll);
  auto* column = Column(page);
  column->addWidget(MakeLabel(page, "lblImport", Text::EnterPrivateKey, "title"));
  column->addWidget(MakeLabel(page, "lblDescriptionImport", Text::EnterYourPrivateKey));
  auto* panel = new QFrame(page);
  panel->setObjectName("Rectangle3");
  panel->setProperty("surface", "card");
  panel->setAttribute(Qt::WA_StyledBackground);
  FLoad = new TCaptionButton(panel, "Rectangle4", "Label3", Text::LoadFromFile, "secondary");
  FMemo = MakeKeyBox(panel);
  // Six lines of text, 3 * 2. Unlike the export box, this one keeps its height whatever text
  // arrives.
  SetKeyBoxLines(FMemo, kEmptyKeyLines * 2);
  FPin = MakePinEdit(panel, "edtPin");
  FImport = new TCaptionButton(panel, "rctnglBackExport", "lblBtnExport", Text::Import);
  FCircle = AddBusyArc(FImport);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(FLoad);
  layout->addWidget(FMemo);
  layout->addWidget(MakeLabel(panel, "lblPin", Text::PIN4To8, "label"));
  layout->addWidget(FPin);
  layout->addWidget(FImport);
  column->addWidget(panel);
  auto* bottom = new QWidget(page);
  bottom->setObjectName("BottomLayout");
  column->addWidget(bottom);
  column->addStretch();

  connect(FImport, &QPushButton::clicked, this, [this] { Import(); });
  connect(FPin, &QLineEdit::returnPressed, this, [this] { Import(); });
  connect(FLoad, &QPushButton::clicked, this, [this] {
    if (Scrolling()) return;
    // The target number comes back with the chosen file, and DoSelectFile compares it to recognise
    // its own request.
    if (auto ui = UI) ui->ShowOpenFile(queries::FILE_CATEGORY_NONE, kKeyFileTarget);
  });
  // Emptying the key empties the PIN too.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    // Clear empties the memo and so raises this signal again. The PIN test ends that round,
    // because Clear drops the PIN before it touches the memo.
    if (FMemo->document()->isEmpty() && !FPin->text().isEmpty()) Clear();
  });
  setTabOrder(FLoad, FMemo);
  setTabOrder(FMemo, FPin);
  setTabOrder(FPin, FImport);
  // Otherwise Tab would be typed into the key, and the tab chain would stop at this box.
  FMemo->setTabChangesFocus(true);
  AddPressRipples(this, {"rctnglBackExport", "Rectangle4"});
  Clear();
}

bool TImportPrivateKeyForm::Scrolling() const {
  return IsScrolling(FScroll);
}

// Shows or ends the busy state. Both buttons are blocked while busy, but the key and PIN fields
// stay editable.
void TImportPrivateKeyForm::ShowWait(bool Busy) {
  ShowBusyArc(FCircle, Busy);
  FLoad->setEnabled(!Busy);
  FImport->setEnabled(!Busy);
}

// The PIN goes first: the textChanged handler calls Clear again if the memo becomes empty while a
// PIN is still there.
void TImportPrivateKeyForm::Clear() {
  ForgetSecret(FPin);
  FMemo->clear();
  ShowWait(false);
  FScroll->verticalScrollBar()->setValue(0);
}

// Key text or a PIN set while the form is hidden does not survive this; fill the fields after
// showing it.
void TImportPrivateKeyForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  ForgetSecret(FPin);
  FMemo->clear();
  ShowWait(false);
}

void TImportPrivateKeyForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Neither the key nor its PIN stays on a hidden screen.
  Clear();
}

void TImportPrivateKeyForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    if (auto ui = UI) ui->Backward();
    return;
  }
  // ShowWait disables the button during an import, so Enter arriving here cannot start a second
  // one.
  if (IsEnter(Event) && FImport->isEnabled()) {
    Import();
    return;
  }
  QWidget::keyPressEvent(Event);
}

// Receives the file picked in the open dialog; answers meant for other targets are ignored. The
// text is placed in the box for the user to see, and the import itself still waits for Import.
void TImportPrivateKeyForm::DoSelectFile(const std::string& FileName, int32_t TargetID) {
  if (TargetID != kKeyFileTarget) return;
  const QFileInfo file(QString::fromStdString(FileName));
  // The size is checked before the content is read: 65536 bytes still pass, 65537 are refused. A
  // missing file reports size 0 and so goes on to the core.
  if (file.size() > kMaxKeyFileSize) {
    if (auto ui = UI) ui->ShowMessage(Tx(Text::UnknownFileFormat).toStdString());
    return;
  }
  std::string text;
  if (!WithCore([&](IAppCore& core) { text = core.LoadPrivateKeyFile(FileName); })) return;
  // This raises textChanged, so an empty text from the file would also drop a PIN already typed.
  FMemo->setPlainText(QString::fromStdString(text));
}

void TImportPrivateKeyForm::Import() {
  if (Scrolling()) return;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Set before the core call, so that a refusal ending the busy state during the call is not
  // overwritten afterwards.
  ShowWait(true);
  // Key and PIN are copied out first, so clearing the fields during the core call does not change
  // what is passed.
  const std::string key = FMemo->toPlainText().toStdString();
  const std::string pin = FPin->text().toStdString();
  // The core's refusals show their message and end the busy state through WaitCancel.
  const bool done = WithCore([&](IAppCore& core) {
    if (core.GetNodeMode())
      core.ImportPrivateKeyLight(key, pin);
    else
      core.ImportPrivateKey(key, pin);
  });
  // After a successful call the busy state stays on; a later ShowWait(false) ends it, at the
  // latest when the form is hidden and cleared.
  if (!done) ShowWait(false);
}

// Success.

TImportKeySuccessForm::TImportKeySuccessForm() {
  setObjectName("ImportKeySuccessForm");
  setProperty("family", "onboarding");
  QWidget* page = MakePage(this, nullptr);
  auto* column = Column(page);
  column->addWidget(MakeLabel(page, "lblImport", Text::PrivateKeyImported, "title"));
  column->addWidget(MakeLabel(page, "lblDescriptionImport", Text::ThePrivateKeyWas));
  QLabel* advice = MakeLabel(page, "Label1");
  // Two table texts share one label, with an empty line between them.
  advice->setText(Tx(Text::ThePrivateKeyHas) + "\n\n" + Tx(Text::TheExportedPrivateKey));
  column->addWidget(advice);
  auto* done = new TCaptionButton(page, "Rectangle1", "Label6", Text::Done);
  connect(done, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowSelectAccount();
  });
  auto* copy = new TCaptionButton(page, "CreateAccRectangle", "CreateAccButtonLabel",
                                  Text::SaveACopyOf, "secondary");
  connect(copy, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowExportPrivateKey();
  });
  column->addWidget(done);
  column->addWidget(copy);
  column->addStretch();
  setTabOrder(done, copy);
}

}  // namespace norvex::ui::onboarding
