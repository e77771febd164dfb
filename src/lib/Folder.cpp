/*
 * Finds the user's folders from environment variables with fixed fallbacks, and copies, moves,
 * measures, preallocates and locks files. Most failures are raised as EInOutError with the path
 * and system error code, while LockDirectory returns false and leaves the cause in errno.
 * Background allocations run FileAllocate on threads held by one process-wide TAllocationThreads
 * object, which joins them, and send their errors to the background exception handler.
 */
#include "lib/Folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lib/ExceptionHandler.h"
#include "lib/Types.h"

#ifndef NORVEX_VERSION
#define NORVEX_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

namespace norvex {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value gives the fallback, so a folder never depends on the current
  // directory through a variable.
  return value && *value && value[0] == '/' ? std::string(value) : fallback;
}

std::string Home() {
  return EnvOr("HOME", "/");
}

// A failed file-system call as the one I/O error type: "<what> <path>: <system text>".
void CheckFs(const std::error_code& ec, const std::string& what, const std::string& path) {
  if (ec) throw EInOutError(what + " " + path + ": " + ec.message(), path, ec.value());
}

// XDG user folders; the user-dirs file is not parsed, the usual English names serve.
std::string UserFolder(const char* env, const char* name) {
  return EnvOr(env, (fs::path(Home()) / name).string());
}

}  // namespace

std::string TFolder::Combine(const std::string& path, const std::string& fileName) {
  // The system calls end a path at the first zero byte, so a name holding one would silently mean
  // another, shorter path.
  Require(fileName.find('\0') == std::string::npos && path.find('\0') == std::string::npos,
          "invalid path");
  // An absolute fileName replaces path altogether: "/a" with "/b" gives "/b", and "/a" with "b"
  // gives "/a/b".
  return (fs::path(path) / fileName).string();
}

std::string TFolder::GetAppPath() {
  std::error_code ec;
  // A link that cannot be read gives an empty string, not an exception.
  return fs::read_symlink("/proc/self/exe", ec).string();
}

std::string TFolder::GetDataPath(const std::string&) {
  const std::string base = EnvOr("XDG_DATA_HOME", (fs::path(Home()) / ".local" / "share").string());
  return (fs::path(base) / kApplicationId).string();
}

std::string TFolder::GetShareDataPath() {
  return GetSharedDownloadsPath();
}
std::string TFolder::GetLibraryPath() {
  return EnvOr("XDG_CONFIG_HOME", (fs::path(Home()) / ".config").string());
}
// The user's own program folder, where the install screen puts the program.
std::string TFolder::GetProgramsPath() {
  return (fs::path(Home()) / ".local" / "bin").string();
}
std::string TFolder::GetTempPath() {
  return EnvOr("TMPDIR", "/tmp");
}
std::string TFolder::GetHomePath() {
  return Home();
}
std::string TFolder::GetSharedHomePath() {
  return Home();
}
std::string TFolder::GetDocumentsPath() {
  return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}
std::string TFolder::GetSharedDocumentsPath() {
  return GetDocumentsPath();
}
std::string TFolder::GetPicturesPath() {
  return UserFolder("XDG_PICTURES_DIR", "Pictures");
}
std::string TFolder::GetSharedPicturesPath() {
  return GetPicturesPath();
}
std::string TFolder::GetDownloadsPath() {
  return UserFolder("XDG_DOWNLOAD_DIR", "Downloads");
}
std::string TFolder::GetSharedDownloadsPath() {
  return GetDownloadsPath();
}

void TFolder::GetPermissionsHomePath(const PathProc& proc) {
  proc(GetSharedHomePath());
}
void TFolder::GetPermissionsDocumentsPath(const PathProc& proc) {
  proc(GetSharedDocumentsPath());
}
void TFolder::GetPermissionsPicturesPath(const PathProc& proc) {
  proc(GetSharedPicturesPath());
}
void TFolder::GetPermissionsDownloadsPath(const PathProc& proc) {
  proc(GetSharedDownloadsPath());
}

void TFolder::CopyExecutableFile(const std::string& sourceFileName,
                                 const std::string& destFileName) {
  std::error_code ec;
  // With no copy option set, an existing destination is an error, unlike in CopyFile, which
  // overwrites it.
  fs::copy_file(sourceFileName, destFileName, fs::copy_options::none, ec);
  CheckFs(ec, "copy to " + destFileName + " from", sourceFileName);
  const fs::perms perms = fs::status(sourceFileName, ec).permissions();
  CheckFs(ec, "stat", sourceFileName);
  // Gives the copy the source's permission bits, execute bits included, so that it can be started.
  fs::permissions(destFileName, perms, fs::perm_options::replace, ec);
  CheckFs(ec, "chmod", destFileName);
}

