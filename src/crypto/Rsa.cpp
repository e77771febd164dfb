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

// A decoded private key in CRT form, kept with its blob. Decoding and splitting the modulus
// costs far more than a signature, and a wallet signs with the same few keys again and again.
struct TCachedKey {
  std::vector<uint8_t> Blob;
  TRSAPrivateKey Key;

  ~TCachedKey() { SecureClear(Blob.data(), static_cast<std::ptrdiff_t>(Blob.size())); }
};

class TPrivateKeyCache {
 public:
  std::shared_ptr<const TCachedKey> Get(std::span<const uint8_t> blob) {
    {
      const std::lock_guard lock(FMutex);
      for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (std::ranges::equal((*it)->Blob, blob)) {
          FEntries.splice(FEntries.begin(), FEntries, it);
          return FEntries.front();
        }
      }
    }
    // Prepared outside the lock: two threads may both prepare a new key; both results agree.
    auto entry = std::make_shared<TCachedKey>();
    entry->Blob.assign(blob.begin(), blob.end());
    DecodePrivateKeyBlob(blob, entry->Key);
    RSAPrivateKeyPrepare(entry->Key);
    const std::lock_guard lock(FMutex);
    FEntries.push_front(entry);
    if (FEntries.size() > kCapacity) FEntries.pop_back();
    return entry;
  }

 private:
  static constexpr size_t kCapacity = 8;
  std::mutex FMutex;
  std::list<std::shared_ptr<const TCachedKey>> FEntries;
};

TPrivateKeyCache& PrivateKeyCache() {
  static TPrivateKeyCache cache;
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
  TRSAPrivateKey privateKey;
  TRSAPublicKey publicKey;
  DecodePrivateKeyBlob(privateKeyBlob, privateKey);
  RSAPublicKeyFromPrivate(privateKey, publicKey);
  return EncodePublicKeyBlob(publicKey);
  // Both keys are wiped by their destructors.
}

std::vector<uint8_t> SignWithPrivateKey(std::span<const uint8_t> privateKeyBlob,
                                        std::span<const uint8_t> data) {
  if (privateKeyBlob.empty()) return {};
  const auto cached = PrivateKeyCache().Get(privateKeyBlob);
  std::vector<uint8_t> signature(static_cast<size_t>(RSABlockSize(cached->Key.KeySize)));
  RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, cached->Key, data, signature);
  return signature;
}

std::vector<uint8_t> OpenWithPublicKey(std::span<const uint8_t> publicKeyBlob,
                                       std::span<const uint8_t> signature) {
  if (publicKeyBlob.empty()) return {};
  TRSAPublicKey key;
  DecodePublicKeyBlob(publicKeyBlob, key);
  std::vector<uint8_t> data(static_cast<size_t>(RSABlockSize(key.KeySize)));
  const size_t length = RSADecrypt(TRSAEncryptionType::rsaetPKCS1, key, signature, data);
  data.resize(std::min(length, data.size()));
  return data;
}

}  // namespace norvex
