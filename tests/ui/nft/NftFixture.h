// The real shell with the NFT screens registered over a mock core, a fake desktop and the
// fakes of the shell's seams.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../ScreenFixture.h"
#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftScreens.h"

namespace norvex::ui::test {

// Gives the NFT tests a core they can watch, a fixture with the NFT screens registered, and
// ready-made records. Calls that tests set expectations on are gMock methods, while forges are
// copied into Forges for reading afterwards. NftTest registers the screens on the shell during
// SetUp, so tests can open them through the shell and read the message box with NftMessage. The
// Make functions fill records whose picture id follows from the NFT's id, which lets tests predict
// the requests to the core.
class TNftCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(void, DownloadSymbolImage, (const std::string&, int64_t), (override));
  MOCK_METHOD(void, DownloadCache, (int64_t, const std::string&), (override));
  // Without an action set by the test, gMock returns a default-constructed record here.
  MOCK_METHOD(TNftCreated, GetNftCreated, (int64_t), (override));
  MOCK_METHOD(TNftItem, GetNftItem, (int64_t), (override));
  MOCK_METHOD(void, DoNftSetAvailable, (int64_t, bool), (override));
  // Too many arguments for a mock: every forge is recorded.
  struct TForge {
    std::string Name, Description, ExtraURI, UnlockContent;
    bool UseUnlockContent, AvailableMarket, PromoIsFixed;
    long double AuthorRoyalty;
    // Only the number of coauthors is kept, not the list.
    size_t Coauthors;
    uint64_t Supply;
    std::string PairsKeys;
    int64_t DataFileID;
    std::string DataFileName;
    int64_t PromoFileID;
    std::string PromoFileName;
    int64_t CoverFileID;
    std::string CoverFileName;
  };
  std::vector<TForge> Forges;
  void DoNftForge(const std::string& Name, const std::string& Description,
                  const std::string& ExtraURI, const std::string& UnlockContent,
                  bool UseUnlockContent, bool AvailableMarket, bool PromoIsFixed,
                  long double AuthorRoyalty, const TCoautors& Coauthors, uint64_t Supply,
                  const std::string& PairsKeys, int64_t DataFileID, const std::string& DataFileName,
                  int64_t PromoFileID, const std::string& PromoFileName, int64_t CoverFileID,
                  const std::string& CoverFileName) override {
    // The values fill TForge in the order of its fields. Neighbours often share a type, so a
    // swapped pair would still compile and quietly record the wrong argument.
    Forges.push_back({Name, Description, ExtraURI, UnlockContent, UseUnlockContent, AvailableMarket,
                      PromoIsFixed, AuthorRoyalty, Coauthors.size(), Supply, PairsKeys, DataFileID,
                      DataFileName, PromoFileID, PromoFileName, CoverFileID, CoverFileName});
  }
  MOCK_METHOD(void, DoNftForgeItem, (int64_t, uint64_t, const std::string&), (override));
  MOCK_METHOD(void, DoNftBurn, (int64_t), (override));
  MOCK_METHOD(void, DoNftTransfer, (int64_t, const std::string&), (override));
  MOCK_METHOD(void, DoConfirmation, (bool, int32_t), (override));
  MOCK_METHOD(void, DoUpdateWallets, (), (override));
  // The flag is ignored and six decimals are printed: 12.5 gives "12.500000 KOB", and 12.49999999
  // rounds to the same text.
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return std::to_string(static_cast<double>(Amount)) + " " + Symbol;
  }
};

class NftTest : public TScreenTest<TNftCore> {
 protected:
  void SetUp() override {
    // The base goes first, because the next line already dereferences Shell.
    TScreenTest::SetUp();
    RegisterNftScreens(*Shell);
    RecordOpened();
  }

  // The text of the NFT message box, or empty when it is not up.
  std::string NftMessage() const {
    auto* frame = dynamic_cast<TNFTMessageFrame*>(Shell->Overlay(TOverlay::NFTMessage));
    // Both checks are needed: the overlay may not be there at all, or the frame may still exist
    // after closing and hold its last text.
    if (!frame || !frame->IsOnForm()) return {};
    return frame->MessageLabel()->text().toStdString();
  }
};

inline TNftItem MakeItem(int64_t NftID, int64_t ItemID, TDateTime Owned, uint64_t Number = 1,
                         const std::string& Name = "Item") {
  TNftItem item;
  item.NftID = NftID;
  item.ItemID = ItemID;
  item.ItemNumber = Number;
  item.Name = Name;
  // NFT 5 gets picture 105, the id tests expect in DownloadSymbolImage.
  item.ImageFileID = 100 + NftID;
  item.DataFileName = "art.png";
  item.TimeOwned = Owned;
  item.TotalSupply = 1;
  item.IsOwned = true;
  return item;
}

// Supply and Current are what the badge shows: 3 and 2 read as "2/3". The defaults give an NFT
// with its single edition already made.
inline TNftCreated MakeCreated(int64_t NftID, TDateTime Created, uint64_t Supply = 1,
                               uint64_t Current = 1, const std::string& Name = "Forged") {
  TNftCreated nft;
  nft.NftID = NftID;
  nft.Name = Name;
  nft.ImageFileID = 100 + NftID;
  nft.DataFileName = "art.png";
  nft.TimeCreated = Created;
  nft.TotalSupply = Supply;
  nft.CurrentNumber = Current;
  return nft;
}

// Name and file are fixed; only ids, number and time can vary.
inline TNftMarket MakeMarket(int64_t NftID, int64_t ItemID, TDateTime Change, uint64_t Number = 1) {
  TNftMarket nft;
  nft.NftID = NftID;
  nft.ItemID = ItemID;
  nft.ItemNumber = Number;
  nft.Name = "Market";
  nft.ImageFileID = 100 + NftID;
  nft.DataFileName = "art.png";
  nft.TimeChange = Change;
  return nft;
}

}  // namespace norvex::ui::test
