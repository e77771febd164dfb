// Key files of the accounts folder: a private-key blob enciphered with the account's password.
//
// Layout: the 8 bytes "NVXKEY1\n"; the public-key blob as a 4-byte little-endian length and its
// bytes (in the clear: the candidate scan matches files against the chain without a password);
// then the program's password cipher over the private-key blob followed by the block hash of
// that blob. The hash tells a wrong password or a damaged file from a key; it is enciphered
// too, so the file shows nothing about the private key. A file without the header is a key
// file of earlier versions: the bare private-key blob, still read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

inline constexpr std::string_view kKeyFileMagic = "NVXKEY1\n";

std::vector<uint8_t> SealKeyFile(std::span<const uint8_t> privateKey, std::string_view password);
bool IsSealedKeyFile(std::span<const uint8_t> content) noexcept;
// The public-key blob of a key file's content, sealed or bare; empty when it has none.
std::vector<uint8_t> KeyFilePublicKey(std::span<const uint8_t> content);
// The key blob of a key file's content: deciphered with the password when sealed, the content
// itself when it is an old bare blob. Raises ERequireException "Wrong password" when the seal
// does not open with the password.
std::vector<uint8_t> OpenKeyFile(std::span<const uint8_t> content, std::string_view password);

// Checks a key blob read from disk before anything is signed with it: it parses, its public
// half opens a test signature, and (when expected is not empty) equals the account's key.
// Raises ERequireException "Private key file is damaged" otherwise.
void CheckLoadedKey(std::span<const uint8_t> privateKey, std::span<const uint8_t> expectedPublic);

}  // namespace norvex
