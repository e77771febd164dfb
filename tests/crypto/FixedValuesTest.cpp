/*
 * Pins how the fixed-size value types store bytes and text and how they turn them back into text.
 * Most cases follow one path: build a value from input that is too short, too long or holds zeros,
 * look at the stored array, then read the text back. Input beyond the capacity is cut and the
 * remainder of a short value is zero. The types differ in how reading treats those zeros, and much
 * of the checking is about that difference. File hashing and the texts of the token codes are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/BinaryValues.h"
#include "crypto/FixedStrings.h"
#include "crypto/HashValues.h"
#include "crypto/RandomString.h"
#include "crypto/TextValues.h"
#include "crypto/TokenCodes.h"
#include "lib/AtomicFile.h"
#include "lib/PosixFile.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using namespace std::string_literals;

// A view made from a literal ends before its terminator, so "abc" gives 3 bytes.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Byte i depends on i alone, so a shorter pattern is a prefix of a longer one. The cut tests rely
// on this: a 250-byte input cut to 200 bytes must equal FixedPattern(200).
std::vector<uint8_t> FixedPattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

// Turns a stored array into a vector, so that it can be compared with an expected vector.
template <size_t N>
std::vector<uint8_t> Raw(const std::array<uint8_t, N>& data) {
  return {data.begin(), data.end()};
}

TEST(FileHashTest, FileBytesAndStreamAgree) {
  // The expected text is the standard SHA-256 digest of "abc", a reference independent of this
  // code.
  EXPECT_EQ(TFileHash::Create(Bytes("abc")).ToString(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  test::TempDir dir;
  const auto content = FixedPattern(200'000);  // several read chunks
  WriteFileAtomic(dir / "file", content);
  const TFileHash expected = TFileHash::Create(content);
  EXPECT_EQ(TFileHash::Create(dir / "file"), expected);
  const std::string missing = dir / "missing";
  // The error must carry the message, the path and the errno value, each checked here.
  EXPECT_RAISES_IO(TFileHash::Create(missing), "open " + missing + ": " + ErrnoText(ENOENT),
                   missing, ENOENT);

  // A stream is hashed from its position to its end and left there.
  std::istringstream stream(std::string(content.begin(), content.end()));
  stream.seekg(100);
  const std::vector<uint8_t> rest(content.begin() + 100, content.end());
  EXPECT_EQ(TFileHash::Create(stream), TFileHash::Create(rest));
  // tellg gives -1 on a failed stream, so this also requires that reading to the end leaves no
  // failure behind.
  EXPECT_EQ(stream.tellg(), std::streampos(200'000));
}

TEST(FileHashTest, FromHexIsLaxAndNeverRaises) {
  // Digits are read in pairs up to the first bad or incomplete pair, and the remaining bytes stay
  // zero. In "abc" the lone "c" is dropped; in "12zz34" the "34" after the bad pair is not used.
  const struct {
    const char* Text;
    std::string Expected;
  } kCases[] = {
      {"ABcd", "abcd" + std::string(60, '0')},
      {"abc", "ab" + std::string(62, '0')},
      {"zz00", std::string(64, '0')},
      {"12zz34", "12" + std::string(62, '0')},
      {"", std::string(64, '0')},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(TFileHash::FromHex(c.Text).ToString(), c.Expected) << c.Text;

  const std::string full = TFileHash::Create(Bytes("x")).ToString();
  EXPECT_EQ(TFileHash::FromHex(full).ToString(), full);
  // 64 digits fill the hash, so the four extra ones are ignored.
  EXPECT_EQ(TFileHash::FromHex(full + "ffff").ToString(), full);
  std::string upper = full;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
  EXPECT_EQ(TFileHash::FromHex(upper).ToString(), full);
}

TEST(BinaryValuesTest, PublicKeyKeepsAtMost200Bytes) {
  const auto longKey = FixedPattern(250);
  EXPECT_EQ(Raw(TPublicKey::Create(longKey).Data), FixedPattern(200));

  const auto shortKey = FixedPattern(10);
  const TPublicKey key = TPublicKey::Create(shortKey.data(), 10);
  auto expected = FixedPattern(10);
  expected.resize(200, 0);
  EXPECT_EQ(key.ToBytes(), expected);
  const std::string text = key.ToString();
  // Base64 turns 200 bytes into 67 groups of 4 characters, 268 in all. The last group holds two
  // zero bytes, hence "AAA=".
  EXPECT_EQ(text.size(), 268u);
  EXPECT_EQ(text.substr(264), "AAA=");
  // The original length is not kept: 10 bytes and the same bytes padded to 200 make equal keys.
  EXPECT_EQ(key, TPublicKey::Create(expected));
}

TEST(BinaryValuesTest, SignatureAndResultTexts) {
  const TSignData sign = TSignData::FromBytes(FixedPattern(70));
  EXPECT_EQ(sign.ToBytes(), FixedPattern(64));
  // 64 bytes are 21 full base64 groups and one byte over, so 22 groups, 88 characters, ending in
  // "==".
  EXPECT_EQ(sign.ToString().size(), 88u);
  EXPECT_EQ(sign.ToString().substr(86), "==");

  TResultData result;
  // A result prints as 64 decimal numbers with commas between them, unused zeros included.
  std::string zeros = "0";
  for (int i = 1; i < 64; ++i) zeros += ",0";
  EXPECT_EQ(result.ToString(), zeros);
  result.Data[0] = 255;
  result.Data[1] = 7;
  result.Data[63] = 10;
  EXPECT_EQ(result.ToString().substr(0, 8), "255,7,0,");
  EXPECT_EQ(result.ToString().substr(result.ToString().size() - 6), "0,0,10");
}

TEST(TextValuesTest, AddressAndIdentityCutAtFirstZero) {
  const std::string forty(40, 'k');
  EXPECT_EQ(TAddress::FromString(forty).ToString(), std::string(32, 'k'));

  TAddress address = TAddress::FromString("abcdefgh");
  // The letters "efgh" remain stored behind the zero, but reading stops before it.
  address.Data[3] = 0;
  EXPECT_EQ(address.ToString(), "abc");
  EXPECT_EQ(TIdentity::FromString("node-1").ToString(), "node-1");
  EXPECT_EQ(TIdentity::FromString("node-1"), TIdentity::FromString("node-1"));

  const TAddress fresh = TAddress::GenerateNew();
  const std::string text = fresh.ToString();
  EXPECT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of(kRandomStringAlphabet), std::string::npos);
  EXPECT_NE(fresh, TAddress::GenerateNew());
}

TEST(TextValuesTest, UserRandomKeyKeepsItsZeros) {
  const TUserRandomKey key = TUserRandomKey::FromString("abcde");
  EXPECT_EQ(key.ToString(), "abcde" + std::string(27, '\0'));
  EXPECT_TRUE(key == "abcde" + std::string(27, '\0'));
  // The comparison is with the full 32-character text, so the 5 characters without their zeros do
  // not match.
  EXPECT_FALSE(key == "abcde");
  // The all-zero key is the exception: it reads as empty text, not as 32 zeros.
  EXPECT_EQ(TUserRandomKey::FromString("").ToString(), "");
  EXPECT_TRUE(TUserRandomKey::FromString("") == "");
}

TEST(TextValuesTest, Currency) {
  const TCurrency kob = TCurrency::FromString("KOB");
  EXPECT_EQ(Raw(kob.Data), (std::vector<uint8_t>{'K', 'O', 'B', 0, 0, 0}));
  EXPECT_EQ(kob.ToString(), "KOB");
  EXPECT_EQ(TCurrency::FromString("ABCDEFG").ToString(), "ABCDEF");

  // A zero in the first byte makes the whole text empty, whatever follows. Otherwise only trailing
  // zeros are dropped, so the inner zero of the next value survives.
  TCurrency hidden;
  hidden.Data = {0, 'X', 'Y', 0, 0, 0};
  EXPECT_EQ(hidden.ToString(), "");
  TCurrency inner;
  inner.Data = {'A', 0, 'B', 0, 0, 0};
  EXPECT_EQ(inner.ToString(), "A\0B"s);
}

// The 8-bit code page is Windows-1252 on every node, whatever the locale.
TEST(TextValuesTest, Windows1252Mapping) {
  // A character the code page lacks becomes one "?" per code point: the emoji gives a single "?"
  // although it takes two UTF-16 units. That loss is permanent, so ReadBack differs from Text
  // there.
  const struct {
    const char* Text;
    std::vector<uint8_t> Bytes;
    const char* ReadBack;
  } kCases[] = {
      {"caf\u00e9", {'c', 'a', 'f', 0xE9}, "caf\u00e9"},
      {"\u20ac5", {0x80, '5'}, "\u20ac5"},
      {"\u65e5\u672c", {'?', '?'}, "??"},
      {"a\U0001F600b", {'a', '?', 'b'}, "a?b"},
  };
  for (const auto& c : kCases) {
    const TAddress address = TAddress::FromString(c.Text);
    auto expected = c.Bytes;
    expected.resize(32, 0);
    EXPECT_EQ(Raw(address.Data), expected) << c.Text;
    EXPECT_EQ(address.ToString(), c.ReadBack) << c.Text;
    EXPECT_EQ(TAnsiString<10>::FromString(c.Text).ToString(), c.ReadBack) << c.Text;
  }
  // Truncation counts bytes of the 8-bit text, not of the UTF-8 text.
  EXPECT_EQ(TCurrency::FromString("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9").ToString(),
            "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
}

TEST(FixedStringsTest, StringCountsUtf16Units) {
  const struct {
    std::u16string Text;
    std::u16string Stored;
  } kCases[] = {
      {u"", u""},
      {u"short", u"short"},
      {u"exactly8", u"exactly8"},
      {u"ten chars!", u"ten char"},
      {u"ab\0cd"s, u"ab"},
      // A pair split at the capacity leaves its first half as the last unit.
      {u"1234567\U0001F600", u"1234567\xD83D"},
  };
  for (const auto& c : kCases) {
    const auto value = TString<8>::FromUtf16(c.Text);
    EXPECT_EQ(value.ToUtf16(), c.Stored);
    // The units of the text, cut to 8, then zeros.
    std::array<char16_t, 8> expected{};
    // Units after an inner zero are stored too: "ab\0cd" fills the array as a, b, 0, c, d, 0, 0,
    // 0, while ToUtf16 returns just "ab".
    std::copy_n(c.Text.begin(), std::min<size_t>(c.Text.size(), 8), expected.begin());
    EXPECT_EQ(value.Data, expected);
  }
  EXPECT_EQ(TString<8>::FromString("").Data, (std::array<char16_t, 8>{}));
  EXPECT_EQ(TString<32>::FromString("\u043f\u0440\u0438\u0432\u0435\u0442").ToString(),
            "\u043f\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(TString<8>::Capacity(), 8u);
  // 1025 units of 2 bytes each: the type has no room for a length field or an extra terminator.
  EXPECT_EQ(sizeof(TString<1025>), 2050u);
}

TEST(FixedStringsTest, AnsiStringKeepsInnerZerosStringDoesNot) {
  TAnsiString<10> ansi;
  ansi.Data = {'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ansi.ToString(), "a\0b"s);

  TString<10> wide;
  // The remaining units are zero. The 8-bit string above kept "b" behind its inner zero; this one
  // ends at the first zero.
  wide.Data = {u'a', 0, u'b'};
  EXPECT_EQ(wide.ToString(), "a");

  EXPECT_EQ(TAnsiString<10>::FromString("0123456789abc").ToString(), "0123456789");
  EXPECT_EQ(TAnsiString<150>::Capacity(), 150u);
}

TEST(TokenCodesTest, TextForms) {
  // Codes 1 and 2 have their own words in each enumeration; the other values tried, up to 255,
  // fall back to "indefinite".
  const struct {
    uint8_t Value;
    const char* Direct;
    const char* TokenType;
  } kCases[] = {
      {0, "indefinite", "indefinite"},
      {1, "from", "coin"},
      {2, "to", "token"},
      {3, "indefinite", "indefinite"},
      {255, "indefinite", "indefinite"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToString(static_cast<TDirect>(c.Value)), c.Direct);
    EXPECT_EQ(ToString(static_cast<TTokenType>(c.Value)), c.TokenType);
  }
}

}  // namespace
}  // namespace norvex
