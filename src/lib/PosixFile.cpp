/*
 * Closes descriptors, moves whole buffers and raises I/O errors, with reads, writes and closes
 * going through FileEnv(). The four transfer functions pass MoveAll a lambda that resumes at the
 * count already done, so the retry and stop rules exist once. They report through TIoResult
 * instead of throwing; the Throw functions turn an errno into EInOutError.
 */
#include "lib/PosixFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lib/Types.h"

#include "lib/FileEnv.h"

namespace norvex {

void TFileDescriptor::Reset(int Fd) noexcept {
  if (FFd >= 0) FileEnv().Close(FFd);
  FFd = Fd;
}

// Release() empties FFd before the close, so the destructor cannot close the same number again.
// Holding nothing counts as success.
bool TFileDescriptor::Close() noexcept {
  // Linux releases the descriptor even when close fails: never retry it.
  return FFd < 0 || FileEnv().Close(Release()) == 0;
}

namespace {

// Repeats Call(done) until Size bytes have moved, the call fails (errno) or moves nothing.
template <typename TCall>
TIoResult MoveAll(size_t Size, TCall Call) noexcept {
  TIoResult result;
  while (result.Done < Size) {
    const ssize_t n = Call(result.Done);
    if (n < 0 && errno == EINTR) continue;
    // Zero must stop the loop too, or a read at the end of the file would spin forever. errno has
    // a meaning only for a negative result.
    if (n <= 0) {
      result.Error = n < 0 ? errno : 0;
      break;
    }
    result.Done += static_cast<size_t>(n);
  }
  return result;
}

}  // namespace

TIoResult WriteAll(int Fd, const void* Bytes, size_t Size) noexcept {
  const auto* in = static_cast<const uint8_t*>(Bytes);
  return MoveAll(Size, [&](size_t done) { return FileEnv().Write(Fd, in + done, Size - done); });
}

TIoResult WriteAllAt(int Fd, const void* Bytes, size_t Size, int64_t Offset) noexcept {
  const auto* in = static_cast<const uint8_t*>(Bytes);
  // A short write resumes behind what was moved: with Offset 100 and 30 bytes done, the next call
  // writes at 130.
  return MoveAll(Size, [&](size_t done) {
    return FileEnv().PWrite(Fd, in + done, Size - done,
                            static_cast<off_t>(Offset) + static_cast<off_t>(done));
  });
}

TIoResult ReadAll(int Fd, void* Buffer, size_t Size) noexcept {
  auto* out = static_cast<uint8_t*>(Buffer);
  return MoveAll(Size, [&](size_t done) { return FileEnv().Read(Fd, out + done, Size - done); });
}

TIoResult ReadAllAt(int Fd, void* Buffer, size_t Size, int64_t Offset) noexcept {
  auto* out = static_cast<uint8_t*>(Buffer);
  return MoveAll(Size, [&](size_t done) {
    return FileEnv().PRead(Fd, out + done, Size - done,
                           static_cast<off_t>(Offset) + static_cast<off_t>(done));
  });
}

std::string ErrnoText(int Error) {
  return std::strerror(Error);
}

void ThrowInOutError(const std::string& What, const std::string& Path) {
  // errno is read here, before the callee builds strings that could change it.
  ThrowInOutError(What, Path, errno);
}

void ThrowInOutError(const std::string& What, const std::string& Path, int Error) {
  throw EInOutError(What + ": " + ErrnoText(Error), Path, Error);
}

void ThrowFileError(const std::string& What, const std::string& Path, int Error) {
  throw EInOutError(What + " \"" + Path + "\": " + ErrnoText(Error), Path, Error);
}

void ThrowErrno(const std::string& What) {
  ThrowInOutError(What, {}, errno);
}

void ThrowErrno(const std::string& What, int Error) {
  ThrowInOutError(What, {}, Error);
}

}  // namespace norvex
