/*
 * Builds the NFT section's main screen and keeps its grid in step with three lists it is handed:
 * owned, created and on-market NFTs. The three list updates just store and sort a copy; NftUpdated
 * then drops the old tiles, builds new ones for the active tab, requests their pictures and lays
 * them out in rows of two. The active tab has no field of its own: it is read from the visible tab
 * underline, so SelectTab switches the labels before it rebuilds. Taps leave through callbacks to
 * the shell and the core; download events come back and find their tiles by file ID or image name.
 */
#include "ui/nft/NftMainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ToolButton.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftPicture.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"
#include "ui/util/Graphics.h"

namespace norvex::ui {

namespace {

constexpr int kBadgeExtra = 18;  // the badge is its text's width plus this
constexpr int kMainButtonHeight = 44;
constexpr int kMainAddressTailLess = 20;
// NftUpdated picks one of these three for each tile, and SetType turns it into the one button the
// tile shows.
constexpr uint8_t kTypeOpen = 1;
constexpr uint8_t kTypeSale = 2;
constexpr uint8_t kTypeWithdraw = 3;
constexpr double kMsPerDay = 86400000.0;
constexpr int kTabHit = 40;  // a tab is a tap target: its label is padded to this

// Date-times compare to the millisecond.
int64_t Ms(TDateTime Value) {
  // The value counts days, so 1.5 becomes 129600000. Rounding to whole milliseconds makes two
  // times that differ by floating-point noise equal, which lets the sorts below reach their
  // tie-breakers.
  return std::llround(Value * kMsPerDay);
}

// A clickable area (the tabs, the upload area) that the keyboard reaches too.
class TTapArea : public QWidget {
 public:
  explicit TTapArea(const char* Name, QWidget* Parent) : QWidget(Parent) {
    setObjectName(Name);
    setFocusPolicy(Qt::StrongFocus);
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
  }
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {
    // The release must still be inside the area, so sliding off before letting go cancels the tap.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) &&
        OnClick)
      OnClick();
  }
  void keyPressEvent(QKeyEvent* Event) override {
    // Keys that aren't handled here go on to QWidget, which lets them reach the parent widgets.
    if ((IsEnter(Event) || Event->key() == Qt::Key_Space) && OnClick) return OnClick();
    QWidget::keyPressEvent(Event);
  }
};

// The tab row: a long translation takes a smaller type and narrower gaps rather than leaving
// the screen; a tab is never cut.
class TTabsRow : public QWidget {
 public:
  explicit TTabsRow(QWidget* Parent) : QWidget(Parent) { setObjectName("NFTTypesLayout"); }
  // Two entries for each tab, the active label and then the passive one. Fit relies on these
  // pairs: it halves the size to count tabs and steps through the list by two.
  std::vector<QLabel*> Labels;
  // Fits the tabs into the screen's width less its side margins.
  void Fit() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    const int tabs = static_cast<int>(Labels.size() / 2);
    // Also covers a resize that comes before the form has given the row its layout; the cast of a
    // null layout stays null.
    if (!row || tabs < 2) return;
    const int available = window()->width() - 2 * kSide;
    // Tries the types from the first to the last and stops at the first that leaves a gap of at
    // least kMinGap. With a 360 pixel window 320 are available; four tabs needing 270 give (320 -
    // 270 - 4) / 4 = 11, so the first type stays and the spacing is 11.
    for (const char* type : kTypes) {
      int need = 0;
      for (QLabel* label : Labels) {
        // Setting the property just when it differs spares needless restyling, since Fit runs on
        // each resize.
        if (label->property("type").toString() != type) Style::set(label, "type", type);
      }
      // Each tab is counted at the wider of its two labels, so switching tabs can't make the row
      // outgrow the width it was fitted to.
      for (std::size_t i = 0; i + 1 < Labels.size(); i += 2)
        need +=
            std::max({kTabHit, Labels[i]->sizeHint().width(), Labels[i + 1]->sizeHint().width()});
      // The closing stretch takes a gap too.
      const int gap = (available - need - tabs) / tabs;  // a pixel each for rounded widths
      // The last type is taken whatever its gap, and the clamp then turns a negative gap into 0.
      // The comparison is between pointers, which works because the loop variable comes from this
      // same array.
      if (gap >= kMinGap || type == kTypes[std::size(kTypes) - 1]) {
        row->setSpacing(std::clamp(gap, 0, kMaxGap));
        return;
      }
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Fit(); }

 private:
  static constexpr const char* kTypes[] = {"body", "label", "caption", "micro"};
  static constexpr int kMaxGap = 20;
  static constexpr int kMinGap = 8;
  static constexpr int kSide = 20;
};

// The grid: rows placed by the build; their tiles follow its width.
class TItemsLayout : public QWidget {
 public:
  explicit TItemsLayout(QWidget* Parent) : QWidget(Parent) { setObjectName("ItemsLayout"); }
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The tiles sit in no Qt layout, so a width change reaches them through this callback alone.
    if (OnResize) OnResize();
  }
};

}  // namespace

