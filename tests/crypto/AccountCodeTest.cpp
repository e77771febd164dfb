#include "crypto/AccountCode.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/RandomString.h"
#include "lib/Types.h"

namespace norvex {
namespace {

TEST(AccountCodeTest, RoundTripsWhateverPadWasDrawn) {
  for (const uint64_t value : {0ull, 1ull, 42ull, 9'999'999'999'999'999ull}) {
    for (int i = 0; i < 50; ++i) {
      const std::string code = EncodeCode(value);
      ASSERT_EQ(code.size(), 32u);
      ASSERT_EQ(code.find_first_not_of(kAccountCodeAlphabet), std::string::npos) << code;
      ASSERT_EQ(DecodeCode(code), static_cast<int64_t>(value)) << code;
    }
    EXPECT_NE(EncodeCode(value), EncodeCode(value));
  }
}

// A code whose pad is all "0" (position 1) carries digit d as the character at position
// pos(d) + 1: "1".."9" then "A".
TEST(AccountCodeTest, FixedPadGivesKnownBody) {
  EXPECT_EQ(DecodeCode("0000000000000000"
                       "111111111111111A"),
            9);
  EXPECT_EQ(DecodeCode("0000000000000000"
                       "1111111111111123"),
            12);
  // Wrap-around: pad "z" (position 56) plus digit "1" (position 2) gives position 2 again.
  EXPECT_EQ(DecodeCode("zzzzzzzzzzzzzzzz"
                       "0000000000000001"),
            1);
}

TEST(AccountCodeTest, InvalidCodesDecodeToZero) {
  const std::string valid = EncodeCode(42);
  const struct {
    const char* Name;
    std::string Text;
  } kCases[] = {
      {"empty", ""},
      {"31 characters", valid.substr(0, 31)},
      {"33 characters", valid + "0"},
      {"pad character outside the alphabet", "o" + valid.substr(1)},
      {"body character outside the alphabet", valid.substr(0, 31) + "!"},
      {"letter O outside the alphabet", valid.substr(0, 20) + "O" + valid.substr(21)},
      // Pad "0" and body "B" decode to position 11, the letter "A": not a digit.
      {"body decodes to a letter",
       "0000000000000000"
       "111111111111111B"},
  };
  for (const auto& c : kCases) EXPECT_EQ(DecodeCode(c.Text), 0) << c.Name;
}

TEST(AccountCodeTest, EncodeRejectsOutOfRangeArguments) {
  EXPECT_THROW(EncodeCode(10'000'000'000'000'000ull), ERequireException);
  EXPECT_THROW(EncodeCode(1, 31), ERequireException);
  const std::string longer = EncodeCode(7, 40);
  EXPECT_EQ(longer.size(), 40u);
}

TEST(RandomStringTest, DrawsFromItsAlphabetOnly) {
  EXPECT_EQ(RandomString(0), "");
  EXPECT_EQ(RandomString(-5), "");
  const std::string text = RandomString(32);
  EXPECT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of(kRandomStringAlphabet), std::string::npos);

  // Every character of the alphabet is reachable, nothing else appears.
  const std::string many = RandomString(20000);
  for (const char c : kRandomStringAlphabet) EXPECT_NE(many.find(c), std::string::npos) << c;
  EXPECT_EQ(many.find_first_of("IOQZl"), std::string::npos);
}

}  // namespace
}  // namespace norvex
