/*
 * Drives a hash from start to digest: Init binds the caller's record, HashBuf splits input into
 * whole blocks and a rest, and HashFile feeds it a file in chunks. The virtual StartDigest,
 * ProcessBlocks and ProcessFinal do the actual hashing. Init must come first, since HashBuf
 * continues from the state it sets up.
 */
#include "crypto/Hash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace norvex {

namespace {

std::string CodeText(uint32_t code, const std::string& message) {
  static constexpr const char* kTexts[] = {
      "Internal error",  "Invalid hash type", "Invalid buffer",        "Invalid buffer size",
      "Invalid digest",  "Invalid key",       "Invalid file name",     "File open error",
      "File seek error", "File read error",   "Not a keyed hash type", "Too many open handles",
      "Invalid handle"};
  if (!message.empty()) return message;
  if (code >= 1 && code <= 13) return kTexts[code - 1];
  return {};
}

[[noreturn]] void RaiseOsError(uint32_t code) {
  throw EHashError(code, CodeText(code, {}) + ": " + std::strerror(errno));
}

}  // namespace

EHashError::EHashError(uint32_t code, const std::string& message)
    : Exception(CodeText(code, message)), FErrorCode(code) {}

void AHash::Init(void* digest, std::span<const uint8_t> key) {
  if (digest == nullptr) throw EHashError(5);
  FDigest = digest;
  FTotalSize = 0;
  // Runs after FDigest is set, because a member may write its starting value there at once.
  StartDigest(key);
}

void AHash::Init(void* digest, const std::string& key) {
  Init(digest, {reinterpret_cast<const uint8_t*>(key.data()), key.size()});
}

void AHash::HashBuf(std::span<const uint8_t> bytes, bool final) {
  FTotalSize += static_cast<int64_t>(bytes.size());
  const int32_t block = BlockSize() > 0 ? BlockSize() : 64;
  // With 64-byte blocks, 100 bytes split into 64 and a rest of 36, which is accepted just on the
  // final call.
  const size_t whole = bytes.size() - bytes.size() % static_cast<size_t>(block);
  if (whole > 0) ProcessBlocks(bytes.first(whole));
  const auto rest = bytes.subspan(whole);
  if (final) {
    ProcessFinal(rest, FTotalSize);
  } else if (!rest.empty()) {
    throw EHashError(4, "Non final buffer must be multiple of block size");
  }
}

void AHash::HashFile(const std::string& fileName, int64_t offset, int64_t maxCount) {
  if (fileName.empty()) throw EHashError(7);
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) RaiseOsError(8);
  struct TClose {
    std::FILE* F;
    ~TClose() { std::fclose(F); }
  } closer{file};
  if (offset > 0 && ::fseeko(file, offset, SEEK_SET) != 0) RaiseOsError(9);
  if (offset < 0 && ::fseeko(file, offset, SEEK_END) != 0) RaiseOsError(9);

  // 8,192 is a multiple of both 64 and 128, so full chunks of such blocks pass HashBuf's
  // whole-block check.
  std::vector<uint8_t> chunk(8192);
  for (;;) {
    size_t want = chunk.size();
    if (maxCount >= 0 && static_cast<uint64_t>(maxCount) < want)
      want = static_cast<size_t>(maxCount);
    const size_t got = std::fread(chunk.data(), 1, want, file);
    if (got < want && std::ferror(file)) RaiseOsError(10);
    if (maxCount >= 0) maxCount -= static_cast<int64_t>(got);
    // A file of exactly 8,192 bytes fills the first chunk, so a second, empty read ends it; in a
    // longer file a maxCount of 10,000 ends after 8,192 and 1,808 bytes.
    const bool last = got < chunk.size() || maxCount == 0;
    HashBuf({chunk.data(), got}, last);
    if (last) return;
  }
}

}  // namespace norvex