void SortOwned(TNftItems& Nfts) {
  std::sort(Nfts.begin(), Nfts.end(), [](const TNftItem& A, const TNftItem& B) {
    // Comparing rounded milliseconds in both tests keeps the order consistent, as std::sort
    // requires: two times count as equal here exactly when neither is greater.
    if (Ms(A.TimeOwned) != Ms(B.TimeOwned)) return Ms(A.TimeOwned) > Ms(B.TimeOwned);
    return A.ItemNumber > B.ItemNumber;
  });
}

void SortCreated(TNftsCreated& Nfts) {
  std::sort(Nfts.begin(), Nfts.end(), [](const TNftCreated& A, const TNftCreated& B) {
    // Without a tie-breaker, NFTs created in the same millisecond may come out in either order,
    // since std::sort isn't stable.
    return Ms(A.TimeCreated) > Ms(B.TimeCreated);
  });
}

void SortMarket(TNftsMarket& Nfts) {
  std::sort(Nfts.begin(), Nfts.end(), [](const TNftMarket& A, const TNftMarket& B) {
    if (Ms(A.TimeChange) != Ms(B.TimeChange)) return Ms(A.TimeChange) > Ms(B.TimeChange);
    return A.ItemNumber > B.ItemNumber;
  });
}

// The tile.

TNFTItemFrame::TNFTItemFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  FPicture = new TNftPicture("NFTImageRectangle", 10, this);
  FPicture->setFixedHeight(kPictureSide);
  // The badge is a child of the picture and belongs to no layout, so it lies over the image and
  // resizeEvent has to size and place it.
  FBadge = new QWidget(FPicture);
  FBadge->setObjectName("MultiTokenRectangle");
  FBadge->setAttribute(Qt::WA_StyledBackground);
  Style::set(FBadge, "surface", "card");
  FBadgeText = MakeLabel(FBadge, "MultiTokenText", false);
  FBadgeText->setAlignment(Qt::AlignCenter);
  FBadge->hide();
  column->addWidget(FPicture);
  auto* creation = new QWidget(this);
  creation->setObjectName("CreationLayout");
  auto* creationRow = new QHBoxLayout(creation);
  creationRow->setContentsMargins(0, 0, 0, 0);
  auto* creationLabel = MakeLabel(creation, "CteationLabel");
  creationLabel->setText(Q(GetText(Text::NorvexNFTCreation)));
  Style::set(creationLabel, "tone", "text3");
  Style::set(creationLabel, "type", "caption");
  creationRow->addWidget(creationLabel, 1);
  column->addWidget(creation);
  FName = MakeLabel(this, "NFTNameLabel");
  SetMediumFontWeight(FName);
  column->addWidget(FName);
  column->addStretch();
  auto* buttons = new QWidget(this);
  buttons->setObjectName("ItemButtonsLayout");
  auto* stack = new QVBoxLayout(buttons);
  stack->setContentsMargins(0, 0, 0, 0);
  FSale = new TCaptionButton("ConfirmSaleRectangle", "ConfirmSaleText", buttons);
  FSale->SetCaption(GetText(Text::Sale));
  Style::set(FSale, "variant", "primary");
  FOpen = new TCaptionButton("OpenNFTRectangle", "OpenNFTText", buttons);
  FOpen->SetCaption(GetText(Text::OpenNFT));
  Style::set(FOpen, "variant", "secondary");
  FCancel = new TCaptionButton("CancelNFTRectangle", "CancelNFTText", buttons);
  FCancel->SetCaption(GetText(Text::Cancel));
  Style::set(FCancel, "variant", "secondary");
  // The buttons share one stack and start hidden; a tile shows none of them until SetType is
  // called.
  for (TCaptionButton* button : {FSale, FOpen, FCancel}) {
    button->setMinimumHeight(kMainButtonHeight);
    stack->addWidget(button);
    button->hide();
  }
  SetMediumFontWeight(FSale->Caption());
  SetMediumFontWeight(FOpen->Caption());
  column->addWidget(buttons);
  // The handlers read the tag at the time of the click, so a later SetType call changes the ID
  // they send without reconnecting anything.
  connect(FSale, &QPushButton::clicked, this, [this] {
    if (OnSale) OnSale(*this, FSaleTag);
  });
  connect(FOpen, &QPushButton::clicked, this, [this] {
    if (OnOpen) OnOpen(*this, FOpenTag);
  });
  connect(FCancel, &QPushButton::clicked, this, [this] {
    if (OnCancel) OnCancel(*this, FCancelTag);
  });
}

void TNFTItemFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FBadge->adjustSize();
  // The width has to be set from the text before the badge is placed. It then sits 10 pixels in
  // from the picture's left and bottom edges: with a picture 160 high and a badge 20 high, y is
  // 160 - 20 - 10 = 130.
  FBadge->setFixedWidth(FBadgeText->sizeHint().width() + kBadgeExtra);
  FBadge->move(10, FPicture->height() - FBadge->height() - 10);
}

