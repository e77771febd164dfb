// The core's NFT operations on a prepared ledger: the forge's checks, price and uploads, and what
// each market operation refuses or queues.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <functional>

#include "CoreTestSupport.h"
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/KeyFile.h"
#include "contracts/ServicePrices.h"
#include "core/AppCore.h"
#include "crypto/Rsa.h"
#include "net/MainThread.h"
#include "queries/QueryLedger.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"
#include "support/Files.h"
#include "support/HeadlessUI.h"
#include "support/LoopbackPort.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "text/TextLanguage.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

using test::KeyOf;

// Splits at each 0x01 byte. The result starts with one empty field so that back() is valid from
// the first character on: empty input gives one empty field, and "a", 0x01, 0x01, "b" gives "a",
// "", "b". Empty parameters keep their place, which the tests rely on when they index Params by
// position.
std::vector<std::string> Fields(const std::string& Params) {
  std::vector<std::string> result(1);
  for (char c : Params)
    if (c == '\x01')
      result.emplace_back();
    else
      result.back() += c;
  return result;
}

struct TQueuedNft {
  std::string Contract, Method;
  std::vector<std::string> Params;
};

// Keeps the amounts of the forge's confirmations as numbers.
class TNftUI : public test::THeadlessUI {
 public:
  // Records the amounts, then passes the call on to THeadlessUI, because the tests also ask
  // Called() about this screen.
  void ShowNftForgeConfirmation(const std::string& Symbol, long double Create, long double DataFile,
                                int32_t TargetID) override {
    ForgeCreate = Create;
    ForgeDataFile = DataFile;
    THeadlessUI::ShowNftForgeConfirmation(Symbol, Create, DataFile, TargetID);
  }
  void ShowNftGetAssetConfirmation(const std::string& Symbol, long double Commission,
                                   int32_t TargetID) override {
    AssetCommission = Commission;
    THeadlessUI::ShowNftGetAssetConfirmation(Symbol, Commission, TargetID);
  }
  // -1 marks an amount that was not shown yet, as opposed to a shown 0. Clear() belongs to the
  // base class and leaves these fields alone, so a value from an earlier confirmation stays until
  // the next one overwrites it.
  long double ForgeCreate = -1, ForgeDataFile = -1, AssetCommission = -1;
};

