/*
 * Computes 32-byte hash values and formats them as hexadecimal text. Block hashes come from
 * BlockHash, while file hashes run SHA-256 through OpenSSL over a named file, a byte array or a
 * stream. The three file-hash paths share one sequence: a fresh TSha256, its updates, one Final.
 * Because the digest is incremental, files and streams pass through a fixed buffer whatever their
 * length.
 */
#include "crypto/HashValues.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <istream>
#include <memory>

#include "crypto/BlockHash.h"
#include "lib/Encodings.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Incremental SHA-256 over OpenSSL's EVP interface.
class TSha256 {
 public:
  TSha256() : FContext(EVP_MD_CTX_new()) {
    PanicIfCode(!FContext || EVP_DigestInit_ex(FContext.get(), EVP_sha256(), nullptr) != 1,
                "SHA-256 unavailable", kPanicGeneral);
  }
  void Update(const void* data, size_t size) {
    PanicIfCode(EVP_DigestUpdate(FContext.get(), data, size) != 1, "SHA-256 failed", kPanicGeneral);
  }
  // Ends the digest: OpenSSL needs a new initialisation before this context can take more data, so
  // each TSha256 serves one hash. SHA-256 writes 32 bytes, exactly the size of Data.
  TFileHash Final() {
    TFileHash hash;
    PanicIfCode(EVP_DigestFinal_ex(FContext.get(), hash.Data.data(), nullptr) != 1,
                "SHA-256 failed", kPanicGeneral);
    return hash;
  }

 private:
  struct TFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, TFree> FContext;
};

}  // namespace

TBlockHash TBlockHash::Create(const void* AData, uint32_t ALength) noexcept {
  return Create({static_cast<const uint8_t*>(AData), ALength});
}

TBlockHash TBlockHash::Create(std::span<const uint8_t> bytes) noexcept {
  return TBlockHash{BlockHash(bytes)};
}

std::string TBlockHash::ToString() const {
  return BytesToHex(Data);
}

bool operator==(const TBlockHash& hash, std::span<const uint8_t> bytes) noexcept {
  return std::ranges::equal(hash.Data, bytes);
}

TFileHash TFileHash::Create(const std::string& FileName) {
  const TFileDescriptor fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) ThrowInOutError("open " + FileName, FileName);

  TSha256 sha;
  constexpr size_t kChunk = 1 << 16;
  const auto buffer = std::make_unique<uint8_t[]>(kChunk);
  for (;;) {
    const TIoResult read = ReadAll(fd.Get(), buffer.get(), kChunk);
    if (read.Error != 0) ThrowInOutError("read " + FileName, FileName, read.Error);
    sha.Update(buffer.get(), read.Done);
    // A short count without an error is taken as the end of the file; a file of exactly 65536
    // bytes needs a second pass that adds nothing.
    if (read.Done < kChunk) break;
  }
  return sha.Final();
}

TFileHash TFileHash::Create(std::span<const uint8_t> bytes) {
  TSha256 sha;
  sha.Update(bytes.data(), bytes.size());
  return sha.Final();
}

TFileHash TFileHash::Create(std::istream& stream) {
  TSha256 sha;
  char buffer[4096];
  // A read that meets the end sets eofbit and failbit, yet gcount still tells how many bytes
  // arrived, so they are hashed before the loop ends.
  while (stream) {
    stream.read(buffer, sizeof buffer);
    sha.Update(buffer, static_cast<size_t>(stream.gcount()));
  }
  if (stream.bad()) throw std::ios_base::failure("stream read failed");
  stream.clear();  // positioned at the end, ready for tellg
  return sha.Final();
}

TFileHash TFileHash::FromBytes(std::span<const uint8_t> bytes) noexcept {
  TFileHash hash;
  std::copy_n(bytes.begin(), std::min(bytes.size(), hash.Data.size()), hash.Data.begin());
  return hash;
}

TFileHash TFileHash::FromHex(std::string_view text) {
  return FromBytes(HexToBytes(text));
}

std::string TFileHash::ToString() const {
  return BytesToHex(Data);
}

}  // namespace norvex
