/*
 * Writes files into folders kept to the current user, sweeps up what earlier runs left there, and
 * recognises files that the desktop might run. Both writers go through WriteNew: bytes go into a
 * hidden part file, which gets its visible name only when complete. PrivateTempFolder makes one
 * folder per process and sweeps old ones before the first; PreviewFolder lies inside it. The sweep
 * finds its targets by the same name prefixes that the writers use.
 */
#include "ui/util/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "lib/FileEnv.h"
#include "lib/Types.h"

namespace norvex::ui {

namespace {

// How many " (n)" names are tried before giving up.
constexpr int kMaxNameTries = 1000;
constexpr std::size_t kCopyChunk = 64 * 1024;
// MakePrivateFolder names folders with this and SweepPreviewLeftovers looks for it; after a
// change, folders under the old prefix would no longer be swept.
constexpr std::string_view kPrivateFolderPrefix = "norvex-";
// The leading dot hides unfinished files, and the sweep tells them by this prefix from files that
// have their final name.
constexpr std::string_view kPartPrefix = ".part-";
// How far into a file the desktop looks for a launcher's section header.
constexpr std::size_t kSniffBytes = 256;
// "[Desktop Action" has no closing bracket because the action's own name follows it in the header.
constexpr std::string_view kLauncherMarks[] = {"[Desktop Entry]", "[Desktop Action",
                                               "[KDE Desktop Entry]"};

// lstat looks at the name itself, so a link whose target is gone still counts as taken.
bool Exists(const std::string& Path) {
  struct stat st {};
  return ::lstat(Path.c_str(), &st) == 0;
}

// Cuts Text to at most Max bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& Text, std::size_t Max) {
  if (Text.size() <= Max) return Text;
  // Text[end] is the first byte to be cut; while it is a continuation byte, the cut moves back to
  // the start of its character. "aé" is three bytes, and with Max 2 it becomes "a".
  std::size_t end = Max;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end);
}

std::pair<std::string, std::string> SplitExtension(const std::string& Name) {
  // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz". A name whose only dot
  // leads it has no extension.
  const auto dot = Name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {Name, {}};
  return {Name.substr(0, dot), Name.substr(dot)};
}

// The first try is the plain name, so numbers begin at 2: "photo.png", then "photo (2).png".
std::string NumberedName(const std::string& Base, int N) {
  const auto [stem, ext] = SplitExtension(Base);
  return N == 1 ? Base : stem + " (" + std::to_string(N) + ")" + ext;
}

// Moves Part under the first free " (n)" name; a name taken between the look and the move is
// never replaced, the next one is tried.
std::string MoveToFreeName(const std::string& Part, const std::string& Folder,
                           const std::string& Base) {
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string path = Folder + "/" + NumberedName(Base, n);
    // Just spares a pointless move; whether a name is really free is decided by the move below.
    if (Exists(path)) continue;
    if (MoveNoReplace(Part, path) == 0) return path;
    // Only a taken name is worth another try; any other failure would meet the next name as well.
    if (errno != EEXIST) throw EInOutError(std::strerror(errno), path, errno);
  }
  throw EInOutError("No free file name", Folder + "/" + Base, EEXIST);
}

// Writes through the file layer into a hidden 0600 file and moves it under the free name; a
// failure removes what was written.
template <class TFill>
std::string WriteNew(const std::string& Folder, const std::string& Name, TFill Fill) {
  // Used in error messages alone: the final name may carry a number, and a random part name would
  // tell the user nothing.
  const std::string target = Folder + "/" + SafeBaseName(Name, "file");
  std::string part = Folder + "/" + std::string(kPartPrefix) + "XXXXXX";
  // mkstemp fills in the X's in place and creates the file in one step. Its descriptor is closed
  // at once because the writing goes through the file layer.
  const int made = ::mkstemp(part.data());
  if (made < 0) throw EInOutError(std::strerror(errno), part, errno);
  ::close(made);
  TFileEnv& env = FileEnv();
  // Without O_CREAT the flags ask for the file just made and not a new one, and O_NOFOLLOW refuses
  // a link put in its place.
  const int fd = env.Open(part, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Saved first, since the removal may change errno.
    const int error = errno;
    env.Remove(part);
    throw EInOutError(std::strerror(error), part, error);
  }
  try {
    // Fill receives a function to call with each block, so bytes in memory and a file read in
    // chunks share this code.
    Fill([&](const uint8_t* Bytes, std::size_t Size) {
      while (Size > 0) {
        // A write may take fewer bytes than asked: if 40000 of 65536 go through, the loop comes
        // back for the other 25536.
        const ssize_t n = env.Write(fd, Bytes, Size);
        if (n < 0) {
          if (errno == EINTR) continue;
          throw EInOutError(std::strerror(errno), target, errno);
        }
        Bytes += n;
        Size -= static_cast<std::size_t>(n);
      }
    });
    if (env.Close(fd) != 0) throw EInOutError(std::strerror(errno), target, errno);
  } catch (...) {
    env.Close(fd);
    env.Remove(part);
    throw;
  }
  try {
    // Runs after the file is closed, so on failure there is only the part file to remove.
    return MoveToFreeName(part, Folder, SafeBaseName(Name, "file"));
  } catch (...) {
    env.Remove(part);
    throw;
  }
}

}  // namespace

