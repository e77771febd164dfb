#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "net/WorkerThread.h"
#include "ui/wallet/QRCode.h"

namespace norvex::ui {
namespace {

// White columns and rows at the edges: the quiet zone in pixels, for a grid of Modules.
bool EdgeIsWhite(const QImage& Image, int Modules) {
  // Pixels whose nearest module lies in the quiet zone (half a module short of it).
  const int band = static_cast<int>((kQRQuietZone - 0.5) * (kQRSize - 1) / (Modules - 1));
  for (int y = 0; y < kQRSize; ++y)
    for (int x = 0; x < kQRSize; ++x) {
      const bool edge = x < band || y < band || x >= kQRSize - band || y >= kQRSize - band;
      if (edge && Image.pixel(x, y) != 0xFFFFFFFFu) return false;
    }
  return true;
}

TEST(QRCode, AddressesOfEveryKindRoundTripAtLevelM) {
  const char* addresses[] = {
      "1A2b3C4d5E6f7G8h9",                           // network address
      "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq",  // bech32
      "0x52908400098527886E0F7030069857D2E4169EE7",  // Ethereum
      "TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW",          // TRON
      "ÜÇ адрес",                                    // not ASCII
  };
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    const TQRMatrix matrix = EncodeQR(address);
    ASSERT_GT(matrix.Rows, 2 * kQRQuietZone);
    EXPECT_EQ(matrix.Rows, matrix.Columns);
    const QImage image = GenerateQRCode(address);
    ASSERT_EQ(image.size(), QSize(kQRSize, kQRSize));
    EXPECT_TRUE(EdgeIsWhite(image, matrix.Columns));
    const auto read = ReadQR(image);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Text, address);
    EXPECT_EQ(read->Level, std::string(1, kQRLevel));
  }
}

TEST(QRCode, SamplingFollowsTheGridCornersExactly) {
  // Pixel 0 maps to module 0 and pixel 159 to the last module, both in the quiet zone; the
  // finder pattern's corner module is black just inside it.
  const TQRMatrix matrix = EncodeQR("corner");
  const QImage image = GenerateQRCode("corner");
  EXPECT_FALSE(matrix.IsBlack(0, 0));
  EXPECT_TRUE(matrix.IsBlack(kQRQuietZone, kQRQuietZone));
  EXPECT_FALSE(matrix.IsBlack(-1, 0));
  EXPECT_FALSE(matrix.IsBlack(0, matrix.Columns));
  const int first = (kQRQuietZone * (kQRSize - 1) + (matrix.Columns - 2)) / (matrix.Columns - 1);
  EXPECT_EQ(image.pixel(first + 1, first + 1), 0xFF000000u);
}

TEST(QRCode, NothingToEncodeGivesNoImage) {
  EXPECT_TRUE(GenerateQRCode("").isNull());
  EXPECT_TRUE(GenerateQRCode(std::string(8000, 'x')).isNull());
}

TEST(QRCode, NoiseAndBlankImagesReadNothing) {
  QImage noise(200, 200, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) noise.setPixel(x, y, (random() & 1) ? 0xFF000000u : 0xFFFFFFFFu);
  EXPECT_FALSE(DecodeQR(noise).has_value());
  QImage blank(64, 64, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_FALSE(DecodeQR(blank).has_value());
  EXPECT_FALSE(DecodeQR(QImage()).has_value());
}

TEST(QRScanner, DecodesOnAWorkerOneAtATime) {
  TQRScanner scanner;
  std::vector<std::string> found;
  const QImage code = GenerateQRCode("TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW");
  ASSERT_TRUE(scanner.Scan(code, [&](const std::string& Text) { found.push_back(Text); }));
  // A second frame while the first is decoded is not taken.
  EXPECT_FALSE(scanner.Scan(code, [&](const std::string& Text) { found.push_back(Text); }));
  ASSERT_TRUE(WaitForWorkers(std::chrono::seconds(10)));
  EXPECT_FALSE(scanner.InProgress());
  EXPECT_EQ(found, std::vector<std::string>{"TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW"});

  // A frame without a code reports nothing and frees the scanner.
  QImage blank(64, 64, QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_TRUE(scanner.Scan(blank, [&](const std::string& Text) { found.push_back(Text); }));
  ASSERT_TRUE(WaitForWorkers(std::chrono::seconds(10)));
  EXPECT_EQ(found.size(), 1u);
  EXPECT_FALSE(scanner.InProgress());
}

}  // namespace
}  // namespace norvex::ui
