// The program's own password cipher. The output has exactly the input's length: no header,
// salt, padding or integrity check, so a wrong password is not detected and simply yields
// other bytes. Enciphered key exports, stored files and game draws depend on this byte format.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

// Key and key table of one password; enciphers data in place, block by block (32 bytes, the
// last block shorter). Both are wiped when the object goes away.
class TPasswordCipher {
 public:
  static constexpr size_t kBlockSize = 32;

  explicit TPasswordCipher(std::string_view password);
  ~TPasswordCipher();
  TPasswordCipher(const TPasswordCipher&) = delete;
  TPasswordCipher& operator=(const TPasswordCipher&) = delete;

  // `data` starts `offset` bytes into the whole data (a multiple of 32); only its last block
  // may be short, so a long data can be processed in pieces of whole blocks.
  void Encipher(std::span<uint8_t> data, uint64_t offset = 0) const noexcept;
  void Decipher(std::span<uint8_t> data, uint64_t offset = 0) const noexcept;

 private:
  std::array<uint8_t, kBlockSize> FKey;
  std::array<std::array<uint8_t, kBlockSize>, kBlockSize> FTable;
};

std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> data, std::string_view password);
std::vector<uint8_t> DecryptBytes(std::span<const uint8_t> data, std::string_view password);

// Whole files, note the argument order: EncryptFile takes the destination first, DecryptFile
// the source first. The destination is written to a temporary file beside it and renamed over
// it at the end, so a failure leaves the old destination as it was; a replaced destination keeps
// its permissions, a new one is 0644. A destination that is the
// source itself (same device and inode) is refused with ERequireException; file errors raise
// EInOutError with the path and the system error.
void EncryptFile(const std::string& destination, const std::string& source,
                 std::string_view password);
void DecryptFile(const std::string& source, const std::string& destination,
                 std::string_view password);

}  // namespace norvex
