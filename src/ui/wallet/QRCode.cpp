/*
 * Turns text into a QR module grid and a fixed-size picture, and reads codes back from images
 * through ZXing. GenerateQRCode samples the grid that EncodeQR builds; DecodeQR keeps just the
 * text of what ReadQR finds. TQRScanner runs DecodeQR on a worker and shares a small state block
 * with the completion callback, so the callback can still run after the scanner is gone. Failure
 * is reported by an empty grid, a null image or nullopt.
 */
#include "ui/wallet/QRCode.h"

// Results speak UTF-8.
#define ZX_USE_UTF8 1

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <atomic>
#include <cmath>
#include <exception>

#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex::ui {
namespace {

// The writer's ECC scale runs 0..8; 3 and 4 select level M.
constexpr int kWriterEccM = 4;

// Round half to even, as the pixel-to-module rule expects.
int RoundEven(double Value) {
  // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
  // gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(Value));
}

}  // namespace

bool TQRMatrix::IsBlack(int Row, int Column) const {
  if (Row < 0 || Column < 0 || Row >= Rows || Column >= Columns) return false;
  return Black[static_cast<size_t>(Row) * static_cast<size_t>(Columns) +
               static_cast<size_t>(Column)];
}

TQRMatrix EncodeQR(const std::string& Text) {
  TQRMatrix matrix;
  if (Text.empty()) return matrix;
  try {
    // Width and height 0: one pixel per module, the margin in modules.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .setEccLevel(kWriterEccM)
                                      .setMargin(kQRQuietZone)
                                      .encode(ZXing::TextUtfEncoding::FromUtf8(Text), 0, 0);
    matrix.Rows = bits.height();
    matrix.Columns = bits.width();
    matrix.Black.resize(static_cast<size_t>(matrix.Rows) * static_cast<size_t>(matrix.Columns));
    for (int y = 0; y < matrix.Rows; ++y)
      for (int x = 0; x < matrix.Columns; ++x)
        matrix.Black[static_cast<size_t>(y) * static_cast<size_t>(matrix.Columns) +
                     static_cast<size_t>(x)] = bits.get(x, y);
  } catch (const std::exception&) {
    // A new empty grid is returned rather than the local one, which may already have its size set.
    return {};
  }
  return matrix;
}

// Pixel 0 maps to the first module and pixel 159 to the last. With 41 columns, pixel 1 gives
// 1/159*40 = 0.25, column 0, and pixel 2 gives 0.503, column 1.
QImage GenerateQRCode(const std::string& Text) {
  const TQRMatrix matrix = EncodeQR(Text);
  // Turns the empty grid of a failed encode into a null image before a picture is allocated.
  if (matrix.Rows < 2 || matrix.Columns < 2) return {};
  QImage image(kQRSize, kQRSize, QImage::Format_RGB32);
  constexpr double last = kQRSize - 1;
  std::vector<int> columnOf(kQRSize);
  // The column depends on x alone, so it is worked out once and reused for every row.
  for (int x = 0; x < kQRSize; ++x) columnOf[x] = RoundEven(x / last * (matrix.Columns - 1));
  for (int y = 0; y < kQRSize; ++y) {
    const int row = RoundEven(y / last * (matrix.Rows - 1));
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kQRSize; ++x)
      line[x] = matrix.IsBlack(row, columnOf[x]) ? 0xFF000000u : 0xFFFFFFFFu;
  }
  return image;
}

std::optional<TQRRead> ReadQR(const QImage& Image) {
  if (Image.isNull()) return std::nullopt;
  const QImage gray = Image.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  // The view only points into gray, which must outlive the read. The row stride is passed because
  // QImage pads rows to 4 bytes: a gray image 161 pixels wide has rows of 164.
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                              ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return TQRRead{result.text(), result.ecLevel()};
}

std::optional<std::string> DecodeQR(const QImage& Image) {
  auto read = ReadQR(Image);
  if (!read) return std::nullopt;
  return std::move(read->Text);
}

// Owned jointly by the scanner and the pending callback, which therefore never needs the scanner
// itself.
struct TQRScanner::TState {
  std::atomic<bool> Running{false};
  // Cleared when the scanner goes, so a late result reaches nobody.
  std::atomic<bool> Alive{true};
};

TQRScanner::TQRScanner() : FState(std::make_shared<TState>()) {}

// Doesn't wait for a running decode; it only keeps OnFound from being called afterwards.
TQRScanner::~TQRScanner() {
  FState->Alive = false;
}

bool TQRScanner::InProgress() const {
  return FState->Running;
}

bool TQRScanner::Scan(const QImage& Frame, TResult OnFound) {
  bool expected = false;
  // Test and claim are one atomic step, so two calls can't both start a decode.
  if (!FState->Running.compare_exchange_strong(expected, true)) return false;
  // The worker decodes its own copy; the caller may replace its frame at once.
  auto frame = std::make_shared<QImage>(Frame.copy());
  // Filled by the worker and read by the callback. It stays empty when no code is found or the
  // decode throws, and OnFound is then not called.
  auto text = std::make_shared<std::optional<std::string>>();
  auto state = FState;
  (void)TWorkerThread::Start([frame, text] { *text = DecodeQR(*frame); },
                             [state, text, OnFound = std::move(OnFound)](std::exception_ptr) {
                               // Cleared on every path, a failed decode included.
                               state->Running = false;
                               // Running is already false here, so OnFound may start the next Scan
                               // itself.
                               if (state->Alive && *text && OnFound) OnFound(**text);
                             });
  return true;
}

}  // namespace norvex::ui
