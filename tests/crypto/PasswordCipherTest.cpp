/*
 * Pins the exact bytes of the password cipher and checks that its buffer, object and file forms
 * agree. EncryptBytes and DecryptBytes take whole buffers, while a TPasswordCipher enciphers
 * pieces in place, each with its offset in the whole. The file functions both name the enciphered
 * file first, so the destination is the first path of EncryptFile but the second of DecryptFile.
 * The file tests look at what stays in a temporary folder: contents, permissions and number of
 * entries.
 */
#include "crypto/PasswordCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/AtomicFile.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"
#include "support/Files.h"
#include "support/Hex.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

// The expected ciphertexts below were made from this pattern, so changing the formula breaks them.
// 59 is odd, so the bytes repeat only after 256 positions.
std::vector<uint8_t> CipherPattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 59 + 3);
  return bytes;
}

using test::Hex;

std::string Sha256Hex(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 32> digest;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
  return Hex(digest);
}

using test::ReadFileBytes;

// Frozen: exported keys and stored files were enciphered with exactly these bytes.
TEST(PasswordCipherTest, GoldenCiphertexts) {
  // Blocks are 32 bytes: 33 is one block and a byte, 70 is two blocks and a rest of 6.
  const struct {
    size_t Length;
    const char* Password;
    const char* Cipher;
  } kCases[] = {
      // A one-byte block, a two-byte block, a one-byte last block, a UTF-8 password.
      {1, "password", "de"},
      {2, "password", "2518"},
      {33, "password", "cc262251a4de1c8601af160d520d5223dc42a4d559bf30a20eb0c7073aeb5b3b17"},
      {70, "Z\u00fcrich-\u043f\u0430\u0440\u043e\u043b\u044c",
       "f79781a32dafbb9e82bc2a0c61e4feb35437f4de953651d36807b13ec7942dc3092d2343281b5eaf12d44b7a"
       "3706a3d2070f05e38fb0d8f5edeadef525a717f44dcf3b8c9c31"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Hex(EncryptBytes(CipherPattern(c.Length), c.Password)), c.Cipher) << c.Length;
  }
  // Offsets past 255 wrap in the mask addend.
  EXPECT_EQ(Sha256Hex(EncryptBytes(CipherPattern(300), "password")),
            "51697eb5b99d93dc96287ecc5e5b84c519f7439b97eda6f6fd4e903c80bbb45f");
}

TEST(PasswordCipherTest, RoundTripsEveryLength) {
  // 31, 32 and 33 sit on both sides of the block boundary; 0 must pass through as an empty result.
  for (const size_t n : {0u, 1u, 2u, 31u, 32u, 33u, 64u, 70u, 1000u}) {
    const auto plain = CipherPattern(n);
    const auto cipher = EncryptBytes(plain, "secret");
    // The output has no header or padding, so it is as long as the input.
    ASSERT_EQ(cipher.size(), n);
    // Tiny blocks can map to themselves (this key leaves the 2-byte pattern unchanged).
    if (n > 2) {
      EXPECT_NE(cipher, plain) << n;
    }
    EXPECT_EQ(DecryptBytes(cipher, "secret"), plain) << n;
    EXPECT_EQ(EncryptBytes(plain, "secret"), cipher) << "deterministic, " << n;

    // A wrong password is not reported: the call returns the same number of bytes, only different
    // ones. Callers need their own check of the result.
    const auto wrong = DecryptBytes(cipher, "Secret");
    EXPECT_EQ(wrong.size(), n);
    if (n > 2) {
      EXPECT_NE(wrong, plain) << n;
    }
  }
}

TEST(PasswordCipherTest, OffsetTakesPart) {
  // The same 32 bytes in block 0 and block 1 encipher differently.
  std::vector<uint8_t> data(64, 0x5A);
  const auto cipher = EncryptBytes(data, "secret");
  EXPECT_FALSE(std::equal(cipher.begin(), cipher.begin() + 32, cipher.begin() + 32));
}

TEST(PasswordCipherTest, PiecesOfWholeBlocksMatchTheWhole) {
  const auto plain = CipherPattern(200);
  const TPasswordCipher cipher("secret");
  // Encipher overwrites the span it is given, so it works on a copy and plain stays available for
  // the comparison.
  auto pieces = plain;
  cipher.Encipher(std::span(pieces).first(96), 0);
  // The split at 96 = 3 * 32 falls on a block boundary, and the offset tells the cipher where the
  // piece belongs. With offset 0 the second piece would be enciphered as if it began the data. Its
  // short rest, 104 - 96 = 8 bytes, is allowed because it ends the data.
  cipher.Encipher(std::span(pieces).subspan(96), 96);
  EXPECT_EQ(pieces, EncryptBytes(plain, "secret"));
}