void TFolder::CopyFile(const std::string& sourceFileName, const std::string& destFileName) {
  std::error_code ec;
  fs::copy_file(sourceFileName, destFileName, fs::copy_options::overwrite_existing, ec);
  CheckFs(ec, "copy to " + destFileName + " from", sourceFileName);
}

void TFolder::MoveExists(const std::string& sourceDirectory, const std::string& destDirectory,
                         bool deleteSource) {
  std::error_code ec;
  const bool sourceThere = fs::is_directory(sourceDirectory, ec);
  // A missing source may also be reported through ec, but it just means there is nothing to move.
  // Other errors, such as denied access, are raised.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    CheckFs(ec, "stat", sourceDirectory);
  if (!sourceThere) return;
  const bool destThere = fs::exists(destDirectory, ec);
  CheckFs(ec, "stat", destDirectory);
  if (!destThere) {
    fs::rename(sourceDirectory, destDirectory, ec);
    // A rename cannot cross file systems, so the tree is copied instead, and the source is removed
    // only after the whole copy succeeded.
    if (ec == std::errc::cross_device_link) {
      ec.clear();
      fs::copy(sourceDirectory, destDirectory, fs::copy_options::recursive, ec);
      CheckFs(ec, "copy to " + destDirectory + " from", sourceDirectory);
      fs::remove_all(sourceDirectory, ec);
      CheckFs(ec, "remove", sourceDirectory);
    } else {
      CheckFs(ec, "move to " + destDirectory + " from", sourceDirectory);
    }
    return;
  }
  // An existing destination is left as it is and nothing is merged into it; the source is then
  // either dropped or kept, as the caller chose.
  if (deleteSource) {
    fs::remove_all(sourceDirectory, ec);
    CheckFs(ec, "remove", sourceDirectory);
  }
}

void TFolder::DeleteFile(const std::string& fileName) {
  std::error_code ec;
  // Removing a file that does not exist sets no error, so deleting twice is harmless.
  fs::remove(fileName, ec);
  CheckFs(ec, "delete", fileName);
}

std::string TFolder::GetValidFileName(const std::string& rawFileName) {
  std::string out;
  out.reserve(rawFileName.size());
  for (const char c : rawFileName) {
    // Bytes of UTF-8 characters are 0x80 and above; as a signed char they would be negative and
    // fall below 0x20, and so be dropped. "a/b~c" becomes "abc", and a name of dropped characters
    // only becomes empty.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '~') continue;
    out.push_back(c);
  }
  return out;
}

void RequestPermissionsExternalStorage(const std::function<void(bool)>& proc) {
  proc(true);
}
bool HasPermissionsExternalStorage() {
  return true;
}
std::string GetAppVersion() {
  return NORVEX_VERSION;
}

int64_t GetFreeSpaceKb(const std::string& path) {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) {
    const int error = errno;
    throw EInOutError(std::strerror(error), path, error);
  }
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The widening comes
  // before the product so that it is computed in 64 bits.
  const auto freeBytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  // Rounds up: 1025 free bytes count as 2 KB.
  return static_cast<int64_t>((freeBytes + 1023) / 1024);
}

int64_t FileGetSize(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 &&
      !(errno == EPERM && ::lstat(fileName.c_str(), &st) == 0)) {
    const int error = errno;
    throw EInOutError(std::string(std::strerror(error)) + "\r\n\r\n" + fileName, fileName, error);
  }
  return static_cast<int64_t>(st.st_size);
}

int64_t BytesToKb(int64_t size) {
  // Rounds down, but a file that is not empty counts as at least 1 KB: 500 gives 1, 1536 gives 1
  // and 2048 gives 2. Zero and negative sizes pass through unchanged.
  if (size <= 0) return size;
  return size / 1024 > 0 ? size / 1024 : 1;
}

int64_t FileGetSizeKb(const std::string& fileName) {
  return BytesToKb(FileGetSize(fileName));
}

