// Deposit addresses as QR codes, and the reverse for still images.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvex::ui {

// The drawn code's side in pixels; the widget scales it without smoothing.
inline constexpr int kQRSize = 160;
// White modules around the code, as scanners need.
inline constexpr int kQRQuietZone = 4;
// Error correction: level M (about 15 % of the code may be lost).
inline constexpr char kQRLevel = 'M';

// The module grid, quiet zone included; row-major, true = black.
struct TQRMatrix {
  int Rows = 0;
  int Columns = 0;
  std::vector<bool> Black;
  // False outside the grid.
  bool IsBlack(int Row, int Column) const;
};

// Empty grid when the text cannot be encoded (too long, empty).
TQRMatrix EncodeQR(const std::string& Text);
// 160 x 160, every pixel sampled from the grid (round half to even); null image when the text
// cannot be encoded.
QImage GenerateQRCode(const std::string& Text);
// The first QR code found in the image: its text and error-correction level ("L", "M"...).
struct TQRRead {
  std::string Text;
  std::string Level;
};
std::optional<TQRRead> ReadQR(const QImage& Image);
std::optional<std::string> DecodeQR(const QImage& Image);

// Decodes still images on a worker, one at a time; the result reaches the main thread.
class TQRScanner {
 public:
  using TResult = std::function<void(const std::string&)>;
  TQRScanner();
  ~TQRScanner();
  TQRScanner(const TQRScanner&) = delete;
  TQRScanner& operator=(const TQRScanner&) = delete;

  // False (and nothing started) while a decode still runs. OnFound runs on the main thread only
  // when a code was read.
  bool Scan(const QImage& Frame, TResult OnFound);
  bool InProgress() const;

 private:
  struct TState;
  std::shared_ptr<TState> FState;
};

}  // namespace norvex::ui
