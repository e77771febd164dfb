// The file operations of the ledger's files behind one seam, so a test can fail the n-th write,
// sync, rename or allocation, or drop everything that was never synced (a power loss), without
// forking or kernel limits. Calls behave like the system calls they stand for: -1 (or an error
// number where the system call returns one) with errno set.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace norvex {

class TFileEnv {
 public:
  virtual ~TFileEnv() = default;

  virtual int Open(const std::string& Path, int Flags, mode_t Mode);
  virtual int Close(int Fd);
  virtual ssize_t Read(int Fd, void* Buffer, size_t Size);
  virtual ssize_t PRead(int Fd, void* Buffer, size_t Size, off_t Offset);
  virtual ssize_t Write(int Fd, const void* Bytes, size_t Size);
  virtual ssize_t PWrite(int Fd, const void* Bytes, size_t Size, off_t Offset);
  virtual int Truncate(int Fd, off_t Size);
  // fsync: the file's data and size reach the disk (its name needs SyncFolder).
  virtual int Sync(int Fd);
  // fdatasync: the file's data and size reach the disk, not its times; enough for a ledger file.
  virtual int DataSync(int Fd);
  // posix_fallocate: returns the error number (0 on success), errno untouched.
  virtual int Allocate(int Fd, off_t Offset, off_t Size);
  virtual int Rename(const std::string& From, const std::string& To);
  // rename that fails with EEXIST instead of replacing To; EINVAL, ENOSYS or EOPNOTSUPP where the
  // file system refuses it (MoveNoReplace then moves another way).
  virtual int RenameNoReplace(const std::string& From, const std::string& To);
  // link: a second name for From; EEXIST when To is taken.
  virtual int Link(const std::string& From, const std::string& To);
  virtual int Remove(const std::string& Path);
  // fsync of the folder: the names created, renamed or removed in it reach the disk.
  virtual int SyncFolder(const std::string& Folder);
  // syncfs: everything written to the file system that holds the folder reaches the disk.
  virtual int SyncFs(const std::string& Folder);
  // The names inside the folder ("." and ".." left out); -1 when it cannot be read.
  virtual int List(const std::string& Folder, std::vector<std::string>& Names);
};

// link then unlink: To is never replaced (EEXIST), From stays when the link fails.
int MoveByLink(const std::string& From, const std::string& To);
// Moves From to To without ever replacing To (EEXIST): the no-replace rename, else MoveByLink;
// where the file system has neither, a rename after a look, for a folder nobody else writes to.
int MoveNoReplace(const std::string& From, const std::string& To);

// The file layer in use: the system's unless a test installed its own.
TFileEnv& FileEnv();
// Installs Env for the whole process; nullptr puts the system's back. Only while no file is
// open through the previous one.
void SetFileEnv(TFileEnv* Env);

}  // namespace norvex
