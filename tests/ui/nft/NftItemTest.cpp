// The NFT item screen: minting from the badge, the open button, sharing and opening fetched
// files safely, the send drawer and the burn confirmation.
#include <sys/stat.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "NftFixture.h"
#include "support/TempDir.h"
#include "ui/nft/NftItemForm.h"
#include "ui/nft/NftMainForm.h"
#include "ui/nft/NftPicture.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/PrivateFiles.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;

// Shows NFT records on the item form through the shell and checks which calls reach the core.
// Forged NFTs come in through ShowCreated and owned or received ones through ShowItem, and both
// end on the same form. Since the core is a mock, tests play its answers themselves: Fetched
// reports a finished download, and ShowNftBurnConfirmation is called on the shell by hand.
// Expectations are set before the click that should meet them, and are cleared between rounds in
// tests that repeat a step.
class NftItemTest : public NftTest {
 protected:
  TNFTItemForm* ShowCreated(const TNftCreated& Nft) {
    Shell->ShowNftCreated(Nft);
    return Screen<TNFTItemForm>(TScreen::NFTItem);
  }
  TNFTItemForm* ShowItem(const TNftItem& Nft) {
    Shell->ShowNftItem(Nft);
    return Screen<TNFTItemForm>(TScreen::NFTItem);
  }
  // The core has fetched FileID into the cache as Name.
  void Fetched(int64_t FileID, const std::string& Name, const std::string& Text, bool Executable) {
    queries::TFileItem item;
    // The file record holds a narrower id, so test ids must fit in 32 bits.
    item.FileID = static_cast<int32_t>(FileID);
    item.LocalFilePath = Temp / Name;
    // The content and the mode must be in place before the shell hears of the download, since that
    // call may open the file at once.
    std::ofstream(item.LocalFilePath) << Text;
    ::chmod(item.LocalFilePath.c_str(), Executable ? 0700 : 0600);
    Shell->DoEndDownloadFile(item);
  }

  norvex::test::TempDir Temp;
};

