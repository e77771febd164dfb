// Small POSIX file helpers: an owning descriptor and loops that move every byte, retrying
// interrupted calls. A failed call becomes EInOutError, the one I/O error type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace norvex {

// A file descriptor closed when it goes away.
class TFileDescriptor {
 public:
  TFileDescriptor() noexcept = default;
  explicit TFileDescriptor(int Fd) noexcept : FFd(Fd) {}
  TFileDescriptor(TFileDescriptor&& Other) noexcept : FFd(Other.Release()) {}
  TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept {
    if (this != &Other) Reset(Other.Release());
    return *this;
  }
  ~TFileDescriptor() { Reset(); }

  int Get() const noexcept { return FFd; }
  bool Valid() const noexcept { return FFd >= 0; }
  // Gives up ownership without closing.
  int Release() noexcept {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }
  // Closes the held descriptor (errors ignored) and holds Fd instead.
  void Reset(int Fd = -1) noexcept;
  // Closes now; false (errno set) when close reports an error, as it may for delayed writes.
  bool Close() noexcept;

 private:
  int FFd = -1;
};

// Bytes moved and, when fewer than asked, why: the errno of the failing call, or 0 when the
// file ended (reads) or the device took nothing (writes).
struct TIoResult {
  size_t Done = 0;
  int Error = 0;
};

// Writes all Size bytes at the file position, moving it.
TIoResult WriteAll(int Fd, const void* Bytes, size_t Size) noexcept;
// Writes all Size bytes at Offset (pwrite; the file position stays).
TIoResult WriteAllAt(int Fd, const void* Bytes, size_t Size, int64_t Offset) noexcept;
// Reads until Size bytes are in or the file ends, at the file position, moving it.
TIoResult ReadAll(int Fd, void* Buffer, size_t Size) noexcept;
// Reads until Size bytes are in or the file ends, at Offset (pread; the file position stays).
TIoResult ReadAllAt(int Fd, void* Buffer, size_t Size, int64_t Offset) noexcept;

// The operating system's text for an errno value.
std::string ErrnoText(int Error);
// Raises EInOutError "<What>: <system text>" for Path and Error (the current errno by default).
[[noreturn]] void ThrowInOutError(const std::string& What, const std::string& Path);
[[noreturn]] void ThrowInOutError(const std::string& What, const std::string& Path, int Error);
// Raises EInOutError "<What> "<Path>": <system text>" with Path and Error in its fields: the
// form for a failure on one named file, whose text alone tells the user what and why.
[[noreturn]] void ThrowFileError(const std::string& What, const std::string& Path, int Error);
// The same where the caller has no single path to name.
[[noreturn]] void ThrowErrno(const std::string& What);
[[noreturn]] void ThrowErrno(const std::string& What, int Error);

}  // namespace norvex
