// Length-prefixed byte arrays and strings on streams: a signed 64-bit length (little-endian),
// then the bytes. The synchronisation stream writes chain names this way.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

// Raise Exception "stream write error" when the stream fails.
void StreamWriteBytes(std::ostream& stream, std::span<const uint8_t> bytes);
void StreamWriteString(std::ostream& stream, std::string_view text);  // its UTF-8 bytes

// The length comes from a peer: a negative length or one above maxLength raises
// ERequireException "invalid stream length", a stream that ends before the announced bytes
// "stream read error". Memory grows with the bytes actually read, never with the announcement.
std::vector<uint8_t> StreamReadBytes(std::istream& stream, uint64_t maxLength);
std::string StreamReadString(std::istream& stream, uint64_t maxLength);  // bad UTF-8 -> U+FFFD

}  // namespace norvex
