// Pictures, colours and texts shared by the screens.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <cstdint>
#include <string>

namespace norvex::ui {

// Limits for pictures from outside (downloads, files the user picks): a larger or non-raster
// file is refused before it is decoded.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kMaxPictureMiB = 64;

// Loads the file into Bitmap only when it is a raster picture whose size reads as positive and
// within the limits; otherwise returns false and leaves Bitmap as it was.
bool TryLoadBitmap(const std::string& FileName, QImage& Bitmap);
// The same limits for a picture held in memory (a download's body).
bool TryDecodeBitmap(const std::string& Data, QImage& Bitmap);
// Dest := the centred part of Source with Target's aspect ratio. An empty Source or Target
// leaves Dest as it was.
void CropBitmapToAspect(const QImage& Source, QImage& Dest, const QRectF& Target);
// Dest := the part of Source inside Rect, as a picture of Rect's rounded size.
void CopyBitmapRect(const QImage& Source, QImage& Dest, const QRectF& Rect);
// A picture of min(MaxWidth, width) x min(MaxHeight, height) showing Source's centred part
// with that aspect ratio; an empty Source gives an empty picture of that size.
QImage CreateCroppedBitmap(const QImage& Source, int MaxWidth, int MaxHeight);
// Dest := Source scaled to ceil(Width) wide, keeping its aspect; an empty Source leaves Dest.
void AssignThumbnail(const QImage& Source, QImage& Dest, double Width);
// The ARGB colour with its alpha replaced by trunc(Opacity * 255).
uint32_t ColorWithAlpha(uint32_t Color, float Opacity);
// Shortens Text in its middle ("head...tail") to the longest form that fits MaxWidth in Font;
// when none fits, HeadLen characters, "..." and TailLen characters.
std::string TruncateMiddle(const std::string& Text, const QFont& Font, int HeadLen, int TailLen,
                           double MaxWidth);

}  // namespace norvex::ui
