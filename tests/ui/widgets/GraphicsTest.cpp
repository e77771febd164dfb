/*
 * Tests picture loading, cropping, alpha changes and text shortening on data made in the test
 * itself. Bands draws a picture whose colours tell which part of it survived, PngOf encodes it,
 * and PngHeaderOnly forges a header that promises a size without delivering pixels. The loaders
 * get these as files and as byte strings and have to refuse the same kinds of input in both forms.
 * A refusal or an empty input must leave the caller's picture unchanged, so the tests fill it
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <fstream>

#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/util/Graphics.h"

namespace norvex::ui {
namespace {

// The checksum that PNG puts after each chunk, worked out bit by bit over the bytes From up to,
// but not including, To.
uint32_t Crc32(const std::vector<uint8_t>& Bytes, size_t From, size_t To) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = From; i < To; ++i) {
    crc ^= Bytes[i];
    // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
    // polynomial is mixed in only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first, so 13 becomes 00 00 00 0D.
void PutBE(std::vector<uint8_t>& Out, uint32_t V) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(uint8_t(V >> shift));
}

// A PNG whose header declares Width x Height, followed by no image data.
std::vector<uint8_t> PngHeaderOnly(uint32_t Width, uint32_t Height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The length of the header's data: four bytes of width, four of height and the five single bytes
  // below.
  PutBE(out, 13);
  // The checksum covers the chunk type and the data but not the length, so it starts here.
  const size_t typeAt = out.size();
  for (char c : std::string("IHDR")) out.push_back(uint8_t(c));
  PutBE(out, Width);
  PutBE(out, Height);
  for (int b : {8, 6, 0, 0, 0}) out.push_back(uint8_t(b));  // 8-bit RGBA, no interlace
  // With a correct checksum the header counts as intact, so a reader has to judge the declared
  // size instead of stopping at a damaged chunk.
  PutBE(out, Crc32(out, typeAt, out.size()));
  return out;
}

std::vector<uint8_t> PngOf(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// Three vertical bands: red, green, blue.
QImage Bands(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, Width / 3, Height, Qt::red);
  // The middle band takes what the division leaves over: a width of 100 gives 33, 34 and 33, with
  // no unpainted column.
  painter.fillRect(Width / 3, 0, Width - 2 * (Width / 3), Height, Qt::green);
  painter.fillRect(Width - Width / 3, 0, Width / 3, Height, Qt::blue);
  return image;
}

TEST(TryLoadBitmap, RefusesWhatIsNoBoundedRasterPicture) {
  test::TempDir dir;
  const QImage good = Bands(30, 20);
  std::vector<uint8_t> truncated = PngOf(good);
  // Half of the file keeps a valid beginning, so the fault shows up only while the pixels are
  // being decoded.
  truncated.resize(truncated.size() / 2);
  // The two forged sizes test separate limits. At four bytes a pixel, 30000 x 30000 would take 3.6
  // GB, whereas the wide one has few pixels and is refused for its side alone. The vector picture
  // is well formed but is no raster.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated.png", truncated},
      {"huge.png", PngHeaderOnly(30000, 30000)},
      {"wide.png", PngHeaderOnly(kMaxPictureSide + 1, 1)},
      {"vector.svg",
       {'<', 's', 'v', 'g', ' ', 'x', 'm', 'l', 'n', 's', '=', '"', 'h', 't', 't', 'p',
        ':', '/', '/', 'w', 'w', 'w', '.', 'w', '3', '.', 'o', 'r', 'g', '/', '2', '0',
        '0', '0', '/', 's', 'v', 'g', '"', ' ', 'w', 'i', 'd', 't', 'h', '=', '"', '9',
        '"', ' ', 'h', 'e', 'i', 'g', 'h', 't', '=', '"', '9', '"', '/', '>'}},
      {"empty.png", {}},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::WriteFileBytes(dir / name, bytes));
    // Starts out filled, so that a loader which clears or half fills its target before failing is
    // noticed.
    QImage bitmap = good;
    EXPECT_FALSE(TryLoadBitmap(dir / name, bitmap));
    EXPECT_EQ(bitmap, good) << "left as it was";
  }
  QImage untouched = good;
  EXPECT_FALSE(TryLoadBitmap(dir / "missing.png", untouched));
}

TEST(TryLoadBitmap, LoadsARasterPicture) {
  test::TempDir dir;
  // The name has no extension, so the format has to be found from the content.
  ASSERT_TRUE(test::WriteFileBytes(dir / "bands", PngOf(Bands(30, 20))));
  QImage bitmap;
  ASSERT_TRUE(TryLoadBitmap(dir / "bands", bitmap));
  EXPECT_EQ(bitmap.size(), QSize(30, 20));
  // The bands are 10 wide here, so x = 15 lies in the green one; swapped or shifted columns would
  // show.
  EXPECT_EQ(QColor(bitmap.pixel(15, 10)), QColor(Qt::green));
}

// A download's body goes through the same limits as a file: nothing declared huge is decoded.
TEST(TryDecodeBitmap, RefusesWhatIsNoBoundedRasterPictureAndDecodesOne) {
  const QImage good = Bands(30, 20);
  std::vector<uint8_t> truncated = PngOf(good);
  truncated.resize(truncated.size() / 2);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)";
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> bodies = {
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", truncated},
      {"huge", PngHeaderOnly(30000, 30000)},
      {"wide", PngHeaderOnly(kMaxPictureSide + 1, 1)},
      {"vector", std::vector<uint8_t>(svg.begin(), svg.end())},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : bodies) {
    SCOPED_TRACE(name);
    QImage bitmap = good;
    // The string is built from both ends of the buffer, so zero bytes inside the picture do not
    // cut it short.
    EXPECT_FALSE(TryDecodeBitmap(std::string(bytes.begin(), bytes.end()), bitmap));
    EXPECT_EQ(bitmap, good) << "left as it was";
  }
  QImage bitmap;
  {
    // The bytes go out of scope before the picture is examined, so it has to own its pixels and
    // not point into the body.
    const std::vector<uint8_t> png = PngOf(good);
    ASSERT_TRUE(TryDecodeBitmap(std::string(png.begin(), png.end()), bitmap));
  }
  EXPECT_EQ(bitmap.size(), QSize(30, 20));
  EXPECT_EQ(QColor(bitmap.pixel(15, 10)), QColor(Qt::green));
}

TEST(Cropping, KeepsTheCentreAtTheTargetAspect) {
  const QImage source = Bands(300, 100);
  QImage square;
  // The target gives the shape, not the size: from 300 x 100 a square of 100 is cut at x = 100 to
  // 199, exactly the green band, so both edges must be green.
  CropBitmapToAspect(source, square, QRectF(0, 0, 50, 50));
  ASSERT_EQ(square.size(), QSize(100, 100));
  EXPECT_EQ(QColor(square.pixel(5, 50)), QColor(Qt::green));
  EXPECT_EQ(QColor(square.pixel(95, 50)), QColor(Qt::green));

  // The height asked for is more than the source has, so the result stays at 100 and is not
  // stretched; the cut is still centred.
  const QImage cropped = CreateCroppedBitmap(source, 100, 500);
  ASSERT_EQ(cropped.size(), QSize(100, 100));
  EXPECT_EQ(QColor(cropped.pixel(50, 50)), QColor(Qt::green));
  EXPECT_EQ(QColor(cropped.pixel(2, 50)), QColor(Qt::green));

  QImage thumb;
  AssignThumbnail(source, thumb, 29.5);
  // The width of 29.5 becomes 30, and the height follows from the 3:1 shape of the source.
  EXPECT_EQ(thumb.size(), QSize(30, 10));
}

// An empty picture (a failed download) must not reach the divisions by its width or height.
TEST(Cropping, AnEmptyPictureAssignsNothing) {
  const QImage empty;
  const QImage before = Bands(9, 9);
  QImage dest = before;
  CropBitmapToAspect(empty, dest, QRectF(0, 0, 10, 10));
  EXPECT_EQ(dest, before);
  // A target without width has no aspect either, so it is treated like an empty source.
  CropBitmapToAspect(Bands(30, 30), dest, QRectF(0, 0, 0, 10));
  EXPECT_EQ(dest, before);
  AssignThumbnail(empty, dest, 40);
  EXPECT_EQ(dest, before);
  EXPECT_TRUE(CreateCroppedBitmap(empty, 50, 50).isNull());
  EXPECT_TRUE(CreateCroppedBitmap(Bands(30, 30), 0, 50).isNull());
}

TEST(ColorWithAlpha, ReplacesOnlyTheAlpha) {
  // Half of 255 is 127.5, which is cut down to 127, or 7F. The next line shows that the old alpha
  // plays no part in the result.
  EXPECT_EQ(ColorWithAlpha(0xFF1167E7u, 0.5f), 0x7F1167E7u);
  EXPECT_EQ(ColorWithAlpha(0x001167E7u, 1.0f), 0xFF1167E7u);
  EXPECT_EQ(ColorWithAlpha(0xFF1167E7u, 0.0f), 0x001167E7u);
}

TEST(TruncateMiddle, KeepsTheLongestFormThatFits) {
  QFont font;
  font.setPixelSize(13);
  const QFontMetricsF metrics(font);
  const std::string address = "NVX0123456789abcdefghijklmnopqrstuvwxyz";
  const double full = metrics.horizontalAdvance(QString::fromStdString(address));

  // The two counts are the fewest characters kept at the head and at the tail. The widths are
  // measured with the same font, so the test holds whatever face the system supplies.
  EXPECT_EQ(TruncateMiddle(address, font, 4, 4, full + 1), address);
  EXPECT_EQ(TruncateMiddle(address, font, 4, 4, 1), "NVX0...wxyz") << "first form when none fits";
  // The address has 39 characters, so a head of 40 leaves nothing to cut, and the text comes back
  // whole although it is wider than 10.
  EXPECT_EQ(TruncateMiddle(address, font, 40, 4, 10), address) << "head past the tail";

  const double width = full * 0.6;
  const std::string cut = TruncateMiddle(address, font, 4, 4, width);
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(cut)), width);
  // What stands before the dots is the head, and the tail is the rest without the three dots. For
  // "NVX0...wxyz" the dots are at 4 and the tail has 4 characters, so the longer form below would
  // take 5 of each.
  const size_t dots = cut.find("...");
  ASSERT_NE(dots, std::string::npos);
  // One more character on each side would not fit.
  const std::string longer = address.substr(0, dots + 1) + "..." +
                             address.substr(address.size() - (cut.size() - dots - 3) - 1);
  EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(longer)), width);
  EXPECT_EQ(address.substr(0, dots), cut.substr(0, dots));
}

}  // namespace
}  // namespace norvex::ui
