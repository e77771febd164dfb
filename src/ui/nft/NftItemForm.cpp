/*
 * Shows one NFT with its picture, texts and actions, either as a created NFT or as an item;
 * FNftType tells which, and SetNftCreated() or SetNftItem() sets it along with the record that the
 * buttons read. To share or open a file, a button notes its id and asks the core for it; the
 * download handlers match events against the noted ids, drive the ring and open the file at the
 * end. Burning is a round trip as well: the delete button asks the core, ShowBurnConfirmation()
 * puts the question, and the confirm button sends the answer. Sending uses a frame in the bottom
 * drawer.
 */
#include "ui/nft/NftItemForm.h"

#include <sys/stat.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ToolButton.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftMainForm.h"
#include "ui/nft/NftPicture.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"
#include "ui/util/PrivateFiles.h"

namespace norvex::ui {

namespace {

constexpr int kItemPictureHeight = 335;
constexpr int kSendPicture = 160;
constexpr int kTokenButtonHeight = 40;
constexpr int kTokenButtonExtra = 20;  // the badge and the open button: their text plus this

TCaptionButton* ItemButton(QWidget* Parent, const char* Name, const char* CaptionName, int TextID,
                           const char* Variant) {
  auto* button = new TCaptionButton(Name, CaptionName, Parent);
  button->SetCaption(GetText(TextID));
  Style::set(button, "variant", Variant);
  return button;
}

}  // namespace

// The send frame.

TNFTSendFrame::TNFTSendFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("SendFrame");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* main = MakeCard(this, "MainRectangle");
  outer->addWidget(main);
  auto* mainColumn = new QVBoxLayout(main);
  mainColumn->setContentsMargins(0, 0, 0, 0);
  // The head row stays outside the scroll area, so the title and the close button remain in reach
  // while the content scrolls.
  auto* head = new QHBoxLayout;
  head->setContentsMargins(20, 0, 0, 0);
  auto* title = MakeLabel(main, "SendLabel");
  title->setText(Q(GetText(Text::SendNFT)));
  Style::set(title, "type", "headline");
  SetMediumFontWeight(title);
  FClose = new TToolButton(main);
  FClose->setObjectName("CloseButton");
  FClose->SetImageName("closeimage");
  head->addWidget(title, 1);
  head->addWidget(FClose);
  mainColumn->addLayout(head);
  FBox = new QScrollArea(main);
  FBox->setObjectName("VertScrollBox");
  // The content follows the width of the box, which is why the horizontal scroll bar can stay off.
  FBox->setWidgetResizable(true);
  FBox->setFrameShape(QFrame::NoFrame);
  FBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setAttribute(Qt::WA_StyledBackground);
  Style::set(content, "surface", "card");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 0, 20, 20);
  auto* label = MakeLabel(content, "AdressLabel");
  label->setText(Q(GetText(Text::AdressOrAccountID)));
  column->addWidget(label);
  FAddress = MakeEdit(content, "WalletAddressEdit");
  FAddress->setPlaceholderText(Q(GetText(Text::EnterWalletAddress935)));
  column->addWidget(FAddress);
  FName = MakeLabel(content, "NFTNameLabel");
  SetMediumFontWeight(FName);
  column->addWidget(FName);
  FPicture = new TNftPicture("NFTPictureRectangle", 10, content);
  FPicture->setFixedHeight(kSendPicture);
  column->addWidget(FPicture);
  FSend = ItemButton(content, "SendRectangle", "SendText", 934, "primary");
  SetMediumFontWeight(FSend->Caption());
  column->addWidget(FSend);
  column->addStretch();
  // The content was created without a parent; from here the scroll area owns it.
  FBox->setWidget(content);
  mainColumn->addWidget(FBox, 1);
  setTabOrder(FAddress, FSend);
}

// Prepares the frame for one item before the drawer opens. The download handlers below compare
// with the id stored here, so events for other files leave the ring alone, and a ring still
// running for an earlier item is stopped.
void TNFTSendFrame::SetNftItem(const TNftItem& Nft) {
  FPreviewFileID = Nft.ImageFileID;
  FName->setText(Q(Nft.Name));
  FBox->verticalScrollBar()->setValue(0);
  FPicture->Ring()->SetWaitingRing(false);
  FPicture->ShowResource(NftImageName(Nft.NftID), Nft.DataFileName);
}

