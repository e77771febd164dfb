/*
 * Decodes outside pictures under size and format limits, crops and scales them, and shortens text
 * to a width. Both loaders differ only in where the bytes come from and share one reading routine
 * that checks the header before the pixels. The croppers share one fitting step that finds the
 * centred part to draw. Functions with an output picture assign it last, so an early return leaves
 * the caller's picture as it was.
 */
#include "ui/util/Graphics.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace norvex::ui {
namespace {

// Vector and container formats are no pictures from outside: only these are decoded.
bool IsRasterFormat(const QByteArray& Format) {
  static const char* const raster[] = {"png", "jpg", "jpeg", "bmp", "gif", "webp"};
  return std::any_of(std::begin(raster), std::end(raster),
                     [&](const char* f) { return Format == f; });
}

// The part of Inner's aspect that fits Outer, centred in it.
QRectF FitInto(const QRectF& Inner, const QRectF& Outer) {
  // An empty Inner has no aspect to keep, and the ratio below would divide by zero.
  if (Inner.width() <= 0 || Inner.height() <= 0) return Outer;
  // The smaller ratio makes both sides fit: 400x400 into 400x300 gives 0.75, so a 300x300 square.
  const double ratio = std::min(Outer.width() / Inner.width(), Outer.height() / Inner.height());
  QRectF r(0, 0, Inner.width() * ratio, Inner.height() * ratio);
  r.moveCenter(Outer.center());
  return r;
}

}  // namespace

namespace {

bool TryRead(QImageReader& reader, QImage& Bitmap) {
  // This is a static setting of QImageReader, so it holds for every reader in the process. A 4096
  // x 4096 picture at four bytes a pixel takes exactly the 64 MiB allowed.
  reader.setAllocationLimit(kMaxPictureMiB);
  if (!IsRasterFormat(reader.format())) return false;
  // The size is asked for before the pixels are decoded; a reader that can't tell it returns an
  // invalid size, which is refused too.
  const QSize size = reader.size();
  if (size.width() <= 0 || size.height() <= 0) return false;
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return false;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  Bitmap = std::move(image);
  return true;
}

}  // namespace

bool TryLoadBitmap(const std::string& FileName, QImage& Bitmap) {
  QImageReader reader(QString::fromStdString(FileName));
  // The content, not the file's extension, decides the format that TryRead compares with its list.
  reader.setDecideFormatFromContent(true);
  return TryRead(reader, Bitmap);
}

bool TryDecodeBitmap(const std::string& Data, QImage& Bitmap) {
  // Wraps the caller's bytes without copying, so Data must stay unchanged until the reading is
  // done.
  QByteArray bytes = QByteArray::fromRawData(Data.data(), static_cast<qsizetype>(Data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // The decoded picture must not share the caller's bytes.
  QImage image;
  if (!TryRead(reader, image)) return false;
  image.detach();
  Bitmap = std::move(image);
  return true;
}

void CopyBitmapRect(const QImage& Source, QImage& Dest, const QRectF& Rect) {
  const QSize size(qRound(Rect.width()), qRound(Rect.height()));
  if (size.isEmpty()) return;
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  // Where Rect reaches past Source nothing is drawn, and those pixels stay transparent.
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), Source, Rect);
  // The painter must let go of the picture before it is moved. As Dest is written last, it may be
  // the same object as Source.
  painter.end();
  Dest = std::move(out);
}

void CropBitmapToAspect(const QImage& Source, QImage& Dest, const QRectF& Target) {
  if (Source.isNull() || Target.width() <= 0 || Target.height() <= 0) return;
  const double w = Source.width();
  const double h = Source.height();
  // Source 400x300 with a square Target gives c as 400x400, which fits the area as 300x300
  // starting at x = 50. A Target larger than Source widens the area beyond the picture: 100x50
  // into 200x200 yields a 200x200 result with the picture unscaled in the middle.
  const QRectF c(0, 0, w, w * Target.height() / Target.width());
  const double dx = std::max(0.0, (Target.width() - w) / 2);
  const double dy = std::max(0.0, (Target.height() - h) / 2);
  const QRectF area = QRectF(0, 0, w, h).adjusted(-dx, -dy, dx, dy);
  CopyBitmapRect(Source, Dest, FitInto(c, area));
}

QImage CreateCroppedBitmap(const QImage& Source, int MaxWidth, int MaxHeight) {
  // A QImage copy is a shared snapshot: a thread refilling its own copy of the source cannot
  // change the pixels drawn here.
  const QImage source = Source;
  // Taking the smaller sides means the result never exceeds the source in either direction.
  const QSize size(std::min(MaxWidth, source.width()), std::min(MaxHeight, source.height()));
  if (size.width() <= 0 || size.height() <= 0) return QImage();
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  const QRectF bounds(0, 0, source.width(), source.height());
  QRectF part = bounds;
  // Gives the part the result's aspect at full source width. For a 400x300 source and a 200x100
  // result it is 400x200, so rows 50 to 250 are drawn.
  part.setHeight(double(size.height()) / size.width() * source.width());
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source, FitInto(part, bounds));
  return out;
}

void AssignThumbnail(const QImage& Source, QImage& Dest, double Width) {
  if (Source.isNull() || Source.width() <= 0 || Source.height() <= 0 || Width <= 0) return;
  const int w = int(std::ceil(Width));
  // The height follows from the unrounded Width and is rounded up by itself: 300x200 at 50.5
  // becomes 51x34.
  const int h = int(std::ceil(double(Source.height()) / Source.width() * Width));
  Dest = Source.scaled(w, std::max(1, h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

uint32_t ColorWithAlpha(uint32_t Color, float Opacity) {
  // Opacity 0.5 gives 127, so 0x00112233 becomes 0x7F112233; values outside 0 to 1 are clamped.
  const auto alpha = uint32_t(std::clamp(int(Opacity * 255), 0, 255));
  return (Color & 0x00FFFFFFu) | (alpha << 24);
}

std::string TruncateMiddle(const std::string& Text, const QFont& Font, int HeadLen, int TailLen,
                           double MaxWidth) {
  const QString text = QString::fromStdString(Text);
  const QFontMetricsF metrics(Font);
  if (metrics.horizontalAdvance(text) < MaxWidth) return Text;
  QString result = text;
  // Starts from the shortest form and gives back one character on each side per step until the
  // text no longer fits. Positions count UTF-16 units of the QString, not bytes of Text. When head
  // and tail already cover the text, the loop doesn't run and it is returned whole.
  int i = std::max(0, HeadLen);
  int j = int(text.size()) - std::max(0, TailLen);
  bool first = true;
  while (i < j) {
    const QString candidate = text.left(i) + QStringLiteral("...") + text.mid(j);
    const bool fits = metrics.horizontalAdvance(candidate) <= MaxWidth;
    // The first candidate is kept even if too wide, as nothing shorter is tried.
    if (first || fits) result = candidate;
    first = false;
    if (!fits) break;
    ++i;
    --j;
  }
  return result.toStdString();
}

}  // namespace norvex::ui
