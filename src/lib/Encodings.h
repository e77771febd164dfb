// Byte encodings of keys, signatures and exported data: standard Base64 (RFC 4648), its
// URL-safe form and hexadecimal text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

// Standard Base64 with "=" padding; with lineBreaks, lines of 32 characters joined by CR LF.
std::string BytesToBase64(std::span<const uint8_t> bytes, bool lineBreaks);

// Base64 on one line with "+" -> "-", "/" -> "_" and the trailing "=" removed.
std::string Base64UrlEncode(std::span<const uint8_t> bytes);

// Lax standard Base64 reader: characters outside the alphabet (line breaks, blanks, anything
// else) are skipped, the first "=" ends the data, and bits of an incomplete last byte are dropped.
std::vector<uint8_t> Base64ToBytes(std::string_view text);

// Lax hexadecimal reader: size(text) / 2 bytes; pairs are read from the start until a pair holds
// a non-hex character, from there on the bytes stay 0; an odd last character is ignored.
std::vector<uint8_t> HexToBytes(std::string_view text);

// Lower-case hexadecimal text, two digits per byte, high nibble first.
std::string BytesToHex(std::span<const uint8_t> bytes);

// Strict tests: every character a hex digit (True for ""); / non-empty and every character
// from the Base64 alphabet, "=", CR or LF.
bool IsHex(std::string_view text);
bool IsBase64(std::string_view text);

// HexToBytes when IsHex holds (so "ABCD" is hex even if meant as Base64), else Base64ToBytes.
std::vector<uint8_t> HexOrBase64ToBytes(std::string_view text);

}  // namespace norvex
