// RSA keys as byte arrays: the stored and exchanged key formats, fixed byte for byte.
//
// Number blob: Used (int32), Alloc (int32, = Used), the words least significant first; all
// little-endian; the number zero is the single byte 00. Public-key blob: KeySize, then the
// modulus and the exponent, each as a 4-byte length and a number blob (96 bytes for 512 bits).
// Private-key blob: KeySize, modulus, private exponent, public exponent, then a 16-bit
// checksum of all preceding bytes (174 bytes for 512 bits), written but never verified.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "crypto/HugeWord.h"
#include "crypto/RsaKeys.h"

namespace norvex {

// The only key size an account key has.
inline constexpr int32_t kAccountKeySize = 512;
// A public-key blob lives in a 200-byte ledger field; anything longer is not a key.
inline constexpr size_t kMaxPublicKeyBlobSize = 200;

std::vector<uint8_t> HugeWordToBytes(const HugeWord& a);
// Reads what HugeWordToBytes writes, the lone zero byte included. Raises
// Exception("Invalid key blob") when the bytes are not a whole number blob.
void HugeWordFromBytes(HugeWord& a, std::span<const uint8_t> bytes);

uint16_t KeyBlobChecksum(std::span<const uint8_t> bytes) noexcept;

std::vector<uint8_t> EncodePublicKeyBlob(const TRSAPublicKey& key);
std::vector<uint8_t> EncodePrivateKeyBlob(const TRSAPrivateKey& key);

// Blobs come from files and peers: every length is checked against the bytes, and a failure
// raises norvex::Exception ("Invalid key size" for a size other than 512 bits, "Invalid key
// blob" for anything else) without reading past the end. A public key must moreover be an
// account key: a 512-bit modulus, an exponent from kRSAPublicExponents, at most 200 bytes.
void DecodePublicKeyBlob(std::span<const uint8_t> blob, TRSAPublicKey& key);
void DecodePrivateKeyBlob(std::span<const uint8_t> blob, TRSAPrivateKey& key);

}  // namespace norvex
