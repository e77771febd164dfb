// A file layer for tests that fails chosen calls and simulates a crash or a power loss.
//
// While it lives it is the process's file layer. A fault fails the n-th write (pwrite, write,
// truncate), sync (fsync, fdatasync, folder sync, syncfs), rename, link or allocation counted from
// when it was armed, once or from then on. A crash fails every changing call from the n-th on, as
// if the process had died there: what was written stays (a kill keeps the page cache). A power loss
// drops in addition every byte and every new, renamed or removed name that was not synced.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "lib/FileEnv.h"

namespace norvex::test {

enum class TFaultOp { Write, Sync, Rename, Alloc, Link };

class TFaultFileEnv final : public TFileEnv {
 public:
  TFaultFileEnv() { SetFileEnv(this); }
  ~TFaultFileEnv() override { SetFileEnv(nullptr); }
  TFaultFileEnv(const TFaultFileEnv&) = delete;
  TFaultFileEnv& operator=(const TFaultFileEnv&) = delete;

  // The n-th call (from 1) of the kind from now on fails with Error; Permanent: every later one
  // as well.
  void FailAt(TFaultOp Op, int N, bool Permanent = false, int Error = EIO) {
    std::lock_guard lock(FMutex);
    FFault = TFault{Op, FCounts[Op] + N, Permanent, Error};
  }
  // The next N changing calls go through; every one after them fails with EIO.
  void CrashAfter(int N) {
    std::lock_guard lock(FMutex);
    FCrashAt = FChanges + N;
  }
  void CrashNow() { CrashAfter(0); }
  // No more faults or crash; what was not synced stays unsynced.
  void Heal() {
    std::lock_guard lock(FMutex);
    FFault.reset();
    FCrashAt.reset();
  }
  int Count(TFaultOp Op) const {
    std::lock_guard lock(FMutex);
    const auto it = FCounts.find(Op);
    return it == FCounts.end() ? 0 : it->second;
  }
  int Changes() const {
    std::lock_guard lock(FMutex);
    return FChanges;
  }
  int Injected() const {
    std::lock_guard lock(FMutex);
    return FInjected;
  }
  // The power loss: every file goes back to what was synced of it. Only once nothing is open.
  void DropUnsynced() {
    std::lock_guard lock(FMutex);
    for (const auto& [path, durable] : FShadow) {
      if (!durable) {
        ::unlink(path.c_str());
        continue;
      }
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(durable->data(), static_cast<std::streamsize>(durable->size()));
    }
    FShadow.clear();
    FSyncedNew.clear();
  }

