// The NFT main screen: which tiles each tab builds with which button, their order, the grid's
// height, picture requests and download notifications.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <fstream>

#include "NftFixture.h"
#include "support/TempDir.h"
#include "ui/nft/NftCreateForm.h"
#include "ui/nft/NftMainForm.h"
#include "ui/nft/NftPicture.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Feeds created, owned and market lists to the shell, opens the NFT main screen and checks what
// each tab makes of them. The usual path is Fill, Open, then SelectTab, after which Tiles() gives
// the chosen tab's tiles and TileOf picks one by tag. ShownButton reduces a tile's buttons to one
// value to compare. Actions are checked by calls expected on the mocked Core, set up before the
// action, or by the form the shell then has on top.
enum class TButton { Sale, Open, Cancel };

// isHidden reads the widget's own flag, so the answer holds even when the tile's parents are not
// shown, where isVisible would be false for every button. Open is what remains when the other two
// are hidden.
TButton ShownButton(const TNFTItemFrame& Tile) {
  if (!Tile.SaleButton()->isHidden()) return TButton::Sale;
  if (!Tile.CancelButton()->isHidden()) return TButton::Cancel;
  return TButton::Open;
}

class NftMainTest : public NftTest {
 protected:
  // NFT 1: forged once, owned (item 11) and on the market; 2: forged once, owned (21); 3: forged
  // once, given away; 4: five editions, two made, one owned (41).
  void Fill() {
    // The second number is the time used for ordering; the next two are the editions planned and
    // made, which give NFT 4 its badge 2/5.
    Shell->NftCreatedUpdate({MakeCreated(1, 10, 1, 1, "One"), MakeCreated(2, 20, 1, 1, "Two"),
                             MakeCreated(3, 30, 1, 1, "Three"), MakeCreated(4, 40, 5, 2, "Four")});
    Shell->NftOwnedUpdate({MakeItem(1, 11, 11, 1, "One"), MakeItem(2, 21, 21, 1, "Two"),
                           MakeItem(4, 41, 41, 1, "Four")});
    Shell->NftMarketUpdate({MakeMarket(1, 11, 12)});
  }

  TNFTMainForm* Open() {
    Shell->ShowNftMain();
    QApplication::processEvents();
    auto* main = Screen<TNFTMainForm>(TScreen::NFTMain);
    EXPECT_NE(main, nullptr);
    return main;
  }

  // Tags are NFT IDs on forged tiles and item IDs on owned and market tiles. The All tab mixes
  // both, so Fill keeps them apart: 1 to 4 against 11 to 41.
  static const TNFTItemFrame* TileOf(const TNFTMainForm& Main, int64_t ID) {
    for (const TNFTItemFrame* tile : Main.Tiles())
      if (tile->Tag() == ID) return tile;
    return nullptr;
  }
};

// NFT 1 shows Cancel on the created tab because its item 11 is on the market, and NFT 2 shows Sale
// because item 21 is owned and unlisted. NFT 4 has five editions, so it shows Open there although
// item 41 is owned; Sale for that item sits on the owned tab.
TEST_F(NftMainTest, EachTabBuildsItsTilesWithTheirButton) {
  Fill();
  TNFTMainForm* main = Open();
  const struct {
    TNFTMainForm::TTab Tab;
    int64_t Tag;
    TButton Button;
    std::string Badge;
  } cases[] = {
      {TNFTMainForm::tabCreated, 1, TButton::Cancel, ""},
      {TNFTMainForm::tabCreated, 2, TButton::Sale, ""},
      {TNFTMainForm::tabCreated, 3, TButton::Open, ""},
      {TNFTMainForm::tabCreated, 4, TButton::Open, "2/5"},
      {TNFTMainForm::tabOwned, 11, TButton::Cancel, ""},
      {TNFTMainForm::tabOwned, 21, TButton::Sale, ""},
      {TNFTMainForm::tabOwned, 41, TButton::Sale, ""},
      {TNFTMainForm::tabOnMarket, 11, TButton::Cancel, ""},
      // All: the owned items, then the forged NFTs no owned tile already shows.
      {TNFTMainForm::tabAll, 11, TButton::Cancel, ""},
      {TNFTMainForm::tabAll, 3, TButton::Open, ""},
      {TNFTMainForm::tabAll, 4, TButton::Open, "2/5"},
  };
  for (const auto& c : cases) {
    main->SelectTab(c.Tab);
    const TNFTItemFrame* tile = TileOf(*main, c.Tag);
    ASSERT_NE(tile, nullptr) << c.Tab << " " << c.Tag;
    EXPECT_EQ(ShownButton(*tile), c.Button) << c.Tab << " " << c.Tag;
    EXPECT_EQ(tile->Badge()->parentWidget()->isHidden(), c.Badge.empty()) << c.Tag;
    if (!c.Badge.empty()) {
      EXPECT_EQ(tile->Badge()->text().toStdString(), c.Badge);
    }
  }
  // Indexed by tab value, All first. All holds items 11, 21 and 41 plus NFTs 3 and 4, which makes
  // 5; NFTs 1 and 2 drop out because their only edition already has an owned tile.
  const std::size_t counts[] = {5, 4, 3, 1};
  for (int tab = 0; tab < 4; ++tab) {
    main->SelectTab(static_cast<TNFTMainForm::TTab>(tab));
    EXPECT_EQ(main->Tiles().size(), counts[tab]) << tab;
  }
}

