// The real shell with the NFT screens registered over a mock core, a fake desktop and the
// fakes of the shell's seams.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../ShellFixture.h"
#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftScreens.h"

namespace norvex::ui::test {

class TNftCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(void, DownloadSymbolImage, (const std::string&, int64_t), (override));
  MOCK_METHOD(void, DownloadCache, (int64_t, const std::string&), (override));
  MOCK_METHOD(TNftCreated, GetNftCreated, (int64_t), (override));
  MOCK_METHOD(TNftItem, GetNftItem, (int64_t), (override));
  MOCK_METHOD(void, DoNftSetAvailable, (int64_t, bool), (override));
  // Too many arguments for a mock: every forge is recorded.
  struct TForge {
    std::string Name, Description, ExtraURI, UnlockContent;
    bool UseUnlockContent, AvailableMarket, PromoIsFixed;
    long double AuthorRoyalty;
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
    Forges.push_back({Name, Description, ExtraURI, UnlockContent, UseUnlockContent, AvailableMarket,
                      PromoIsFixed, AuthorRoyalty, Coauthors.size(), Supply, PairsKeys, DataFileID,
                      DataFileName, PromoFileID, PromoFileName, CoverFileID, CoverFileName});
  }
  MOCK_METHOD(void, DoNftForgeItem, (int64_t, uint64_t, const std::string&), (override));
  MOCK_METHOD(void, DoNftBurn, (int64_t), (override));
  MOCK_METHOD(void, DoNftTransfer, (int64_t, const std::string&), (override));
  MOCK_METHOD(void, DoConfirmation, (bool, int32_t), (override));
  MOCK_METHOD(void, DoUpdateWallets, (), (override));
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return std::to_string(static_cast<double>(Amount)) + " " + Symbol;
  }
};

// Records what the screens hand to the desktop instead of opening it.
class TFakeDesktop : public IDesktop {
 public:
  explicit TFakeDesktop(std::vector<std::string>& Opened) : FOpened(Opened) {}
  bool OpenPath(const std::string& Path) override {
    FOpened.push_back(Path);
    return true;
  }
  bool OpenAddress(const std::string&) override { return true; }

 private:
  std::vector<std::string>& FOpened;
};

class NftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    Core = std::make_shared<::testing::NiceMock<TNftCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [] {};
    Shell = std::make_shared<TUICore>(std::move(seams));
    norvex::UI = Shell;
    RegisterNftScreens(*Shell);
    SetDesktop(std::make_unique<TFakeDesktop>(Opened));
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([this](std::exception_ptr E) {
      try {
        std::rethrow_exception(E);
      } catch (const std::exception& Error) {
        Shown.push_back(Error.what());
      }
    });
  }

  void TearDown() override {
    SetDesktop(nullptr);
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetLanguage(TTextLanguage::English);
  }

  template <class T>
  static T* Child(QWidget* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  static void Click(QWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
  }

  // The text of the NFT message box, or empty when it is not up.
  std::string NftMessage() const {
    auto* frame = dynamic_cast<TNFTMessageFrame*>(Shell->Overlay(TOverlay::NFTMessage));
    if (!frame || !frame->IsOnForm()) return {};
    return frame->MessageLabel()->text().toStdString();
  }

  template <class T>
  T* Screen(TScreen Which) const {
    return dynamic_cast<T*>(Shell->Screen(Which));
  }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::vector<std::string> Shown;
  std::vector<std::string> Opened;
  std::shared_ptr<::testing::NiceMock<TNftCore>> Core;
  std::shared_ptr<TUICore> Shell;
};

inline TNftItem MakeItem(int64_t NftID, int64_t ItemID, TDateTime Owned, uint64_t Number = 1,
                         const std::string& Name = "Item") {
  TNftItem item;
  item.NftID = NftID;
  item.ItemID = ItemID;
  item.ItemNumber = Number;
  item.Name = Name;
  item.ImageFileID = 100 + NftID;
  item.DataFileName = "art.png";
  item.TimeOwned = Owned;
  item.TotalSupply = 1;
  item.IsOwned = true;
  return item;
}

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
