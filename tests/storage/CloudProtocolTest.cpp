/*
 * Pins down the text rules of the cloud line protocol: how numbers are written and read, how coin
 * symbols map to port codes and IDs, how a line is split into fields, and how errors and secrets
 * are worded. Most tests run a table of inputs through a pair of helpers, and the fallback
 * argument shows whether a value was accepted.
 */
#include "storage/CloudProtocol.h"

#include <gtest/gtest.h>

#include "lib/ConvertError.h"
#include "lib/NumberFormat.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

TEST(CloudProtocolTest, WireNumbersIgnoreTheLocaleAndCutAtTenDigits) {
  // The decimal sign is shared state, so the comma set here reaches later code too. The last line
  // of the test must set the point again, or number texts in later tests would change.
  SetLocalFormatSettings({','});
  struct Case {
    long double value;
    const char* text;
  } cases[] = {
      {0.1L, "0.1"},
      {5, "5"},
      {1000000, "1000000"},
      {-0.5L, "-0.5"},
      {1e-11L, "0"},
      {0, "0"},
      {1.23456789012345L, "1.2345678901"},
      {0.99999999999L, "0.9999999999"},
  };
  // Digits past the tenth are cut, not rounded: 0.99999999999 has eleven nines and keeps ten
  // instead of becoming 1, and 1e-11 becomes 0.
  for (const auto& c : cases)
    EXPECT_EQ(FloatToCloudWireStr(kCloudWireDigits, c.value), c.text) << c.text;
  EXPECT_EQ(FloatToCloudStr(kCloudWireDigits, 0.1L), "0,1");  // log texts follow the user
  SetLocalFormatSettings({'.'});
}

TEST(CloudProtocolTest, ReceivedNumbersTakeCommaOrPointButNoThousands) {
  struct Case {
    const char* text;
    long double value;
  } cases[] = {{"0.5", 0.5L},   {"0,5", 0.5L}, {"12", 12}, {"-3,25", -3.25L},
               {"1,000.5", -1}, {"abc", -1},   {"", -1}};
  // The fallback -1 marks refusal, so no accepted row may have that value. "1,000.5" holds both
  // signs and is refused rather than read as 1000.5.
  for (const auto& c : cases) EXPECT_EQ(StrToCloudFloatDef(c.text, -1), c.value) << c.text;
  EXPECT_THROW(StrToCloudFloat("1.2.3"), EConvertError);
}

TEST(CloudProtocolTest, CoinCodesMapOnlyWhereTheTableSays) {
  struct Case {
    const char* symbol;
    const char* port;
    const char* back;
  } cases[] = {{"BTC", "18332", "BTC"},         {"LTC", "19332", "LTC"}, {"ETH", "5555", "ETH"},
               {"USDT", "USDT", "?"},           {"wKOB", "wKOB", "?"},   {"TRX", "TRX", "?"},
               {"TRON_USDT", "TRON_USDT", "?"}, {"HVN", "", "?"},        {"btc", "", "?"}};
  // The mapping need not be reversible: USDT is sent as its own name, yet that name does not lead
  // back to a symbol. An empty port means the symbol has no entry, as for "btc" in lower case, and
  // the way back is then not tried.
  for (const auto& c : cases) {
    EXPECT_EQ(SymbolToCloudPort(c.symbol, ""), c.port) << c.symbol;
    if (*c.port) {
      EXPECT_EQ(CloudPortToSymbol(c.port, "?"), c.back) << c.symbol;
    }
  }
  EXPECT_EQ(SymbolToCloudID("HVN", 0), 4);
  EXPECT_EQ(SymbolToCloudID("PWZ", 0), 5);
  EXPECT_EQ(SymbolToCloudID("KOB", 0), 0);
  EXPECT_EQ(CloudIDToSymbol(1, ""), "BTC");
  EXPECT_EQ(CloudIDToSymbol(6, "x"), "x");
  EXPECT_EQ(CloudIDToSymbol(0, "x"), "x");
}

TEST(CloudProtocolTest, FieldSplittingAndSmallHelpers) {
  // Two blanks in a row enclose an empty field, so later fields keep their positions.
  EXPECT_EQ(SplitCloudPlain("a  b"), (std::vector<std::string>{"a", "", "b"}));
  // Blanks inside a bracketed group do not split it, and the brackets stay in the field; CloudItem
  // is what takes them off.
  EXPECT_EQ(SplitCloudGrouped("a <b c> d"), (std::vector<std::string>{"a", "<b c>", "d"}));
  EXPECT_EQ(SplitCloudGrouped("x {\"a\": 1} y", '{', '}'),
            (std::vector<std::string>{"x", "{\"a\": 1}", "y"}));
  EXPECT_EQ(CloudField({"a"}, 5), "");
  EXPECT_EQ(CloudItem("<a b>"), "a b");
  EXPECT_EQ(TextAfterFields("a b c d", " ", 2), "c d");
  EXPECT_EQ(TextAfterFields("a", " ", 2), "");
  EXPECT_EQ(JoinInt64({}, " "), "");
  EXPECT_EQ(JoinInt64({1, -2}, " "), "1 -2");
  EXPECT_EQ(IntToStrOrDefault(0, "*"), "*");
  EXPECT_EQ(IntToStrOrDefault(7, "*"), "7");
  EXPECT_EQ(CloudInt64Def("12x", 9), 9);
  EXPECT_EQ(CloudIntDef("99999999999", 3), 3);  // beyond 32 bits
  EXPECT_THROW(CloudInt("x"), EConvertError);
}

TEST(CloudProtocolTest, ErrorTable) {
  EXPECT_EQ(CloudErrorText("1111"), "wrong amount");
  EXPECT_EQ(CloudErrorText("1112"), "wrong ratio");
  EXPECT_EQ(CloudErrorText("9000"), "cannot put more than one offer of each type");
  EXPECT_EQ(CloudErrorText("12345"), "");
}

TEST(CloudProtocolTest, SecretsAreMaskedAndAnEmptySecretChangesNothing) {
  // The mask is six stars whatever the length of the secret, and every occurrence is replaced.
  EXPECT_EQ(MaskCloudSecret("GetCrRatio c tok tok", "tok"), "GetCrRatio c ****** ******");
  EXPECT_EQ(MaskCloudSecret("GetCrRatio c *", ""), "GetCrRatio c *");
  // A secret that reappears inside the mask text is not masked again and again.
  EXPECT_EQ(MaskCloudSecret("a * b", "*"), "a ****** b");
}

TEST(CloudProtocolTest, UserTextMayNotBreakTheRequestLine) {
  // A blank would shift the fields that follow and a line break would end the request early, so
  // the rest, such as CheckPW, could pass for a request of its own.
  for (const char* bad : {"a b", "a\rb", "a\nCheckPW"})
    EXPECT_RAISES(RequireCloudWord(bad, "e-mail"), ERequireException,
                  "e-mail may not contain blanks or line breaks");
  RequireCloudWord("user@example.org", "e-mail");
}

}  // namespace
}  // namespace norvex::test
