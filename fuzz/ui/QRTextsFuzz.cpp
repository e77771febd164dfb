// QR codes: a scanned or loaded image as the camera or a file delivers it is decoded or refused,
// and a deposit address drawn as the wallet's code reads back as the same text.
//
// Input: byte 0 even: the rest is a text to draw and read back; odd: the rest is an image file.
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/wallet/QRCode.h"

namespace {

// Address-like texts: printable ASCII of the length deposit addresses have.
bool AddressLike(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (const char c : text)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

// The addresses of the QR code tests, as texts and as drawn codes.
void WriteSeeds(const std::string& folder) {
  const char* addresses[] = {
      "1A2b3C4d5E6f7G8h9",
      "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq",
      "0x52908400098527886E0F7030069857D2E4169EE7",
      "TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW",
      "\xC3\x9C\xC3\x87 \xD0\xB0\xD0\xB4\xD1\x80\xD0\xB5\xD1\x81",
  };
  int n = 0;
  for (const char* address : addresses) {
    ++n;
    std::ofstream(folder + "/text-" + std::to_string(n), std::ios::binary) << '\0' << address;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    norvex::ui::GenerateQRCode(address).save(&buffer, "PNG");
    std::ofstream(folder + "/image-" + std::to_string(n) + ".png", std::ios::binary)
        << '\1' << bytes.toStdString();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex::ui;
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    if (rest.size() > 512) return 0;
    const TQRMatrix matrix = EncodeQR(rest);
    if (matrix.Black.size() !=
        static_cast<size_t>(matrix.Rows) * static_cast<size_t>(matrix.Columns))
      std::abort();
    const QImage image = GenerateQRCode(rest);
    if (AddressLike(rest) && DecodeQR(image) != rest) std::abort();
    return 0;
  }
  const QImage image =
      QImage::fromData(QByteArray::fromRawData(rest.data(), static_cast<qsizetype>(rest.size())));
  // Huge images are the decoders' concern; the scanner gets camera frames.
  if (image.width() > 2000 || image.height() > 2000) return 0;
  (void)ReadQR(image);
  return 0;
}
