/*
 * Checks text lookup that ignores the case of ASCII letters, key and value arrays matched by
 * index, the file type taken from a name, and the smallest and largest of a run of bytes. Misses
 * get as much care as hits: they give -1, the caller's default or an output left as it was.
 */
#include "lib/Lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/FileType.h"

namespace norvex {
namespace {

TEST(LookupTest, CaseOfAsciiLettersOnly) {
  // "PNG" and "png" match the same text, and the first one wins: "png" gives 1, not 4.
  const std::vector<std::string> keys = {"jpg", "PNG", "Gif", "\xC3\xA9t\xC3\xA9", "png"};
  struct Case {
    const char* text;
    int want;
  };
  const Case cases[] = {
      {"JPG", 0},
      {"png", 1},
      {"gIF", 2},
      {"\xC3\xA9t\xC3\xA9", 3},
      {"\xC3\x89T\xC3\x89", -1},  // non-ASCII letters compare exactly
      {"jp", -1},
      {"", -1},
      {"jpg ", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexOfText(c.text, keys), c.want) << c.text;

  EXPECT_TRUE(InArray("Token", {"coin", "TOKEN"}));
  EXPECT_FALSE(InArray("Tokens", {"coin", "TOKEN"}));
  EXPECT_FALSE(InArray("x", {}));
  EXPECT_TRUE(InArrayInt64(-5, {1, -5, 7}));
  // Cut to 32 bits, INT64_MIN would be 0 and match the second entry, so all 64 bits must count.
  EXPECT_FALSE(InArrayInt64(INT64_MIN, {INT64_MAX, 0}));
}

TEST(LookupTest, ParallelArrays) {
  constexpr std::string_view keys[] = {"png", "mp4", "pdf"};
  constexpr int32_t integers[] = {10, 20, 30};
  constexpr long double floats[] = {1.5L, 2.5L};  // shorter than the keys

  EXPECT_EQ(LookupInteger("PNG", keys, std::span(integers), -1), 10);
  EXPECT_EQ(LookupInteger("pdf", keys, std::span(integers), -1), 30);
  EXPECT_EQ(LookupInteger("gif", keys, std::span(integers), -1), -1);
  int32_t found = 99;
  EXPECT_FALSE(TryLookupInteger("gif", keys, std::span(integers), found));
  EXPECT_EQ(found, 99);  // untouched on a miss

  EXPECT_EQ(LookupFloat("Mp4", keys, std::span(floats), 0.0L), 2.5L);
  long double value = 7.0L;
  // The key is found at index 2, but there are only two values: the index must be checked against
  // the values too, or the read would go past their end.
  EXPECT_FALSE(TryLookupFloat("pdf", keys, std::span(floats), value));  // no value at index 2
  EXPECT_EQ(value, 7.0L);
}

TEST(FileTypeTest, ByExtension) {
  struct Case {
    const char* name;
    TFileType want;
  };
  // What follows the last dot of the last path component decides: "a.png.exe" goes by "exe", and
  // "dir.png/file" has no extension. ".pdf" counts as an extension here, unlike in
  // std::filesystem.
  const Case cases[] = {
      {"photo.JPG", ftImage},  {"a.jpeg", ftImage},   {"a.webp", ftImage},
      {"x.gif", ftImage},      {"clip.wma", ftVideo}, {"m.MOV", ftVideo},
      {"m.mpeg", ftVideo},     {"song.mp3", ftMusic}, {"a.wav", ftMusic},
      {"a.aac", ftMusic},      {"notes.txt", ftDoc},  {"unit.pas", ftDoc},
      {"sheet.xlsx", ftDoc},   {"a.db", ftDoc},       {"archive.tar.gz", ftAny},
      {"README", ftAny},       {"", ftAny},           {".pdf", ftDoc},
      {"dir.png/file", ftAny}, {"a.png.exe", ftAny},  {"a.", ftAny},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileType(c.name), c.want) << c.name;
}

TEST(FileTypeTest, BytesRange) {
  const std::vector<uint8_t> empty;
  const std::vector<uint8_t> one = {42};
  // Both extremes stand inside the list, and 200 and 255 would be negative if compared as signed
  // bytes.
  const std::vector<uint8_t> many = {9, 200, 0, 255, 17};
  EXPECT_EQ(TBytesRange::Create(empty).MinValue, 0);
  EXPECT_EQ(TBytesRange::Create(empty).MaxValue, 0);
  EXPECT_EQ(TBytesRange::Create(one).MinValue, 42);
  EXPECT_EQ(TBytesRange::Create(one).MaxValue, 42);
  EXPECT_EQ(TBytesRange::Create(many).MinValue, 0);
  EXPECT_EQ(TBytesRange::Create(many).MaxValue, 255);
}

}  // namespace
}  // namespace norvex