TEST(PasswordCipherFileTest, RoundTripsAMebibyteFile) {
  test::TempDir dir;
  // One mebibyte plus a whole block and one byte, so the file ends in a short block.
  const auto plain = CipherPattern((1u << 20) + 33);
  WriteFileAtomic(dir / "plain", plain);
  EncryptFile(dir / "cipher", dir / "plain", "secret");
  EXPECT_EQ(ReadFileBytes(dir / "cipher"), EncryptBytes(plain, "secret"));
  DecryptFile(dir / "cipher", dir / "back", "secret");
  EXPECT_EQ(ReadFileBytes(dir / "back"), plain);
}

TEST(PasswordCipherFileTest, EmptyFileAndShrinkingDestination) {
  test::TempDir dir;
  WriteFileAtomic(dir / "empty", {});
  const auto old = CipherPattern(500);
  // The destination starts with 500 bytes; none may remain once an empty source has been
  // enciphered over it.
  WriteFileAtomic(dir / "out", old);
  EncryptFile(dir / "out", dir / "empty", "secret");
  EXPECT_TRUE(ReadFileBytes(dir / "out").empty());
}

// A replaced destination keeps its permissions (an enciphered key export stays private); a new
// one gets the usual 0644.
TEST(PasswordCipherFileTest, DestinationKeepsItsPermissions) {
  test::TempDir dir;
  WriteFileAtomic(dir / "plain", CipherPattern(100));
  WriteFileAtomic(dir / "private", CipherPattern(10), 0600);
  EncryptFile(dir / "private", dir / "plain", "secret");
  // The source here has mode 0600, yet the new file must get 0644: permissions come from an
  // existing destination, not from the source.
  DecryptFile(dir / "private", dir / "fresh", "secret");

  const auto mode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // st_mode also carries the file type; the mask leaves only the permission bits and the set-id
    // and sticky bits.
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(dir / "private"), 0600u);
  EXPECT_EQ(mode(dir / "fresh"), 0644u);
  EXPECT_EQ(ReadFileBytes(dir / "fresh"), CipherPattern(100));
}

TEST(PasswordCipherFileTest, RefusesTheSourceAsDestination) {
  test::TempDir dir;
  const auto plain = CipherPattern(100);
  WriteFileAtomic(dir / "file", plain);
  // The file gets two more names, a symbolic and a hard link. Comparing path text would miss both,
  // and resolving links would still miss the hard one.
  std::filesystem::create_symlink(dir / "file", dir / "link");
  ::link((dir / "file").c_str(), (dir / "hard").c_str());

  EXPECT_THROW(EncryptFile(dir / "file", dir / "file", "secret"), ERequireException);
  EXPECT_THROW(DecryptFile(dir / "file", dir / "link", "secret"), ERequireException);
  EXPECT_THROW(EncryptFile(dir / "hard", dir / "file", "secret"), ERequireException);
  EXPECT_EQ(ReadFileBytes(dir / "file"), plain);
  // The three entries are file, link and hard; a fourth would be a leftover temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(PasswordCipherFileTest, FailureKeepsTheOldDestination) {
  test::TempDir dir;
  const auto old = CipherPattern(64);
  WriteFileAtomic(dir / "out", old);
  // A missing source and a folder as source both fail before anything replaces "out".
  const std::string missing = dir / "missing", folder = dir / "folder";
  // The missing source fails at open. A folder can be opened for reading, so it fails only at the
  // first read, hence the different verb in the second message.
  EXPECT_RAISES_IO(EncryptFile(dir / "out", missing, "secret"),
                   "open " + missing + ": " + ErrnoText(ENOENT), missing, ENOENT);
  std::filesystem::create_directory(folder);
  EXPECT_RAISES_IO(EncryptFile(dir / "out", folder, "secret"),
                   "read " + folder + ": " + ErrnoText(EISDIR), folder, EISDIR);
  EXPECT_EQ(ReadFileBytes(dir / "out"), old);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
}  // namespace norvex
