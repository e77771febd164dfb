// Key blobs and signatures come from peers and key files: the readers and the opening of a
// signature fail only with the system's exceptions and never read out of bounds, and a public
// blob that decodes reads back the same after a fresh encoding.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "crypto/KeyBlob.h"
#include "crypto/Rsa.h"

namespace {

// A real account key and a signature it made (of 32 bytes 0x42): mutations of these reach the
// checks behind the first ones.
constexpr uint8_t kPublicBlob[96] = {
    0x00, 0x02, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
    0x43, 0x88, 0x17, 0x85, 0xDF, 0x04, 0xC5, 0xB4, 0x75, 0xAB, 0x8F, 0x84, 0x23, 0x11, 0xB0, 0x6C,
    0x04, 0xD8, 0xC6, 0x88, 0x42, 0x29, 0xAC, 0x7F, 0x33, 0xBD, 0x9A, 0x0C, 0x05, 0x2A, 0xDA, 0x8D,
    0x35, 0xC0, 0xCD, 0x53, 0x8A, 0x83, 0x79, 0xC7, 0x05, 0x93, 0xE0, 0x09, 0x7C, 0x31, 0xA4, 0xD4,
    0xB0, 0x0B, 0x86, 0x28, 0x9C, 0x13, 0x2E, 0x0C, 0xCB, 0x53, 0xE5, 0xE2, 0xC2, 0x1F, 0xEA, 0x32,
    0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,
};
constexpr uint8_t kSignature[64] = {
    0x07, 0xAC, 0xAB, 0x87, 0x2D, 0x69, 0xB9, 0xCE, 0xB5, 0xBC, 0x8D, 0x49, 0x9E, 0xAD, 0xE0, 0xD9,
    0x6E, 0xA9, 0xD7, 0x06, 0x8A, 0x81, 0x68, 0xEA, 0xBE, 0x49, 0x56, 0x20, 0x23, 0x53, 0xDE, 0xE4,
    0x7B, 0x6B, 0x0E, 0xF0, 0x41, 0x64, 0x9B, 0x0C, 0x2E, 0x26, 0x13, 0x9F, 0x28, 0xD1, 0x39, 0xE4,
    0x07, 0xFA, 0xC4, 0x2D, 0x7F, 0x3E, 0x14, 0x60, 0x0A, 0xC3, 0xF9, 0x27, 0x06, 0xA4, 0x14, 0xC2,
};

void Check(std::span<const uint8_t> blob, std::span<const uint8_t> signature) {
  try {
    norvex::TRSAPublicKey key;
    norvex::DecodePublicKeyBlob(blob, key);
    norvex::TRSAPublicKey again;
    norvex::DecodePublicKeyBlob(norvex::EncodePublicKeyBlob(key), again);
    if (!norvex::HugeWordEquals(key.Modulus, again.Modulus) ||
        !norvex::HugeWordEquals(key.Exponent, again.Exponent))
      std::abort();
  } catch (const norvex::Exception&) {
  }
  try {
    (void)norvex::OpenWithPublicKey(blob, signature);
  } catch (const norvex::Exception&) {
  }
  try {
    (void)norvex::DerivePublicKey(blob);
  } catch (const norvex::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(data[1], size - 2);
  const std::span<const uint8_t> first(data + 2, split);
  const std::span<const uint8_t> second(data + 2 + split, size - 2 - split);
  if ((data[0] & 1) == 0) {
    // Raw: the first part is the blob, the rest the signature.
    Check(first, second);
    return 0;
  }
  // Mutated: the parts are XORed over the known key and signature, and may lengthen them.
  std::vector<uint8_t> blob(std::begin(kPublicBlob), std::end(kPublicBlob));
  std::vector<uint8_t> signature(std::begin(kSignature), std::end(kSignature));
  if (first.size() > blob.size()) blob.resize(first.size());
  if (second.size() > signature.size()) signature.resize(second.size());
  for (size_t i = 0; i < first.size(); ++i) blob[i] ^= first[i];
  for (size_t i = 0; i < second.size(); ++i) signature[i] ^= second[i];
  Check(blob, signature);
  return 0;
}
