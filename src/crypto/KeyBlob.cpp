#include "crypto/KeyBlob.h"

#include <algorithm>
#include <cstring>

namespace norvex {

namespace {

[[noreturn]] void BadBlob() {
  throw Exception("Invalid key blob");
}

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetUInt32(const uint8_t* p) noexcept {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads the blob front to back; every read is checked against what remains.
class TBlobReader {
 public:
  explicit TBlobReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

  int32_t Int32() {
    if (FBytes.size() - FPos < 4) BadBlob();
    const auto v = static_cast<int32_t>(GetUInt32(FBytes.data() + FPos));
    FPos += 4;
    return v;
  }

  // A 4-byte length followed by that many bytes.
  std::span<const uint8_t> Part() {
    const int32_t length = Int32();
    if (length < 0 || static_cast<size_t>(length) > FBytes.size() - FPos) BadBlob();
    const auto part = FBytes.subspan(FPos, static_cast<size_t>(length));
    FPos += static_cast<size_t>(length);
    return part;
  }

 private:
  std::span<const uint8_t> FBytes;
  size_t FPos = 0;
};

size_t NumberBlobSize(const HugeWord& a) noexcept {
  return a.Used == 0 ? 1 : 8 + 4 * static_cast<size_t>(a.Used);
}

// Appends the length and the number blob in place: a private exponent must not pass through a
// temporary buffer that is freed unwiped.
void PutNumber(std::vector<uint8_t>& out, const HugeWord& a) {
  PutInt32(out, static_cast<int32_t>(NumberBlobSize(a)));
  if (a.Used == 0) {
    out.push_back(0);
    return;
  }
  PutInt32(out, a.Used);
  PutInt32(out, a.Used);
  for (const uint32_t w : a.Words())
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// A number of a key: a full number blob (the lone-zero form is shorter than the header) that is
// not zero; no key number ever is, and a zero exponent would sign every input the same.
void KeyNumberFromBytes(HugeWord& a, std::span<const uint8_t> bytes) {
  if (bytes.size() < 8) BadBlob();
  HugeWordFromBytes(a, bytes);
  const auto words = a.Words();
  if (std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == 0; })) BadBlob();
}

bool InTable(const HugeWord& e) {
  if (e.Used != 1) return false;
  return std::find(std::begin(kRSAPublicExponents), std::end(kRSAPublicExponents), e.Data[0]) !=
         std::end(kRSAPublicExponents);
}

}  // namespace

std::vector<uint8_t> HugeWordToBytes(const HugeWord& a) {
  std::vector<uint8_t> out;
  out.reserve(4 + NumberBlobSize(a));
  PutNumber(out, a);
  out.erase(out.begin(), out.begin() + 4);  // no length prefix on a lone number blob
  return out;
}

void HugeWordFromBytes(HugeWord& a, std::span<const uint8_t> bytes) {
  if (bytes.size() == 1 && bytes[0] == 0) {  // the writer's form of zero
    HugeWordSecureFinalise(a);
    return;
  }
  if (bytes.size() < 8) BadBlob();
  const auto used = static_cast<int32_t>(GetUInt32(bytes.data()));
  if (used < 0 || static_cast<size_t>(used) > (bytes.size() - 8) / 4) BadBlob();
  HugeWordSecureFinalise(a);
  HugeWordSetSize(a, used);  // a fresh record: exactly `used` words
  for (int32_t i = 0; i < used; ++i) a.Data[i] = GetUInt32(bytes.data() + 8 + 4 * i);
}

uint16_t KeyBlobChecksum(std::span<const uint8_t> bytes) noexcept {
  uint16_t a = 0;
  uint16_t b = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t place = i % 64;
    if (place == 0) {
      a ^= b;
      b = 0;
    } else {
      b = static_cast<uint16_t>(b + (place + 1) * bytes[i]);
    }
  }
  return static_cast<uint16_t>(a ^ b);
}

std::vector<uint8_t> EncodePublicKeyBlob(const TRSAPublicKey& key) {
  std::vector<uint8_t> out;
  PutInt32(out, key.KeySize);
  PutNumber(out, key.Modulus);
  PutNumber(out, key.Exponent);
  return out;
}

std::vector<uint8_t> EncodePrivateKeyBlob(const TRSAPrivateKey& key) {
  std::vector<uint8_t> out;
  // Sized once: growing would leave copies of the key in freed memory.
  out.reserve(4 + 3 * 4 + NumberBlobSize(key.Modulus) + NumberBlobSize(key.Exponent) +
              NumberBlobSize(key.PublicExponent) + 2);
  PutInt32(out, key.KeySize);
  PutNumber(out, key.Modulus);
  PutNumber(out, key.Exponent);
  PutNumber(out, key.PublicExponent);
  const uint16_t sum = KeyBlobChecksum(out);
  out.push_back(static_cast<uint8_t>(sum));
  out.push_back(static_cast<uint8_t>(sum >> 8));
  return out;
}

void DecodePublicKeyBlob(std::span<const uint8_t> blob, TRSAPublicKey& key) {
  if (blob.size() < 16 || blob.size() > kMaxPublicKeyBlobSize) BadBlob();
  TBlobReader reader(blob);
  RSAPublicKeyInit(key);
  key.KeySize = reader.Int32();
  if (key.KeySize != kAccountKeySize) throw Exception("Invalid key size");
  KeyNumberFromBytes(key.Modulus, reader.Part());
  KeyNumberFromBytes(key.Exponent, reader.Part());
  const int32_t words = kAccountKeySize / 32;
  if (key.Modulus.Used != words || key.Modulus.Data[words - 1] == 0)
    throw Exception("Invalid key size");
  if (!InTable(key.Exponent)) BadBlob();
}

void DecodePrivateKeyBlob(std::span<const uint8_t> blob, TRSAPrivateKey& key) {
  if (blob.size() < 16) BadBlob();
  TBlobReader reader(blob);
  RSAPrivateKeyInit(key);
  key.KeySize = reader.Int32();
  if (key.KeySize != kAccountKeySize) throw Exception("Invalid key size");
  KeyNumberFromBytes(key.Modulus, reader.Part());
  KeyNumberFromBytes(key.Exponent, reader.Part());
  KeyNumberFromBytes(key.PublicExponent, reader.Part());
}

}  // namespace norvex