void TNFTSendFrame::BeginDownload(int64_t FileID) {
  if (FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(true);
}

void TNFTSendFrame::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (FileID == FPreviewFileID) FPicture->Ring()->ShowProgress(Size, Position);
}

void TNFTSendFrame::EndDownload(int64_t FileID) {
  if (FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(false);
}

// The screen.

TNFTItemForm::TNFTItemForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "NFTItemForm");
  setProperty("family", "nft");
  layout->addWidget(new TNFTNavigationBarFrame(this));
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  // Registers the box that showEvent() scrolls back to the top.
  SetControlledScrollBox(body.Box);
  FNameLabel = MakeLabel(body.Content, "NFTNameLabel");
  Style::set(FNameLabel, "type", "headline");
  SetMediumFontWeight(FNameLabel);
  body.Column->addWidget(FNameLabel);
  FAbout = MakeLabel(body.Content, "AboutLabel");
  Style::set(FAbout, "tone", "text2");
  body.Column->addWidget(FAbout);
  FPicture = new TNftPicture("NFTImageRectangle", 10, body.Content);
  FPicture->setFixedHeight(kItemPictureHeight);
  body.Column->addWidget(FPicture);
  auto* tokenButtons = new QWidget(body.Content);
  tokenButtons->setObjectName("TokenButtonsLayout");
  auto* tokenRow = new QHBoxLayout(tokenButtons);
  tokenRow->setContentsMargins(0, 0, 0, 0);
  FBadge = new TCaptionButton("MultiTokenRectangle", "MultiTokenText", tokenButtons);
  Style::set(FBadge, "variant", "secondary");
  FBadge->setMinimumHeight(kTokenButtonHeight);
  FOpen = ItemButton(tokenButtons, "OpenRectangle", "OpenText", 974, "secondary");
  FOpen->setMinimumHeight(kTokenButtonHeight);
  // Wrapping goes off before the fit, so the button is sized for its caption on one line.
  FOpen->Caption()->setWordWrap(false);
  FOpen->FitToCaption(kTokenButtonExtra);
  tokenRow->addWidget(FBadge);
  tokenRow->addStretch();
  tokenRow->addWidget(FOpen);
  body.Column->addWidget(tokenButtons);
  auto* sendShare = new QWidget(body.Content);
  sendShare->setObjectName("SendAndShareLayout");
  auto* sendRow = new QHBoxLayout(sendShare);
  sendRow->setContentsMargins(0, 0, 0, 0);
  FSend = ItemButton(sendShare, "SendRectangle", "SendText", 934, "primary");
  FShare = ItemButton(sendShare, "ShareRectangle", "ShareText", 249, "secondary");
  SetMediumFontWeight(FSend->Caption());
  SetMediumFontWeight(FShare->Caption());
  sendRow->addWidget(FSend, 1);
  sendRow->addWidget(FShare, 1);
  body.Column->addWidget(sendShare);
  auto* chain = new QHBoxLayout;
  auto* chainText = MakeLabel(body.Content, "BlockchainText");
  chainText->setText(Q(GetText(Text::Blockchain)));
  Style::set(chainText, "tone", "text2");
  auto* chainName = MakeLabel(body.Content, "BlockchainNorvexLabel", false);
  chainName->setText(QStringLiteral("Norvex"));
  chain->addWidget(chainText, 1);
  chain->addWidget(chainName);
  body.Column->addLayout(chain);
  auto* token = new QHBoxLayout;
  auto* tokenText = MakeLabel(body.Content, "TokenIDText");
  tokenText->setText(Q(GetText(Text::TokenID)));
  Style::set(tokenText, "tone", "text2");
  FTokenID = MakeLabel(body.Content, "TokenIDLabel", false);
  FTokenID->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* copy = new TToolButton(body.Content);
  copy->setObjectName("TokenIDCopyButton");
  copy->SetImageName("docfile");
  token->addWidget(tokenText, 1);
  token->addWidget(FTokenID);
  token->addWidget(copy);
  body.Column->addLayout(token);
  auto* market = ItemButton(body.Content, "ToMarketplaceButtonRectangle", "ToMarketplaceButtonText",
                            893, "primary");
  SetMediumFontWeight(market->Caption());
  body.Column->addWidget(market);
  FDelete = ItemButton(body.Content, "DeleteRectangle", "DeleteText", 904, "secondary");
  SetMediumFontWeight(FDelete->Caption());
  body.Column->addWidget(FDelete);
  body.Column->addStretch();

  FDeleteFrame = new TNFTConfirmDeleteFrame(this);
  // The question closes first, whatever the core does next. If WithCore() returns false the screen
  // stays; otherwise the main NFT screen follows. The target id is the one that
  // ShowBurnConfirmation() stored.
  FDeleteFrame->OnConfirm = [this] {
    FDeleteFrame->Hide();
    if (!WithCore([&](IAppCore& core) { core.DoConfirmation(true, FBurnConfirmationTargetID); }))
      return;
    if (norvex::UI) norvex::UI->ShowNftMain();
  };
  FSendFrame = new TNFTSendFrame(this);
  FSendFrame->hide();
  FPicker = new TNFTPickerViewFrame(this);
  FSendFrame->CloseButton()->OnClick = [this] { FPicker->Close(); };
  // The address is read at the moment of the click and sent with the id of the stored item. The
  // screen is left only if WithCore() returns true.
  connect(FSendFrame->SendButton(), &QPushButton::clicked, this, [this] {
    if (!WithCore([&](IAppCore& core) {
          core.DoNftTransfer(FNftItem.ItemID,
                             FSendFrame->WalletAddressEdit()->text().toStdString());
        }))
      return;
    if (norvex::UI) norvex::UI->ShowNftMain();
  });

  copy->OnClick = [this] {
    if (norvex::UI) norvex::UI->Copy(FTokenID->text().toStdString());
  };
  connect(FBadge, &QPushButton::clicked, this, [this] { MintOne(); });
  connect(FOpen, &QPushButton::clicked, this, [this] { Open(); });
  connect(FShare, &QPushButton::clicked, this, [this] { Share(); });
  connect(market, &QPushButton::clicked, this, [] {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::UnderConstruction));
  });
  // FNftItem describes what is on screen only in item mode, so the guard backs up the disabled
  // button. The frame is filled before the drawer shows it, so the previous item does not appear.
  connect(FSend, &QPushButton::clicked, this, [this] {
    if (FNftType != kNftItem) return;
    FSendFrame->SetNftItem(FNftItem);
    FPicker->ShowFrame(this, FSendFrame, false);
  });
  // The click only puts the request to the core; the question appears when ShowBurnConfirmation()
  // is called.
  connect(FDelete, &QPushButton::clicked, this, [this] {
    if (FNftType != kNftItem) return;
    WithCore([&](IAppCore& core) { core.DoNftBurn(FNftItem.ItemID); });
  });
}

