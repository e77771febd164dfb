/*
 * Passes file operations to the system calls through a replaceable object, and builds moves that
 * do not overwrite on top of it. Code reaches the current object through FileEnv(), which reads an
 * atomic pointer that SetFileEnv changes. MoveNoReplace tries its methods from strongest to
 * weakest and uses errno to decide whether the next one may be tried, so errno must survive each
 * failed step.
 */
#include "lib/FileEnv.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace norvex {

int TFileEnv::Open(const std::string& Path, int Flags, mode_t Mode) {
  int fd;
  // An open interrupted by a signal is simply repeated. Read and Write below do not repeat, so
  // their callers handle EINTR and short counts.
  do {
    fd = ::open(Path.c_str(), Flags, Mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int TFileEnv::Close(int Fd) {
  return ::close(Fd);
}

ssize_t TFileEnv::Read(int Fd, void* Buffer, size_t Size) {
  return ::read(Fd, Buffer, Size);
}

ssize_t TFileEnv::PRead(int Fd, void* Buffer, size_t Size, off_t Offset) {
  return ::pread(Fd, Buffer, Size, Offset);
}

ssize_t TFileEnv::Write(int Fd, const void* Bytes, size_t Size) {
  return ::write(Fd, Bytes, Size);
}

ssize_t TFileEnv::PWrite(int Fd, const void* Bytes, size_t Size, off_t Offset) {
  return ::pwrite(Fd, Bytes, Size, Offset);
}

int TFileEnv::Truncate(int Fd, off_t Size) {
  return ::ftruncate(Fd, Size);
}

int TFileEnv::Sync(int Fd) {
  return ::fsync(Fd);
}

int TFileEnv::Allocate(int Fd, off_t Offset, off_t Size) {
  return ::posix_fallocate(Fd, Offset, Size);
}

int TFileEnv::Rename(const std::string& From, const std::string& To) {
  return ::rename(From.c_str(), To.c_str());
}

int TFileEnv::RenameNoReplace(const std::string& From, const std::string& To) {
  return ::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE);
}

int TFileEnv::Link(const std::string& From, const std::string& To) {
  return ::link(From.c_str(), To.c_str());
}

int MoveByLink(const std::string& From, const std::string& To) {
  TFileEnv& env = FileEnv();
  // The errno of the failed link is left for MoveNoReplace to examine.
  if (env.Link(From, To) != 0) return -1;
  // Both names are the same file now: a failed unlink leaves a second name, never lost data.
  env.Remove(From);
  return 0;
}

namespace {

bool NoReplaceRenameRefused(int Error) {
  // These errors mean that the kernel or file system lacks the operation. Others, such as EEXIST,
  // are real answers and end the move.
  return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP;
}

bool HardLinkRefused(int Error) {
  return Error == EPERM || Error == ENOSYS || Error == EOPNOTSUPP;
}

}  // namespace

int MoveNoReplace(const std::string& From, const std::string& To) {
  TFileEnv& env = FileEnv();
  if (env.RenameNoReplace(From, To) == 0) return 0;
  if (!NoReplaceRenameRefused(errno)) return -1;
  if (MoveByLink(From, To) == 0) return 0;
  if (!HardLinkRefused(errno)) return -1;
  // No hard links there either (FAT, some FUSE mounts): the move must still work.
  if (::access(To.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  // Only ENOENT lets the move go on; after another error, such as EACCES, it is unknown whether To
  // exists, and a plain rename could replace it.
  if (errno != ENOENT) return -1;
  return env.Rename(From, To);
}

int TFileEnv::Remove(const std::string& Path) {
  return ::unlink(Path.c_str());
}

int TFileEnv::DataSync(int Fd) {
  return ::fdatasync(Fd);
}

int TFileEnv::SyncFolder(const std::string& Folder) {
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  // close may change errno, so the result of the sync is kept across it.
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

int TFileEnv::SyncFs(const std::string& Folder) {
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::syncfs(fd);
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

int TFileEnv::List(const std::string& Folder, std::vector<std::string>& Names) {
  Names.clear();
  DIR* dir = ::opendir(Folder.c_str());
  if (dir == nullptr) return -1;
  // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
  // the two apart. Names read before an error stay in the list.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") Names.push_back(name);
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0 ? 0 : -1;
}

namespace {

TFileEnv gSystemEnv;
std::atomic<TFileEnv*> gEnv{&gSystemEnv};

}  // namespace

TFileEnv& FileEnv() {
  return *gEnv.load(std::memory_order_acquire);
}

void SetFileEnv(TFileEnv* Env) {
  // The pointer is stored without taking ownership, so Env must outlive its use. Release here
  // pairs with acquire in FileEnv, so a thread that sees the new pointer also sees the object
  // fully built.
  gEnv.store(Env != nullptr ? Env : &gSystemEnv, std::memory_order_release);
}

}  // namespace norvex
