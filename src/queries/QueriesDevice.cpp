/*
 * Lists the files below the application folder and then those below the data folder, each with its
 * size, time and type. Both paths are first brought to one form, because whether a file belongs to
 * the data folder is decided by comparing path text.
 */
#include "queries/QueriesDevice.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "lib/Folder.h"
#include "lib/Lookup.h"
#include "lib/Types.h"
#include "queries/ChainReads.h"

namespace norvex {

namespace fs = std::filesystem;
using queries::TLocalFile;
using queries::TLocalFileType;

namespace {

// The folder without a trailing separator (the root stays "/").
std::string Normal(const std::string& Path) {
  // This works on the text alone and does not follow links on disk: "a/./b/../c/" becomes "a/c/",
  // and the loop then removes the slash.
  std::string s = fs::path(Path).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Dir is Folder or lies below it, ignoring ASCII case.
bool IsInside(const std::string& Dir, const std::string& Folder) {
  // An empty Folder contains nothing, which is how the data listing skips no files.
  if (Folder.empty() || Dir.size() < Folder.size()) return false;
  if (!SameTextAscii(std::string_view(Dir).substr(0, Folder.size()), Folder)) return false;
  // The next character must be a separator, or "/app/data2" would count as inside "/app/data". The
  // root already ends in one, so it is a case of its own.
  return Dir.size() == Folder.size() || Folder == "/" || Dir[Folder.size()] == '/';
}

TDateTime CreationTime(const std::string& Path) {
  struct statx info {};
  if (::statx(AT_FDCWD, Path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
    throw EInOutError("cannot read the time of " + Path, Path, errno);
  // The mask tells which times the file system really supplied.
  const statx_timestamp t = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
  // A day has 86400e9 nanoseconds, so 500,000,000 of them add half a second as a fraction of a
  // day.
  return queries::UnixToLocalDateTime(TUnixTime{t.tv_sec}) + t.tv_nsec / 86400e9;
}

// Every regular file below Folder, in the order of the recursive listing, skipping those whose
// folder lies inside Skip.
void List(const std::string& Folder, const std::string& Skip, TLocalFileType Type,
          queries::TLocalFiles& Files) {
  try {
    for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string dir = entry.path().parent_path().string();
      if (IsInside(dir, Skip)) continue;
      // For Folder "/app" and a file in "/app/img", this leaves "/img", and the loop below makes
      // it "img".
      std::string relative = dir.substr(std::min(Folder.size(), dir.size()));
      while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
      TLocalFile file;
      file.FileName = TFolder::Combine(relative, entry.path().filename().string());
      file.FilePath = entry.path().string();
      file.FileSize = static_cast<int64_t>(entry.file_size());
      file.CreationTime = CreationTime(file.FilePath);
      file.FileType = Type;
      Files.push_back(std::move(file));
    }
  } catch (const fs::filesystem_error& e) {
    const std::string path = e.path1().empty() ? Folder : e.path1().string();
    throw EInOutError(e.what(), path, e.code().value());
  }
}

}  // namespace

queries::TLocalFiles TQueriesDevice::GetLocalFiles(const std::string& AppPath,
                                                   const std::string& DataPath) {
  const fs::path parent = fs::path(AppPath).parent_path();
  // A bare file name lies in the current folder.
  const std::string appFolder = parent.empty() ? std::string(".") : Normal(parent.string());
  const std::string dataFolder = Normal(DataPath);
  queries::TLocalFiles files;
  // Skipping the data folder here keeps its files from being listed twice. If the application
  // folder itself lies inside the data folder, its files appear only in the second listing, as
  // Data.
  List(appFolder, dataFolder, TLocalFileType::Application, files);
  List(dataFolder, {}, TLocalFileType::Data, files);
  return files;
}

}  // namespace norvex