void TNFTItemFrame::SetCaption(const std::string& Caption) {
  FNFTName = Caption;
  FName->setText(Q(Caption));
}

// The image name is derived from the NFT's ID, while the picture's download is tracked by its file
// ID. Both are kept because UpdateSymbolImage matches on the name and the download events match on
// the file.
void TNFTItemFrame::SetTile(TNftTileKind Kind, int64_t NftID, int64_t Tag, int64_t PreviewFileID,
                            const std::string& Name, const std::string& FileName, TDateTime Time) {
  FKind = Kind;
  FNftID = NftID;
  FTag = Tag;
  FImageName = NftImageName(NftID);
  FPreviewFileID = PreviewFileID;
  SetCaption(Name);
  FFileName = FileName;
  FTimeChange = Time;
}

// The tag is the item's ID, since one NFT can have several items and a tap must open this one. The
// waiting ring is cleared before the picture is drawn, so a refilled tile starts from a settled
// state.
void TNFTItemFrame::SetOwnedData(const TNftItem& Nft) {
  FItemID = Nft.ItemID;
  SetTile(TNftTileKind::Owned, Nft.NftID, Nft.ItemID, Nft.ImageFileID, Nft.Name, Nft.DataFileName,
          Nft.TimeOwned);
  SetWaiting(false);
  UpdateImage();
}

void TNFTItemFrame::SetMarketData(const TNftMarket& Nft) {
  FItemID = Nft.ItemID;
  SetTile(TNftTileKind::Market, Nft.NftID, Nft.ItemID, Nft.ImageFileID, Nft.Name, Nft.DataFileName,
          Nft.TimeChange);
  SetWaiting(false);
  UpdateImage();
}

// Here the tag is the NFT's own ID, not an item's, and FItemID is left alone; SetType fills it in
// afterwards. The whole record is kept as well, for NftCreated().
void TNFTItemFrame::SetCreatedData(const TNftCreated& Nft) {
  FNftCreated = Nft;
  SetTile(TNftTileKind::Created, Nft.NftID, Nft.NftID, Nft.ImageFileID, Nft.Name, Nft.DataFileName,
          Nft.TimeCreated);
  // An NFT with a single edition gets no badge. With CurrentNumber 3 and TotalSupply 10 the badge
  // reads "3/10".
  if (Nft.TotalSupply > 1) {
    FBadgeText->setText(
        Q(std::to_string(Nft.CurrentNumber) + "/" + std::to_string(Nft.TotalSupply)));
    FBadge->show();
    // New text doesn't resize the tile, yet the badge's width depends on the text, so the placing
    // code is called directly. The base handler it passes the null event to doesn't use it.
    resizeEvent(nullptr);
  }
  SetWaiting(false);
  UpdateImage();
}

// Must run after one of the data setters, because the open case copies FNftID into its tag. Each
// known type shows one button, hides the other two and sets the tag of the shown one.
void TNFTItemFrame::SetType(uint8_t NftType, int64_t ItemID) {
  FItemID = ItemID;
  switch (NftType) {
    case kTypeOpen:
      FSale->hide();
      FOpen->show();
      FOpenTag = FNftID;
      FCancel->hide();
      break;
    case kTypeSale:
      FSale->show();
      FSaleTag = FItemID;
      FOpen->hide();
      FCancel->hide();
      break;
    case kTypeWithdraw:
      FSale->hide();
      FOpen->hide();
      FCancel->show();
      FCancelTag = FItemID;
      break;
    default:
      break;
  }
}

void TNFTItemFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // A tap on the tile itself sends FTag, whichever button is showing. For a created tile that is
  // the NFT's ID, the same ID its open button sends.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnOpen)
    OnOpen(*this, FTag);
}

void TNFTItemFrame::SetWaiting(bool On) {
  FPicture->Ring()->SetWaitingRing(On);
}

void TNFTItemFrame::UpdateImage() {
  // Asks for the picture by the name made from the NFT's ID, with the data file's name beside it.
  // It is called again when a download ends or the image with this name changes.
  FPicture->ShowResource(FImageName, FFileName);
}

void TNFTItemFrame::BeginDownload(int64_t FileID) {
  // The form passes each event to its tiles without looking at the ID, so every tile filters for
  // its own preview file. Tiles that share a file all react.
  if (FileID == FPreviewFileID) SetWaiting(true);
}

void TNFTItemFrame::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (FileID == FPreviewFileID) FPicture->Ring()->ShowProgress(Size, Position);
}

void TNFTItemFrame::EndDownload(int64_t FileID) {
  if (FileID != FPreviewFileID) return;
  // The ring goes first and the picture is asked for again, since the one shown until now was
  // looked up before the file had arrived.
  SetWaiting(false);
  UpdateImage();
}

void TNFTItemFrame::UpdateSymbolImage(const std::string& Symbol) {
  if (Symbol == FImageName) UpdateImage();
}

// The Create drawer.

