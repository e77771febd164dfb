#include "crypto/Rsa.h"

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>

#include "crypto/KeyBlob.h"
#include "crypto/RsaKeys.h"
#include "crypto/SecureClear.h"

namespace norvex {

namespace {

// Decoded keys with their fast forms, kept with their blobs: decoding and preparing a key (the
// split of a private modulus, the Montgomery context of a public one) costs more than the
// operation, and a wallet signs with a few keys and verifies the same accounts again and again.
template <typename TKey>
struct TCachedKey {
  std::vector<uint8_t> Blob;
  TKey Key;

  ~TCachedKey() { SecureClear(Blob.data(), static_cast<std::ptrdiff_t>(Blob.size())); }
};

template <typename TKey, size_t Capacity>
class TKeyCache {
 public:
  using TEntry = TCachedKey<TKey>;

  template <typename DecodeFn>
  std::shared_ptr<const TEntry> Get(std::span<const uint8_t> blob, DecodeFn decode) {
    {
      const std::lock_guard lock(FMutex);
      for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (std::ranges::equal((*it)->Blob, blob)) {
          FEntries.splice(FEntries.begin(), FEntries, it);
          return FEntries.front();
        }
      }
    }
    // Prepared outside the lock: two threads may both prepare the same key; both agree.
    auto entry = std::make_shared<TEntry>();
    entry->Blob.assign(blob.begin(), blob.end());
    decode(blob, entry->Key);
    const std::lock_guard lock(FMutex);
    FEntries.push_front(entry);
    if (FEntries.size() > Capacity) FEntries.pop_back();
    return entry;
  }

 private:
  // FMutex guards FEntries only; an entry's key is immutable once shared (a prepared private
  // key's blinding state has its own lock).
  std::mutex FMutex;
  std::list<std::shared_ptr<const TEntry>> FEntries;
};

auto& PrivateKeys() {
  static TKeyCache<TRSAPrivateKey, 8> cache;
  return cache;
}

auto& PublicKeys() {
  static TKeyCache<TRSAPublicKey, 64> cache;
  return cache;
}

}  // namespace

std::vector<uint8_t> GenerateAccountKey() {
  TRSAPrivateKey key;
  RSAPrivateKeyInit(key);
  RSAGenerateKeys(kAccountKeySize, key);
  std::vector<uint8_t> blob = EncodePrivateKeyBlob(key);
  RSAPrivateKeyFinalise(key);
  return blob;
}

std::vector<uint8_t> DerivePublicKey(std::span<const uint8_t> privateKeyBlob) {
  if (privateKeyBlob.empty()) return {};
  // Both keys are wiped by their destructors.
  TRSAPrivateKey privateKey;
  TRSAPublicKey publicKey;
  DecodePrivateKeyBlob(privateKeyBlob, privateKey);
  RSAPublicKeyFromPrivate(privateKey, publicKey);
  return EncodePublicKeyBlob(publicKey);
}

std::vector<uint8_t> SignWithPrivateKey(std::span<const uint8_t> privateKeyBlob,
                                        std::span<const uint8_t> data) {
  if (privateKeyBlob.empty()) return {};
  const auto cached =
      PrivateKeys().Get(privateKeyBlob, [](std::span<const uint8_t> blob, TRSAPrivateKey& key) {
        DecodePrivateKeyBlob(blob, key);
        RSAPrivateKeyPrepare(key);
      });
  std::vector<uint8_t> signature(static_cast<size_t>(RSABlockSize(cached->Key.KeySize)));
  RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, cached->Key, data, signature);
  return signature;
}

std::vector<uint8_t> OpenWithPublicKey(std::span<const uint8_t> publicKeyBlob,
                                       std::span<const uint8_t> signature) {
  if (publicKeyBlob.empty()) return {};
  const auto cached =
      PublicKeys().Get(publicKeyBlob, [](std::span<const uint8_t> blob, TRSAPublicKey& key) {
        DecodePublicKeyBlob(blob, key);
        RSAPublicKeyPrepare(key);
      });
  const TRSAPublicKey& key = cached->Key;
  std::vector<uint8_t> data(static_cast<size_t>(RSABlockSize(key.KeySize)));
  const size_t length = RSADecrypt(TRSAEncryptionType::rsaetPKCS1, key, signature, data);
  data.resize(std::min(length, data.size()));
  return data;
}

}  // namespace norvex
