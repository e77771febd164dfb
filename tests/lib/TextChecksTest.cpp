#include "lib/TextChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace norvex {
namespace {

TEST(TextChecksTest, Email) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case cases[] = {
      {"a@abc", true},
      {"a@b", false},
      {"a@bc", false},  // after "@": a word run, any character, another word run
      {"a@b.c", true},
      {"john.doe-1@mail-host.example.org", true},
      {"say hi to a@abc today", true},  // not anchored
      {"user+tag@example.com", true},   // "tag@example.com" matches
      {"a@b c", true},                  // "." is any character
      {"a@b\nc", false},                // but not a line feed
      {"@abc", false},
      {"-@abc", true},
      {".@a-b", true},
      {"abc", false},
      {"", false},
      {"\xC3\xA9@abc", false},  // \w is ASCII only
      {"a@x\xC3\xA9y", true},   // "." takes the whole character
      {"a@abc\xFF", false},     // invalid UTF-8
      {"a@@abc", false},
      {"a@b@abc", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.want) << c.text;
}

// Long texts from requests: an address after a long run of word characters, and one whose
// domain repeats its group millions of times, are found like short ones.
TEST(TextChecksTest, EmailInLongTexts) {
  EXPECT_TRUE(IsValidEmail(std::string(1 << 16, 'a') + "@ x@abc"));
  EXPECT_FALSE(IsValidEmail(std::string(1 << 16, 'a') + "@b"));

  std::string domain = "a@a";
  domain.reserve(domain.size() + 12'000'000);
  for (int i = 0; i < 6'000'000; ++i) domain += ".a";
  EXPECT_TRUE(IsValidEmail(domain));
}

TEST(TextChecksTest, EmailFromManyThreads) {
  std::vector<std::thread> threads;
  std::vector<int> hits(4, 0);
  for (size_t t = 0; t < hits.size(); ++t)
    threads.emplace_back([&hits, t] {
      for (int i = 0; i < 200; ++i) hits[t] += IsValidEmail("x" + std::to_string(i) + "@host.io");
    });
  for (std::thread& thread : threads) thread.join();
  for (const int h : hits) EXPECT_EQ(h, 200);
}

TEST(TextChecksTest, Phone) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case cases[] = {
      {"+123456789", true},                                                        // ten characters
      {"+12345678", false},   {"+12345678901234", true}, {"123456789012", false},  // no plus
      {"+123-456789", false}, {"+12345678a9", false},    {"+123456789 ", false},  {"", false},
      {"+", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPhone(c.text), c.want) << c.text;
}

TEST(TextChecksTest, Uri) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case cases[] = {
      {"https://example.com/path/file_1.txt", true},
      {"HTTPS://EXAMPLE.COM/A", true},  // lower-cased before the character check
      {"http://host:8080/x", true},
      {"ipfs:abc_def", true},
      {"file:///tmp/x", true},
      {"http://host:80a/", false},  // port must be numeric
      {"http://a:1:2/", false},
      {"http://a b", false},
      {"http://x?y", false},
      {"http://x&y", false},
      {"http://x#y", false},
      {"http://user@x", false},
      {"example.com", false},  // no scheme
      {"1http://x", false},
      {":abc", false},
      {"", false},
      {"http://\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidURI(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace norvex