TNFTCreateFrame::TNFTCreateFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("CreateFrame");
  setFixedHeight(kHeight);
  auto* main = new QWidget(this);
  main->setObjectName("MainRectangle");
  main->setAttribute(Qt::WA_StyledBackground);
  Style::set(main, "surface", "card");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(20, 10, 20, 20);
  auto* head = new QHBoxLayout;
  auto* title = MakeLabel(main, "CreateLabel");
  title->setText(Q(GetText(Text::Create121)));
  Style::set(title, "type", "headline");
  SetMediumFontWeight(title);
  FClose = new TToolButton(main);
  FClose->setObjectName("CloseButton");
  FClose->SetImageName("closeimage");
  head->addWidget(title, 1);
  head->addWidget(FClose);
  column->addLayout(head);
  auto* upload = new TTapArea("UploadRectangle", main);
  FUpload = upload;
  Style::set(upload, "surface", "field");
  upload->setAcceptDrops(true);
  // The filter lets this drawer handle the area's drag and drop events, so TTapArea needs to know
  // nothing about files. Accepting drops must be on as well, or Qt sends no drag events to the
  // area.
  upload->installEventFilter(this);
  auto* data = new QVBoxLayout(upload);
  data->setObjectName("UploadDataLayout");
  auto* uploadText = MakeLabel(upload, "UploadText");
  uploadText->setText(Q(GetText(Text::UploadYourArtwork)));
  SetMediumFontWeight(uploadText);
  auto* types = MakeLabel(upload, "FileTypesText");
  types->setText(Q(GetText(Text::AllFileTypesAreSupported)));
  Style::set(types, "tone", "text2");
  auto* size = MakeLabel(upload, "FileSizeText");
  size->setText(Q(GetText(Text::SizeLimit100MB)));
  Style::set(size, "tone", "text2");
  for (QLabel* label : {uploadText, types, size}) {
    label->setAlignment(Qt::AlignCenter);
    data->addWidget(label);
  }
  column->addWidget(upload, 1);
  upload->OnClick = [this] {
    // The callback is looked up at the time of the tap, so the owner may set OnUpload after
    // construction, as the main form does.
    if (OnUpload) OnUpload();
  };
}

