/*
 * Provides the small widgets that the NFT screens share: an address label, a download ring, a
 * navigation bar, a busy overlay and two panels over a dimmed backdrop. The two panels attach
 * themselves to the window of the form that asks, take their texts and are then centred, since
 * their height follows the texts; a resize places them again. The delete confirmation keeps the
 * file id of its preview and passes matching download events to the picture's ring, which turns
 * byte counts into an arc.
 */
#include "ui/nft/NftFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/ToolButton.h"
#include "ui/nft/NftPicture.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"
#include "ui/util/Graphics.h"

namespace norvex::ui {

namespace {

constexpr int kLogoCircle = 105;
constexpr int kDeleteGlyph = 41;
constexpr int kPanelMargin = 20;

void ClearFormFocus(QWidget* Form) {
  if (Form && Form->focusWidget()) Form->focusWidget()->clearFocus();
}

// The panel of the message and the confirmation: a rounded card.
QWidget* MakePanel(QWidget* Parent) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName("FrameRectangle");
  panel->setAttribute(Qt::WA_StyledBackground);
  Style::set(panel, "surface", "card");
  return panel;
}

// The dimmed layer ignores the mouse, so a click on it reaches the overlay frame, whose release
// handler closes the panel.
QWidget* MakeBackdrop(QWidget* Parent) {
  auto* dim = new QWidget(Parent);
  dim->setObjectName("BackGroundRectangle");
  dim->setAttribute(Qt::WA_StyledBackground);
  dim->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(dim, "surface", "scrim");
  return dim;
}

// The panel keeps its width on a wide screen and the screen's margins on a narrow one; its
// height follows its texts.
void PlacePanel(QWidget* Frame, QWidget* Panel, int Width) {
  // Half a margin, 10, stays free on each side: a frame 360 wide gives min(345, 340) = 340, one
  // 800 wide gives 345.
  const int width = std::min(Width, Frame->width() - 2 * (kPanelMargin / 2));
  Panel->setFixedWidth(std::max(0, width));
  // The height is worked out under the width just fixed, and the centring uses the result, so
  // these steps keep their order.
  Panel->adjustSize();
  Panel->move((Frame->width() - Panel->width()) / 2, (Frame->height() - Panel->height()) / 2);
}

}  // namespace

// Compares the window that holds Form, so a widget inside the screen gives the same answer as the
// screen itself. Without a TUICore or a Form the answer is false.
bool IsShownScreen(const QWidget* Form) {
  auto shell = std::dynamic_pointer_cast<TUICore>(norvex::UI);
  return shell && Form && shell->CurrentForm() == Form->window();
}

TAddressLabel::TAddressLabel(const char* Name, int TailLess, QWidget* Parent)
    : QLabel(Parent), FTailLess(TailLess) {
  setObjectName(Name);
  // The layout alone decides the width and Fit() adapts the text to it; otherwise each shortened
  // text could change the width it was fitted to.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TAddressLabel::SetAddress(const std::string& Address) {
  FAddress = Address;
  setToolTip(QString::fromStdString(Address));
  Fit();
}

void TAddressLabel::resizeEvent(QResizeEvent* Event) {
  QLabel::resizeEvent(Event);
  Fit();
}

void TAddressLabel::changeEvent(QEvent* Event) {
  QLabel::changeEvent(Event);
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) Fit();
}

// Cuts from the full address, so a label that widens regains its characters. With a TailLess of
// 30, 42 characters start with a tail of 12 and 20 characters with 0, which skips the loop. The
// loop stops at a tail of 4 even if the text is still too wide.
void TAddressLabel::Fit() {
  const int maxWidth = std::max(0, width() - kWidthLess);
  int tail = std::max(0, static_cast<int>(FAddress.size()) - FTailLess);
  // The tail that the stated lengths keep may not fit a narrow screen: it shortens until the
  // address fits on its line.
  std::string text = TruncateMiddle(FAddress, font(), kHead, tail, maxWidth);
  while (tail > kMinTail &&
         fontMetrics().horizontalAdvance(QString::fromStdString(text)) > maxWidth)
    text = TruncateMiddle(FAddress, font(), kHead, --tail, maxWidth);
  setText(QString::fromStdString(text));
}