TEST_F(NftMainTest, TheButtonsActOnTheirIDs) {
  Fill();
  TNFTMainForm* main = Open();
  main->SelectTab(TNFTMainForm::tabCreated);
  // A button on a forged tile must send the item ID, not the tag: tile 2 puts up item 21 and tile
  // 1 withdraws item 11.
  EXPECT_CALL(*Core, DoNftSetAvailable(21, true));
  EXPECT_CALL(*Core, DoNftSetAvailable(11, false));
  Click(TileOf(*main, 2)->SaleButton());
  Click(TileOf(*main, 1)->CancelButton());
  TNftCreated three = MakeCreated(3, 30);
  EXPECT_CALL(*Core, GetNftCreated(3)).WillOnce(Return(three));
  Click(TileOf(*main, 3)->OpenButton());
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::NFTItem));
}

TEST_F(NftMainTest, OrdersNewestFirstWithTies) {
  Shell->NftOwnedUpdate(
      {MakeItem(1, 11, 5, 1, "a"), MakeItem(1, 12, 5, 3, "a"), MakeItem(1, 13, 6, 2, "a")});
  Shell->NftCreatedUpdate({MakeCreated(7, 5, 2, 1, "b"), MakeCreated(8, 5, 2, 1, "z")});
  TNFTMainForm* main = Open();
  main->SelectTab(TNFTMainForm::tabOwned);
  std::vector<int64_t> owned;
  for (const auto* tile : main->Tiles()) owned.push_back(tile->Tag());
  EXPECT_EQ(owned, (std::vector<int64_t>{13, 12, 11}));
  // All: time, then the caption that compares greater.
  main->SelectTab(TNFTMainForm::tabAll);
  std::vector<std::string> all;
  for (const auto* tile : main->Tiles()) all.push_back(tile->NFTName());
  // Item 13 leads at time 6. The other four tie at 5, so z and b, the forged NFTs 8 and 7, come
  // before the two owned items named a.
  EXPECT_EQ(all, (std::vector<std::string>{"a", "z", "b", "a", "a"}));
}

TEST_F(NftMainTest, GridHeightFollowsTheRows) {
  Shell->NftOwnedUpdate({MakeItem(1, 11, 3), MakeItem(2, 21, 2), MakeItem(3, 31, 1)});
  TNFTMainForm* main = Open();
  main->SelectTab(TNFTMainForm::tabOwned);
  // Three tiles in two columns need two rows. An empty grid is 20 high, as checked below, so the
  // rows account for the other 580.
  EXPECT_EQ(main->ItemsLayout()->height(), 600);
  EXPECT_TRUE(main->NoNFTRectangle()->isHidden());
  // The third tile starts the second row on the left.
  const auto& tiles = main->Tiles();
  EXPECT_EQ(tiles[2]->x(), 0);
  EXPECT_GT(tiles[1]->x(), tiles[0]->x());
  main->SelectTab(TNFTMainForm::tabOnMarket);
  EXPECT_EQ(main->ItemsLayout()->height(), 20);
  EXPECT_FALSE(main->NoNFTRectangle()->isHidden());
}