// Takes over two events of the upload area and returns true for them, so the area's own handlers
// don't see them. Other events go on to the base filter.
bool TNFTCreateFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FUpload && Event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(Event);
    // Qt delivers the drop only if the drag was accepted on entering. Whether the URL is a local
    // file isn't checked until the drop.
    if (enter->mimeData()->hasUrls()) enter->acceptProposedAction();
    return true;
  }
  if (Watched == FUpload && Event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(Event);
    const auto urls = drop->mimeData()->urls();
    // The first URL alone counts: dropping three files passes on just the first. A web link or an
    // empty list is consumed without any action.
    if (!urls.isEmpty() && urls.front().isLocalFile() && OnDropFile) {
      drop->acceptProposedAction();
      OnDropFile(urls.front().toLocalFile().toStdString());
    }
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// The screen.

TNFTMainForm::TNFTMainForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "NFTMainForm");
  setProperty("family", "nft");
  FBar = new TNFTNavigationBarFrame(this);
  layout->addWidget(FBar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  body.Column->setContentsMargins(20, 0, 20, 0);
  body.Column->setSpacing(20);
  auto* title = MakeLabel(body.Content, "NFTLabel");
  title->setText(QStringLiteral("Norvex NFT"));
  Style::set(title, "type", "headline");
  body.Column->addWidget(title);

  auto* address = MakeCard(body.Content, "AdressRectangle");
  auto* addressRow = new QHBoxLayout(address);
  FAddress = new TAddressLabel("AdressText", kMainAddressTailLess, address);
  Style::set(FAddress, "type", "subhead");
  auto* copy = new TToolButton(address);
  copy->setObjectName("CopyButton");
  copy->SetImageName("docfile");
  addressRow->addWidget(FAddress, 1);
  addressRow->addWidget(copy);
  copy->OnClick = [this] {
    // Copies the address held by the label instead of the text it displays.
    if (norvex::UI) norvex::UI->Copy(FAddress->Address());
  };
  body.Column->addWidget(address);

  auto* actions = new QWidget(body.Content);
  actions->setObjectName("CreateAndMarketplaceLayout");
  auto* actionsRow = new QHBoxLayout(actions);
  actionsRow->setContentsMargins(0, 0, 0, 0);
  actionsRow->setSpacing(kColumnGap);
  auto* create = new TCaptionButton("CreateRectangle", "CreateText", actions);
  create->SetCaption(GetText(Text::Create121) + " NFT");
  Style::set(create, "variant", "primary");
  auto* market =
      new TCaptionButton("MarketplacePassiveRectangle", "MarketplacePassiveText", actions);
  market->SetCaption(GetText(Text::ToMarketplace));
  Style::set(market, "variant", "secondary");
  for (TCaptionButton* button : {create, market}) {
    button->setMinimumHeight(kMainButtonHeight);
    SetMediumFontWeight(button->Caption());
    actionsRow->addWidget(button, 1);
  }
  body.Column->addWidget(actions);

  auto* tabs = new TTabsRow(body.Content);
  // The row's type is local to this source file, so the form keeps a callback for resizeEvent in
  // place of a typed pointer.
  FFitTabs = [tabs] { tabs->Fit(); };
  auto* tabsRow = new QHBoxLayout(tabs);
  tabsRow->setContentsMargins(0, 0, 0, 0);
  tabsRow->setSpacing(kRowGap);
  tabs->setMinimumWidth(0);
  // These names, the text IDs below, the FTabs slots and the TTab values share one order, and the
  // loop's i indexes them all. A new tab has to go in at the same position in each, and the loops
  // that count to 4 must grow with it.
  static constexpr const char* kTabNames[] = {"All", "Created", "Owned", "OnMarket"};
  static constexpr int kTabTexts[] = {514, 960, 961, 962};
  for (int i = 0; i < 4; ++i) {
    const std::string name = kTabNames[i];
    auto* area = new TTapArea((name + "Layout").c_str(), tabs);
    area->setObjectName(QString::fromStdString(name + "Layout"));
    area->setMinimumSize(kTabHit, kTabHit);
    auto* tabColumn = new QVBoxLayout(area);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    tabColumn->setSpacing(2);
    tabColumn->addStretch();
    TTabParts& parts = FTabs[i];
    parts.Layout = area;
    parts.Active = MakeLabel(area, (name + "ActiveLabel").c_str(), false);
    parts.Passive = MakeLabel(area, (name + "PassiveLabel").c_str(), false);
    parts.Active->setObjectName(QString::fromStdString(name + "ActiveLabel"));
    parts.Passive->setObjectName(QString::fromStdString(name + "PassiveLabel"));
    parts.Active->setText(Q(GetText(kTabTexts[i])));
    parts.Passive->setText(Q(GetText(kTabTexts[i])));
    SetMediumFontWeight(parts.Active);
    Style::set(parts.Passive, "tone", "text3");
    parts.Line = new QWidget(area);
    parts.Line->setObjectName(QString::fromStdString(name + "Line"));
    parts.Line->setAttribute(Qt::WA_StyledBackground);
    parts.Line->setFixedHeight(2);
    // Active first, then passive: Fit reads the labels as such pairs.
    tabs->Labels.push_back(parts.Active);
    tabs->Labels.push_back(parts.Passive);
    tabColumn->addWidget(parts.Active);
    tabColumn->addWidget(parts.Passive);
    tabColumn->addWidget(parts.Line);
    tabColumn->addStretch();
    tabsRow->addWidget(area);
    area->OnClick = [this, i] { SelectTab(static_cast<TTab>(i)); };
  }
  tabsRow->addStretch();
  // Sets the starting tab by hand. SelectTab would call NftUpdated, which uses the empty-state
  // card and the grid, and neither has been created at this point.
  for (int i = 0; i < 4; ++i) {
    FTabs[i].Active->setVisible(i == tabAll);
    FTabs[i].Line->setVisible(i == tabAll);
    FTabs[i].Passive->setVisible(i != tabAll);
  }
  body.Column->addWidget(tabs);

  FNoNft = MakeCard(body.Content, "NoNFTRectangle");
  auto* noColumn = new QVBoxLayout(FNoNft);
  noColumn->setContentsMargins(20, 20, 20, 20);
  auto* noLabel = MakeLabel(FNoNft, "NoNFTLabel");
  noLabel->setText(Q(GetText(Text::YouDontHaveNFT)));
  Style::set(noLabel, "type", "title");
  auto* share = MakeLabel(FNoNft, "CreateAndShareLabel");
  share->setText(Q(GetText(Text::LetsCreateAnNFT)));
  auto* go = new TCaptionButton("GoMarketplaceRectangle", "GoMarketplaceText", FNoNft);
  go->SetCaption(GetText(Text::GoToMarketplace));
  Style::set(go, "variant", "primary");
  SetMediumFontWeight(go->Caption());
  noColumn->addWidget(noLabel);
  noColumn->addWidget(share);
  noColumn->addWidget(go);
  FNoNft->hide();
  body.Column->addWidget(FNoNft);

  auto* items = new TItemsLayout(body.Content);
  FItems = items;
  // Runs on a change of the grid's width, for instance when the window is resized, and moves the
  // existing tiles without rebuilding them.
  items->OnResize = [this] { PlaceTiles(); };
  body.Column->addWidget(FItems);
  body.Column->addStretch();

  FPicker = new TNFTPickerViewFrame(this);
  FCreateFrame = new TNFTCreateFrame(this);
  FCreateFrame->hide();
  FCreateFrame->CloseButton()->OnClick = [this] { CloseMultiView(); };
  FCreateFrame->OnUpload = [this] {
    // The drawer is closed before the next screen opens, so it isn't left open over this one.
    CloseMultiView();
    if (norvex::UI) norvex::UI->ShowNftCreate();
  };
  // A file dropped on the upload area counts as chosen.
  FCreateFrame->OnDropFile = [this](const std::string& FileName) {
    CloseMultiView();
    // Needs the concrete shell because the new screen has to be looked up afterwards. The cast
    // gives null if there is no UI or it is of another class, and the drop then ends with the
    // drawer closed.
    auto shell = std::dynamic_pointer_cast<TUICore>(norvex::UI);
    if (!shell) return;
    shell->ShowNftCreate();
    // The lookup comes after ShowNftCreate, and the screen is addressed through its file-selection
    // interface, so this form needn't know its class.
    if (auto* form = dynamic_cast<ISelectFileScreen*>(shell->Screen(TScreen::NFTCreate)))
      form->DoSelectFile(FileName, 0);
  };

  connect(create, &QPushButton::clicked, this,
          [this] { FPicker->ShowFrame(this, FCreateFrame, false); });
  const auto underConstruction = [] {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::UnderConstruction));
  };
  connect(market, &QPushButton::clicked, this, underConstruction);
  connect(go, &QPushButton::clicked, this, underConstruction);
  setTabOrder(copy, create);
  setTabOrder(create, market);
}

