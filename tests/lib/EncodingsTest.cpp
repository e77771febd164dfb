/*
 * Pins the text forms of bytes: standard and URL-safe Base64, hex, the strict tests for both and
 * the reader that chooses between them. Tables of cases go through the writers and readers and are
 * compared exactly. The lax readers return what they could read from bad text, while the strict
 * tests judge the text as a whole.
 */
#include "lib/Encodings.h"

#include <gtest/gtest.h>

#include <numeric>

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(Base64Test, EncodesRfc4648Vectors) {
  struct Case {
    const char* plain;
    const char* base64;
    const char* url;
  };
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BytesToBase64(Text(c.plain), false), c.base64);
    // The flag asks for line breaks; these texts all stay below 32 characters, so both forms
    // agree.
    EXPECT_EQ(BytesToBase64(Text(c.plain), true), c.base64);
    EXPECT_EQ(Base64UrlEncode(Text(c.plain)), c.url);
    EXPECT_EQ(Base64ToBytes(c.base64), Text(c.plain));
  }
  // 0xFB is 11111011: the first six bits are 62, "+" or "-" by alphabet, and the last two, filled
  // up to 110000, are 48, "w".
  EXPECT_EQ(BytesToBase64(Bytes{0xFB}, false), "+w==");
  EXPECT_EQ(Base64UrlEncode(Bytes{0xFB}), "-w");
  EXPECT_EQ(Base64UrlEncode(Bytes{0xFF, 0xFF, 0xFE}), "___-");
}

TEST(Base64Test, LineBreaksEvery32Characters) {
  // 48 bytes make 64 characters, exactly two lines: the break stands between them and none follows
  // the last.
  Bytes bytes(48);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  const std::string oneLine = BytesToBase64(bytes, false);
  ASSERT_EQ(oneLine.size(), 64u);
  EXPECT_EQ(BytesToBase64(bytes, true), oneLine.substr(0, 32) + "\r\n" + oneLine.substr(32));
  EXPECT_EQ(Base64ToBytes(BytesToBase64(bytes, true)), bytes);

  // 16 groups of three bytes give 64 characters and the byte left over gives 4 more, so the lines
  // hold 32, 32 and 4. The second break starts at 32 + 2 + 32 = 66.
  const std::string three = BytesToBase64(Bytes(49, 0xAB), true);  // 68 characters
  EXPECT_EQ(three.size(), 68u + 4u);
  EXPECT_EQ(three.substr(32, 2), "\r\n");
  EXPECT_EQ(three.substr(66, 2), "\r\n");
  EXPECT_EQ(three.substr(three.size() - 2), "==");
}

TEST(Base64Test, LaxReader) {
  struct Case {
    const char* text;
    Bytes want;
  };
  const Case cases[] = {
      {"YWJj", Text("abc")},
      {"YW\r\nJj", Text("abc")},
      {" Y W J j ", Text("abc")},
      {"YWJj==garbage", Text("abc")},  // the first "=" ends the data
      {"YQ", Text("a")},               // missing padding
      {"Y", {}},                       // 6 bits make no byte
      {"", {}},
      {"-w", {}},  // URL-safe characters are not standard Base64: skipped
  };
  for (const Case& c : cases) EXPECT_EQ(Base64ToBytes(c.text), c.want) << c.text;
}

TEST(HexTest, LaxReaderAndWriter) {
  struct Case {
    const char* text;
    Bytes want;
  };
  // A bad pair ends the reading but not the result: it has one byte for each two characters of
  // text, and the bytes not reached stay zero.
  const Case cases[] = {
      {"0aFF", {0x0A, 0xFF}},
      {"0g12", {0x00, 0x00}},  // stops at the first bad pair
      {"12g4", {0x12, 0x00}},
      {"abc", {0xAB}},  // odd last character ignored
      {"", {}},
      {"x", {}},
      {"DEADbeef", {0xDE, 0xAD, 0xBE, 0xEF}},
  };
  for (const Case& c : cases) EXPECT_EQ(HexToBytes(c.text), c.want) << c.text;
  EXPECT_EQ(BytesToHex(Bytes{0x00, 0x0A, 0xFF, 0xDE}), "000affde");
  EXPECT_EQ(BytesToHex(Bytes{}), "");
}

TEST(EncodingsTest, StrictTests) {
  struct Case {
    const char* text;
    bool hex;
    bool base64;
  };
  // The Base64 test goes by characters, not by length or padding: "g" passes, and so does a line
  // break, but a space does not. Empty text counts as hex only.
  const Case cases[] = {
      {"", true, false},         {"ABCD", true, true},    {"0aFf", true, true},
      {"YWJj", false, true},     {"YW Jj", false, false}, {"YWJj==", false, true},
      {"YW\r\nJj", false, true}, {"-w", false, false},    {"g", false, true},
      {"12 34", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHex(c.text), c.hex) << c.text;
    EXPECT_EQ(IsBase64(c.text), c.base64) << c.text;
  }
}

TEST(EncodingsTest, HexOrBase64) {
  EXPECT_EQ(HexOrBase64ToBytes("ABCD"), (Bytes{0xAB, 0xCD}));  // hex wins even if meant as Base64
  EXPECT_EQ(HexOrBase64ToBytes("YWJj"), Text("abc"));
  EXPECT_EQ(HexOrBase64ToBytes(""), Bytes{});
  // The Base64 form of these bytes starts with "M" (0x30 gives the six bits 001100, 12), which is
  // no hex digit, so the text cannot be taken for hex.
  const Bytes key = {0x30, 0x82, 0x01, 0x0A, 0x02, 0x82, 0x01, 0x01, 0x00, 0xFF};
  EXPECT_EQ(HexOrBase64ToBytes(BytesToBase64(key, true)), key);
  EXPECT_EQ(HexOrBase64ToBytes(BytesToHex(key)), key);
}

}  // namespace
}  // namespace norvex
