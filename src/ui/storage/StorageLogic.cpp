/*
 * Works out figures, icon names and orders for the storage screens, keeping no state between
 * calls. UsageFraction feeds UsagePercentText, while BarWidth takes a ready fraction and holds it
 * within the bar. The category functions give a general value for anything they do not know, so
 * they need no error path. RemoveLocalCopy is the only function that changes the disk, and it
 * returns false as soon as one check fails.
 */
#include "ui/storage/StorageLogic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <string_view>

#include "lib/NumberFormat.h"
#include "text/TextLanguage.h"

namespace norvex::ui {

namespace {

constexpr int kPercentDigits = 1;

// Changes only A to Z, so the bytes of other UTF-8 letters stay intact and the locale plays no
// part.
std::string LowerAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// Owns one descriptor and closes it at the end of the scope; a negative one marks a failed open.
// Copying is deleted because two owners would close the same descriptor twice.
struct TFileHandle {
  explicit TFileHandle(int Handle) : Fd(Handle) {}
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() {
    if (Fd >= 0) ::close(Fd);
  }
  int Fd;
};

}  // namespace

// A negative limit counts as 0. "5" gives 5120, or 4096 under a limit of 4096; "5 MB" gives 0
// because of the space.
int64_t SizeEntryKb(const std::string& Text, int64_t Limit) {
  const int64_t limit = std::max<int64_t>(Limit, 0);
  if (Text.empty()) return 0;
  int64_t mb = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return 0;
    // Past what KiB can hold the size is more than any limit.
    if (mb > (std::numeric_limits<int64_t>::max() / kKbPerMb - 9) / 10) return limit;
    // The check above keeps the new value within the int64 maximum divided by 1024, so the
    // multiplication after the loop cannot overflow.
    mb = mb * 10 + (c - '0');
  }
  return std::clamp<int64_t>(mb * kKbPerMb, 0, limit);
}

// Not capped: use above the limit gives more than 1.
double UsageFraction(int64_t Used, int64_t Limit) {
  if (Limit <= 0) return 0;
  return static_cast<double>(static_cast<long double>(Used) / static_cast<long double>(Limit));
}

std::string UsagePercentText(int64_t Used, int64_t Limit) {
  // 1 of 3 gives 33.33, scaled to 333.3, rounded to 333 and divided back to 33.3. The factor 10
  // belongs to the one digit of kPercentDigits.
  const long double percent = static_cast<long double>(UsageFraction(Used, Limit)) * 100;
  // "0.#%" with the system's separator, as the sizes beside it.
  std::string text = FloatToStrDigits(std::round(percent * 10) / 10, kPercentDigits, '.');
  // The text is formatted with a known point first, so there is one fixed character to look for; a
  // whole number has none and stays as it is.
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, GetSystemDecimalSeparator());
  return text + "%";
}

// NaN and infinity count as empty. The fraction is capped before the cast to int. On a track of
// 200, 0.333 gives 67, while 0.001 rounds to 0 and is raised to 4.
int BarWidth(int Track, double Fraction) {
  if (!std::isfinite(Fraction) || Fraction < 0) Fraction = 0;
  const double width = std::round(static_cast<double>(Track) * std::min(Fraction, 1.0));
  return std::max(kMinBarWidth, static_cast<int>(width));
}

std::string FileIconStyle(const std::string& FileName) {
  const auto dot = FileName.rfind('.');
  if (dot == std::string::npos) return "otherfile";
  // The extension runs from the last dot and includes it, so "Photo.JPG" compares as ".jpg".
  const std::string ext = LowerAscii(FileName.substr(dot));
  const auto any = [&](std::initializer_list<const char*> List) {
    return std::any_of(List.begin(), List.end(), [&](const char* E) { return ext == E; });
  };
  if (any({".jpg", ".png", ".jpeg", ".webp"})) return "imagefile";
  if (any({".mp4", ".mpeg", ".avi"})) return "videofile";
  if (any({".txt", ".doc", ".docx", ".xls", ".xlsx"})) return "docfile";
  if (ext == ".mp3") return "musicfile";
  return "otherfile";
}