void TNFTMainForm::SetAccountAddress(const std::string& AccountAddress) {
  FAddress->SetAddress(AccountAddress);
}

// Stores a sorted copy and leaves the grid as it is. The tiles follow at the next NftUpdated, so
// several lists can be replaced before one rebuild.
void TNFTMainForm::NftOwnedUpdate(const TNftItems& Nfts) {
  FOwnedNfts = Nfts;
  SortOwned(FOwnedNfts);
}

void TNFTMainForm::NftCreatedUpdate(const TNftsCreated& Nfts) {
  FCreatedNfts = Nfts;
  SortCreated(FCreatedNfts);
}

void TNFTMainForm::NftMarketUpdate(const TNftsMarket& Nfts) {
  FMarketNfts = Nfts;
  SortMarket(FMarketNfts);
}

TNFTMainForm::TTab TNFTMainForm::ActiveTab() const {
  // Uses isHidden, not isVisible: isVisible is false for each underline while the form itself is
  // off screen, whereas isHidden tells what SelectTab set. If none of the three is showing, the
  // tab is All.
  for (TTab tab : {tabCreated, tabOwned, tabOnMarket})
    if (!FTabs[tab].Line->isHidden()) return tab;
  return tabAll;
}

// The underlines must be switched before NftUpdated, because it finds out through them which tab
// to build.
void TNFTMainForm::SelectTab(TTab Tab) {
  for (int i = 0; i < 4; ++i) {
    FTabs[i].Active->setVisible(i == Tab);
    FTabs[i].Line->setVisible(i == Tab);
    FTabs[i].Passive->setVisible(i != Tab);
  }
  NftUpdated();
}

const TNFTMainForm::TNftList& TNFTMainForm::Tiles() const {
  switch (ActiveTab()) {
    case tabCreated:
      return FCreatedFrames;
    case tabOwned:
      return FOwnedFrames;
    case tabOnMarket:
      return FMarketFrames;
    default:
      return FAllFrames;
  }
}

TNFTItemFrame* TNFTMainForm::NewTile() {
  // The grid is the parent at first, so the tile has an owner even before NftUpdated moves it into
  // a row.
  auto* tile = new TNFTItemFrame(FItems);
  // The ID's meaning depends on the tile's kind: the NFT's ID for a created tile, an item's ID for
  // the others. Asking the core for the wrong kind would look up an unrelated record.
  tile->OnOpen = [](TNFTItemFrame& Tile, int64_t ID) {
    if (!norvex::UI) return;
    WithCore([&](IAppCore& core) {
      if (Tile.Kind() == TNftTileKind::Created)
        norvex::UI->ShowNftCreated(core.GetNftCreated(ID));
      else
        norvex::UI->ShowNftItem(core.GetNftItem(ID));
    });
  };
  // Sale and cancel make the same call with opposite flags, both with an item's ID. Nothing
  // changes in the grid here; a new button appears with the next rebuild.
  tile->OnSale = [](TNFTItemFrame&, int64_t ID) {
    WithCore([&](IAppCore& core) { core.DoNftSetAvailable(ID, true); });
  };
  tile->OnCancel = [](TNFTItemFrame&, int64_t ID) {
    WithCore([&](IAppCore& core) { core.DoNftSetAvailable(ID, false); });
  };
  return tile;
}

void TNFTMainForm::RequestPicture(const TNFTItemFrame& Tile) {
  // The insert fails for a file that was requested before, so each file is asked for once in the
  // form's lifetime, however often the tabs are rebuilt. Without this, every tab change would
  // start the downloads again.
  if (!FRequestedFiles.insert(Tile.PreviewFileID()).second) return;
  FFiles.emplace(Tile.ImageName(), Tile.PreviewFileID());
  WithCore(
      [&](IAppCore& core) { core.DownloadSymbolImage(Tile.ImageName(), Tile.PreviewFileID()); });
}