// A devnet with Alice (1000 KOB, one stored file of her own) and Bob (0.5 KOB).
class AppCoreNftTest : public ::testing::Test {
 protected:
  // Order matters here: config and ledger are on disk before the core switches to devnet, and the
  // key files follow once the core can name its accounts folder.
  void SetUp() override {
    test::PinEnglishLocale();
    test::EnsureCoreApp();
    ReopenMainCalls();
    Root = Dir / "networks";
    TAppCoreSettings settings = test::LoopbackCoreSettings(Root, Dir.Path());
    settings.DEX = {{"devnet", {"127.0.0.1", test::FreeLoopbackPort()}}};
    // The swap service's login at sign-in goes to a refused loopback port.
    settings.JOVSwap.TestHost = "127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    settings.JOVSwap.Scheme = "http";
    settings.JOVSwap.Http.AllowHttp = true;
    // A fixed answer of 1048576 KB, which is 1 GiB, keeps the tests independent of the space left
    // on the machine's disk.
    settings.FreeSpaceKb = [](const std::string&) { return int64_t{1048576}; };
    fs::create_directories(Root + "/devnet");
    const std::string config = R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},)"
                               R"("cloud":{"host":"127.0.0.1","port":)" +
                               std::to_string(test::FreeLoopbackPort()) + "}}";
    ASSERT_TRUE(test::WriteFileBytes(Root + "/devnet/config",
                                     std::vector<uint8_t>(config.begin(), config.end())));
    {
      // The inner block ends the life of the ledger writer before the core is created on the same
      // data.
      test::TQueryLedger T("devnet", Root + "/devnet/data");
      // KeyOf(0) belongs to Alice and KeyOf(1) to Bob. The key files sealed at the end of SetUp
      // must use the same pairing and the password "pw" that SignIn passes.
      Alice = T.AddAccount("alice@mail.test", "pw", DerivePublicKey(KeyOf(0)), "ALICE-ADDR");
      Bob = T.AddAccount("bob@mail.test", "pw", DerivePublicKey(KeyOf(1)), "BOB-ADDR");
      // Holdings are counted in units of 10^-8 KOB: 50000000 / 10^8 = 0.5.
      const int64_t kob = T.AddToken(Alice, "KOB", TTokenType::Coin, 8, 0);
      T.AddHolding(Alice, kob, 100000000000);  // 1000 KOB
      T.AddHolding(Bob, kob, 50000000);        // 0.5 KOB
      AliceFile = T.AddFile("alice-file", Alice, "art.bin", 1, 2048);
      BobFile = T.AddFile("bob-file", Bob, "bob.bin", 1, 2048);
      T.Reindex();
    }
    Ui = std::make_shared<TNftUI>();
    UI = Ui;
    Core = std::make_shared<TAppCore>(settings);
    AppCore = Core;
    Core->Init();
    Core->DoSwitchNetwork("devnet");
    const std::string accounts = Core->AccountsCore()->AccountsPath();
    fs::create_directories(accounts);
    ASSERT_TRUE(
        test::WriteFileBytes(accounts + "/" + std::to_string(Alice), SealKeyFile(KeyOf(0), "pw")));
    ASSERT_TRUE(
        test::WriteFileBytes(accounts + "/" + std::to_string(Bob), SealKeyFile(KeyOf(1), "pw")));
  }
  // Core and AppCore own the same object, so the core is destroyed only when the second of them is
  // reset. UI goes after it, so the core still has its screens while it stops.
  void TearDown() override {
    SetSystemLocaleSource({});
    SetLanguage(0);
    AppCore.reset();
    Core.reset();
    UI.reset();
  }

  // Signs in and sets the baseline for the test: the screen calls are cleared, and Sent moves to
  // the end of the queue so that Taken() leaves out whatever was queued up to then. A failed
  // ASSERT here returns from this helper only, and the calling test goes on.
  void SignIn(const std::string& Email) {
    Core->BlocksReceived();
    // The condition is never true, so this serves events for the full 20 ms.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    Core->DoSignInto(Email, "pw");
    ASSERT_NE(Core->GetAccountID(), 0);
    Ui->Clear();
    Sent = Queue().size();
  }
  const TData& Queue() const { return Core->NodeLink()->QueuedTransactionData(); }
  // Returns what was queued since the last call or sign-in and moves Sent past it, so each
  // transaction is reported once and an empty result means nothing new was sent. Every entry is
  // unwrapped twice: the signed envelope first, then the request inside it. This counts on the
  // queue only growing during a test.
  std::vector<TQueuedNft> Taken() {
    std::vector<TQueuedNft> result;
    for (; Sent < Queue().size(); ++Sent) {
      const TRequestSign envelope = TRequestSign::FromBytes(Queue()[Sent]);
      const TRequest request = TRequest::FromBytes(envelope.Request);
      result.push_back({request.Contract, request.Method, Fields(request.Params)});
    }
    return result;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The content is
  // just repeated 'x', so a forge that accepts such a file as "clip.MP4" or "art.png" has not
  // judged its type by the content.
  std::string LocalFile(const std::string& Name, std::size_t Size) {
    const std::string path = Dir / Name;
    EXPECT_TRUE(test::WriteFileBytes(path, std::vector<uint8_t>(Size, 'x')));
    return path;
  }
  // A forge of Alice with sensible values where the case does not set them.
  struct TForge {
    // The defaults pass the forge's checks except for the data file: with Data empty and DataID 0
    // the forge is refused, so a case has to set one of them. An ID of 0 stands for no stored
    // file.
    std::string Name = "Art", ExtraURI;
    long double Royalty = 10;
    TCoautors Coauthors;
    uint64_t Supply = 1;
    std::string PairsKeys;
    int64_t DataID = 0;
    std::string Data;
    int64_t PromoID = 0;
    std::string Promo;
    int64_t CoverID = 0;
    std::string Cover;
  };
  // A refused forge raises ERequireException out of this call. An accepted one only shows the
  // confirmation; uploads and the Forge request wait for DoConfirmation.
  void Forge(const TForge& F) {
    Core->DoNftForge(F.Name, "about", F.ExtraURI, "", false, true, false, F.Royalty, F.Coauthors,
                     F.Supply, F.PairsKeys, F.DataID, F.Data, F.PromoID, F.Promo, F.CoverID,
                     F.Cover);
  }

  test::TempDir Dir;
  std::string Root;
  int64_t Alice = 0, Bob = 0, AliceFile = 0, BobFile = 0;
  // Index of the first queued transaction that Taken() has not returned yet.
  std::size_t Sent = 0;
  std::shared_ptr<TNftUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

// Each case takes a forge that would pass and changes one aspect of it, so the expected error can
// be traced to that change.
TEST_F(AppCoreNftTest, ForgeChecksRefuseInOrder) {
  SignIn("alice@mail.test");
  const std::string data = LocalFile("data.bin", 100);
  const std::string mov = LocalFile("clip.MOV", 10);
  const std::string mp4 = LocalFile("clip.MP4", 10);
  // 20480 * 1024 + 1024 = 20972544 bytes, 1 KiB over the promo limit. The same file is also over
  // the cover's 5120 KiB, so it serves both cases.
  const std::string big = LocalFile("big.png", 20480 * 1024 + 1024);
  const struct {
    const char* Name;
    std::function<void(TForge&)> Change;
    std::string Error;  // empty: passes
  } cases[] = {
      {"no data file", [](TForge& f) { f.Data.clear(); }, "Token file must be defined"},
      {"no title", [](TForge& f) { f.Name.clear(); }, "Title must be not empty"},
      // The forging screen states "max 10%" for the creator: above it no NFT is made.
      {"royalty 10", [](TForge& f) { f.Royalty = 10; }, ""},
      {"royalty above 10", [](TForge& f) { f.Royalty = 10.5; }, "Wrong royalty"},
      {"royalty 50", [](TForge& f) { f.Royalty = 50; }, "Wrong royalty"},
      {"supply 0", [](TForge& f) { f.Supply = 0; }, "Wrong supply"},
      {"keys of 100", [](TForge& f) { f.PairsKeys.assign(100, 'k'); }, ""},
      {"keys of 101", [](TForge& f) { f.PairsKeys.assign(101, 'k'); }, "too long parameters names"},
      {"bad extra address", [](TForge& f) { f.ExtraURI = "not a uri"; }, "Invalid URI"},
      {"unknown coauthor",
       [](TForge& f) {
         f.Coauthors = {{"NOBODY", 5}};
       },
       "wrong coauthor account"},
      {"coauthor royalty 0",
       [](TForge& f) {
         f.Coauthors = {{"BOB-ADDR", 0}};
       },
       "wrong coauthor royalty"},
      {"royalties 10+25+16",
       [&](TForge& f) {
         // 10 + 25 + 16 = 51 is refused while the next case's 10 + 25 + 15 = 50 passes, so the
         // creator's and coauthors' shares together may reach 50. Bob is named once by address and
         // once by account ID; both forms are accepted, even for the same account.
         f.Royalty = 10;
         f.Coauthors = {{"BOB-ADDR", 25}, {std::to_string(Bob), 16}};
       },
       "Wrong royalty"},
      {"royalties 10+25+15",
       [&](TForge& f) {
         f.Royalty = 10;
         f.Coauthors = {{"BOB-ADDR", 25}, {std::to_string(Bob), 15}};
       },
       ""},
      {"another's stored file",
       [&](TForge& f) {
         // The local path is cleared so that the stored file's ID is what gets checked.
         f.Data.clear();
         f.DataID = BobFile;
       },
       "file not owned"},
      {"missing local data", [&](TForge& f) { f.Data = Dir / "none.bin"; },
       "File not found\rdata: " + (Dir / "none.bin")},
      {"promo MOV", [&](TForge& f) { f.Promo = mov; }, "forbidden promofile type"},
      {"promo MP4", [&](TForge& f) { f.Promo = mp4; }, ""},
      {"missing promo", [&](TForge& f) { f.Promo = Dir / "none.png"; },
       "File not found\rpromo: " + (Dir / "none.png")},
      {"promo above 20480 KiB", [&](TForge& f) { f.Promo = big; }, "too big file"},
      {"missing cover", [&](TForge& f) { f.Cover = Dir / "none.png"; },
       "File not found\rcover: " + (Dir / "none.png")},
      {"cover above 5120 KiB", [&](TForge& f) { f.Cover = big; }, "too big file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForge forge;
    forge.Data = data;
    // Runs after Data is set, so that a case can also take the data file away.
    c.Change(forge);
    Ui->Clear();
    if (c.Error.empty()) {
      Forge(forge);
      EXPECT_TRUE(Ui->Called("ShowNftForgeConfirmation"));
    } else {
      try {
        Forge(forge);
        ADD_FAILURE() << "passed";
      } catch (const ERequireException& e) {
        // Only the start of the message is compared, which lets the error carry further text after
        // the expected part.
        EXPECT_EQ(std::string(e.what()).substr(0, c.Error.size()), c.Error);
      }
      EXPECT_FALSE(Ui->Called("ShowNftForgeConfirmation"));
    }
    EXPECT_TRUE(Taken().empty());
  }
}

TEST_F(AppCoreNftTest, ForgePriceShowsFeeAndFileCharges) {
  SignIn("alice@mail.test");
  const std::string data = LocalFile("data.bin", 2 * 1024 * 1024);
  const std::string promo = LocalFile("promo.png", 4096);
  const std::string cover = LocalFile("cover.jpg", 1024);
  // The bare 2 is the data file's own charge of 1 per MiB for 2 MiB. Promo and cover pay for
  // storage only.
  const long double files =
      GetStoragePrice(2 * 1024 * 1024, 1) + 2 + GetStoragePrice(4096, 1) + GetStoragePrice(1024, 1);
  // The fee is 100 for the first copy and 10 for each further one: a supply of 5 gives 100 + 4 *
  // 10 = 140.
  const struct {
    uint64_t Supply;
    long double Fee;
  } cases[] = {{1, 100}, {2, 110}, {5, 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Supply);
    TForge forge;
    forge.Data = data;
    forge.Promo = promo;
    forge.Cover = cover;
    forge.Supply = c.Supply;
    Forge(forge);
    EXPECT_EQ(Ui->ForgeCreate, c.Fee);
    // The cover's storage is charged too, so the two shown amounts make the whole charge.
    EXPECT_EQ(Ui->ForgeDataFile, files);
  }
}

// One path in all three places must lead to one upload, whose file ID then fills all three places
// of the Forge request.
TEST_F(AppCoreNftTest, OneLocalFileServesDataPromoAndCover) {
  SignIn("alice@mail.test");
  const std::string art = LocalFile("art.png", 3000);
  TForge forge;
  forge.Data = forge.Promo = forge.Cover = art;
  Forge(forge);
  Core->DoConfirmation(true, kActionNftForge);
  EXPECT_TRUE(Ui->Called("ShowNftForging"));
  const auto uploads = Taken();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].Method, "AddFileCategory");
  // Positions used here: 0 is the identity that links the upload to its later file ID, 1 the name,
  // 3 the size in bytes, 5 the category. The shared file goes up under the data file's category,
  // 10.
  const std::vector<std::string>& p = uploads[0].Params;
  ASSERT_GE(p.size(), 6u);
  EXPECT_EQ(p[1], "art.png");
  EXPECT_EQ(p[3], "3000");
  EXPECT_EQ(p[5], "10");
  // Another upload's file ID leaves the forge waiting.
  Core->DoUploadFileIdentity("someone-else", 55);
  EXPECT_TRUE(Taken().empty());
  Core->DoUploadFileIdentity(p[0], 77);
  const auto forged = Taken();
  ASSERT_EQ(forged.size(), 1u);
  EXPECT_EQ(forged[0].Method, "Forge");
  const auto& f = forged[0].Params;
  ASSERT_GE(f.size(), 6u);
  // Forge parameters 3, 4 and 5 hold the data, promo and cover file IDs.
  EXPECT_EQ(std::vector<std::string>(f.begin() + 3, f.begin() + 6),
            (std::vector<std::string>{"77", "77", "77"}));
  // The forge is sent once.
  Core->DoUploadFileIdentity(p[0], 77);
  EXPECT_TRUE(Taken().empty());
}

