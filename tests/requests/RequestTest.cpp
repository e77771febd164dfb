/*
 * Checks the canonical text of a request and the parser that reads it back. The fields are joined
 * with U+0001, and the parameters come last with their own separators intact, so the parser cuts
 * off five leading fields and takes the rest as Params. ToBytes is compared with the characters of
 * ToText, and FromBytes has to restore the same fields. The remaining tests fix what happens to
 * short, malformed and badly encoded texts.
 */
#include "requests/Request.h"

#include <gtest/gtest.h>

#include "ParamTestSupport.h"
#include "lib/ConvertError.h"

namespace norvex {
namespace {

using paramtest::P;

TRequest Transfer() {
  return {7, "k3y", TUnixTime{1700000000}, "Token", "Transfer", P("1|2|3|4.5|Addr")};
}

TEST(TRequestTest, CanonicalText) {
  EXPECT_EQ(Transfer().ToText(), P("7|k3y|2023-11-14T22:13:20.000Z|Token|Transfer|1|2|3|4.5|Addr"));
  // An empty key leaves two separators side by side, and empty parameters leave the text ending in
  // a separator.
  const std::string text = P("-5||1970-01-01T00:00:00.000Z|Token|Burn|");
  EXPECT_EQ((TRequest{-5, "", TUnixTime{0}, "Token", "Burn", ""}).ToText(), text);
  const std::vector<uint8_t> bytes = Transfer().ToBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Transfer().ToText());
}

TEST(TRequestTest, ReadsBackWhatItWrote) {
  // The rows cover a negative sender, a time before 1970, parameters made of separators alone and
  // two-byte UTF-8 characters.
  for (const TRequest& r :
       {Transfer(), TRequest{-5, "", TUnixTime{0}, "Token", "Burn", ""},
        TRequest{1, "*", TUnixTime{-86400}, "#12", "run", P("||")},
        TRequest{2, "\xc3\xa9t\xc3\xa9", TUnixTime{1}, "Notes", "AddNote", "caf\xc3\xa9"}}) {
    const TRequest back = TRequest::FromBytes(r.ToBytes());
    EXPECT_EQ(back.SenderID, r.SenderID);
    EXPECT_EQ(back.UserRandomKey, r.UserRandomKey);
    EXPECT_EQ(back.TimeEvent, r.TimeEvent);
    EXPECT_EQ(back.Contract, r.Contract);
    EXPECT_EQ(back.Method, r.Method);
    EXPECT_EQ(back.Params, r.Params);
  }
}

TEST(TRequestTest, ShortTextsLeaveTheLastFieldsEmpty) {
  struct Case {
    const char* text;
    const char* contract;
    const char* method;
    const char* params;
  };
  // In the second row "Token" has no separator after it, so Contract stays empty and the cursor
  // skips "T". Method then finds none either and skips "o", which leaves "ken" for Params.
  const Case cases[] = {
      // Without a separator after it a field is empty and the cursor still moves one character.
      {"7|k|2023-11-14T22:13:20Z|Token|Transfer", "Token", "", "ransfer"},
      {"7|k|2023-11-14T22:13:20Z|Token", "", "", "ken"},
      {"7|k|2023-11-14T22:13:20Z|Token|", "Token", "", ""},
      {"7|k|2023-11-14T22:13:20.000Z|Token|Transfer|", "Token", "Transfer", ""},
  };
  for (const Case& c : cases) {
    const TRequest r = TRequest::FromText(P(c.text));
    EXPECT_EQ(r.SenderID, 7) << c.text;
    EXPECT_EQ(r.TimeEvent.Data, 1700000000) << c.text;
    EXPECT_EQ(r.Contract, c.contract) << c.text;
    EXPECT_EQ(r.Method, c.method) << c.text;
    EXPECT_EQ(r.Params, c.params) << c.text;
  }
}

TEST(TRequestTest, MalformedSenderOrTimeRaises) {
  // 2147483648 is one above the largest int32_t. Years outside four digits and a missing time are
  // refused as well.
  for (const char* text :
       {"x|k|2023-11-14T22:13:20Z|T|M|", "7.5|k|2023-11-14T22:13:20Z|T|M|",
        "2147483648|k|2023-11-14T22:13:20Z|T|M|", "7|k|yesterday|T|M|", "7|k||T|M|", "", "7",
        "\xff|k|2023-11-14T22:13:20Z|T|M|", "7|k|12345-01-01T00:00:00.000Z|T|M|",
        "7|k|-0001-01-01T00:00:00.000Z|T|M|"})
    EXPECT_THROW(TRequest::FromText(P(text)), EConvertError) << text;
  EXPECT_EQ(TRequest::FromText(P("$1F|k|2023-11-14T22:13:20Z|T|M|")).SenderID, 31);
}

// The stray 0xFF and the lead byte 0xC3 cut off at the end each turn into one U+FFFD, written EF
// BF BD in UTF-8, and the read does not fail.
TEST(TRequestTest, InvalidUtf8ReadsAsReplacementCharacters) {
  const std::string text = P("7|k\xff|2023-11-14T22:13:20Z|T|M|a\xc3");
  const TRequest r = TRequest::FromBytes(std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(r.UserRandomKey, "k\xef\xbf\xbd");
  EXPECT_EQ(r.Params, "a\xef\xbf\xbd");
}

}  // namespace
}  // namespace norvex
