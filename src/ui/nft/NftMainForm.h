// The NFT section's entry: the account's address, the Create drawer, four tabs and a two-column
// grid of NFT tiles whose pictures download through the core.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/NftViewTypes.h"
#include "lib/UnixTime.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"

class QLabel;

namespace norvex::ui {

class TAddressLabel;
class TCaptionButton;
class TNFTNavigationBarFrame;
class TNFTPickerViewFrame;
class TNftPicture;
class TToolButton;

// The kind decides which ID a tap on a tile carries: the NFT's own for Created, the item's for
// Owned and Market.
enum class TNftTileKind { Created, Owned, Market };

// One tile of the grid.
class TNFTItemFrame : public QWidget {
 public:
  explicit TNFTItemFrame(QWidget* Parent = nullptr);

  // Call one of these three first and SetType second, since SetType takes the open button's ID
  // from the data set here.
  void SetOwnedData(const TNftItem& Nft);
  void SetCreatedData(const TNftCreated& Nft);
  void SetMarketData(const TNftMarket& Nft);
  // 1 open, 2 put up for sale, 3 withdraw; any other type changes nothing.
  void SetType(uint8_t NftType, int64_t ItemID);

  void BeginDownload(int64_t FileID);
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position);
  void EndDownload(int64_t FileID);
  void UpdateSymbolImage(const std::string& Symbol);

  int64_t NftID() const { return FNftID; }
  // SetType overwrites this with its argument, so a created tile reports 0 unless the form found
  // the matching owned item.
  int64_t ItemID() const { return FItemID; }
  int64_t Tag() const { return FTag; }
  int64_t PreviewFileID() const { return FPreviewFileID; }
  const std::string& ImageName() const { return FImageName; }
  const std::string& NFTName() const { return FNFTName; }
  // The time owned, created or last changed on the market, depending on the kind. The All tab
  // sorts its mixed tiles by it.
  TDateTime TimeChange() const { return FTimeChange; }
  TNftTileKind Kind() const { return FKind; }
  const TNftCreated& NftCreated() const { return FNftCreated; }
  TNftPicture* Picture() const { return FPicture; }
  TCaptionButton* SaleButton() const { return FSale; }
  TCaptionButton* OpenButton() const { return FOpen; }
  TCaptionButton* CancelButton() const { return FCancel; }
  QLabel* Badge() const { return FBadgeText; }

  // The IDs the taps act on: the tile's tag, the sale's and the cancel's.
  std::function<void(TNFTItemFrame&, int64_t)> OnOpen;
  std::function<void(TNFTItemFrame&, int64_t)> OnSale;
  std::function<void(TNFTItemFrame&, int64_t)> OnCancel;

  static constexpr int kPictureSide = 160;
  // The form uses this height for its rows too, so the tile and row sizes stay equal.
  static constexpr int kHeight = 270;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // What every kind of tile shows: its picture, name, file and time.
  void SetTile(TNftTileKind Kind, int64_t NftID, int64_t Tag, int64_t PreviewFileID,
               const std::string& Name, const std::string& FileName, TDateTime Time);
  void SetCaption(const std::string& Caption);
  void SetWaiting(bool On);
  void UpdateImage();

  TNftPicture* FPicture;
  QWidget* FBadge;
  QLabel* FBadgeText;
  QLabel* FName;
  TCaptionButton* FSale;
  TCaptionButton* FOpen;
  TCaptionButton* FCancel;
  int64_t FNftID = 0;
  int64_t FItemID = 0;
  int64_t FTag = 0;
  // One tag for each button, set when SetType shows that button. The tags of hidden buttons may be
  // out of date.
  int64_t FSaleTag = 0;
  int64_t FOpenTag = 0;
  int64_t FCancelTag = 0;
  int64_t FPreviewFileID = 0;
  std::string FImageName;
  std::string FNFTName;
  std::string FFileName;
  TDateTime FTimeChange = 0;
  TNftTileKind FKind = TNftTileKind::Created;
  // Filled by SetCreatedData alone; on owned and market tiles it keeps its default contents.
  TNftCreated FNftCreated;
};

// The Create drawer's content.
class TNFTCreateFrame : public QWidget {
 public:
  explicit TNFTCreateFrame(QWidget* Parent = nullptr);
  TToolButton* CloseButton() const { return FClose; }
  QWidget* UploadRectangle() const { return FUpload; }
  // Both callbacks may be empty; the drawer checks them before each call.
  std::function<void()> OnUpload;
  std::function<void(const std::string&)> OnDropFile;

