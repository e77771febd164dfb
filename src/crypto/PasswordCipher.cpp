/*
 * Enciphers and deciphers byte buffers and whole files with a key and a 32 by 32 table, both
 * derived from a password. The constructor derives the key and then grows the table from it row by
 * row; after that each block goes through four rounds of XOR, rotation and XOR that depend on its
 * offset. Deciphering runs the same rounds backwards, so it needs the same password, offsets and
 * block split. The file functions stream chunks through one cipher into a temporary file, which
 * replaces the destination at the end.
 */
#include "crypto/PasswordCipher.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "lib/Defer.h"
#include "lib/Encodings.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr size_t L = TPasswordCipher::kBlockSize;

// K = HMAC-SHA-256(key: lower-case hex text of SHA-256(password), message: password).
std::array<uint8_t, L> DeriveKey(std::string_view password) {
  std::array<uint8_t, L> digest;
  unsigned int length = 0;
  PanicIfCode(EVP_Digest(password.data(), password.size(), digest.data(), &length, EVP_sha256(),
                         nullptr) != 1,
              "SHA-256 failed", kPanicGeneral);
  std::string hex = BytesToHex(digest);
  std::array<uint8_t, L> key;
  PanicIfCode(HMAC(EVP_sha256(), hex.data(), static_cast<int>(hex.size()),
                   reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                   key.data(), &length) == nullptr,
              "HMAC-SHA-256 failed", kPanicGeneral);
  // Both buffers are dead from here on, so a plain memset could be optimised away; OPENSSL_cleanse
  // is not.
  OPENSSL_cleanse(digest.data(), digest.size());
  OPENSSL_cleanse(hex.data(), hex.size());
  return key;
}

// Rotation of one round: found from the byte sum, which the rotation keeps, so the decipherer
// finds the same value again.
inline size_t Shift(const std::array<uint8_t, L>& key, const uint8_t* x, size_t n, size_t round) {
  size_t sum = 0;
  for (size_t j = 0; j < n; ++j) sum += x[j];
  // Needs n >= 2, since n - 1 is the divisor. With n = 32, sum = 100 and round = 3, s2 is 100 % 31
  // + 3 = 10; if key[10] is 64, d is 0 and the fallback rotates by 10.
  const size_t s2 = sum % (n - 1) + round;
  const size_t d = key[s2 % n] % n;
  return d != 0 ? d : s2 % n;
}

using TKey = std::array<uint8_t, L>;
using TTable = std::array<std::array<uint8_t, L>, L>;

// The four rounds over one block of n >= 2 bytes at `offset`, forwards (a = 0 .. 3) or undone
// (a = 3 .. 0). Inlined twice so that full blocks get n as a constant.
template <bool Forward>
[[gnu::always_inline]] inline void Rounds(const TKey& key, const TTable& table, uint8_t* b,
                                          size_t n, uint64_t offset) noexcept {
  const auto p8 = static_cast<uint8_t>(offset);
  // For a full block at a multiple of 32, pn is 0. A last block of 20 bytes at offset 64 gets pn =
  // 4, so outer is row 4 and inner is row 4 + a.
  const size_t pn = offset % n;
  const auto& outer = table[pn];
  uint8_t x[L], y[L];
  for (size_t step = 0; step < 4; ++step) {
    const size_t a = Forward ? step : 3 - step;
    const auto& inner = table[(a + offset) % n];
    // Undoing a round starts with the mask that was applied last, hence the swapped order.
    const auto& first = Forward ? inner : outer;
    const auto& second = Forward ? outer : inner;
    for (size_t j = 0; j < n; ++j) {
      x[j] = static_cast<uint8_t>(b[j] ^ static_cast<uint8_t>(first[(pn + j) % n] + p8));
    }
    const size_t d = Shift(key, x, n, a);
    if (Forward) {
      for (size_t j = 0; j < n; ++j) y[(j + d) % n] = x[j];
    } else {
      // Reads from where the forward branch wrote: byte j went to (j + d) % n.
      for (size_t j = 0; j < n; ++j) y[j] = x[(d + j) % n];
    }
    for (size_t j = 0; j < n; ++j) {
      b[j] = static_cast<uint8_t>(y[j] ^ static_cast<uint8_t>(second[(pn + j) % n] + p8));
    }
  }
}

// The one-byte case stays out of Rounds because Shift would divide by zero there; it is pure XOR,
// so the same code serves both directions.
template <bool Forward>
void Block(const TKey& key, const TTable& table, uint8_t* b, size_t n, uint64_t offset) noexcept {
  if (n == L) {
    Rounds<Forward>(key, table, b, L, offset);
  } else if (n >= 2) {
    Rounds<Forward>(key, table, b, n, offset);
  } else {
    // A one-byte block: the four round masks are the table's first four diagonal bytes.
    for (size_t a = 0; a < 4; ++a) b[0] ^= table[a][a];
  }
}

}  // namespace

TPasswordCipher::TPasswordCipher(std::string_view password) : FKey(DeriveKey(password)) {
  auto& t = FTable;
  size_t z = 0;
  for (size_t j = 0; j < L; ++j) {
    const uint8_t b = FKey[j];
    // A key byte divisible by 32 is varied by its column: 64 at j = 2 becomes 64 ^ (64 % 3) = 65,
    // while 0 stays 0.
    t[0][j] = b % L != 0 ? b : static_cast<uint8_t>(b ^ (b % (j + 1)));
    z += t[0][j];
  }
  z %= L;
  for (size_t i = 1; i < L; ++i) {
    // z comes from the finished row above, so the rows must be built in order.
    const uint8_t k = FKey[(i + z) % L];
    // A zero mask would leave the row a mere rotation of the one above.
    const uint8_t mask = k != 0 ? k : 1;
    size_t sum = 0;
    for (size_t j = 0; j < L; ++j) {
      t[i][j] = static_cast<uint8_t>(t[i - 1][(i + j) % L] ^ mask);
      sum += t[i][j];
    }
    z = sum % L;
  }
}