// The data file keeps its name, while promo and cover are renamed and keep only their extension,
// including its case: "Teaser.PNG" becomes "nft-promo.PNG".
TEST_F(AppCoreNftTest, SeparatePromoAndCoverUploadUnderTheirOwnNames) {
  SignIn("alice@mail.test");
  TForge forge;
  forge.Data = LocalFile("art.bin", 3000);
  forge.Promo = LocalFile("Teaser.PNG", 100);
  forge.Cover = LocalFile("front.jpg", 50);
  Forge(forge);
  Core->DoConfirmation(true, kActionNftForge);
  const auto uploads = Taken();
  ASSERT_EQ(uploads.size(), 3u);
  const struct {
    const char* Name;
    const char* Size;
    const char* Category;
  } expected[] = {
      {"art.bin", "3000", "10"}, {"nft-promo.PNG", "100", "11"}, {"nft-cover.jpg", "50", "12"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(uploads[i].Params[1], expected[i].Name);
    EXPECT_EQ(uploads[i].Params[3], expected[i].Size);
    EXPECT_EQ(uploads[i].Params[5], expected[i].Category);
  }
  // In any order; the forge waits for the last.
  Core->DoUploadFileIdentity(uploads[2].Params[0], 93);
  Core->DoUploadFileIdentity(uploads[0].Params[0], 91);
  EXPECT_TRUE(Taken().empty());
  Core->DoUploadFileIdentity(uploads[1].Params[0], 92);
  const auto forged = Taken();
  ASSERT_EQ(forged.size(), 1u);
  const auto& f = forged[0].Params;
  EXPECT_EQ(std::vector<std::string>(f.begin() + 3, f.begin() + 6),
            (std::vector<std::string>{"91", "92", "93"}));
}

TEST_F(AppCoreNftTest, ForgeOfStoredFilesSendsAtOnceAndShortFundsWait) {
  SignIn("alice@mail.test");
  TForge forge;
  forge.DataID = AliceFile;
  Forge(forge);
  // Declining sends nothing but keeps the forge: the OK that follows still sends it. A declined
  // burn, in contrast, is released.
  Core->DoConfirmation(false, kActionNftForge);
  EXPECT_TRUE(Taken().empty());
  Core->DoConfirmation(true, kActionNftForge);
  auto sent = Taken();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Method, "Forge");
  EXPECT_EQ(sent[0].Params[3], std::to_string(AliceFile));  // data file ID
  // Released: a second answer sends nothing.
  Core->DoConfirmation(true, kActionNftForge);
  EXPECT_TRUE(Taken().empty());

  Core->DoLogout();
  SignIn("bob@mail.test");
  forge.DataID = BobFile;
  // Bob's 0.5 KOB cannot cover the fee of 100, yet the forge still reaches its confirmation. The
  // shortage shows only after the OK.
  Forge(forge);
  Core->DoConfirmation(true, kActionNftForge);
  EXPECT_TRUE(Ui->Called("ShowNftGetAssetConfirmation"));
  // One sum for the whole charge: the fee, storage for the 2048 bytes, the storage price of size 0
  // for the absent promo and cover, and 2048 / 1024 / 1024 = 0.001953125 for the data file's size
  // in MiB.
  EXPECT_EQ(Ui->AssetCommission,
            100 + GetStoragePrice(2048, 1) + 2 * GetStoragePrice(0, 1) + 2048.0L / 1024 / 1024);
  EXPECT_FALSE(Ui->Called("ShowNftForging"));
  EXPECT_TRUE(Taken().empty());
}

