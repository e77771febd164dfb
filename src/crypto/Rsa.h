// Account keys and signatures: the only RSA entry points of the rest of the system.
//
// Keys travel as blobs (crypto/KeyBlob.h). A signature is the PKCS#1 v1.5 block-type-2 padded
// data transformed with the private exponent (64 bytes for a 512-bit key); opening it with the
// public key gives the data back. The padding is random, so two signatures of the same data
// differ and both open to it. Callers sign the 32-byte block hash of what they sign.
//
// Failures raise norvex::Exception: ERSA ("Invalid RSA message", "Invalid RSA buffer size",
// "RSA message too long", ...) from the transform, plain Exception ("Invalid key size",
// "Invalid key blob") from a blob that is not a key. All are safe to turn into a False.
// Any thread may call these.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace norvex {

// A new 512-bit private-key blob.
std::vector<uint8_t> GenerateAccountKey();
// The public-key blob of a private-key blob; empty in, empty out.
std::vector<uint8_t> DerivePublicKey(std::span<const uint8_t> privateKeyBlob);
// The signature of data (at most 53 bytes); empty key blob in, empty out.
std::vector<uint8_t> SignWithPrivateKey(std::span<const uint8_t> privateKeyBlob,
                                        std::span<const uint8_t> data);
// The data a signature opens to under a public-key blob; empty key blob in, empty out.
std::vector<uint8_t> OpenWithPublicKey(std::span<const uint8_t> publicKeyBlob,
                                       std::span<const uint8_t> signature);

}  // namespace norvex
