/*
 * Checks the image store, the table that maps a ticker to its images and colour, and the bundled
 * fonts. The store is one shared object: bundled images are there from the start, while downloaded
 * emblems go into a cache that is looked up by the same names and can be emptied separately. The
 * ticker table yields names that the store must be able to resolve, so the first test feeds one
 * into the other. The font test asks which face Qt really picked, not which name was requested.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/resources/Fonts.h"
#include "ui/resources/Resources.h"
#include "ui/resources/SymbolResource.h"

namespace norvex::ui {
namespace {

// The same instance serves all the tests here, so what one puts into the cache would be seen by
// the next.
TResourcesForm& Form() {
  return TResourcesForm::Instance();
}

// A failed assertion leaves this helper but not the test that called it; the checks that follow
// would then fail on the missing picture.
void WritePng(const std::string& Path, QColor Color) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Color);
  ASSERT_TRUE(image.save(QString::fromStdString(Path), "PNG"));
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The store outlives the fixture, so the emblems have to go before the next test counts the
  // cache.
  void TearDown() override { Form().ClearCacheResources(); }
  test::TempDir dir;
};

TEST_F(ResourcesTest, EveryNameTheScreensLookUpExists) {
  std::vector<std::string> names = {"mainnet",
                                    "testnet",
                                    "devnet",
                                    "headlogo",
                                    "footerlogo",
                                    "closeimage",
                                    "path_close",
                                    "close",
                                    "storagelogo",
                                    "footerfileslogo",
                                    "storageimage",
                                    "nodelogo",
                                    "dexlogo",
                                    "NFTlogo",
                                    "icon_warn",
                                    "icon_success",
                                    "icon_error",
                                    "image_exchange",
                                    "fileonline",
                                    "imagefile",
                                    "videofile",
                                    "docfile",
                                    "musicfile",
                                    "otherfile",
                                    "imagesfolder",
                                    "musicfolder",
                                    "videofolder",
                                    "docsfolder",
                                    "othersfolder",
                                    "wallet_emblem_HVN",
                                    "wallets_emblem_HVN",
                                    "wallet_back_HVN",
                                    "wallet_background_HVN",
                                    "HVN"};
  // Ten logos, acc_logo_0 to acc_logo_9.
  for (int n = 0; n < 10; ++n) names.push_back("acc_logo_" + std::to_string(n));
  // The names are taken from the table, not written out, so a ticker pointed at an image that does
  // not exist fails here. TRON_USDT, for example, leads to cloud_back_BTC.
  for (const char* symbol : {"BTC", "LTC", "ETH", "USDT", "wKOB", "TRX", "TRON_USDT", "PWZ"}) {
    const TSymbolResource r = TSymbolResource::CreateBySymbol(symbol, true);
    names.insert(names.end(), {r.Icon, r.Image, r.Card, r.Back, r.Background});
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Has proves that the name is known, and the bitmap that it can really be drawn; a damaged
    // image would pass the first check and fail the second.
    EXPECT_TRUE(Form().Has(name));
    EXPECT_FALSE(Form().GetBitmap(name).isNull());
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Form().GetTransactionImage(i, 1).size(), QSize(62, 62));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Form().GetTokenLogo(i, 1).size(), QSize(10, 10));
  // The valid indexes are 0 to 3. The first one past them gives a null image, not an error.
  EXPECT_TRUE(Form().GetTokenLogo(4).isNull());
}

TEST_F(ResourcesTest, LooksUpWithDefaultsAndDrawsAtThePixelRatio) {
  EXPECT_TRUE(Form().Has("WALLET_EMBLEM_hvn")) << "names ignore case";
  // The size is in logical pixels: 32 x 32 at a ratio of 2 gives 64 x 64 real ones, and the pixmap
  // has to carry the ratio, or it would be shown at twice the size.
  const QPixmap fallback =
      Form().GetBitmapDefault("wallet_emblem_NOPE", "wallet_emblem_HVN", QSize(32, 32), 2);
  ASSERT_FALSE(fallback.isNull());
  EXPECT_EQ(fallback.size(), QSize(64, 64));
  EXPECT_EQ(fallback.devicePixelRatio(), 2);
  // If the default is unknown too, the result is null, so callers have to be ready for that.
  EXPECT_TRUE(Form().GetBitmapDefault("nope", "nope either").isNull());
  QPixmap untouched;
  EXPECT_FALSE(Form().TryGetBitmap("nope", untouched));
  QIcon icon;
  EXPECT_TRUE(Form().TryGetMultiResBitmap("acc_logo_3", icon));
  // The icon draws itself for the ratio asked for: 20 logical pixels at 2 are 40 real ones.
  EXPECT_EQ(icon.pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40));
  EXPECT_TRUE(Form().GetMultiResBitmapDefault("nope", "nope either").isNull());
}

TEST_F(ResourcesTest, SymbolImageIndexIgnoresCase) {
  // Each row is symbol, fallback and expected index. A known symbol ignores its fallback, as heth
  // gives 2 and not 9, and a symbol with a leading h shares the index of the plain one. KOB is not
  // in the table, so its fallback of -1 comes back.
  const std::vector<std::tuple<std::string, int, int>> cases = {
      {"hbtc", -1, 0}, {"BTC", -1, 0}, {"hLtc", -1, 1}, {"ETH", -1, 2},
      {"heth", 9, 2},  {"HVN", -1, 3}, {"KOB", -1, -1}, {"", 7, 7}};
  for (const auto& [symbol, fallback, index] : cases)
    EXPECT_EQ(TResourcesForm::GetSymbolImageIndex(symbol, fallback), index) << symbol;
}

TEST_F(ResourcesTest, CachesDownloadedEmblemsUntilTheNetworkChanges) {
  WritePng(dir / "a.png", Qt::red);
  Form().AddCacheSymbolImage("ABC", dir / "a.png");
  // One emblem is stored under two names, wallet_emblem_ABC and wallets_emblem_ABC, hence two
  // entries.
  EXPECT_EQ(Form().CacheCount(), 2u);
  // The default is a bundled image that exists, so red pixels show that the cached emblem was
  // preferred to it.
  const QImage shown = Form()
                           .GetMultiResBitmapDefault("wallet_emblem_ABC", "wallet_emblem_HVN")
                           .pixmap(QSize(8, 8), 1.0)
                           .toImage();
  EXPECT_EQ(QColor(shown.pixel(4, 4)), QColor(Qt::red));

  // A new download replaces the picture; a missing file only removes the old one.
  WritePng(dir / "b.png", Qt::blue);
  Form().AddCacheImage("wallet_emblem_ABC", dir / "b.png");
  // Blue shows that the new file replaced the entry; if the first picture had been kept, the pixel
  // would still be red.
  EXPECT_EQ(QColor(Form().GetBitmap("wallet_emblem_ABC", {}, 1).toImage().pixel(1, 1)),
            QColor(Qt::blue));
  // The old entries are dropped before the file is read, so with no file to load neither of the
  // two names is left.
  Form().AddCacheSymbolImage("ABC", dir / "missing.png");
  EXPECT_FALSE(Form().Has("wallet_emblem_ABC"));
  EXPECT_FALSE(Form().Has("wallets_emblem_ABC"));

  // The file exists but holds plain text, so this is a failure to decode, unlike the missing file
  // above.
  ASSERT_TRUE(test::WriteFileBytes(dir / "text.png", {'n', 'o'}));
  Form().AddCacheImage("wallet_emblem_TXT", dir / "text.png");
  EXPECT_FALSE(Form().Has("wallet_emblem_TXT")) << "an unreadable download is not loaded";

  // Something has to be in the cache again, or the clearing below would have nothing to prove.
  Form().AddCacheSymbolImage("ABC", dir / "a.png");
  Form().ClearCacheResources();
  EXPECT_EQ(Form().CacheCount(), 0u);
  EXPECT_FALSE(Form().Has("wallet_emblem_ABC"));
  EXPECT_TRUE(Form().Has("wallet_emblem_HVN")) << "bundled images stay";
}

TEST(SymbolResource, FollowsTheSymbolTable) {
  struct TCase {
    std::string Symbol;
    bool IsCloud;
    TSymbolResource Want;
  };
  // The values follow the order icon, image, card, back, background, image index, colour. The
  // ticker can outweigh the flag: hbtc gets cloud images although IsCloud is false, whereas USDT
  // changes with it. As a cloud coin USDT keeps its own emblems but borrows the card, backs and
  // colour of ETH; otherwise it gets wallet images and no index, written as -1. The emblem names
  // of trx keep the case as given, which works because image names are looked up without regard to
  // case.
  const std::vector<TCase> cases = {
      {"hbtc",
       false,
       {"clouds_emblem_BTC", "cloud_emblem_BTC", "BTC", "cloud_back_BTC", "cloud_background_BTC", 0,
        0xFFFC6153}},
      {"LTC",
       true,
       {"clouds_emblem_LTC", "cloud_emblem_LTC", "LTC", "cloud_back_LTC", "cloud_background_LTC", 1,
        0xFF3B129A}},
      {"HETH",
       false,
       {"clouds_emblem_ETH", "cloud_emblem_ETH", "ETH", "cloud_back_ETH", "cloud_background_ETH", 2,
        0xFF0D1B40}},
      {"USDT",
       true,
       {"clouds_emblem_USDT", "cloud_emblem_USDT", "ETH", "cloud_back_ETH", "cloud_background_ETH",
        2, 0xFF0D1B40}},
      {"USDT",
       false,
       {"wallets_emblem_USDT", "wallet_emblem_USDT", "USDT", "wallet_back_USDT",
        "wallet_background_USDT", -1, 0xFF1167E7}},
      {"wkob",
       true,
       {"clouds_emblem_ETH", "cloud_emblem_ETH", "ETH", "cloud_back_ETH", "cloud_background_ETH", 2,
        0xFF0D1B40}},
      {"TRON_USDT",
       false,
       {"clouds_emblem_TRON_USDT", "cloud_emblem_TRON_USDT", "TRON", "cloud_back_BTC",
        "cloud_background_BTC", 2, 0xFF0D1B40}},
      {"trx",
       true,
       {"clouds_emblem_trx", "cloud_emblem_trx", "TRON", "cloud_back_BTC", "cloud_background_BTC",
        2, 0xFF0D1B40}},
      {"PWZ",
       false,
       {"wallets_emblem_PWZ", "wallet_emblem_PWZ", "PWZ", "wallet_back_PWZ",
        "wallet_background_PWZ", -1, 0xFF2D0B7A}},
      {"KOB",
       false,
       {"wallets_emblem_KOB", "wallet_emblem_KOB", "KOB", "wallet_back_KOB",
        "wallet_background_KOB", -1, 0xFF1167E7}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol + (c.IsCloud ? " cloud" : ""));
    // Compared field by field, so a failure names the value that differs.
    const TSymbolResource r = TSymbolResource::CreateBySymbol(c.Symbol, c.IsCloud);
    EXPECT_EQ(r.Icon, c.Want.Icon);
    EXPECT_EQ(r.Image, c.Want.Image);
    EXPECT_EQ(r.Card, c.Want.Card);
    EXPECT_EQ(r.Back, c.Want.Back);
    EXPECT_EQ(r.Background, c.Want.Background);
    EXPECT_EQ(r.ImageIndex, c.Want.ImageIndex);
    EXPECT_EQ(r.Color, c.Want.Color);
  }
}

// The stored names resolve to the tabular face: Inter with even figures, so every amount, time
// and counter lines up; it covers the four languages' letters at every weight the screens use.
TEST(Fonts, TheStoredFamiliesResolveToTheTabularFace) {
  // The fonts have to be installed before the first QFont is resolved below.
  InstallPlatformFont("Acrom");
  // Stops the test here, since without the bundled files the later checks would measure some
  // system font.
  ASSERT_TRUE(BundledFontsLoaded());
  // The stored name is still reported as the default, although the face behind it is another one.
  EXPECT_EQ(GetDefaultFontFamilyName(), "Acrom");
  for (const char* family : {"Acrom", "Lucida Grande"}) {
    SCOPED_TRACE(family);
    QFont font(QString::fromLatin1(family));
    // QFont repeats the name that was asked for, while QFontInfo tells which family was matched,
    // so the substitution can be seen only through the latter.
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kFiguresFamily));
  }
  // The application font has to resolve in the same way, for widgets that do not set a font of
  // their own.
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString::fromLatin1(kFiguresFamily));
  for (const char* family : {kBundledFamily, kFiguresFamily})
    for (int weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
      QFont font(QString::fromLatin1(family));
      font.setWeight(QFont::Weight(weight));
      font.setPixelSize(16);
      // A raw font is one physical face. An ordinary QFont may quietly take a missing letter from
      // another font, which would hide a gap in the bundled one.
      const QRawFont raw = QRawFont::fromFont(font);
      SCOPED_TRACE(std::string(family) + " " + std::to_string(weight));
      EXPECT_EQ(QFontInfo(font).weight(), weight) << "a face of its own, not a synthesised one";
      for (QChar c : QStringLiteral("ЖğışÇ₽₺€ñ"))
        EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
      const QFontMetricsF metrics(font);
      // In the tabular face the ten digits are as wide as the zero, so columns line up. In the
      // plain face the 1 has to be narrower, which proves that the two families are really
      // different faces.
      const qreal one = metrics.horizontalAdvance(QStringLiteral("1"));
      const qreal zero = metrics.horizontalAdvance(QStringLiteral("0"));
      if (QLatin1String(family) == QLatin1String(kFiguresFamily)) {
        for (QChar digit : QStringLiteral("0123456789"))
          EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), zero) << QString(digit).toStdString();
      } else {
        EXPECT_LT(one, zero) << "Inter's own figures are proportional";
      }
    }
}

}  // namespace
}  // namespace norvex::ui