// Sets what both modes share and must run before UpdateImage(), which works from these fields.
// Clearing the share and open ids keeps a download begun for the previous NFT from opening its
// file over this one; clearing FAsked allows one request for the new image.
void TNFTItemForm::FillCommon(int64_t NftID, int64_t ImageFileID, const std::string& DataFileName,
                              const std::string& Name, const std::string& Description) {
  FNftID = NftID;
  FTokenID->setText(Q(std::to_string(NftID)));
  FImageName = NftImageName(NftID);
  FPreviewFileID = ImageFileID;
  FFileName = DataFileName;
  FNFTName = Name;
  FNameLabel->setText(Q(Name));
  FAbout->setText(Q(Description));
  FShareFileID = 0;
  FOpenFileID = 0;
  FAsked = false;
}

// Fitted again on each change because the caption's width varies: 10/10 is longer than 9/10.
void TNFTItemForm::ShowBadge(uint64_t Current, uint64_t Total) {
  FBadge->SetCaption(std::to_string(Current) + "/" + std::to_string(Total));
  FBadge->Caption()->setWordWrap(false);
  FBadge->FitToCaption(kTokenButtonExtra);
}

// Sending and burning work on FNftItem, which this mode does not fill, so one is disabled and the
// other hidden.
void TNFTItemForm::SetNftCreated(const TNftCreated& Nft) {
  FNftCreated = Nft;
  FNftType = kNftCreated;
  FSend->setEnabled(false);
  FDelete->hide();
  FillCommon(Nft.NftID, Nft.ImageFileID, Nft.DataFileName, Nft.Name, Nft.Description);
  FBadge->hide();
  // A supply of 1 needs no count and leaves the badge hidden; a supply of 10 with 3 as the current
  // number shows 3/10.
  if (Nft.TotalSupply > 1) {
    ShowBadge(Nft.CurrentNumber, Nft.TotalSupply);
    FBadge->show();
  }
  FOpen->setVisible(Nft.CanOpen);
  // The ring is cleared before UpdateImage(), which may request a download that turns it on again;
  // in the other order that ring could be lost.
  SetWaiting(false);
  UpdateImage();
}

