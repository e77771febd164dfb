/*
 * Decodes Base58 text by repeated long division and turns TRON addresses into hexadecimal.
 * Base58Decode and TronAddressToHex both convert to UTF-16 and then share DecodeUnits. The address
 * path checks the character count before decoding, then drops the check bytes and tests the byte
 * count and the prefix. A static initializer runs known addresses through this same path and
 * aborts the process on a mismatch.
 */
#include "lib/Base58.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "lib/Encodings.h"
#include "lib/Unicode.h"

namespace norvex {

namespace {

constexpr std::string_view kAlphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// Digit value of every character code 0..128; -1 outside the alphabet.
constexpr std::array<int32_t, 129> kDecodeTable = [] {
  // Filled with -1 first because 0 is a real digit, the value of "1".
  std::array<int32_t, 129> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int32_t>(i);
  return table;
}();

constexpr std::size_t kTronBase58Length = 34;
constexpr std::size_t kTronAddressBytes = 21;
constexpr uint8_t kTronPrefix = 0x41;

// The character at position i of the text, whole when it is a surrogate pair.
std::string CharacterAt(const std::u16string& text, std::size_t i) {
  // A high surrogate followed by a low one is taken as a pair, so the error message shows the full
  // character instead of half of it.
  const char16_t unit = text[i];
  if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] < 0xE000)
    return Utf16ToUtf8(std::u16string_view(text).substr(i, 2));
  return Utf16ToUtf8(std::u16string_view(text).substr(i, 1));
}

std::vector<uint8_t> DecodeUnits(const std::u16string& text) {
  std::vector<uint8_t> digits(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The bound check comes first because a UTF-16 unit can be far beyond the table's 129 entries.
    const int32_t digit = unit < kDecodeTable.size() ? kDecodeTable[unit] : -1;
    if (digit < 0)
      throw EBase58Exception("Illegal character " + CharacterAt(text, i) + " at " +
                             std::to_string(i));
    digits[i] = static_cast<uint8_t>(digit);
  }

  // Leading zero digits add nothing to the number and would be lost in the division, so they are
  // counted here and put back as zero bytes at the end.
  std::size_t zeros = 0;
  while (zeros < digits.size() && digits[zeros] == 0) ++zeros;

  // Long division of the base-58 number by 256, one output byte per pass, filled from the end.
  std::vector<uint8_t> out(digits.size());
  std::size_t outPos = out.size();
  std::size_t start = zeros;
  while (start < digits.size()) {
    // For "5R" the digits are 4 and 24, the number 256. The first pass leaves quotient digits 0
    // and 1 with remainder 0, the second leaves remainder 1, so the output is the bytes 1, 0.
    uint32_t remainder = 0;
    for (std::size_t i = start; i < digits.size(); ++i) {
      const uint32_t value = remainder * 58 + digits[i];
      // The remainder is at most 255, so value is at most 255 * 58 + 57 = 14847 and the quotient
      // at most 57: it is again a base-58 digit and fits the byte.
      digits[i] = static_cast<uint8_t>(value / 256);
      remainder = value % 256;
    }
    // The leading digit is below 256, so its quotient is 0 and each pass retires one digit. There
    // are thus no more passes than digits, and outPos cannot move before the start of out.
    if (digits[start] == 0) ++start;
    out[--outPos] = static_cast<uint8_t>(remainder);
  }
  while (outPos < out.size() && out[outPos] == 0) ++outPos;

  std::vector<uint8_t> result(zeros, 0);
  result.insert(result.end(), out.begin() + static_cast<std::ptrdiff_t>(outPos), out.end());
  return result;
}

std::string UpperHexByte(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

}  // namespace

std::vector<uint8_t> Base58Decode(std::string_view text) {
  return DecodeUnits(Utf8ToUtf16(text));
}

std::string TronAddressToHex(std::string_view address) {
  const std::u16string units = Utf8ToUtf16(address);
  if (units.empty()) throw EBase58Exception("Warning: Address is empty !");
  if (units.size() != kTronBase58Length)
    throw EBase58Exception("Warning: Base58 address length need " +
                           std::to_string(kTronBase58Length) + " but " +
                           std::to_string(units.size()) + " !");
  std::vector<uint8_t> bytes = DecodeUnits(units);
  // The guard keeps the unsigned subtraction from wrapping when four bytes or fewer were decoded.
  bytes.resize(bytes.size() > 4 ? bytes.size() - 4 : 0);
  if (bytes.empty()) throw EBase58Exception("Warning: Address is empty !");
  // 34 characters do not guarantee 21 bytes here: 34 times "1" decodes to 34 zero bytes, which
  // leaves 30.
  if (bytes.size() != kTronAddressBytes)
    throw EBase58Exception("Warning: Address length need " + std::to_string(kTronAddressBytes) +
                           " but " + std::to_string(bytes.size()) + " !");
  if (bytes[0] != kTronPrefix)
    throw EBase58Exception("Warning: Address need prefix with " + UpperHexByte(kTronPrefix) +
                           " but " + UpperHexByte(bytes[0]) + " !");
  return BytesToHex(bytes);
}

bool TronBase58SelfCheck() {
  struct TKnown {
    const char* Address;
    const char* Hex;
  };
  // The second and third entries cover the extremes, with the 20 bytes after the prefix all 00 or
  // all ff.
  static constexpr TKnown kKnown[] = {
      // The TRC-20 USDT contract.
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t", "41a614f803b6fd780986a42c78ec9c7f77e6ded13c"},
      {"T9yD14Nj9j7xAB4dbGeiX9h8unkKHxuWwb", "410000000000000000000000000000000000000000"},
      {"TZJozAg1ruapycCicgz31GxvYJ1FraLjZa", "41ffffffffffffffffffffffffffffffffffffffff"},
      {"TWsm8HtU2A5eEzoT8ev8yaoFjHsXLLrckb", "41e552f6487585c2b58bc2c9bb4492bc1f17132cd0"},
  };
  // A decoding error counts as a failed check. If it escaped into the static initializer below,
  // the program would terminate without printing the assertion message.
  try {
    for (const auto& known : kKnown)
      if (TronAddressToHex(known.Address) != known.Hex) return false;
  } catch (const EBase58Exception&) {
    return false;
  }
  return true;
}

namespace {

// A decoder that gets these wrong would mislabel every TRX transfer, so it stops the start.
[[maybe_unused]] const bool kSelfChecked = [] {
  if (!TronBase58SelfCheck()) {
    std::fprintf(stderr, "Assertion failure (%s, line %d)\n", __FILE__, __LINE__);
    std::abort();
  }
  return true;
}();

}  // namespace

}  // namespace norvex
