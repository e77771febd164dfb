/*
 * Guesses a file's type by looking its extension up in a fixed table, and finds the smallest and
 * largest byte of a buffer.
 */
#include "lib/FileType.h"

#include <algorithm>
#include <string>

#include "lib/Lookup.h"

namespace norvex {
namespace {

struct TExtensionType {
  std::string_view Extension;
  TFileType Type;
};

constexpr TExtensionType kExtensions[] = {
    {".jpg", ftImage}, {".png", ftImage}, {".jpeg", ftImage}, {".webp", ftImage}, {".gif", ftImage},
    {".mp4", ftVideo}, {".mov", ftVideo}, {".wma", ftVideo},  {".mpeg", ftVideo}, {".avi", ftVideo},
    {".mp3", ftMusic}, {".aac", ftMusic}, {".wav", ftMusic},  {".db", ftDoc},     {".docx", ftDoc},
    {".doc", ftDoc},   {".xls", ftDoc},   {".xlsx", ftDoc},   {".txt", ftDoc},    {".pas", ftDoc},
    {".pdf", ftDoc},
};

}  // namespace

TFileType GetFileType(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const size_t slash = fileName.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at 3,
  // so it has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
    return ftAny;
  // The dot is kept, as in the table: "x.tar.gz" looks up ".gz", which is not listed and gives
  // ftAny.
  const std::string_view extension = fileName.substr(dot);
  for (const TExtensionType& entry : kExtensions)
    if (SameTextAscii(extension, entry.Extension)) return entry.Type;
  return ftAny;
}

TBytesRange TBytesRange::Create(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  const auto [min, max] = std::minmax_element(bytes.begin(), bytes.end());
  return TBytesRange{*min, *max};
}

}  // namespace norvex
