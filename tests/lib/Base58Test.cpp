/*
 * Checks Base58 decoding and the conversion of Tron addresses to hex, against fixed texts and
 * against addresses built here. A local encoder turns bytes into text, and a second helper appends
 * the check part before calling it. Failure cases compare the message, so the reported position
 * and the order of checks are fixed by these tests too.
 */
#include "lib/Base58.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

#include "lib/Encodings.h"
#include "support/Hex.h"
#include "support/Raises.h"

namespace norvex {
namespace {

using test::Hex;
using test::Raises;

// The encoder side, only to build addresses from their bytes in the tests.
std::string Base58Encode(const std::vector<uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
  std::vector<uint8_t> number(bytes);
  std::string text;
  std::size_t start = 0;
  while (start < number.size() && number[start] == 0) ++start;
  // Leading zero bytes add nothing to the number, so they are counted apart and each becomes one
  // '1' in front.
  const std::size_t zeros = start;
  while (start < number.size()) {
    uint32_t remainder = 0;
    // One pass divides the big-endian number by 58 in place. The remainder stays below 58, so
    // value is at most 57 * 256 + 255 = 14847 and the quotient fits a byte. Byte 61 hex is 97:
    // remainder 39 gives 'g', then 1 gives '2', hence "2g".
    for (std::size_t i = start; i < number.size(); ++i) {
      const uint32_t value = remainder * 256 + number[i];
      number[i] = static_cast<uint8_t>(value / 58);
      remainder = value % 58;
    }
    // Remainders arrive lowest digit first, so each goes in front.
    text.insert(text.begin(), kAlphabet[remainder]);
    while (start < number.size() && number[start] == 0) ++start;
  }
  return std::string(zeros, '1') + text;
}

// Prefix and address bytes with their double SHA-256 check part, as wallets write them.
std::string TronAddress(const std::string& hex, bool goodCheck = true) {
  std::vector<uint8_t> bytes = HexToBytes(hex);
  uint8_t first[SHA256_DIGEST_LENGTH];
  uint8_t second[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), first);
  SHA256(first, sizeof first, second);
  // The XOR mask is not zero, so each of the four check bytes differs from the right one.
  for (int i = 0; i < 4; ++i) bytes.push_back(goodCheck ? second[i] : uint8_t(second[i] ^ 0x5A));
  return Base58Encode(bytes);
}

TEST(Base58Decode, StandardVectors) {
  const struct {
    const char* Text;
    const char* Hex;
  } cases[] = {
      {"", ""},
      {"1", "00"},
      {"2g", "61"},
      {"a3gV", "626262"},
      {"aPEr", "636363"},
      {"2cFupjhnEsSn59qHXstmK2ffpLv2", "73696d706c792061206c6f6e6720737472696e67"},
      {"1NS17iag9jJgTHD1VXjvLCEnZuQ3rJDE9L", "00eb15231dfceb60925886b67d065299925915aeb172c06647"},
      {"ABnLTmg", "516b6fcd0f"},
      {"3SEo3LWLoPntC", "bf4f89001e670274dd"},
      {"3EFU7m", "572e4794"},
      {"EJDM8drfXA6uyA", "ecac89cad93923c02321"},
      {"Rt5zm", "10c8511e"},
      {"1111111111", "00000000000000000000"},
      {"123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz",
       "000111d38e5fc9071ffcd20b4a763cc9ae4f252bb4e48fd66a835e252ada93ff480d6dd43dc62a641155a5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Base58Decode(c.Text)), c.Hex) << c.Text;
}

TEST(Base58Decode, RoundTripsBytesWithLeadingZeros) {
  std::vector<uint8_t> bytes;
  for (int length = 0; length < 40; ++length) {
    // Lengths 0 to 3 also run with zeros equal to length, an input that never enters the encoder's
    // division loop.
    for (int zeros = 0; zeros <= length && zeros < 4; ++zeros) {
      bytes.assign(static_cast<std::size_t>(length), 0);
      for (int i = zeros; i < length; ++i) bytes[std::size_t(i)] = uint8_t(i * 37 + length);
      if (zeros < length && bytes[std::size_t(zeros)] == 0) bytes[std::size_t(zeros)] = 1;
      EXPECT_EQ(Hex(Base58Decode(Base58Encode(bytes))), Hex(bytes)) << length << "/" << zeros;
    }
  }
}

// The first illegal character is the one reported, quoted whole even when it takes several UTF-8
// bytes; positions start at 0.
TEST(Base58Decode, IllegalCharactersNamePositionInUnits) {
  const struct {
    std::string Text;
    std::string Message;
  } cases[] = {
      {"0", "Illegal character 0 at 0"},
      {"abO", "Illegal character O at 2"},
      {"zI", "Illegal character I at 1"},
      {"2gl", "Illegal character l at 2"},
      {"2g ", "Illegal character   at 2"},
      {"a\xC2\x80", "Illegal character \xC2\x80 at 1"},  // code 128, the table's last entry
      {"ab\xC3\xA9", "Illegal character \xC3\xA9 at 2"},
      // A character beyond the basic plane counts two units, as the length check does.
      {"\xF0\x9F\x98\x80z\xC3\xA9", "Illegal character \xF0\x9F\x98\x80 at 0"},
      {"z\xF0\x9F\x98\x80", "Illegal character \xF0\x9F\x98\x80 at 1"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Raises<EBase58Exception>([&] { Base58Decode(c.Text); }, c.Message)) << c.Text;
}

TEST(TronAddressToHex, ConvertsAddressesBuiltFromTheirBytes) {
  // A fixed address that does not pass through the local encoder, so a mistake there cannot hide
  // one in the decoder. The 25 decoded bytes lose their four check bytes, leaving 21 as 42 hex
  // digits.
  EXPECT_EQ(TronAddressToHex("TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"),
            "41a614f803b6fd780986a42c78ec9c7f77e6ded13c");
  for (const char* hex :
       {"410000000000000000000000000000000000000000", "41ffffffffffffffffffffffffffffffffffffffff",
        "41e552f6487585c2b58bc2c9bb4492bc1f17132cd0",
        "41891cdb91d149f23b1a45d9c5ca78a88d0cb44c18"}) {
    const std::string address = TronAddress(hex);
    // The converter refuses other lengths, so a wrongly built address stops the test here.
    ASSERT_EQ(address.size(), 34u);
    EXPECT_EQ(TronAddressToHex(address), hex) << address;
  }
}

TEST(TronAddressToHex, AcceptsAWrongCheckPart) {
  const std::string bad = TronAddress("412222222222222222222222222222222222222222", false);
  // Proves the flag changed the text; otherwise the next line could pass with a correct check
  // part.
  ASSERT_NE(bad, TronAddress("412222222222222222222222222222222222222222"));
  EXPECT_EQ(TronAddressToHex(bad), "412222222222222222222222222222222222222222");
}

TEST(TronAddressToHex, ChecksInOrder) {
  // The order is empty, 34 units, alphabet, 21 bytes once the check part is cut, then prefix 41.
  // Thirty-four '1' characters decode to 34 zero bytes, and less 4 that is 30. The last row is
  // encoded without a computed check part, so its final four ee bytes are cut in that place.
  const struct {
    std::string Address;
    std::string Message;
  } cases[] = {
      {"", "Warning: Address is empty !"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6", "Warning: Base58 address length need 34 but 33 !"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6tt", "Warning: Base58 address length need 34 but 35 !"},
      // The length comes before the alphabet.
      {"0", "Warning: Base58 address length need 34 but 1 !"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6\xC3\xA9", "Illegal character \xC3\xA9 at 33"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj60", "Illegal character 0 at 33"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLjOt", "Illegal character O at 32"},
      {"11zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "Warning: Address length need 21 but 22 !"},
      {"1111111111111111111111111111111111", "Warning: Address length need 21 but 30 !"},
      {TronAddress("421111111111111111111111111111111111111111"),
       "Warning: Address need prefix with 41 but 42 !"},
      {TronAddress("4aabababababababababababababababababababab"),
       "Warning: Address need prefix with 41 but 4A !"},
      {Base58Encode(HexToBytes("0041eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee")),
       "Warning: Address need prefix with 41 but 00 !"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Raises<EBase58Exception>([&] { TronAddressToHex(c.Address); }, c.Message))
        << c.Address;
}

TEST(TronBase58SelfCheck, PassesOnTheBuiltInAddresses) {
  EXPECT_TRUE(TronBase58SelfCheck());
}

}  // namespace
}  // namespace norvex