// 50 of 200 gives 90 degrees; 10 of 1000 gives 3.6, raised to a MinAngle of 10. The early return
// also avoids a division by zero.
double ProgressAngle(int64_t Size, int64_t Position, double MinAngle) {
  if (Size <= 0) return -1;
  // In extended precision: a 64-bit product overflows for the largest files.
  const long double angle = static_cast<long double>(Position) * 360.0L / Size;
  return std::max(MinAngle, static_cast<double>(angle));
}

TNFTArcFrame::TNFTArcFrame(QWidget* Parent) : TArcFrame(Parent) {
  setObjectName("NFTArcFrame");
  resize(kSide, kSide);
  SetRingColor(TokenColor(tok::color::yellow));
  SetDiscColor(TokenColor(tok::color::none));
  SetRingWidth(kRingWidth);
  SetEndAngle(90);
  Reset();
}

void TNFTArcFrame::SetWaitingRing(bool On) {
  setVisible(On);
  Reset();
  // Set after Reset(), so the arc begins at 10 degrees and not where the previous download
  // stopped.
  SetEndAngle(kMinAngle);
  SetSpinning(On);
}

void TNFTArcFrame::ShowProgress(int64_t Size, int64_t Position) {
  const double angle = ProgressAngle(Size, Position, kMinAngle);
  // Without a size there is no arc to move to, so the animation is skipped and the ring just
  // spins.
  if (angle < 0) {
    SetSpinning(true);
    return;
  }
  AnimateEndAngleTo(angle);
}

TNFTNavigationBarFrame::TNFTNavigationBarFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("NFTNavigationBarFrame");
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  FBack = new TBackButton(this);
  FBack->setObjectName("BackButton");
  FBack->setFixedHeight(kHeight);
  SetMediumFontWeight(FBack->BackText());
  auto* logo = new TIconPanel(this);
  logo->setObjectName("NFTPanel");
  logo->SetImageName("NFTlogo");
  logo->setAttribute(Qt::WA_TransparentForMouseEvents);
  FClose = new TToolButton(this);
  FClose->setObjectName("CloseButton");
  FClose->SetImageName("closeimage");
  FClose->setFixedHeight(kHeight);
  row->addWidget(FBack);
  row->addWidget(logo, 1);
  row->addWidget(FClose);
  // The focus is dropped before the shell is told to leave the screen. The back button gets no
  // action here; owners reach it through BackButton().
  FClose->OnClick = [this] {
    ClearFormFocus(window());
    if (norvex::UI) norvex::UI->Cancel();
  };
}

TNFTPickerViewFrame::TNFTPickerViewFrame(QWidget* Owner) : TPickerViewFrame(Owner) {
  setObjectName("PickerFrame");
}

TNftExecuteFrame::TNftExecuteFrame(QWidget* Owner) : TExecuteFrame(Owner) {
  setObjectName("FExecuteFrame");
  if (auto* ring = dynamic_cast<TArcFrame*>(Circle()))
    ring->SetRingColor(TokenColor(tok::color::yellow));
  SetCanCancel(true);
  // The callback only shows a toast and stops nothing itself.
  SetOnCancel([] {
    if (norvex::UI) norvex::UI->ShowToastMessage(GetText(Text::CanNotCancel));
  });
}