  static constexpr int kHeight = 274;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TToolButton* FClose;
  // Held as a plain QWidget because its real class is local to the source file.
  QWidget* FUpload;
};

class TNFTMainForm : public TBaseForm,
                     public INFTMainScreen,
                     public IDownloadScreen,
                     public ISymbolImageScreen {
 public:
  using TNftList = std::vector<TNFTItemFrame*>;
  // Unscoped on purpose of use: the values index FTabs directly and are compared with loop
  // counters, so they must run from 0 without gaps.
  enum TTab { tabAll, tabCreated, tabOwned, tabOnMarket };

  explicit TNFTMainForm(QWidget* Parent = nullptr);

  void SetAccountAddress(const std::string& AccountAddress) override;
  // These three updates replace the stored lists and leave the tiles alone. Call NftUpdated after
  // them to rebuild the grid.
  void NftOwnedUpdate(const TNftItems& Nfts) override;
  void NftCreatedUpdate(const TNftsCreated& Nfts) override;
  void NftMarketUpdate(const TNftsMarket& Nfts) override;
  void NftUpdated() override;
  void CreatedItemUpdate(const TNftCreated& Nft) override;
  void NftUploaded(int64_t) {}

  void BeginDownload(int64_t FileID) override;
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) override;
  void EndDownload(const queries::TFileItem& FileItem) override;
  void UpdateSymbolImage(const std::string& Symbol) override;

  // Rebuilds the grid even if the tab is already active.
  void SelectTab(TTab Tab);
  TTab ActiveTab() const;
  // The tiles of the last build.
  const TNftList& Tiles() const;
  QWidget* ItemsLayout() const { return FItems; }
  QWidget* NoNFTRectangle() const { return FNoNft; }
  TNFTPickerViewFrame* PickerFrame() const { return FPicker; }
  TNFTCreateFrame* CreateFrame() const { return FCreateFrame; }
  const TNftItems& OwnedNfts() const { return FOwnedNfts; }
  const TNftsMarket& MarketNfts() const { return FMarketNfts; }
  const TNftsCreated& CreatedNfts() const { return FCreatedNfts; }

  static constexpr int kRowGap = 20;
  static constexpr int kColumnGap = 15;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // Both labels exist for each tab and carry the same text; switching shows one and hides the
  // other, and the underline goes with the active label.
  struct TTabParts {
    QWidget* Layout = nullptr;
    QLabel* Active = nullptr;
    QLabel* Passive = nullptr;
    QWidget* Line = nullptr;
  };

  TNFTItemFrame* NewTile();
  void RequestPicture(const TNFTItemFrame& Tile);
  void PlaceTiles();
  void CloseMultiView();
  bool IsActiveScreen() const;
  void ForEachTile(const std::function<void(TNFTItemFrame&)>& Do);

  TNFTNavigationBarFrame* FBar;
  // Empty until the constructor has built the tab row, so it is tested before each call.
  std::function<void()> FFitTabs;
  TAddressLabel* FAddress;
  std::array<TTabParts, 4> FTabs;
  QWidget* FNoNft;
  QWidget* FItems;
  // Row r is the parent of tiles 2r and 2r + 1 of the active list. The rows and that list must be
  // rebuilt together, or PlaceTiles would pair them wrongly.
  std::vector<QWidget*> FRows;
  // The four lists don't own their tiles; the Qt parents do. A build clears them all and fills the
  // active tab's list.
  TNftList FCreatedFrames;
  TNftList FOwnedFrames;
  TNftList FMarketFrames;
  TNftList FAllFrames;
  std::map<std::string, int64_t> FFiles;
  std::unordered_set<int64_t> FRequestedFiles;  // FFiles' values, to look them up at once
  TNftsCreated FCreatedNfts;
  TNftItems FOwnedNfts;
  TNftsMarket FMarketNfts;
  TNFTPickerViewFrame* FPicker;
  TNFTCreateFrame* FCreateFrame;
};

// The incoming lists' orders: newest first; equal times by the larger item number.
void SortOwned(TNftItems& Nfts);
// Compares the time alone, so NFTs created in the same millisecond have no fixed order.
void SortCreated(TNftsCreated& Nfts);
void SortMarket(TNftsMarket& Nfts);

}  // namespace norvex::ui
