/*
 * Covers the token requests: parsing parameter text into records, the message for each bad field,
 * and the text the builders write. Most tests start from one valid text and swap single fields, so
 * a message can be traced to one check. Round trips show the normal form of the numbers, where
 * surplus decimals are cut off, not rounded. Related records are also converted into each other,
 * which must keep shared fields and fill or drop the rest.
 */
#include "requests/TokenParams.h"

#include <gtest/gtest.h>

#include "ParamTestSupport.h"
#include "requests/ParamHelpers.h"

namespace norvex {
namespace {

using namespace paramtest;

// Thirteen fields; the tests below address them by position, from 1 in the case tables and from 0
// in the result of SplitParams.
constexpr const char* kSale =
    "Norvex Gold|NGOLD|NGD|1000.5|2|0.1234|0.00000125|1700000000|1800000000|1|42|Addr|0";

TEST(TDataIcoCategoryTest, ReadsEveryField) {
  const TDataIcoCategory d = ParamsToDataIcoCategory(P(kSale));
  EXPECT_EQ(d.Name, "Norvex Gold");
  EXPECT_EQ(d.ShortName, "NGOLD");
  EXPECT_EQ(d.Symbol, "NGD");
  // The L suffix matters for the fractions below: 0.1234 as a double differs from the nearest long
  // double wherever that type is wider, and EXPECT_EQ compares exactly.
  EXPECT_EQ(d.TotalSupply, 1000.5L);
  EXPECT_EQ(d.Decimals, 2);
  EXPECT_EQ(d.Bounty, 0.1234L);
  EXPECT_EQ(d.FiatPrice, 0.00000125L);
  EXPECT_EQ(d.StartDate.Data, 1700000000);
  EXPECT_EQ(d.EndDate.Data, 1800000000);
  EXPECT_EQ(d.FiatCurrency, 1);
  EXPECT_EQ(d.ImageID, 42);
  EXPECT_EQ(d.Address.ToString(), "Addr");
  EXPECT_EQ(d.PayCategory, 0);
}

TEST(TDataIcoCategoryTest, FailureMessagesInCheckOrder) {
  // A comma is no decimal separator, and Decimals has to fit a byte. A date may be Unix seconds or
  // ISO text but not a fraction. The address may be empty, and PayCategory 1, which the file
  // requests accept, is refused here.
  const TFieldCase cases[] = {
      {1, "", "wrong Name"},
      {2, "", "wrong ShortName"},
      {3, "", "wrong Symbol"},
      {4, "1,5", "wrong TotalSupply"},
      {5, "256", "wrong Decimals"},
      {6, "x", "wrong Bounty"},
      {7, "", "wrong FiatPrice"},
      {8, "soon", "wrong StartDate"},
      {8, "2023-11-14T22:13:20Z", "accepted"},
      {9, "1.5", "wrong EndDate"},
      {10, "-1", "wrong FiatCurrency"},
      {11, "img", "wrong ImageID"},
      {12, "", "accepted"},
      {13, "1", "wrong PayCategory"},
      {13, "x", "wrong PayCategory"},
  };
  ExpectOutcomes(ParamsToDataIcoCategory, kSale, cases);
  // Twelve fields, one fewer than needed.
  EXPECT_EQ(Outcome(ParamsToDataIcoCategory, "a|b|c|1|2|3|4|5|6|7|8|9"), "wrong params count");
  // The names are checked before any number is read.
  EXPECT_EQ(Outcome(ParamsToDataIcoCategory, With(With(kSale, 3, ""), 4, "x")), "wrong Symbol");
}

TEST(TDataIcoCategoryTest, BuilderDigitsFollowTheTokensDecimals) {
  TDataIcoCategory d = ParamsToDataIcoCategory(P(kSale));
  d.Bounty = 0.12345L;
  d.FiatPrice = 1.123456789L;
  // Bounty keeps four decimals and FiatPrice eight, both cut: 1.123456789 becomes 1.12345678,
  // where rounding would end in 9.
  EXPECT_EQ(
      DataIcoCategoryToParams(d),
      P("Norvex Gold|NGOLD|NGD|1000.5|2|0.1234|1.12345678|1700000000|1800000000|1|42|Addr|0"));
  // Decimals is still 2, so 1000.009 is cut to 1000.00 and written without its trailing zeros.
  // Rounding would give 1000.01.
  d.TotalSupply = 1000.009L;
  EXPECT_EQ(SplitParams(DataIcoCategoryToParams(d), 13)[3], "1000");
  // With no decimals allowed the fraction goes completely, and 1000.5 is written as 1000.
  d.Decimals = 0;
  d.TotalSupply = 1000.5L;
  EXPECT_EQ(SplitParams(DataIcoCategoryToParams(d), 13)[3], "1000");
}

TEST(TDataIcoTest, ElevenFieldsAndConversion) {
  const std::string ico = "N|S|SYM|100|8|0|1|0|0|2|Addr";
  const TDataIco d = ParamsToDataIco(P(ico));
  EXPECT_EQ(DataIcoToParams(d), P(ico));
  EXPECT_EQ(Outcome(ParamsToDataIco, With(ico, 3, "")), "wrong Symbol");
  // The thirteen-field text is refused, so the two sale records cannot be mistaken for each other.
  EXPECT_EQ(Outcome(ParamsToDataIco, kSale), "wrong params count");

  const TDataIcoCategory c = TDataIcoCategory::FromIco(d);
  // The conversion inserts ImageID 0 before the address and appends PayCategory 0, turning eleven
  // fields into thirteen.
  EXPECT_EQ(DataIcoCategoryToParams(c), P("N|S|SYM|100|8|0|1|0|0|2|0|Addr|0"));
}

// One row per record: a valid text, the field changes that must fail, and the text the builder
// writes back for the valid one.
TEST(TokenRecordsTest, FailureMessagesAndRoundTrip) {
  ExpectOutcomes(ParamsToDataIcoFee, "3|7|0.5|1.25|Addr",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong ICO"},
                                                   {2, "", "wrong ToClientID"},
                                                   {3, "a", "wrong InnerFee"},
                                                   {4, "1,2", "wrong OuterFee"}});
  // 300 does not fit the byte-sized currency, and a lone "-" is not an integer.
  ExpectOutcomes(ParamsToDataIcoDetail, "3|0.1|1|9",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong IcoID"},
                                                   {2, "", "wrong Price"},
                                                   {3, "300", "wrong FiatCurrency"},
                                                   {4, "-", "wrong ImageID"}});
  ExpectOutcomes(ParamsToDataMineToken, "1|2|3|4.5|Addr",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong coin"},
                                                   {2, "x", "wrong TokenID"},
                                                   {3, "x", "wrong ToClientID"},
                                                   {4, "x", "wrong Amount"}});
  ExpectOutcomes(
      ParamsToDataTokenBurn, "1|2.5",
      std::initializer_list<TFieldCase>{{1, "x", "wrong TokenFrom"}, {2, "x", "wrong Amount"}});
  // The address is the one field of a transfer that may stay empty.
  ExpectOutcomes(ParamsToDataTokenTransfer, "1|2|3|4.5|Addr",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong TokenFrom"},
                                                   {2, "x", "wrong TokenTo"},
                                                   {3, "x", "wrong ClientID"},
                                                   {4, "x", "wrong Amount"},
                                                   {5, "", "accepted"}});
  ExpectOutcomes(ParamsToDataTokenForging, "1|2|3|4.5|0.01|Addr",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong TokenFrom"},
                                                   {2, "x", "wrong TokenTo"},
                                                   {3, "x", "wrong ClientID"},
                                                   {4, "x", "wrong Amount"},
                                                   {5, "x", "wrong Commission"}});
  // The holders symbol is required, unlike the symbol of a sale in ParamsToDataTokenSell, which
  // may be empty.
  ExpectOutcomes(ParamsToDataRoyalty, "5|HLD",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong TokenID"},
                                                   {2, "", "wrong holders symbol"}});
  // A purchase is the forging record with a payment number in front, so the same checks appear one
  // position later.
  ExpectOutcomes(ParamsToDataTokenBuy, "9|1|2|3|4.5|0.01|Addr",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong Payment"},
                                                   {2, "x", "wrong TokenFrom"},
                                                   {3, "x", "wrong TokenTo"},
                                                   {4, "x", "wrong ClientID"},
                                                   {5, "x", "wrong Amount"},
                                                   {6, "x", "wrong Commission"}});
  ExpectOutcomes(ParamsToDataTokenSell, "9|3|NGD|4.5|0.01",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong Payment"},
                                                   {2, "x", "wrong ToClientID"},
                                                   {3, "", "accepted"},
                                                   {4, "x", "wrong Amount"},
                                                   {5, "x", "wrong Commission"}});

  // Fees keep two decimals and are cut: 0.559 becomes 0.55, not 0.56.
  EXPECT_EQ(DataIcoFeeToParams(ParamsToDataIcoFee(P("3|7|0.559|1.25|Addr"))),
            P("3|7|0.55|1.25|Addr"));
  // The price keeps ten decimals, so the eleventh digit of 0.12345678912 is dropped.
  EXPECT_EQ(DataIcoDetailToParams(ParamsToDataIcoDetail(P("3|0.12345678912|1|9"))),
            P("3|0.1234567891|1|9"));
  EXPECT_EQ(DataMineTokenToParams(ParamsToDataMineToken(P("1|2|3|4.5|Addr"))), P("1|2|3|4.5|Addr"));
  // A negative token number is accepted and written back with its sign.
  EXPECT_EQ(DataTokenBurnToParams(ParamsToDataTokenBurn(P("-1|2.5"))), P("-1|2.5"));
  // Hex input is normalised: "$1" comes back as "1".
  EXPECT_EQ(DataTokenTransferToParams(ParamsToDataTokenTransfer(P("$1|2|3|4.5|Addr"))),
            P("1|2|3|4.5|Addr"));
  EXPECT_EQ(DataTokenForgingToParams(ParamsToDataTokenForging(P("1|2|3|4.5|0.01|Addr"))),
            P("1|2|3|4.5|0.01|Addr"));
  EXPECT_EQ(DataRoyaltyToParams(ParamsToDataRoyalty(P("5|HLD"))), P("5|HLD"));
  EXPECT_EQ(DataTokenSellToParams(ParamsToDataTokenSell(P("9|3|NGD|4.5|0.01"))),
            P("9|3|NGD|4.5|0.01"));

  const TDataTokenBuy buy = ParamsToDataTokenBuy(P("9|1|2|3|4.5|0.01|Addr"));
  EXPECT_EQ(DataTokenBuyToParams(buy), P("9|1|2|3|4.5|0.01|Addr"));
  // ToForging drops the payment 9 and keeps the other six fields in order.
  EXPECT_EQ(DataTokenForgingToParams(buy.ToForging()), P("1|2|3|4.5|0.01|Addr"));
}

