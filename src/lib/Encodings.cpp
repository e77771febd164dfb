#include "lib/Encodings.h"

#include <array>

namespace norvex {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each Base64 character, -1 for anything else.
constexpr std::array<int8_t, 256> kBase64Values = [] {
  std::array<int8_t, 256> table{};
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
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4 * 17 / 16 + 2);
  size_t lineLength = 0;
  const auto put = [&](char c) {
    if (lineBreaks && lineLength == 32) {
      out += "\r\n";
      lineLength = 0;
    }
    out += c;
    ++lineLength;
  };
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  if (const size_t rest = bytes.size() - i; rest > 0) {
    const uint32_t v = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0u);
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

std::string Base64UrlEncode(std::span<const uint8_t> bytes) {
  std::string out = BytesToBase64(bytes, false);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

std::vector<uint8_t> Base64ToBytes(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const int8_t v = kBase64Values[static_cast<uint8_t>(c)];
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
      bits &= (1u << count) - 1;
    }
  }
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
  return IsHex(text) ? HexToBytes(text) : Base64ToBytes(text);
}

}  // namespace norvex