// mkdtemp replaces the X's in the pattern itself, which is why that string is returned.
std::string MakePrivateFolder(const std::string& Parent) {
  std::string pattern = Parent + "/" + std::string(kPrivateFolderPrefix) + "XXXXXX";
  if (!::mkdtemp(pattern.data())) throw EInOutError(std::strerror(errno), Parent, errno);
  ::chmod(pattern.c_str(), 0700);
  return pattern;
}

// The lock covers both the test and the making, so threads calling together get the same folder.
// It is held during the sweep too, so the sweep must not call back into this function.
std::string PrivateTempFolder() {
  static std::mutex lock;
  static std::string folder;
  std::lock_guard guard(lock);
  struct stat st {};
  // Made again when something removed it meanwhile; never taken over from someone else.
  if (folder.empty() || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    const std::string parent = QDir::tempPath().toStdString();
    // Done only while no folder has been made yet; making one again later doesn't repeat the
    // sweep.
    if (folder.empty()) SweepPreviewLeftovers(parent, kPreviewLeftoverAge);
    folder = MakePrivateFolder(parent);
  }
  return folder;
}

std::string PreviewFolder() {
  const std::string folder = PrivateTempFolder() + "/" + std::string(kPreviewFolderName);
  // No look beforehand: mkdir either makes the folder or reports EEXIST, which is fine if the test
  // below finds a real folder.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw EInOutError(std::strerror(errno), folder, errno);
  struct stat st {};
  // lstat does not follow links, so a link with this name is refused even when it leads to a
  // folder.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw EInOutError("Not a folder", folder, ENOTDIR);
  return folder;
}

// Removes a file only when the folder directly above it has the preview folder's name; any other
// path is ignored without an error. That folder must itself follow a slash, so a bare
// "folder/file" is ignored as well.
void RemovePreviewFile(const std::string& Path) {
  const auto slash = Path.find_last_of('/');
  if (slash == std::string::npos) return;
  const std::string_view folder(Path.data(), slash);
  const auto parentSlash = folder.find_last_of('/');
  if (parentSlash == std::string_view::npos || folder.substr(parentSlash + 1) != kPreviewFolderName)
    return;
  FileEnv().Remove(Path);
}

namespace {

bool OwnedByUs(const struct stat& St) {
  return St.st_uid == ::geteuid();
}

// Age is counted from the last modification; a time in the future gives a negative age, which
// isn't old for a MinAge of zero or more.
bool OlderThan(const struct stat& St, std::chrono::seconds MinAge) {
  return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(St.st_mtime) >=
         MinAge;
}

// Removes the regular files of ours in Folder that Take picks and that are older than MinAge;
// returns how many names are left in it.
template <class TTake>
std::size_t SweepOldFiles(const std::string& Folder, std::chrono::seconds MinAge, TTake Take) {
  TFileEnv& env = FileEnv();
  std::vector<std::string> files;
  // An unreadable folder reports one name left, because 0 would tell the caller that it may be
  // removed.
  if (env.List(Folder, files) != 0) return 1;
  // Counts down only on a successful removal, so names that are skipped or fail to go keep the
  // result above 0.
  std::size_t left = files.size();
  for (const std::string& file : files) {
    if (!Take(file)) continue;
    const std::string path = Folder + "/" + file;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !OwnedByUs(st) ||
        !OlderThan(st, MinAge))
      continue;
    if (env.Remove(path) == 0) --left;
  }
  return left;
}

}  // namespace

// Looks at each folder with the private prefix that is ours and closed to group and others. The
// preview folder inside is emptied of all old files first, since it would otherwise count as a
// name left in the outer one; there only part files are taken. rmdir refuses a folder that isn't
// empty, so a file added after the listing survives.
void SweepPreviewLeftovers(const std::string& Parent, std::chrono::seconds MinAge) {
  std::vector<std::string> names;
  if (FileEnv().List(Parent, names) != 0) return;
  const auto isPart = [](const std::string& Name) { return Name.starts_with(kPartPrefix); };
  for (const std::string& name : names) {
    if (!name.starts_with(kPrivateFolderPrefix)) continue;
    const std::string folder = Parent + "/" + name;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !OwnedByUs(st) ||
        (st.st_mode & 077) != 0)
      continue;
    // Judged before the removals below change its time.
    const bool folderOld = OlderThan(st, MinAge);
    const std::string previews = folder + "/" + std::string(kPreviewFolderName);
    struct stat previewsSt {};
    if (::lstat(previews.c_str(), &previewsSt) == 0 && S_ISDIR(previewsSt.st_mode) &&
        OwnedByUs(previewsSt) &&
        SweepOldFiles(previews, MinAge, [](const std::string&) { return true; }) == 0)
      ::rmdir(previews.c_str());
    // Only a folder nobody wrote to lately goes: another run may be about to write into it.
    if (SweepOldFiles(folder, MinAge, isPart) == 0 && folderOld) ::rmdir(folder.c_str());
  }
}