// Every amount a token request carries keeps ten decimals in its text: a token may have ten.
TEST(TokenRecordsTest, AmountsKeepTenDecimals) {
  // The lambdas in the table capture nothing, so they convert to this plain function pointer and
  // each row can name its own parser and builder.
  struct TCase {
    const char* Name;
    std::string (*RoundTrip)(const std::string&);
    const char* Text;
  };
  const TCase cases[] = {
      {"mine", [](const std::string& t) { return DataMineTokenToParams(ParamsToDataMineToken(t)); },
       "1|2|3|0.1234567891|Addr"},
      {"burn", [](const std::string& t) { return DataTokenBurnToParams(ParamsToDataTokenBurn(t)); },
       "1|0.1234567891"},
      {"transfer",
       [](const std::string& t) { return DataTokenTransferToParams(ParamsToDataTokenTransfer(t)); },
       "1|2|3|0.1234567891|Addr"},
      {"forging",
       [](const std::string& t) { return DataTokenForgingToParams(ParamsToDataTokenForging(t)); },
       "1|2|3|0.1234567891|0.0000000001|Addr"},
      {"stake", [](const std::string& t) { return DataStakeToParams(ParamsToDataStake(t)); },
       "1|0.1234567891|2|90"},
      {"buy", [](const std::string& t) { return DataTokenBuyToParams(ParamsToDataTokenBuy(t)); },
       "9|1|2|3|0.1234567891|0.0000000001|Addr"},
      {"sell", [](const std::string& t) { return DataTokenSellToParams(ParamsToDataTokenSell(t)); },
       "9|3|NGD|0.1234567891|0.0000000001"},
  };
  // Text and result must match exactly. 0.1234567891 has no exact binary form, so a builder that
  // simply cut a value stored slightly low would end in 0. The commission 0.0000000001 must also
  // come out in plain digits and not with an exponent.
  for (const TCase& c : cases) EXPECT_EQ(c.RoundTrip(P(c.Text)), P(c.Text)) << c.Name;
}