// The form is reused, so everything that created mode disabled or hid is restored here, and the
// badge goes because minting belongs to created mode.
void TNFTItemForm::SetNftItem(const TNftItem& Nft) {
  FNftItem = Nft;
  FNftType = kNftItem;
  FSend->setEnabled(true);
  FDelete->show();
  FillCommon(Nft.NftID, Nft.ImageFileID, Nft.DataFileName, Nft.Name, Nft.Description);
  FItemID = Nft.ItemID;
  FBadge->hide();
  FOpen->setVisible(Nft.IsOwned);
  SetWaiting(false);
  UpdateImage();
}

// Storing the new record matters beyond the badge: MintOne() compares its numbers to decide
// whether another may be forged.
void TNFTItemForm::UpdateNftCreated(const TNftCreated& Nft) {
  if (!IsShownScreen(this) || Nft.NftID != FNftCreated.NftID) return;
  FNftCreated = Nft;
  ShowBadge(Nft.CurrentNumber, Nft.TotalSupply);
}

// At 3/10 a click sends a forge request, at 10/10 it does nothing. The badge is not advanced here
// but when UpdateNftCreated() brings new numbers.
void TNFTItemForm::MintOne() {
  if (FNftType != kNftCreated || FNftCreated.CurrentNumber >= FNftCreated.TotalSupply) return;
  WithCore([&](IAppCore& core) { core.DoNftForgeItem(FNftID, 1, "{}"); });
}

void TNFTItemForm::Share() {
  const bool can = FNftType == kNftItem ? FNftItem.CanShare : FNftCreated.CanShare;
  if (!can) {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::NoDataToShare));
    return;
  }
  // Noted before the request, so that EndDownload() recognises the file even if it arrives during
  // the call.
  FShareFileID = FNftType == kNftItem ? FNftItem.ShareFileID : FNftCreated.ShareFileID;
  WithCore([&](IAppCore& core) { core.DownloadCache(FShareFileID, ""); });
}

// The button is visible only where CanOpen, or IsOwned for an item, was true when the NFT was set.
// The file itself is opened from EndDownload().
void TNFTItemForm::Open() {
  FOpenFileID = FNftType == kNftItem ? FNftItem.OpenFileID : FNftCreated.OpenFileID;
  WithCore([&](IAppCore& core) { core.DownloadCache(FOpenFileID, ""); });
}

// The target is stored before the panel can be answered, because the confirm button sends it back
// to the core.
void TNFTItemForm::ShowBurnConfirmation(const std::string&, int32_t TargetID) {
  FBurnConfirmationTargetID = TargetID;
  FDeleteFrame->Confirm(this, FNftItem);
}

void TNFTItemForm::SetWaiting(bool On) {
  FPicture->Ring()->SetWaitingRing(On);
}

// UpdateSymbolImage() comes back here with the image name given to the core; if the picture still
// cannot be shown then, FAsked stops a second request.
void TNFTItemForm::UpdateImage() {
  if (FPicture->ShowResource(FImageName, FFileName)) return;
  if (FPreviewFileID <= 0 || FAsked) return;
  // Asked once per NFT shown: a failing download is not asked for at every redraw.
  FAsked = true;
  WithCore([&](IAppCore& core) { core.DownloadSymbolImage(FImageName, FPreviewFileID); });
}

void TNFTItemForm::UpdateSymbolImage(const std::string& Symbol) {
  if (IsShownScreen(this) && Symbol == FImageName) UpdateImage();
}

