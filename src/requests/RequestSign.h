// The signed envelope of a request: how every change travels between nodes and is stored in the
// raw-transaction chain. Bytes, all integers little-endian:
//   AccountID (int64), N1 (int64), Request (N1), N2 (int64), Sign (N2), N3 (int64), PublicKey (N3)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "requests/Request.h"

namespace norvex {

// Bounds of what a peer may send: far above what writers produce (64-byte signatures, 96-byte key
// blobs), yet small enough that a hostile key blob cannot make a signature check slow.
inline constexpr int64_t kMaxRequestBytes = 1 << 20;
inline constexpr int64_t kMaxSignBytes = 1024;
inline constexpr int64_t kMaxPublicKeyBytes = 1024;

struct TRequestSign {
  int64_t AccountID = 0;           // 0 for a signer without an account yet
  std::vector<uint8_t> Request;    // the request bytes exactly as signed
  std::vector<uint8_t> Sign;       // empty when the signer held no private key
  std::vector<uint8_t> PublicKey;  // the signer's key when AccountID is 0; SetKey's new key

  std::vector<uint8_t> ToBytes() const;

  // Bytes after the third part are ignored. A length that is negative, runs past the end or
  // exceeds its bound raises ERequireException "malformed signed request".
  static TRequestSign FromBytes(std::span<const uint8_t> Bytes);

  // True when Sign opens under Key to the block hash of Request as stored. An empty key gives
  // False; a signature the key cannot open raises the RSA layer's error.
  bool Verify(std::span<const uint8_t> Key) const;
};

// Builds the envelope of a request signed with the signer's private key blob (none: unsigned).
// A signer without an account (AccountID 0) also carries its public key.
TRequestSign SignRequest(const TRequest& Request, int64_t AccountID,
                         std::span<const uint8_t> PrivateKey);

// The "Accounts" "SetKey" request of an account: signed with the current key, naming the block
// hash of the new public key in its parameters and carrying that key in the envelope.
TRequestSign SignSetKeyRequest(int32_t AccountID, const std::string& UserRandomKey,
                               TUnixTime TimeEvent, std::span<const uint8_t> CurrentPrivateKey,
                               std::span<const uint8_t> NewPrivateKey);

// The request text made again from the decoded fields; empty when Request is empty.
std::string RequestSignToText(const TRequestSign& Envelope);

}  // namespace norvex
