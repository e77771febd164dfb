// The application's folders and the file operations the rest of the system asks for.
//
// Folders follow the XDG conventions: the per-user data folder is $XDG_DATA_HOME (default
// ~/.local/share) joined with the application id; the data root of the networks is that folder
// joined with "networks" (built by the application core).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace norvex {

inline constexpr const char* kApplicationId = "norvex-wallet";

struct TFolder {
  static std::string Combine(const std::string& path, const std::string& fileName);
  static std::string GetAppPath();
  static std::string GetDataPath(const std::string& appName = {});
  static std::string GetShareDataPath();
  static std::string GetLibraryPath();
  static std::string GetProgramsPath();
  static std::string GetTempPath();
  static std::string GetHomePath();
  static std::string GetSharedHomePath();
  static std::string GetDocumentsPath();
  static std::string GetSharedDocumentsPath();
  static std::string GetPicturesPath();
  static std::string GetSharedPicturesPath();
  static std::string GetDownloadsPath();
  static std::string GetSharedDownloadsPath();

  // Desktop Linux has no storage permission to ask for: the procedure gets the shared folder.
  using PathProc = std::function<void(const std::string&)>;
  static void GetPermissionsHomePath(const PathProc& proc);
  static void GetPermissionsDocumentsPath(const PathProc& proc);
  static void GetPermissionsPicturesPath(const PathProc& proc);
  static void GetPermissionsDownloadsPath(const PathProc& proc);

  // Failures of the file operations below raise EInOutError with the path and the system's error.
  // Copies without overwriting (an existing destination raises), keeping the permission bits.
  static void CopyExecutableFile(const std::string& sourceFileName,
                                 const std::string& destFileName);
  static void CopyFile(const std::string& sourceFileName, const std::string& destFileName);
  // Missing source: nothing. Missing destination: the source folder moves there. Both there:
  // with deleteSource the source is removed, otherwise nothing. Never merges.
  static void MoveExists(const std::string& sourceDirectory, const std::string& destDirectory,
                         bool deleteSource);
  static void DeleteFile(const std::string& fileName);
  // Removes U+0000..U+001F, "/" and "~".
  static std::string GetValidFileName(const std::string& rawFileName);
};

void RequestPermissionsExternalStorage(const std::function<void(bool)>& proc);
bool HasPermissionsExternalStorage();
std::string GetAppVersion();

// Free space of the volume holding the path, in KiB rounded up; raises on failure.
int64_t GetFreeSpaceKb(const std::string& path);
// Size in bytes; raises "<reason>\r\n\r\n<file>" when the file cannot be read.
int64_t FileGetSize(const std::string& fileName);
int64_t BytesToKb(int64_t size);
int64_t FileGetSizeKb(const std::string& fileName);

// Gives the file the size (KiB) on a worker thread and returns at once; a failure reaches the
// process-wide exception handler with the file name appended. The threads are owned here and
// joined, never detached: a finished one when the next starts, the others at process exit.
void FileAllocateAsync(const std::string& fileName, uint64_t sizeKb);
// Waits for every allocation started so far (shutdown, tests).
void WaitFileAllocations();
// The same work on the calling thread (what the worker runs).
void FileAllocate(const std::string& fileName, uint64_t sizeKb);

// Locks the data folder against a second running instance (flock on a lock file inside it).
// False when another process holds it (errno EWOULDBLOCK) or the lock file cannot be opened
// (errno says why); the handle is -1 then.
bool LockDirectory(const std::string& path, int& handle);
void UnlockDirectory(int& handle);
inline constexpr const char* kLockFileName = ".lock";

// Hooks other platforms need; nothing to do here.
void CreateShortcut(const std::string& fileName, bool flag);
bool RunUpdater(const std::string& param1, const std::string& param2);
void InitFolders();

}  // namespace norvex