TEST_F(NftMainTest, APictureIsAskedOnceAcrossTabSwitches) {
  Fill();
  // Pictures 101, 102, 103, 104: one request each however many tiles and builds show them.
  for (int id = 1; id <= 4; ++id)
    EXPECT_CALL(*Core, DownloadSymbolImage(NftImageName(id), 100 + id)).Times(1);
  // Opening already builds a tab, so the expectations must be in place before it. The second round
  // returns to tabs built before, where a repeated request would break Times(1).
  TNFTMainForm* main = Open();
  for (int round = 0; round < 2; ++round)
    for (int tab = 0; tab < 4; ++tab) main->SelectTab(static_cast<TNFTMainForm::TTab>(tab));
}

TEST_F(NftMainTest, DownloadsReachOnlyTheScreenOnTop) {
  Shell->NftOwnedUpdate({MakeItem(1, 11, 3)});
  TNFTMainForm* main = Open();
  TNFTArcFrame* ring = main->Tiles().front()->Picture()->Ring();
  Shell->DoBeginDownloadFile(101);
  EXPECT_FALSE(ring->isHidden());
  // No size yet: the ring spins rather than showing a figure.
  ring->SetSpinning(false);
  // The spin was switched off by hand just before, so AnimateStartAngle can only be true if this
  // call turned it on again.
  Shell->DoProcessDownloadFile(101, 0, 0);
  EXPECT_TRUE(ring->AnimateStartAngle());
  queries::TFileItem item;
  item.FileID = 101;
  Shell->DoEndDownloadFile(item);
  EXPECT_TRUE(ring->isHidden());
  // Another screen on top: nothing changes here.
  Shell->ShowNftCreate();
  Shell->DoBeginDownloadFile(101);
  EXPECT_TRUE(ring->isHidden());
}

TEST_F(NftMainTest, TheCreateDrawerLeadsToForgingAndGivesBackTheKeys) {
  TNFTMainForm* main = Open();
  Click(Child<QPushButton>(main, "CreateRectangle"));
  EXPECT_TRUE(main->PickerFrame()->IsShowFrame(main->CreateFrame()));
  QTest::keyClick(main->PickerFrame(), Qt::Key_Escape);
  // The drawer slides out before it counts as closed, so the wait is twice the slide time.
  QTest::qWait(static_cast<int>(TPickerViewFrame::kSlideMs) * 2);
  EXPECT_FALSE(main->PickerFrame()->IsShowFrame(main->CreateFrame()));
  Click(Child<QPushButton>(main, "CreateRectangle"));
  Click(main->CreateFrame()->UploadRectangle());
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::NFTCreate));
}

TEST_F(NftMainTest, AFileDroppedOnTheUploadAreaIsChosen) {
  norvex::test::TempDir temp;
  const std::string path = temp / "work.bin";
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // drop.
  std::ofstream(path) << "art";
  TNFTMainForm* main = Open();
  Click(Child<QPushButton>(main, "CreateRectangle"));
  // Both events keep only a pointer to this object, so it must outlive them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QWidget* area = main->CreateFrame()->UploadRectangle();
  // A drop follows an accepted enter, as the desktop delivers it.
  QDragEnterEvent enter(area->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(area, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(area->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(area, &drop);
  auto* form = Screen<TNFTCreateForm>(TScreen::NFTCreate);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Shell->CurrentForm(), form);
  EXPECT_EQ(form->DataFileName(), path);
}

TEST_F(NftMainTest, TabsAreTapTargetsOfFullSize) {
  TNFTMainForm* main = Open();
  main->resize(375, 810);
  QApplication::processEvents();
  for (const char* name : {"AllLayout", "CreatedLayout", "OwnedLayout", "OnMarketLayout"}) {
    const QWidget* tab = Child<QWidget>(main, name);
    EXPECT_GE(tab->height(), 40) << name;
    EXPECT_GE(tab->width(), 40) << name;
  }
}

// The two buttons side by side draw their captions alike, whatever their fill.
TEST_F(NftMainTest, CreateAndMarketplaceCaptionsMatch) {
  LoadAppStyle();
  TNFTMainForm* main = Open();
  // Style sheet fonts reach a widget when it is polished, at the latest on being shown, so the
  // fonts are read only after this and the event run.
  main->show();
  QApplication::processEvents();
  const QWidget* create = Child<QWidget>(main, "CreateText");
  const QWidget* market = Child<QWidget>(main, "MarketplacePassiveText");
  ASSERT_NE(create, nullptr);
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->font().pixelSize(), create->font().pixelSize());
  EXPECT_EQ(market->font().weight(), create->font().weight());
}

}  // namespace
}  // namespace norvex::ui::test