void TNFTMainForm::NftUpdated() {
  // Deletion is deferred, so a rebuild reached from within a tile's own click handler doesn't
  // destroy the tile while it is still running. Rows are the tiles' parents, and a tile deleted
  // along with its row drops its own pending deletion.
  for (QWidget* row : FRows) row->deleteLater();
  FRows.clear();
  for (TNftList* list : {&FCreatedFrames, &FOwnedFrames, &FMarketFrames, &FAllFrames}) {
    for (TNFTItemFrame* tile : *list) {
      tile->hide();
      tile->deleteLater();
    }
    list->clear();
  }
  FNoNft->hide();
  const TTab tab = ActiveTab();
  // Expects a tile whose data is already set: the request reads its image name and file ID, and
  // SetType reads its NFT ID.
  const auto add = [this](TNftList& List, TNFTItemFrame* Tile, uint8_t Type, int64_t ItemID) {
    List.push_back(Tile);
    RequestPicture(*Tile);
    Tile->SetType(Type, ItemID);
  };
  // Collected into a set once, so that finding out whether an owned item is on sale doesn't walk
  // the market list for each tile.
  std::unordered_set<int64_t> marketItems;
  for (const TNftMarket& nft : FMarketNfts) marketItems.insert(nft.ItemID);
  const auto onMarket = [&](int64_t ItemID) { return marketItems.count(ItemID) > 0; };
  const auto addOwned = [&](TNftList& List) {
    for (const TNftItem& nft : FOwnedNfts) {
      TNFTItemFrame* tile = NewTile();
      tile->SetOwnedData(nft);
      // An item already on the market can be withdrawn; one that isn't can be put up for sale.
      add(List, tile, onMarket(nft.ItemID) ? kTypeWithdraw : kTypeSale, nft.ItemID);
    }
  };
  switch (tab) {
    case tabCreated:
      for (const TNftCreated& nft : FCreatedNfts) {
        TNFTItemFrame* tile = NewTile();
        tile->SetCreatedData(nft);
        uint8_t type = kTypeOpen;
        int64_t item = 0;
        // A single edition can be traded from its created tile, as the NFT then stands for one
        // item. If the account owns it, the tile gets that item's ID with a sale or withdraw
        // button; otherwise it keeps the open button and item 0.
        if (nft.TotalSupply == 1) {
          const auto owned = std::find_if(FOwnedNfts.begin(), FOwnedNfts.end(),
                                          [&](const TNftItem& O) { return O.NftID == nft.NftID; });
          const bool market =
              std::any_of(FMarketNfts.begin(), FMarketNfts.end(),
                          [&](const TNftMarket& M) { return M.NftID == nft.NftID; });
          if (owned != FOwnedNfts.end()) {
            item = owned->ItemID;
            type = market ? kTypeWithdraw : kTypeSale;
          }
        }
        add(FCreatedFrames, tile, type, item);
      }
      break;
    case tabOwned:
      addOwned(FOwnedFrames);
      break;
    case tabOnMarket:
      for (const TNftMarket& nft : FMarketNfts) {
        TNFTItemFrame* tile = NewTile();
        tile->SetMarketData(nft);
        add(FMarketFrames, tile, kTypeWithdraw, nft.ItemID);
      }
      break;
    default: {
      // Owned items go in first, so that the created NFTs below can be checked against them.
      addOwned(FAllFrames);
      std::unordered_set<int64_t> shown;
      for (const TNFTItemFrame* tile : FAllFrames) shown.insert(tile->NftID());
      for (const TNftCreated& nft : FCreatedNfts) {
        // A single-edition NFT that already has an owned tile is skipped, so it doesn't appear
        // twice. One with more editions gets a created tile even beside its owned items, because
        // that tile stands for the whole series; the first test then fails and its ID isn't added
        // to the set.
        if (nft.TotalSupply == 1 && !shown.insert(nft.NftID).second) continue;
        TNFTItemFrame* tile = NewTile();
        tile->SetCreatedData(nft);
        add(FAllFrames, tile, kTypeOpen, 0);
      }
      // The two source lists are each sorted, but their concatenation isn't. Equal times fall back
      // to the name in descending order, as created tiles have no item number to compare.
      std::sort(FAllFrames.begin(), FAllFrames.end(),
                [](const TNFTItemFrame* A, const TNFTItemFrame* B) {
                  if (Ms(A->TimeChange()) != Ms(B->TimeChange()))
                    return Ms(A->TimeChange()) > Ms(B->TimeChange());
                  return A->NFTName() > B->NFTName();
                });
      break;
    }
  }
  const TNftList& tiles = Tiles();
  int y = 0;
  // Two tiles to a row, and an odd last one sits alone. Five tiles make three rows, with tops at
  // 20, 310 and 600, as each step is the tile height of 270 plus the gap of 20.
  for (std::size_t i = 0; i < tiles.size(); i += 2) {
    auto* row = new QWidget(FItems);
    row->setGeometry(0, y + kRowGap, FItems->width(), TNFTItemFrame::kHeight);
    tiles[i]->setParent(row);
    if (i + 1 < tiles.size()) tiles[i + 1]->setParent(row);
    row->show();
    FRows.push_back(row);
    y += TNFTItemFrame::kHeight + kRowGap;
  }
  if (tiles.empty()) FNoNft->show();
  // The rows aren't in a layout, so the scroll box learns the grid's height from here. After three
  // rows y is 870 and the height 890, which leaves a gap below the last row; an empty grid keeps
  // 20.
  FItems->setFixedHeight(y + kRowGap);
  // Called directly because a height that comes out the same as before sends no resize event, and
  // the new tiles would stay hidden and unplaced.
  PlaceTiles();
}

