/*
 * Packs a private key into a password-protected file image and reads such images back, along with
 * bare key blobs. The leading magic decides which of the two forms a reader is given, and both
 * readers find the parts of a sealed image through the same split. Opening checks the stored hash
 * against the deciphered key, while CheckLoadedKey separately tests that a key works, whichever
 * form it came from.
 */
#include "app/KeyFile.h"

#include <algorithm>

#include "crypto/BinaryValues.h"
#include "crypto/HashValues.h"
#include "crypto/PasswordCipher.h"
#include "crypto/Rsa.h"
#include "crypto/SecureRandom.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr size_t kSealHashSize = sizeof(TBlockHash);
constexpr size_t kLengthSize = 4;

// Both spans point into the caller's content and are valid only as long as it is.
struct TSealedParts {
  std::span<const uint8_t> PublicKey;
  std::span<const uint8_t> Sealed;
};

// Callers must have checked the magic first: subspan has no defined result when the content is
// shorter than the offset.
TSealedParts SplitSealed(std::span<const uint8_t> content) {
  const auto body = content.subspan(kKeyFileMagic.size());
  Require(body.size() >= kLengthSize, "Private key file is damaged");
  const uint32_t length = static_cast<uint32_t>(body[0]) | static_cast<uint32_t>(body[1]) << 8 |
                          static_cast<uint32_t>(body[2]) << 16 |
                          static_cast<uint32_t>(body[3]) << 24;
  const auto rest = body.subspan(kLengthSize);
  // The first comparison keeps the unsigned subtraction from wrapping round. The second demands
  // more bytes than the hash alone takes up.
  Require(length <= rest.size() && rest.size() - length > kSealHashSize,
          "Private key file is damaged");
  return {rest.first(length), rest.subspan(length)};
}

}  // namespace

std::vector<uint8_t> SealKeyFile(std::span<const uint8_t> privateKey, std::string_view password) {
  const std::vector<uint8_t> publicKey = DerivePublicKey(privateKey);
  std::vector<uint8_t> content(kKeyFileMagic.begin(), kKeyFileMagic.end());
  const auto length = static_cast<uint32_t>(publicKey.size());
  // Writes the length low byte first, as SplitSealed reads it: 300 becomes 44, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8)
    content.push_back(static_cast<uint8_t>(length >> shift));
  content.insert(content.end(), publicKey.begin(), publicKey.end());

  std::vector<uint8_t> plain(privateKey.begin(), privateKey.end());
  const TBlockHash hash = TBlockHash::Create(privateKey);
  plain.insert(plain.end(), hash.Data.begin(), hash.Data.end());
  const std::vector<uint8_t> sealed = EncryptBytes(plain, password);
  std::fill(plain.begin(), plain.end(), uint8_t{0});
  content.insert(content.end(), sealed.begin(), sealed.end());
  return content;
}

bool IsSealedKeyFile(std::span<const uint8_t> content) noexcept {
  // The size is tested first, since std::equal would otherwise read past the end of a short file.
  return content.size() >= kKeyFileMagic.size() &&
         std::equal(kKeyFileMagic.begin(), kKeyFileMagic.end(), content.begin());
}

// Damage reported as an Exception gives an empty result, so one bad file does not stop a caller
// that goes through many.
std::vector<uint8_t> KeyFilePublicKey(std::span<const uint8_t> content) {
  try {
    if (IsSealedKeyFile(content)) {
      const auto parts = SplitSealed(content);
      return {parts.PublicKey.begin(), parts.PublicKey.end()};
    }
    return DerivePublicKey(content);
  } catch (const Exception&) {
    return {};
  }
}

std::vector<uint8_t> OpenKeyFile(std::span<const uint8_t> content, std::string_view password) {
  // The password is ignored for a bare blob, so success here does not prove that the password is
  // right.
  if (!IsSealedKeyFile(content)) return {content.begin(), content.end()};
  const auto sealed = SplitSealed(content).Sealed;
  std::vector<uint8_t> plain = DecryptBytes(sealed, password);
  const size_t keySize = plain.size() - kSealHashSize;
  const TBlockHash hash = TBlockHash::Create(std::span<const uint8_t>(plain.data(), keySize));
  // The hash of the leading part must equal the bytes behind it. Altered data that still deciphers
  // fails here as well, with the same message as a wrong password.
  const bool opens = std::equal(hash.Data.begin(), hash.Data.end(),
                                plain.begin() + static_cast<ptrdiff_t>(keySize));
  if (!opens) {
    std::fill(plain.begin(), plain.end(), uint8_t{0});
    ThrowRequire("Wrong password", 0);
  }
  plain.resize(keySize);
  return plain;
}

// Every Exception on the way is turned into the one error at the end, so the caller sees a single
// failure for all causes.
void CheckLoadedKey(std::span<const uint8_t> privateKey, std::span<const uint8_t> expectedPublic) {
  bool sound = false;
  try {
    const std::vector<uint8_t> publicKey = DerivePublicKey(privateKey);
    if (!publicKey.empty()) {
      // A fresh random value is signed and recovered, which shows that the two halves belong
      // together; parsing alone would not.
      uint8_t probe[32];
      SecureRandomBytes(probe);
      const std::vector<uint8_t> sign = SignWithPrivateKey(privateKey, probe);
      const std::vector<uint8_t> opened = OpenWithPublicKey(publicKey, sign);
      sound = opened.size() == sizeof probe && std::equal(opened.begin(), opened.end(), probe);
      if (sound && !expectedPublic.empty())
        sound = TPublicKey::Create(publicKey) == TPublicKey::Create(expectedPublic);
    }
  } catch (const Exception&) {
    sound = false;
  }
  Require(sound, "Private key file is damaged");
}

}  // namespace norvex