TEST_F(NftItemTest, TheBadgeMintsOnlyWhileEditionsAreLeft) {
  // With 3 of 3 made nothing is left and the tap must do nothing; with 2 of 3 it mints one.
  const struct {
    uint64_t Current;
    int Mints;
  } cases[] = {{3, 0}, {2, 1}};
  for (const auto& c : cases) {
    TNFTItemForm* form = ShowCreated(MakeCreated(5, 1, 3, c.Current));
    auto* badge = Child<QPushButton>(form, "MultiTokenRectangle");
    EXPECT_EQ(badge->findChild<QLabel*>("MultiTokenText")->text().toStdString(),
              std::to_string(c.Current) + "/3");
    EXPECT_CALL(*Core, DoNftForgeItem(5, 1u, "{}")).Times(c.Mints);
    Click(badge);
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
}

TEST_F(NftItemTest, OpenOnlyForOwnedItemsSendAndDeleteAlways) {
  TNftItem item = MakeItem(5, 50, 1);
  item.IsOwned = false;
  TNFTItemForm* form = ShowItem(item);
  // isHidden() tells whether the button itself was hidden, whereas isVisible() would also depend
  // on the form being on screen.
  EXPECT_TRUE(Child<QPushButton>(form, "OpenRectangle")->isHidden());
  EXPECT_FALSE(Child<QPushButton>(form, "DeleteRectangle")->isHidden());
  EXPECT_TRUE(Child<QPushButton>(form, "SendRectangle")->isEnabled());
  // The same record again with only the ownership changed: the button has to come back, so each
  // showing must set it afresh.
  item.IsOwned = true;
  form = ShowItem(item);
  EXPECT_FALSE(Child<QPushButton>(form, "OpenRectangle")->isHidden());
  // A forged NFT: no send, no delete.
  form = ShowCreated(MakeCreated(5, 1));
  EXPECT_FALSE(Child<QPushButton>(form, "SendRectangle")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(form, "DeleteRectangle")->isHidden());
}

TEST_F(NftItemTest, NoDataToShare) {
  TNftItem item = MakeItem(5, 50, 1);
  item.CanShare = false;
  TNFTItemForm* form = ShowItem(item);
  // The press must stop at the message and never ask for a file.
  EXPECT_CALL(*Core, DownloadCache(_, _)).Times(0);
  Click(Child<QPushButton>(form, "ShareRectangle"));
  EXPECT_EQ(NftMessage(), GetText(963));
}

TEST_F(NftItemTest, FetchedFilesOpenFromThePrivateFolderUnderASafeName) {
  // The ledger's name is not used as a path: "../../x" comes down to "x". Launchers and scripts
  // are not opened themselves, their folder is. "tool" has no telling suffix, so there the
  // executable mode of the cached file decides.
  const struct {
    std::string LedgerName;
    std::string Expected;  // the base name handed over
    bool OpensFolder;
  } cases[] = {
      {"../../x", "x", false},    {"a.desktop", "a.desktop", true},
      {"run.sh", "run.sh", true}, {"photo.png", "photo.png", false},
      {"tool", "tool", true},  // the cached file can be run
  };
  for (const auto& c : cases) {
    TNftItem item = MakeItem(5, 50, 1);
    item.CanShare = true;
    item.ShareFileID = 700;
    item.ShareFileName = c.LedgerName;
    TNFTItemForm* form = ShowItem(item);
    EXPECT_CALL(*Core, DownloadCache(700, ""));
    Click(Child<QPushButton>(form, "ShareRectangle"));
    // Cleared after the press, so only what the finished download opens is counted.
    Opened.clear();
    Fetched(700, "cache.bin", "content", c.LedgerName == "tool");
    ASSERT_EQ(Opened.size(), 1u) << c.LedgerName;
    const std::filesystem::path opened(Opened.front());
    const std::string folder = PrivateTempFolder();
    if (c.OpensFolder) {
      EXPECT_EQ(opened.string(), folder) << c.LedgerName;
    } else {
      EXPECT_EQ(opened.parent_path().string(), folder) << c.LedgerName;
      // Only the start is compared: "photo.png" has to begin with "photo", so a name with
      // something added after the stem passes too.
      EXPECT_TRUE(opened.filename().string().starts_with(
          std::filesystem::path(c.Expected).stem().string()));
    }
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
}

TEST_F(NftItemTest, TheSendDrawerLeavesTheTopOfTheScreen) {
  TNFTItemForm* form = ShowItem(MakeItem(5, 50, 1));
  form->resize(375, 810);
  Click(Child<QPushButton>(form, "SendRectangle"));
  EXPECT_TRUE(form->PickerFrame()->IsShowFrame(form->SendFrame()));
  // On a form 810 high, this leaves 89 pixels of the screen above the drawer.
  EXPECT_EQ(form->SendFrame()->height(), 721);
  form->SendFrame()->WalletAddressEdit()->setText("12345");
  // The transfer names the item, 50, and not the NFT, 5.
  EXPECT_CALL(*Core, DoNftTransfer(50, "12345"));
  Click(form->SendFrame()->SendButton());
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::NFTMain));
}

TEST_F(NftItemTest, BurnOnlyAfterConfirming) {
  TNFTItemForm* form = ShowItem(MakeItem(5, 50, 1));
  // The delete button already calls DoNftBurn, but this only starts the exchange: the core answers
  // with a confirmation, and DoConfirmation is what lets the burn go on.
  EXPECT_CALL(*Core, DoNftBurn(50));
  Click(Child<QPushButton>(form, "DeleteRectangle"));
  Shell->ShowNftBurnConfirmation("50", 96);
  ASSERT_TRUE(form->DeleteFrame()->IsOnForm());
  // Set before the cancel, so that a confirmation sent by it fails the test.
  EXPECT_CALL(*Core, DoConfirmation(_, _)).Times(0);
  Click(form->DeleteFrame()->CancelButton());
  EXPECT_FALSE(form->DeleteFrame()->IsOnForm());
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  EXPECT_CALL(*Core, DoNftBurn(50));
  // The 96 given with the confirmation must come back unchanged.
  EXPECT_CALL(*Core, DoConfirmation(true, 96));
  Click(Child<QPushButton>(form, "DeleteRectangle"));
  Shell->ShowNftBurnConfirmation("50", 96);
  Click(form->DeleteFrame()->ConfirmButton());
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::NFTMain));
}

TEST_F(NftItemTest, APictureIsAskedOncePerNftShown) {
  // Picture 105 belongs to NFT 5. Showing the item and both updates together may ask once; if each
  // update asked again, a picture that never arrives would be requested over and over.
  EXPECT_CALL(*Core, DownloadSymbolImage(NftImageName(5), 105)).Times(1);
  TNFTItemForm* form = ShowItem(MakeItem(5, 50, 1));
  form->UpdateSymbolImage(NftImageName(5));
  form->UpdateSymbolImage(NftImageName(5));
}

}  // namespace
}  // namespace norvex::ui::test
