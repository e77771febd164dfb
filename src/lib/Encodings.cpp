/*
 * Converts bytes to and from Base64 and hexadecimal text, using one alphabet string and a reverse
 * table derived from it at compile time. Base64UrlEncode rewrites the output of BytesToBase64, and
 * HexOrBase64ToBytes lets IsHex choose the decoder. The decoders report no errors, so a caller
 * that must tell bad text from good has to test it before decoding.
 */
#include "lib/Encodings.h"

#include <array>

namespace norvex {
namespace {

constexpr size_t kLineLength = 32;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each Base64 character, -1 for anything else.
constexpr std::array<int8_t, 256> kBase64Values = [] {
  std::array<int8_t, 256> table{};
  // Zero is the value of "A", so it cannot mark a foreign character; the fill must come before the
  // loop.
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}();

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string BytesToBase64(std::span<const uint8_t> bytes, bool lineBreaks) {
  // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  char* p = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Packs 24 bits and cuts them into four 6-bit indexes: bytes 1, 2, 3 give 0, 16, 8, 3, which
    // is "AQID".
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = kAlphabet[(v >> 6) & 63];
    *p++ = kAlphabet[v & 63];
  }
  if (const size_t rest = bytes.size() - i; rest > 0) {
    // One byte left gives two characters and "==", two give three characters and "="; the missing
    // low bits are zero.
    const uint32_t v = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0u);
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *p++ = '=';
  }
  if (!lineBreaks || out.size() <= kLineLength) return out;
  std::string lines;
  lines.reserve(out.size() + out.size() / kLineLength * 2);
  for (size_t pos = 0; pos < out.size(); pos += kLineLength) {
    if (pos > 0) lines += "\r\n";
    lines.append(out, pos, kLineLength);
  }
  return lines;
}

std::string Base64UrlEncode(std::span<const uint8_t> bytes) {
  std::string out = BytesToBase64(bytes, false);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+')
      c = '-';
    else if (c == '/')
      c = '_';
  }
  return out;
}

std::vector<uint8_t> Base64ToBytes(std::string_view text) {
  // An upper bound, cut to the real length at the end: whole groups give 3 bytes each, and the 3
  // extra cover the remainder of the division.
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  uint32_t bits = 0;
  int count = 0;
  size_t pos = 0;
  // Fast path: whole groups of four alphabet characters while nothing is pending.
  for (; pos + 4 <= text.size(); pos += 4) {
    const int32_t a = kBase64Values[static_cast<uint8_t>(text[pos])];
    const int32_t b = kBase64Values[static_cast<uint8_t>(text[pos + 1])];
    const int32_t c = kBase64Values[static_cast<uint8_t>(text[pos + 2])];
    const int32_t d = kBase64Values[static_cast<uint8_t>(text[pos + 3])];
    // A foreign character is -1, with the sign bit set, so one of them makes the whole OR
    // negative. The slower loop below then rereads this group from its start.
    if ((a | b | c | d) < 0) break;
    const uint32_t v = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
    out[length++] = static_cast<uint8_t>(v >> 16);
    out[length++] = static_cast<uint8_t>(v >> 8);
    out[length++] = static_cast<uint8_t>(v);
  }
  for (const char c : text.substr(pos)) {
    if (c == '=') break;
    const int8_t v = kBase64Values[static_cast<uint8_t>(c)];
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out[length++] = static_cast<uint8_t>(bits >> count);
      // Keeps just the bits not yet written (6 at most), so the next shift by 6 cannot overflow.
      bits &= (1u << count) - 1;
    }
  }
  out.resize(length);
  return out;
}

std::vector<uint8_t> HexToBytes(std::string_view text) {
  std::vector<uint8_t> out(text.size() / 2, 0);
  for (size_t i = 0; i < out.size(); ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) break;
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return out;
}

std::string BytesToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

bool IsHex(std::string_view text) {
  for (const char c : text)
    if (HexValue(c) < 0) return false;
  return true;
}

bool IsBase64(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (kBase64Values[static_cast<uint8_t>(c)] < 0 && c != '=' && c != '\r' && c != '\n')
      return false;
  return true;
}

std::vector<uint8_t> HexOrBase64ToBytes(std::string_view text) {
  // Empty text counts as hex and gives no bytes.
  return IsHex(text) ? HexToBytes(text) : Base64ToBytes(text);
}

}  // namespace norvex