// The delete and send frames get preview events too and compare the id with their own. Zero is
// excluded from the second test because the open and share ids are 0 while nothing is pending.
void TNFTItemForm::BeginDownload(int64_t FileID) {
  if (!IsShownScreen(this)) return;
  if (FileID == FPreviewFileID) {
    SetWaiting(true);
    FDeleteFrame->BeginDownload(FileID);
    FSendFrame->BeginDownload(FileID);
  } else if (FileID != 0 && (FileID == FOpenFileID || FileID == FShareFileID)) {
    SetWaiting(true);
  }
}

void TNFTItemForm::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (!IsShownScreen(this)) return;
  if (FileID == FPreviewFileID) {
    FPicture->Ring()->ShowProgress(Size, Position);
    FDeleteFrame->DoProcessDownloadFile(FileID, Size, Position);
    FSendFrame->DoProcessDownloadFile(FileID, Size, Position);
  } else if (FileID != 0 && (FileID == FOpenFileID || FileID == FShareFileID)) {
    FPicture->Ring()->ShowProgress(Size, Position);
  }
}

// The tests are separate and not a chain, since one file can serve several purposes: if the
// preview and the shared file are both 7, the end of 7 stops the ring and also opens the file.
void TNFTItemForm::EndDownload(const queries::TFileItem& FileItem) {
  if (!IsShownScreen(this)) return;
  const int64_t id = FileItem.FileID;
  if (id == FPreviewFileID) {
    SetWaiting(false);
    FDeleteFrame->EndDownload(id);
    FSendFrame->EndDownload(id);
  }
  if (id != 0 && id == FShareFileID) {
    SetWaiting(false);
    // Cleared before opening, so a repeated end event for the same file does not open it twice.
    FShareFileID = 0;
    OpenFetched(FileItem,
                FNftType == kNftItem ? FNftItem.ShareFileName : FNftCreated.ShareFileName);
  }
  if (id != 0 && id == FOpenFileID) {
    SetWaiting(false);
    FOpenFileID = 0;
    OpenFetched(FileItem, FNftType == kNftItem ? FNftItem.OpenFileName : FNftCreated.OpenFileName);
  }
}

// The ledger names the file: only its safe base name is used, in a folder of our own, and a
// file the desktop would run is not opened: its folder is shown instead.
void TNFTItemForm::OpenFetched(const queries::TFileItem& FileItem, const std::string& LedgerName) {
  // Without a local path there is nothing to copy or open.
  if (FileItem.LocalFilePath.empty()) return;
  std::string copy;
  if (!Guarded([&] {
        copy = CopyToPrivateFile(FileItem.LocalFilePath, PrivateTempFolder(), LedgerName);
      }))
    return;
  if (!norvex::UI) return;
  struct stat source {};
  // Any execute bit counts, whether the owner's, the group's or others': 0755 & 0111 is not zero,
  // 0644 & 0111 is. The mode is read from the downloaded file, while IsLauncherFile() is given the
  // path of the copy.
  const bool runnable =
      ::stat(FileItem.LocalFilePath.c_str(), &source) == 0 && (source.st_mode & 0111) != 0;
  // Cutting at the last slash leaves the folder: /tmp/x/a.sh becomes /tmp/x.
  if (runnable || IsLauncherFile(copy))
    norvex::UI->ShowPreviewFile(copy.substr(0, copy.find_last_of('/')));
  else
    norvex::UI->ShowPreviewFile(copy);
}

void TNFTItemForm::resizeEvent(QResizeEvent* Event) {
  TBaseForm::resizeEvent(Event);
  // The send frame stays kDrawerGap shorter than the form; a form lower than the gap gives 0, not
  // a negative height.
  FSendFrame->setFixedHeight(std::max(0, height() - kDrawerGap));
}

// A form shown again starts at its top and not where the last NFT was left.
void TNFTItemForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  if (auto* box = GetControlledScrollBox()) box->verticalScrollBar()->setValue(0);
}

// The focus is dropped, the drawer closed and the ring stopped before the base class handles the
// event, so that none of them outlasts the screen.
void TNFTItemForm::closeEvent(QCloseEvent* Event) {
  if (focusWidget()) focusWidget()->clearFocus();
  FPicker->Close();
  SetWaiting(false);
  TBaseForm::closeEvent(Event);
}

}  // namespace norvex::ui