TNFTMessageFrame::TNFTMessageFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  setObjectName("NFTMessageFrame");
  setProperty("family", "nft");
  // The backdrop is created before the panel because Qt stacks later siblings on top; in the other
  // order it would dim the panel too.
  MarkCovering(MakeBackdrop(this));
  FPanel = MakePanel(this);
  auto* column = new QVBoxLayout(FPanel);
  column->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
  column->setSpacing(kPanelMargin);
  auto* logo = new TNftPicture("NFTRectangle", kLogoCircle / 2, FPanel);
  logo->setFixedSize(kLogoCircle, kLogoCircle);
  auto* mark = new TIconPanel(logo);
  mark->setObjectName("NFTPanel");
  mark->SetImageName("NFTlogo");
  mark->setGeometry(0, 0, kLogoCircle, kLogoCircle);
  column->addWidget(logo, 0, Qt::AlignHCenter);
  FMessage = MakeLabel(FPanel, "MessageLabel");
  FMessage->setAlignment(Qt::AlignCenter);
  Style::set(FMessage, "type", "subhead");
  column->addWidget(FMessage);
  FReturn = new TCaptionButton("ReturnBackRectangle", "ReturnBackText", FPanel);
  FReturn->SetCaption(GetText(Text::Back));
  Style::set(FReturn, "variant", "primary");
  column->addWidget(FReturn);
  connect(FReturn, &QPushButton::clicked, this, [this] { Hide(); });
  hide();
}

// The text goes in before PlacePanel(), which takes the panel's height from it. The return button
// gets the focus so that the keyboard can close the message.
void TNFTMessageFrame::StartMessage(QWidget* Form, const std::string& AMessage) {
  if (!Form) return;
  AttachTo(Form->window());
  FadeIn();
  FMessage->setText(QString::fromStdString(AMessage));
  FPanel->show();
  PlacePanel(this, FPanel, kPanelWidth);
  FOnFormResize = [this] { PlacePanel(this, FPanel, kPanelWidth); };
  FReturn->setFocus(Qt::OtherFocusReason);
}

// A second call during the fade is dropped, so a double click starts no second fade. Detaching
// waits until the fade is over, as the overlay has to stay on the form while it fades.
void TNFTMessageFrame::Hide() {
  if (!IsOnForm() || IsFadingOut()) return;
  FadeOut([this] {
    ClearFormFocus(Form());
    Detach();
  });
}

void TNFTMessageFrame::resizeEvent(QResizeEvent* Event) {
  TOverlayFrame::resizeEvent(Event);
  PlacePanel(this, FPanel, kPanelWidth);
}

void TNFTMessageFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

// The point and the panel's geometry are both in this frame's coordinates. A release on the panel
// beside its button leaves the message open.
void TNFTMessageFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (!FPanel->geometry().contains(Event->position().toPoint())) Hide();
}

TNFTConfirmDeleteFrame::TNFTConfirmDeleteFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  setObjectName("DeleteFrame");
  setProperty("family", "nft");
  MarkCovering(MakeBackdrop(this));
  FPanel = MakePanel(this);
  auto* column = new QVBoxLayout(FPanel);
  column->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
  column->setSpacing(kPanelMargin / 2);
  FPicture = new TNftPicture("NFTPictureRectangle", kLogoCircle / 2, FPanel);
  FPicture->setFixedSize(kLogoCircle, kLogoCircle);
  FPicture->SetGlyphSide(kDeleteGlyph, kDeleteGlyph);
  column->addWidget(FPicture, 0, Qt::AlignHCenter);
  auto* title = MakeLabel(FPanel, "ConfirmationLabel");
  title->setText(QString::fromStdString(GetText(Text::DeletionConfirmation)));
  title->setAlignment(Qt::AlignCenter);
  Style::set(title, "type", "subhead");
  SetMediumFontWeight(title);
  FQuestion = MakeLabel(FPanel, "QuestionLabel");
  FQuestion->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  column->addWidget(FQuestion);
  FConfirm = new TCaptionButton("ConfirmRectangle", "ConfirmText", FPanel);
  FConfirm->SetCaption(GetText(Text::Confirm));
  Style::set(FConfirm, "variant", "primary");
  FCancel = new TCaptionButton("CancelRectangle", "CancelText", FPanel);
  FCancel->SetCaption(GetText(Text::Cancel));
  Style::set(FCancel, "variant", "secondary");
  column->addWidget(FConfirm);
  column->addWidget(FCancel);
  // The panel does not close itself here: whoever sets OnConfirm has to call Hide().
  connect(FConfirm, &QPushButton::clicked, this, [this] {
    if (OnConfirm) OnConfirm();
  });
  connect(FCancel, &QPushButton::clicked, this, [this] { Hide(); });
  hide();
}