std::string SafeBaseName(const std::string& Name, const std::string& Fallback) {
  // Without a NUL, find returns npos and the whole name is kept.
  std::string base = Name.substr(0, Name.find('\0'));
  // Both kinds of slash count, so "C:\docs\a.txt" gives "a.txt"; a name ending in a slash leaves
  // nothing and gets the Fallback.
  const auto slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  // Control characters go before the leading dots are stripped; the other way round, one in front
  // of a dot would shield it and leave a hidden name.
  base.erase(std::remove_if(base.begin(), base.end(),
                            [](char C) {
                              const auto c = static_cast<unsigned char>(C);
                              return c < 0x20 || c == 0x7F;
                            }),
             base.end());
  while (!base.empty() && (base.front() == '.' || base.front() == ' ')) base.erase(0, 1);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base.empty()) return Fallback;
  if (base.size() > kMaxBaseName) {
    auto [stem, ext] = SplitExtension(base);
    // An extension over a quarter of the limit is dropped, which leaves most of the room to the
    // stem and keeps the subtraction below from going under zero.
    if (ext.size() > kMaxBaseName / 4) ext.clear();
    stem = CutUtf8(stem, kMaxBaseName - ext.size());
    // Nothing but broken UTF-8 cut away: the extension alone would name a hidden file.
    if (stem.empty()) stem = Fallback;
    base = stem + ext;
  }
  return base;
}

// Empty Bytes make no write at all and still give a file, of length zero.
std::string WritePrivateFile(const std::string& Folder, const std::string& Name,
                             std::span<const uint8_t> Bytes) {
  return WriteNew(Folder, Name, [&](auto Put) { Put(Bytes.data(), Bytes.size()); });
}

std::string CopyToPrivateFile(const std::string& Source, const std::string& Folder,
                              const std::string& Name) {
  // The source is opened before anything is created, so one that can't be opened leaves no trace
  // in Folder.
  const int in = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw EInOutError(std::strerror(errno), Source, errno);
  try {
    std::string path = WriteNew(Folder, Name, [&](auto Put) {
      std::vector<uint8_t> buffer(kCopyChunk);
      for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
          if (errno == EINTR) continue;
          throw EInOutError(std::strerror(errno), Source, errno);
        }
        // Zero means the end of the source; a short read is simply passed on at its own length.
        if (n == 0) break;
        Put(buffer.data(), static_cast<std::size_t>(n));
      }
    });
    ::close(in);
    return path;
  } catch (...) {
    ::close(in);
    throw;
  }
}

// Three tests in turn, from cheap to costly: the extension, the execute bits, then the first
// bytes. One hit is enough.
bool IsLauncherFile(const std::string& Path) {
  static constexpr std::array kRunnable = {
      ".desktop", ".sh",  ".bash", ".zsh", ".csh", ".run", ".bin", ".appimage", ".command",   ".py",
      ".pl",      ".jar", ".exe",  ".bat", ".cmd", ".msi", ".deb", ".rpm",      ".flatpakref"};
  // Cut to the last path component, so a dot in a folder's name isn't taken for an extension:
  // "/a.sh/readme" has none.
  std::string lower =
      Path.substr(Path.find_last_of('/') == std::string::npos ? 0 : Path.find_last_of('/') + 1);
  // Lowers ASCII letters by hand, so the result doesn't depend on the locale.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
  });
  const auto dot = lower.rfind('.');
  if (dot != std::string::npos &&
      std::find(kRunnable.begin(), kRunnable.end(), lower.substr(dot)) != kRunnable.end())
    return true;
  struct stat st {};
  // stat follows links, so the target's mode counts, and an execute bit for owner, group or others
  // is enough.
  if (::stat(Path.c_str(), &st) == 0 && (st.st_mode & 0111) != 0) return true;
  // "#!" scripts, ELF and Windows programs and launchers whatever their name: the desktop
  // recognises them by their first bytes when the name tells it nothing.
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that can't be opened, like an empty one further down, counts as no launcher.
  if (fd < 0) return false;
  std::array<char, kSniffBytes> head{};
  const ssize_t n = ::read(fd, head.data(), head.size());
  ::close(fd);
  if (n <= 0) return false;
  // The view ends at the bytes really read, so the unused rest of the buffer isn't searched.
  const std::string_view start(head.data(), static_cast<std::size_t>(n));
  if (start.starts_with("#!") ||
      start.starts_with("\x7f"
                        "ELF") ||
      start.starts_with("MZ"))
    return true;
  // Searched for anywhere in these bytes, since comments or blank lines may stand before the
  // section header.
  return std::any_of(std::begin(kLauncherMarks), std::end(kLauncherMarks),
                     [&](std::string_view Mark) { return start.find(Mark) != start.npos; });
}

}  // namespace norvex::ui