std::string FolderIconStyle(TFolderCategory Category) {
  switch (Category) {
    case TFolderCategory::Images:
      return "imagesfolder";
    case TFolderCategory::Music:
      return "musicfolder";
    case TFolderCategory::Video:
      return "videofolder";
    case TFolderCategory::Docs:
      return "docsfolder";
    case TFolderCategory::Others:
      break;
  }
  return "othersfolder";
}

// Others becomes FILE_CATEGORY_NONE, which FolderTitleText and LargeIconStyle then take through
// their default branch.
queries::TFileCategory FolderFileCategory(TFolderCategory Category) {
  switch (Category) {
    case TFolderCategory::Images:
      return queries::FILE_CATEGORY_IMAGE;
    case TFolderCategory::Music:
      return queries::FILE_CATEGORY_MUSIC;
    case TFolderCategory::Video:
      return queries::FILE_CATEGORY_VIDEO;
    case TFolderCategory::Docs:
      return queries::FILE_CATEGORY_DOC;
    case TFolderCategory::Others:
      break;
  }
  return queries::FILE_CATEGORY_NONE;
}

int32_t FolderTitleText(queries::TFileCategory Category) {
  switch (Category) {
    case queries::FILE_CATEGORY_IMAGE:
      return 673;
    case queries::FILE_CATEGORY_MUSIC:
      return 677;
    case queries::FILE_CATEGORY_VIDEO:
      return 676;
    case queries::FILE_CATEGORY_DOC:
      return 674;
    default:
      return 675;
  }
}

std::string LargeIconStyle(queries::TFileCategory Category) {
  switch (Category) {
    case queries::FILE_CATEGORY_IMAGE:
      return "imagefilelarge";
    case queries::FILE_CATEGORY_MUSIC:
      return "musicfilelarge";
    case queries::FILE_CATEGORY_VIDEO:
      return "videofilelarge";
    case queries::FILE_CATEGORY_DOC:
      return "docfilelarge";
    default:
      return "otherfilelarge";
  }
}

// Files itself is not moved. Names "b", "A", "a" give 1, 2, 0; equal names keep their given order.
std::vector<size_t> GetSortArray(const std::vector<queries::TFileItem>& Files) {
  std::vector<size_t> order(Files.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // UTF-8 bytes compare in code point order, as the names' code units do.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t A, size_t B) { return Files[A].FileName < Files[B].FileName; });
  return order;
}

bool MatchesSearch(const std::string& Name, const std::string& Search) {
  if (Search.empty()) return true;
  return QString::fromStdString(Name).contains(QString::fromStdString(Search), Qt::CaseInsensitive);
}

bool RemoveLocalCopy(const std::string& Path, const std::string& Expected) {
  namespace fs = std::filesystem;
  if (Path.empty() || Expected.empty()) return false;
  const fs::path path(Path);
  const fs::path expected(Expected);
  // Names compare as written: resolving the last one would let a link in the download folder
  // make the file it points at count as the copy.
  const std::string name = path.filename().string();
  // A path ending in a slash has an empty filename and is refused here.
  if (name.empty() || name == "." || name == ".." || name != expected.filename().string())
    return false;
  const auto openFolder = [](const fs::path& File) {
    // A bare file name has no parent path and is looked up in the current folder.
    const fs::path folder = File.parent_path().empty() ? fs::path(".") : File.parent_path();
    return TFileHandle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  };
  const TFileHandle folder = openFolder(path);
  const TFileHandle expectedFolder = openFolder(expected);
  if (folder.Fd < 0 || expectedFolder.Fd < 0) return false;
  struct stat a {};
  struct stat b {};
  if (::fstat(folder.Fd, &a) != 0 || ::fstat(expectedFolder.Fd, &b) != 0) return false;
  // Device and inode identify the folder, so two spellings of its path still match.
  if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
  struct stat entry {};
  if (::fstatat(folder.Fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(entry.st_mode)) return false;
  return ::unlinkat(folder.Fd, name.c_str(), 0) == 0;
}

// "docfilelarge" becomes "docfile"; a name without the ending comes back unchanged.
std::string DrawableIcon(const std::string& Style) {
  constexpr std::string_view kLarge = "large";
  if (Style.ends_with(kLarge)) return Style.substr(0, Style.size() - kLarge.size());
  return Style;
}

}  // namespace norvex::ui