  int Open(const std::string& Path, int Flags, mode_t Mode) override {
    std::lock_guard lock(FMutex);
    const bool creates = (Flags & O_CREAT) != 0 && !Exists(Path);
    const bool cuts = (Flags & O_TRUNC) != 0;
    if (creates || cuts) {
      if (Fails(std::nullopt)) return -1;
      Track(Path);
    }
    const int fd = TFileEnv::Open(Path, Flags, Mode);
    if (fd >= 0) FFds[fd] = Path;
    return fd;
  }
  int Close(int Fd) override {
    std::lock_guard lock(FMutex);
    FFds.erase(Fd);
    return TFileEnv::Close(Fd);
  }
  ssize_t Write(int Fd, const void* Bytes, size_t Size) override {
    std::lock_guard lock(FMutex);
    if (!Changing(Fd, TFaultOp::Write)) return -1;
    return TFileEnv::Write(Fd, Bytes, Size);
  }
  ssize_t PWrite(int Fd, const void* Bytes, size_t Size, off_t Offset) override {
    std::lock_guard lock(FMutex);
    if (!Changing(Fd, TFaultOp::Write)) return -1;
    return TFileEnv::PWrite(Fd, Bytes, Size, Offset);
  }
  int Truncate(int Fd, off_t Size) override {
    std::lock_guard lock(FMutex);
    if (!Changing(Fd, TFaultOp::Write)) return -1;
    return TFileEnv::Truncate(Fd, Size);
  }
  int Allocate(int Fd, off_t Offset, off_t Size) override {
    std::lock_guard lock(FMutex);
    if (!Changing(Fd, TFaultOp::Alloc)) return errno;
    return TFileEnv::Allocate(Fd, Offset, Size);
  }
  int Sync(int Fd) override {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Sync)) return -1;
    const int result = TFileEnv::Sync(Fd);
    const auto it = FFds.find(Fd);
    if (result == 0 && it != FFds.end()) Synced(it->second);
    return result;
  }
  int DataSync(int Fd) override {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Sync)) return -1;
    const int result = TFileEnv::DataSync(Fd);
    const auto it = FFds.find(Fd);
    if (result == 0 && it != FFds.end()) Synced(it->second);
    return result;
  }
  int Rename(const std::string& From, const std::string& To) override {
    return Move(From, To, false);
  }
  // Counted and failed as a rename; refused (EINVAL) as by a file system without it when asked.
  int RenameNoReplace(const std::string& From, const std::string& To) override {
    {
      std::lock_guard lock(FMutex);
      if (FRefuseNoReplace) {
        errno = EINVAL;
        return -1;
      }
    }
    return Move(From, To, true);
  }
  void RefuseNoReplace(bool Refuse) {
    std::lock_guard lock(FMutex);
    FRefuseNoReplace = Refuse;
  }
  int Link(const std::string& From, const std::string& To) override {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Link)) return -1;
    Track(To);
    return TFileEnv::Link(From, To);
  }
  int Move(const std::string& From, const std::string& To, bool NoReplace) {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Rename)) return -1;
    const bool synced = !FShadow.contains(From) || FSyncedNew.contains(From);
    Track(From);
    Track(To);
    const int result = NoReplace ? TFileEnv::RenameNoReplace(From, To) : TFileEnv::Rename(From, To);
    if (result == 0) {
      FSyncedNew.erase(From);
      if (synced)
        FSyncedNew.insert(To);
      else
        FSyncedNew.erase(To);
    }
    return result;
  }
  int Remove(const std::string& Path) override {
    std::lock_guard lock(FMutex);
    if (Fails(std::nullopt)) return -1;
    Track(Path);
    FSyncedNew.erase(Path);
    return TFileEnv::Remove(Path);
  }
  int SyncFolder(const std::string& Folder) override {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Sync)) return -1;
    const int result = TFileEnv::SyncFolder(Folder);
    if (result == 0) NamesSynced(Folder);
    return result;
  }
  int SyncFs(const std::string& Folder) override {
    std::lock_guard lock(FMutex);
    if (Fails(TFaultOp::Sync)) return -1;
    const int result = TFileEnv::SyncFs(Folder);
    if (result == 0) {
      FShadow.clear();
      FSyncedNew.clear();
    }
    return result;
  }

 private:
  struct TFault {
    TFaultOp Op;
    int At;
    bool Permanent;
    int Error;
  };

  static bool Exists(const std::string& Path) { return ::access(Path.c_str(), F_OK) == 0; }
  static std::string Folder(const std::string& Path) {
    return std::filesystem::path(Path).lexically_normal().parent_path().string();
  }
  static std::string Normal(const std::string& Folder) {
    auto path = std::filesystem::path(Folder).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path.string();
  }

  // Counts a changing call; false (errno set) when it is to fail.
  bool Fails(std::optional<TFaultOp> Op) {
    if (Op) ++FCounts[*Op];
    ++FChanges;
    int error = 0;
    if (FCrashAt && FChanges > *FCrashAt) error = EIO;
    if (Op && FFault && FFault->Op == *Op &&
        (FCounts[*Op] == FFault->At || (FFault->Permanent && FCounts[*Op] > FFault->At)))
      error = FFault->Error;
    if (error == 0) return false;
    ++FInjected;
    errno = error;
    return true;
  }
  bool Changing(int Fd, TFaultOp Op) {
    if (Fails(Op)) return false;
    const auto it = FFds.find(Fd);
    if (it != FFds.end()) Track(it->second);
    return true;
  }
  // Keeps what the disk holds of the file before its first unsynced change.
  void Track(const std::string& Path) {
    if (FShadow.contains(Path)) return;
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
      FShadow.emplace(Path, std::nullopt);
      return;
    }
    FShadow.emplace(Path, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void Synced(const std::string& Path) {
    const auto it = FShadow.find(Path);
    if (it == FShadow.end()) return;
    if (it->second)
      FShadow.erase(it);
    else
      FSyncedNew.insert(Path);  // the name still needs its folder synced
  }
  void NamesSynced(const std::string& Dir) {
    const std::string dir = Normal(Dir);
    for (auto it = FShadow.begin(); it != FShadow.end();) {
      const std::string& path = it->first;
      if (Folder(path) != dir) {
        ++it;
        continue;
      }
      if (!Exists(path) || FSyncedNew.contains(path)) {
        FSyncedNew.erase(path);
        it = FShadow.erase(it);
        continue;
      }
      if (!it->second) it->second = std::string();  // the name is there, its bytes are not
      ++it;
    }
  }

  mutable std::mutex FMutex;
  bool FRefuseNoReplace = false;
  std::map<TFaultOp, int> FCounts;
  int FChanges = 0;
  int FInjected = 0;
  std::optional<TFault> FFault;
  std::optional<int> FCrashAt;
  std::map<int, std::string> FFds;
  // Files changed since their last sync: what the disk holds of them (nullopt: no such file).
  std::map<std::string, std::optional<std::string>> FShadow;
  // New names whose bytes are synced but whose folder is not.
  std::set<std::string> FSyncedNew;
};

}  // namespace norvex::test