TEST_F(AppCoreNftTest, MarketOperationChecks) {
  SignIn("alice@mail.test");
  const struct {
    const char* Name;
    std::function<void()> Run;
    const char* Error;
  } cases[] = {
      {"mint keys of 151", [&] { Core->DoNftForgeItem(1, 1, std::string(151, 'k')); },
       "too long parameters values"},
      {"bid on a missing item", [&] { Core->DoNftAddBid(5, 1, "USDH", 1, 1, "", ""); },
       "nft not found"},
      {"bid on a negative item", [&] { Core->DoNftAddBid(-1, 1, "USDH", 1, 1, "", ""); },
       "nft not found"},
      {"bid in another currency", [&] { Core->DoNftAddBid(0, 1, "EUR", 1, 1, "", ""); },
       "invalid value 'currency'"},
      // An item sent to no account would be lost.
      {"transfer to an unknown address", [&] { Core->DoNftTransfer(1, "NOBODY-ADDR"); },
       "unknown account"},
      {"transfer to account 0", [&] { Core->DoNftTransfer(1, "0"); }, "unknown account"},
      {"transfer past the last account", [&] { Core->DoNftTransfer(1, "999"); }, "unknown account"},
      {"transfer to an ID that wraps to Bob", [&] { Core->DoNftTransfer(1, "4294967298"); },
       "unknown account"},
  };
  // The last case uses 4294967298 = 2^32 + 2, which cut to 32 bits would be account 2. The ID has
  // to be checked at full width, before any narrowing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_RAISES(c.Run(), ERequireException, c.Error);
    EXPECT_TRUE(Taken().empty());
  }
  Core->DoLogout();
  Ui->Clear();
  const std::function<void()> signedOut[] = {
      [&] { Core->DoNftBurn(1); },
      [&] { Core->DoNftTransfer(1, "2"); },
      [&] { Core->DoNftApprove(1); },
      [&] { Core->DoNftCancel(1); },
      [&] { Core->DoNftForgeItem(1, 1, ""); },
  };
  // Only the exception type matters here, not the text. The check after the loop makes sure the
  // burn was refused before its question appeared.
  for (const auto& run : signedOut) EXPECT_THROW(run(), ERequireException);
  EXPECT_FALSE(Ui->Called("ShowNftBurnConfirmation"));
}

TEST_F(AppCoreNftTest, BurnAsksFirstAndRunsOnce) {
  SignIn("alice@mail.test");
  // The ledger holds no NFT 12, so the question is shown without looking the item up.
  Core->DoNftBurn(12);
  EXPECT_EQ(Ui->CallsOf("ShowNftBurnConfirmation"),
            std::vector<std::string>{"ShowNftBurnConfirmation(\"12\", 96)"});
  Core->DoConfirmation(false, kActionNftBurn);
  // Declined and released: a late OK does nothing.
  Core->DoConfirmation(true, kActionNftBurn);
  EXPECT_TRUE(Taken().empty());
}

}  // namespace
}  // namespace norvex