void FileAllocate(const std::string& fileName, uint64_t sizeKb) {
  // Keeps the product sizeKb * 1024 below within a signed 64-bit offset.
  Require(sizeKb <= static_cast<uint64_t>(INT64_MAX) / 1024, "invalid file size");
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    throw EInOutError(std::strerror(error), fileName, error);
  }
  const auto target = static_cast<off_t>(sizeKb * 1024);
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  // A larger file is cut; a smaller one gets its blocks really allocated, not just a hole.
  if (!error && st.st_size > target && ::ftruncate(fd, target) != 0) error = errno;
  if (!error && st.st_size < target) {
    // posix_fallocate returns its error instead of setting errno. Starting at 0 also fills holes
    // in the part that exists, without changing its data.
    error = ::posix_fallocate(fd, 0, target);
    // Where the file system cannot reserve blocks, the file still gets its size, but without the
    // guarantee that the space is there.
    if (error == EOPNOTSUPP || error == EINVAL) error = ::ftruncate(fd, target) == 0 ? 0 : errno;
  }
  ::close(fd);
  if (error) throw EInOutError(std::strerror(error), fileName, error);
}

namespace {

// The allocation threads, owned so that each is joined: a finished one when the next starts,
// the rest by WaitFileAllocations or at process exit. FLock guards FThreads.
class TAllocationThreads {
 public:
  ~TAllocationThreads() { JoinAll(); }

  void Start(std::function<void()> work) {
    // Finished threads are gathered under the lock but joined after it is released.
    std::vector<std::thread> finished;
    {
      const std::lock_guard lock(FLock);
      for (auto it = FThreads.begin(); it != FThreads.end();) {
        if (it->Done->load()) {
          finished.push_back(std::move(it->Thread));
          it = FThreads.erase(it);
        } else {
          ++it;
        }
      }
      // Shared between the entry and the thread, because the entry can move or be erased while the
      // thread still has to set the flag.
      auto done = std::make_shared<std::atomic<bool>>(false);
      FThreads.push_back({std::thread([work = std::move(work), done] {
                            // An exception leaving work would terminate the process, so work has
                            // to catch its own.
                            work();
                            done->store(true);
                          }),
                          done});
    }
    for (std::thread& t : finished) t.join();
  }

  void JoinAll() {
    std::vector<TEntry> threads;
    {
      const std::lock_guard lock(FLock);
      // Taking the whole list lets the joins run without the lock; a thread whose handler calls
      // Start could otherwise block on it forever. Threads started after the swap are not waited
      // for here.
      threads.swap(FThreads);
    }
    // A handler that waits, or exits the process, runs on an allocation thread: that thread is
    // past its work and cannot join itself.
    for (TEntry& entry : threads) {
      if (entry.Thread.get_id() == std::this_thread::get_id())
        entry.Thread.detach();
      else
        entry.Thread.join();
    }
  }

 private:
  struct TEntry {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::mutex FLock;
  std::vector<TEntry> FThreads;
};

TAllocationThreads& AllocationThreads() {
  static TAllocationThreads threads;
  return threads;
}

}  // namespace

void FileAllocateAsync(const std::string& fileName, uint64_t sizeKb) {
  // Copies the name and size into the task, since the caller's string may be gone before the
  // thread runs.
  AllocationThreads().Start([fileName, sizeKb] {
    try {
      FileAllocate(fileName, sizeKb);
    } catch (const std::exception& e) {
      HandleBackgroundException(std::string(e.what()) + " " + fileName);
    }
  });
}

void WaitFileAllocations() {
  AllocationThreads().JoinAll();
}

bool LockDirectory(const std::string& path, int& handle) {
  handle = -1;
  const std::string lockFile = (fs::path(path) / kLockFileName).string();
  // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
  // the lock after this process has let go.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // LOCK_NB fails at once with EWOULDBLOCK when another descriptor holds the lock, even one opened
  // by this same process. The lock lasts as long as the descriptor stays open, so the caller must
  // keep handle.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;  // the caller tells "locked" from other causes by it
    ::close(fd);
    errno = error;
    return false;
  }
  handle = fd;
  return true;
}

void UnlockDirectory(int& handle) {
  if (handle < 0) return;
  ::flock(handle, LOCK_UN);
  ::close(handle);
  // Resetting the handle makes a second call do nothing, instead of closing a descriptor number
  // that may have been reused.
  handle = -1;
}

void CreateShortcut(const std::string&, bool) {}
bool RunUpdater(const std::string&, const std::string&) {
  return false;
}
void InitFolders() {}

}  // namespace norvex
