// What the storage screens compute apart from their widgets: sizes typed in MB, the usage
// figures and bar, the icons and titles by category, the file order and the search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"

namespace norvex::ui {

inline constexpr int64_t kKbPerMb = 1024;
// The transfer overlay's figure before the first report.
inline constexpr int64_t kTransferStartSize = 100;
// At least a tenth of the transfer ring shows as soon as parts move.
inline constexpr int64_t kTransferMinShareDivisor = 10;

// The registry has one drawing per category; the large ones fall back to it.
std::string DrawableIcon(const std::string& Style);

// The narrowest bar fill, so an empty storage still shows where the bar is.
inline constexpr int kMinBarWidth = 4;

// The size typed in MB as KiB, held within 0 and Limit: anything but digits reads as 0, a number
// too large for KiB reads as the limit.
int64_t SizeEntryKb(const std::string& Text, int64_t Limit);
// Used / Limit in percent with at most one decimal ("50%", "33.3%"); 0 % when Limit is not above 0.
std::string UsagePercentText(int64_t Used, int64_t Limit);
// Used / Limit, 0 when Limit is not above 0.
double UsageFraction(int64_t Used, int64_t Limit);
// The fill of a bar Track wide at Fraction: rounded, at least kMinBarWidth, at most Track.
int BarWidth(int Track, double Fraction);

enum class TFolderCategory { Images, Music, Video, Docs, Others };

// The row icon of a file, from its extension ("imagefile", "videofile", "docfile", "musicfile",
// "otherfile").
std::string FileIconStyle(const std::string& FileName);
std::string FolderIconStyle(TFolderCategory Category);
queries::TFileCategory FolderFileCategory(TFolderCategory Category);
// The folder title's text id of a file category (anything unknown counts as "Files").
int32_t FolderTitleText(queries::TFileCategory Category);
// The large icon of a category on the upload and file screens.
std::string LargeIconStyle(queries::TFileCategory Category);

// Positions of Files ordered by name, code unit by code unit (capitals before small letters).
std::vector<size_t> GetSortArray(const std::vector<queries::TFileItem>& Files);
// Whether Name holds Search regardless of case; an empty search lets everything through.
bool MatchesSearch(const std::string& Name, const std::string& Search);

// Deletes Path when it is the very entry Expected names: the same name in the same folder and a
// regular file, not a link. The entry is checked and removed through the opened folder, so a
// folder swapped in between cannot redirect the delete. Returns whether it was deleted.
bool RemoveLocalCopy(const std::string& Path, const std::string& Expected);

}  // namespace norvex::ui