TPasswordCipher::~TPasswordCipher() {
  OPENSSL_cleanse(FKey.data(), FKey.size());
  OPENSSL_cleanse(FTable.data(), sizeof FTable);
}

// 70 bytes at offset 0 become blocks of 32, 32 and 6 bytes at offsets 0, 32 and 64. Empty data
// does nothing.
void TPasswordCipher::Encipher(std::span<uint8_t> data, uint64_t offset) const noexcept {
  for (size_t at = 0; at < data.size(); at += L) {
    Block<true>(FKey, FTable, data.data() + at, std::min(L, data.size() - at), offset + at);
  }
}

void TPasswordCipher::Decipher(std::span<uint8_t> data, uint64_t offset) const noexcept {
  for (size_t at = 0; at < data.size(); at += L) {
    Block<false>(FKey, FTable, data.data() + at, std::min(L, data.size() - at), offset + at);
  }
}

// Works on a copy, so the caller's data stays unchanged; the temporary cipher wipes its key as
// soon as the statement ends.
std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> data, std::string_view password) {
  std::vector<uint8_t> out(data.begin(), data.end());
  TPasswordCipher(password).Encipher(out);
  return out;
}

std::vector<uint8_t> DecryptBytes(std::span<const uint8_t> data, std::string_view password) {
  std::vector<uint8_t> out(data.begin(), data.end());
  TPasswordCipher(password).Decipher(out);
  return out;
}

namespace {

enum class TDirection { Encipher, Decipher };

void TransformFile(const std::string& source, const std::string& destination,
                   std::string_view password, TDirection direction) {
  TFileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) ThrowInOutError("open " + source, source);
  struct stat sourceStat {};
  if (::fstat(in.Get(), &sourceStat) != 0) ThrowInOutError("stat " + source, source);
  // A destination that exists keeps its permissions, as it would when truncated in place.
  mode_t mode = 0644;
  struct stat destinationStat {};
  if (::stat(destination.c_str(), &destinationStat) == 0) {
    Require(
        sourceStat.st_dev != destinationStat.st_dev || sourceStat.st_ino != destinationStat.st_ino,
        "source and destination are the same file");
    mode = destinationStat.st_mode & 07777;
  }

  const std::filesystem::path target(destination);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Gives "dir/.name.XXXXXX" for "dir/name": staying in the destination's folder lets rename
  // replace the file in one step.
  std::string temp = (folder / ".").string();
  temp += target.filename().string();
  temp += ".XXXXXX";
  // mkstemp writes the chosen name into temp, which the later messages, rename and unlink rely on.
  TFileDescriptor out(::mkstemp(temp.data()));
  if (out.Get() < 0) ThrowInOutError("create " + temp, temp);
  try {
    // mkstemp creates the file for its owner alone; fchmod sets the exact mode, unaffected by the
    // umask.
    if (::fchmod(out.Get(), mode) != 0) ThrowInOutError("chmod " + temp, temp);
    const TPasswordCipher cipher(password);
    // Whole blocks per read, so block offsets stay those of the whole file.
    constexpr size_t kChunk = 2048 * TPasswordCipher::kBlockSize;
    // Declared before the wipe guard, so the guard runs first on leaving the scope, while the
    // memory is still allocated.
    const auto buffer = std::make_unique<uint8_t[]>(kChunk);
    // Plain text passes through this buffer: wipe it on every way out.
    const auto wipe = Defer([&buffer] { OPENSSL_cleanse(buffer.get(), kChunk); });
    uint64_t offset = 0;
    for (;;) {
      const TIoResult read = ReadAll(in.Get(), buffer.get(), kChunk);
      if (read.Error != 0) ThrowInOutError("read " + source, source, read.Error);
      const size_t n = read.Done;
      if (n == 0) break;
      const std::span<uint8_t> chunk(buffer.get(), n);
      if (direction == TDirection::Encipher) {
        cipher.Encipher(chunk, offset);
      } else {
        cipher.Decipher(chunk, offset);
      }
      const TIoResult written = WriteAll(out.Get(), buffer.get(), n);
      // A short write without an error code is reported as a full disk.
      if (written.Done < n)
        ThrowInOutError("write " + temp, temp, written.Error != 0 ? written.Error : ENOSPC);
      offset += n;
      // A short chunk is taken as the end: 70000 bytes arrive as 65536 and 4464. A length that is
      // an exact multiple of the chunk ends at n == 0 instead.
      if (n < kChunk) break;
    }
    // The data must reach the disk before the rename, or a crash could leave the destination's
    // name on incomplete contents.
    if (::fsync(out.Get()) != 0) ThrowInOutError("fsync " + temp, temp);
    if (!out.Close()) ThrowInOutError("close " + temp, temp);
    if (::rename(temp.c_str(), destination.c_str()) != 0)
      ThrowInOutError("rename " + destination, destination);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace

// TransformFile takes the source first, so the two paths are swapped here; both are strings, and
// the compiler would not notice a mix-up.
void EncryptFile(const std::string& destination, const std::string& source,
                 std::string_view password) {
  TransformFile(source, destination, password, TDirection::Encipher);
}

void DecryptFile(const std::string& source, const std::string& destination,
                 std::string_view password) {
  TransformFile(source, destination, password, TDirection::Decipher);
}

}  // namespace norvex
