/*
 * Reads the picture through an in-memory buffer and returns a null image at the first step that
 * fails.
 */
#include "ui/onboarding/NewsPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace norvex::ui::onboarding {

QImage DecodeNewsPicture(const std::vector<uint8_t>& Data) {
  QByteArray bytes(reinterpret_cast<const char*>(Data.data()), static_cast<qsizetype>(Data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  // Set before the read, because the side limit alone does not bound the bytes per pixel.
  reader.setAllocationLimit(kPictureAllocationLimitMB);
  const QSize size = reader.size();
  // The header's size decides before any pixel is decoded.
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
    return {};
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

}  // namespace norvex::ui::onboarding