TEST(TokenRecordsTest, IntegerFieldForms) {
  // Decimal with leading zeros, a leading blank and hex all read as 7; a fraction does not.
  for (const char* text : {"7", "007", " 7", "$7", "0x7"})
    EXPECT_EQ(ParamsToDataUnstake(text).StakingID, 7) << text;
  // Even a fraction of zero is refused, because the field must be an integer as a whole.
  EXPECT_EQ(Outcome(ParamsToDataUnstake, "7.0"), "wrong StakingID");
  // An empty text counts as no fields, so the count check answers before any integer is read.
  EXPECT_EQ(Outcome(ParamsToDataUnstake, ""), "wrong params count");
  EXPECT_EQ(DataUnstakeToParams({-12}), "-12");
}

TEST(TDataStakeTest, ThreeOrFourFields) {
  // The three-field form has no StakeDays, which then reads as 0.
  EXPECT_EQ(ParamsToDataStake(P("1|2.5|3")).StakeDays, 0);
  const TDataStake d = ParamsToDataStake(P("1|2.5|3|30"));
  EXPECT_EQ(d.StakeDays, 30);
  EXPECT_EQ(DataStakeToParams(d), P("1|2.5|3|30"));
  // The builder writes four fields in either case, so a three-field text gains a trailing 0.
  EXPECT_EQ(DataStakeToParams(ParamsToDataStake(P("1|2.5|3"))), P("1|2.5|3|0"));
  ExpectOutcomes(ParamsToDataStake, "1|2.5|3|30",
                 std::initializer_list<TFieldCase>{{1, "x", "wrong TokenID"},
                                                   {2, "x", "wrong Amount"},
                                                   {3, "x", "wrong DelegateAccountID"},
                                                   {4, "x", "wrong StakeDays"}});
  // Two, five and no fields surround the accepted three and four.
  for (const char* text : {"1|2", "1|2.5|3|30|1", ""})
    EXPECT_EQ(Outcome(ParamsToDataStake, text), "wrong params count") << text;
}

}  // namespace
}  // namespace norvex