// Common start of both questions. Form must not be null; both callers check it first.
void TNFTConfirmDeleteFrame::Place(QWidget* Form) {
  AttachTo(Form->window());
  FPanel->show();
  FPicture->Ring()->SetWaitingRing(false);
  PlacePanel(this, FPanel, TNFTMessageFrame::kPanelWidth);
  FOnFormResize = [this] { PlacePanel(this, FPanel, TNFTMessageFrame::kPanelWidth); };
}

void TNFTConfirmDeleteFrame::Confirm(QWidget* Form, const TNftItem& NftItem) {
  if (!Form) return;
  Place(Form);
  FQuestion->setText(QString::fromStdString(GetText(Text::AreYouSureYou)));
  FPreviewFileID = NftItem.ImageFileID;
  FPicture->ShowResource(NftImageName(NftItem.NftID), NftItem.DataFileName);
  // Placed a second time because the question set after Place() can change the panel's height.
  PlacePanel(this, FPanel, TNFTMessageFrame::kPanelWidth);
  // The focus starts on Cancel, so a stray key press does not confirm a deletion.
  FCancel->setFocus(Qt::OtherFocusReason);
}

void TNFTConfirmDeleteFrame::ConfirmDeleteFile(QWidget* Form, const std::string& AFileName) {
  if (!Form) return;
  Place(Form);
  FQuestion->setText(QString::fromStdString(GetText(Text::AreYouSureYouWant)));
  // No download belongs to a chosen file: 0 keeps events for an earlier NFT's image off the ring.
  FPreviewFileID = 0;
  FPicture->ClearBitmap();
  const int glyph = FileTypeGlyph(AFileName);
  QImage picture;
  // Only a file with the picture glyph is decoded, with 4 × 105 = 420 as the size passed. If that
  // fails, the glyph is shown as for other types.
  if (glyph == kGlyphPicture && LoadPictureScaled(AFileName, kLogoCircle * 4, picture))
    FPicture->SetBitmap(picture);
  else
    FPicture->SetGlyph(glyph);
  PlacePanel(this, FPanel, TNFTMessageFrame::kPanelWidth);
  FCancel->setFocus(Qt::OtherFocusReason);
}

// Closes at once, without the fade of the message box, and drops the resize callback so that it
// does not place a detached panel.
void TNFTConfirmDeleteFrame::Hide() {
  if (!IsOnForm()) return;
  ClearFormFocus(Form());
  FOnFormResize = {};
  Detach();
}

void TNFTConfirmDeleteFrame::BeginDownload(int64_t FileID) {
  if (FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(true);
}

void TNFTConfirmDeleteFrame::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (FileID == FPreviewFileID) FPicture->Ring()->ShowProgress(Size, Position);
}

void TNFTConfirmDeleteFrame::EndDownload(int64_t FileID) {
  if (FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(false);
}

void TNFTConfirmDeleteFrame::resizeEvent(QResizeEvent* Event) {
  TOverlayFrame::resizeEvent(Event);
  PlacePanel(this, FPanel, TNFTMessageFrame::kPanelWidth);
}

void TNFTConfirmDeleteFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

// A release outside the panel counts as cancelling: it closes the overlay without calling
// OnConfirm.
void TNFTConfirmDeleteFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (!FPanel->geometry().contains(Event->position().toPoint())) Hide();
}

}  // namespace norvex::ui
