/*
 * Verifies conversions between UTF-8, UTF-16 and Windows-1252, then the fixed-size byte fields
 * built on the last of these. Malformed Unicode turns into U+FFFD instead of raising, and
 * characters the code page lacks turn into "?". Fixed fields hold one byte per character, are
 * padded with zeros, and lose only their trailing zeros when read.
 */
#include "lib/Unicode.h"

#include <gtest/gtest.h>

#include <array>

#include "lib/FixedBytes.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(UnicodeTest, Utf8Utf16RoundTrip) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // surrogate pair
      {std::string_view("a\0b", 3).data(), u"a"},
  };
  // The cases hold C strings, so the "a\0b" entry ends at its NUL and compares as "a". The check
  // after the loop passes an explicit length to cover an embedded NUL.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST(UnicodeTest, MalformedInputBecomesReplacement) {
  struct Case {
    std::string utf8;
    std::u16string want;
  };
  // The number of replacements matters as well as their presence: the overlong pair gives one per
  // byte, while the encoded surrogate and the value beyond the range give one for the whole
  // sequence. In the last case the valid "A" after a truncated sequence must survive.
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\xC3", u"a\uFFFD"},            // truncated
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {"\xE2\x82"
       "A",
       u"\uFFFD"
       "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.want);
  // An unpaired surrogate, high here and low in the next check, becomes one U+FFFD, and the "x"
  // after it is kept.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00x"), "\xEF\xBF\xBDx");
}

TEST(UnicodeTest, Windows1252) {
  struct Case {
    const char* utf8;
    Bytes ansi;
  };
  const Case cases[] = {
      {"ABC", {0x41, 0x42, 0x43}}, {"\xE2\x82\xAC", {0x80}},  // euro sign
      {"\xC3\xA9", {0xE9}},                                   // e acute, as in Latin-1
      {"\xC5\xA0", {0x8A}},                                   // S caron
      {"\xE2\x84\xA2", {0x99}},                               // trade mark
      {"\xD0\x96", {'?'}},                                    // Cyrillic: outside the code page
      {"\xF0\x9F\x98\x80", {'?'}},                            // one "?" per code point
      {"\xC2\x81", {0x81}},  // unassigned byte round-trips as its C1 control
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    // "?" is a lossy substitute, so the original character cannot be recovered and the way back is
    // not checked.
    if (c.ansi != Bytes{'?'}) {
      EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    }
  }
  // Runs through the full byte range, so no two bytes may decode to the same character and none
  // may be dropped, NUL included.
  Bytes all(256);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(FixedBytesTest, ZeroFilledAndCut) {
  std::array<uint8_t, 5> buffer;
  // The non-zero fill exposes a tail that the call fails to clear.
  buffer.fill(0xEE);
  StrToFixedBytes("ABC", buffer.data(), buffer.size());
  EXPECT_EQ(buffer, (std::array<uint8_t, 5>{0x41, 0x42, 0x43, 0, 0}));
  EXPECT_EQ(FixedBytesToStr(buffer.data(), buffer.size()), "ABC");

  StrToFixedBytes("ABCDEFG", buffer.data(), buffer.size());  // cut, no terminator
  EXPECT_EQ(buffer, (std::array<uint8_t, 5>{'A', 'B', 'C', 'D', 'E'}));
  EXPECT_EQ(FixedBytesToStr(buffer.data(), buffer.size()), "ABCDE");

  buffer.fill(0xEE);
  // An empty text must still overwrite the five bytes left from before.
  StrToFixedBytes("", buffer.data(), buffer.size());
  EXPECT_EQ(buffer, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(FixedBytesToStr(buffer.data(), buffer.size()), "");

  StrToFixedBytes(
      "\xE2\x82\xAC"
      "1",
      buffer.data(), buffer.size());  // one byte per character
  EXPECT_EQ(buffer, (std::array<uint8_t, 5>{0x80, '1', 0, 0, 0}));
  EXPECT_EQ(FixedBytesToStr(buffer.data(), buffer.size()),
            "\xE2\x82\xAC"
            "1");

  const std::array<uint8_t, 6> inner = {'A', 0, 'B', 0, 0, 0};  // only trailing zeros go
  EXPECT_EQ(FixedBytesToStr(inner.data(), inner.size()), std::string("A\0B", 3));
  // With size zero the pointer must not be touched, so null is accepted in both directions.
  StrToFixedBytes("X", nullptr, 0);
  EXPECT_EQ(FixedBytesToStr(nullptr, 0), "");
}

}  // namespace
}  // namespace norvex