void TNFTMainForm::PlaceTiles() {
  // For a grid 320 wide this gives (320 - 15) / 2 = 152. The right tile is placed from the right
  // edge, at 168, so the pixel lost in the division widens the gap and both tiles stay equal.
  const int width = (FItems->width() - kColumnGap) / 2;
  const TNftList& tiles = Tiles();
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    QWidget* row = FRows[r];
    row->resize(FItems->width(), TNFTItemFrame::kHeight);
    for (std::size_t k = 0; k < 2; ++k) {
      // Row r holds tiles 2r and 2r + 1; the check below ends the last row early when the number
      // of tiles is odd.
      const std::size_t i = r * 2 + k;
      if (i >= tiles.size()) break;
      tiles[i]->setGeometry(k == 0 ? 0 : FItems->width() - width, 0, width, TNFTItemFrame::kHeight);
      // Qt hides a widget when its parent changes, so the tiles moved into rows by NftUpdated have
      // to be shown again.
      tiles[i]->show();
    }
  }
}

void TNFTMainForm::CreatedItemUpdate(const TNftCreated& Nft) {
  const auto found = std::find_if(FCreatedNfts.begin(), FCreatedNfts.end(),
                                  [&](const TNftCreated& C) { return C.NftID == Nft.NftID; });
  // An NFT that isn't in the stored list is ignored; new ones arrive through NftCreatedUpdate. The
  // replaced record keeps its place, and nothing is sorted or rebuilt here.
  if (found == FCreatedNfts.end()) return;
  *found = Nft;
  for (TNFTItemFrame* tile : FCreatedFrames)
    if (tile->NftID() == Nft.NftID) tile->SetCreatedData(Nft);
}

bool TNFTMainForm::IsActiveScreen() const {
  return IsShownScreen(this);
}

void TNFTMainForm::ForEachTile(const std::function<void(TNFTItemFrame&)>& Do) {
  // Goes through the four lists without asking which tab is active. After a build the lists of the
  // other tabs are empty, so this costs nothing extra.
  for (TNftList* list : {&FCreatedFrames, &FOwnedFrames, &FMarketFrames, &FAllFrames})
    for (TNFTItemFrame* tile : *list) Do(*tile);
}

void TNFTMainForm::BeginDownload(int64_t FileID) {
  // Download events are dropped while another screen is showing; a tile asks for its picture again
  // when it is next built.
  if (!IsActiveScreen()) return;
  ForEachTile([&](TNFTItemFrame& T) { T.BeginDownload(FileID); });
}

void TNFTMainForm::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (!IsActiveScreen()) return;
  ForEachTile([&](TNFTItemFrame& T) { T.DoProcessDownloadFile(FileID, Size, Position); });
}

void TNFTMainForm::EndDownload(const queries::TFileItem& FileItem) {
  if (!IsActiveScreen()) return;
  ForEachTile([&](TNFTItemFrame& T) { T.EndDownload(FileItem.FileID); });
}

void TNFTMainForm::UpdateSymbolImage(const std::string& Symbol) {
  if (!IsActiveScreen()) return;
  for (TNFTItemFrame* tile : Tiles()) tile->UpdateSymbolImage(Symbol);
}

void TNFTMainForm::CloseMultiView() {
  FPicker->Close();
}

void TNFTMainForm::closeEvent(QCloseEvent* Event) {
  if (focusWidget()) focusWidget()->clearFocus();
  // Closes the drawer here as well as in hideEvent, since the form can be hidden without being
  // closed.
  CloseMultiView();
  TBaseForm::closeEvent(Event);
}

void TNFTMainForm::resizeEvent(QResizeEvent* Event) {
  TBaseForm::resizeEvent(Event);
  // The tabs are measured against the window's width, which can change without the row itself
  // being resized. The check covers a resize that arrives before the constructor has set the
  // callback; calling an empty std::function throws.
  if (FFitTabs) FFitTabs();
}

void TNFTMainForm::hideEvent(QHideEvent* Event) {
  CloseMultiView();
  TBaseForm::hideEvent(Event);
}

}  // namespace norvex::ui
