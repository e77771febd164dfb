/*
 * Tests conversion of a count of seconds since 1970 to and from ISO 8601 text and day-based date
 * values. ToString writes UTC with milliseconds, and FromString must read back whatever it writes,
 * including years outside four digits. FromIso8601 is the stricter reader, limited to years 0001
 * to 9999. Both readers raise EConvertError on text they refuse.
 */
#include "lib/UnixTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "lib/ConvertError.h"

namespace norvex {
namespace {

TEST(UnixTimeTest, TextRoundTrips) {
  struct Case {
    int64_t data;
    const char* text;
  };
  // Negative values must round down to the earlier day: -1 is the last second of 1969, not a time
  // in 1970. The last two entries lie one second outside years 0000 to 9999, where the year gains
  // a fifth digit or a minus sign. 2000 is a leap year because it divides by 400.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1709647629, "2024-03-05T14:07:09.000Z"},
      {-1, "1969-12-31T23:59:59.000Z"},
      {-86400, "1969-12-31T00:00:00.000Z"},
      {-2208988800, "1900-01-01T00:00:00.000Z"},
      {951782400, "2000-02-29T00:00:00.000Z"},
      {2147483647, "2038-01-19T03:14:07.000Z"},
      {253402300799, "9999-12-31T23:59:59.000Z"},
      {-62135596800, "0001-01-01T00:00:00.000Z"},
      {-62167219200, "0000-01-01T00:00:00.000Z"},
      {253402300800, "10000-01-01T00:00:00.000Z"},
      {-62167219201, "-0001-12-31T23:59:59.000Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TUnixTime{c.data}.ToString(), c.text);
    EXPECT_EQ(TUnixTime::FromString(c.text).Data, c.data) << c.text;
  }
}

TEST(UnixTimeTest, Iso8601ReaderTakesOnlyFourDigitYears) {
  EXPECT_EQ(TUnixTime::FromIso8601("0001-01-01T00:00:00.000Z").Data, -62135596800);
  EXPECT_EQ(TUnixTime::FromIso8601("9999-12-31T23:59:59.000Z").Data, 253402300799);
  // The offset is subtracted to reach UTC: 00:13:20 at +02:00 is 22:13:20 on the day before.
  EXPECT_EQ(TUnixTime::FromIso8601("2023-11-15T00:13:20+02:00").Data, 1700000000);
  for (const char* text :
       {"10000-01-01T00:00:00.000Z", "12345-01-01T00:00:00Z", "-0001-12-31T23:59:59.000Z",
        "-2023-11-14T22:13:20Z", "+2023-11-14T22:13:20Z", "023-11-14T22:13:20Z",
        "0000-01-01T00:00:00.000Z", "0000-12-31T23:59:59+01:00"}) {
    EXPECT_THROW(TUnixTime::FromIso8601(text), EConvertError) << text;
    // The writer's own far years stay readable where it reads its own text back.
    if (text[0] != '+' && text[0] != '0') {
      EXPECT_NO_THROW(TUnixTime::FromString(text)) << text;
    }
  }
  // Year 0000 is the writer's own text too; only outside text is held to 0001..9999.
  EXPECT_EQ(TUnixTime::FromString("0000-01-01T00:00:00.000Z").Data, -62167219200);
}

TEST(UnixTimeTest, ExtremesRoundTrip) {
  // Years here run to hundreds of billions, so intermediate sums in either direction must not
  // overflow near the ends of the 64-bit range.
  for (const int64_t data : {INT64_MIN, INT64_MAX, INT64_MIN + 1, INT64_MAX - 1})
    EXPECT_EQ(TUnixTime::FromString(TUnixTime{data}.ToString()).Data, data);
}

TEST(UnixTimeTest, ReadsOffsetsAndFractions) {
  struct Case {
    const char* text;
    int64_t data;
  };
  // The zoned texts name the same instant: 17:07:09 minus 3:00 and 09:37:09 plus 4:30 both give
  // 14:07:09 UTC. Fractions round to the nearest second, so 14:07:08.5 moves up to :09 while
  // 14:07:09.499999 stays there.
  const Case cases[] = {
      {"2024-03-05T17:07:09.000+03:00", 1709647629}, {"2024-03-05T17:07:09+0300", 1709647629},
      {"2024-03-05T09:37:09-04:30", 1709647629},     {"2024-03-05T14:07:09+00", 1709647629},
      {"2024-03-05T14:07:09", 1709647629},  // no zone: UTC
      {"2024-03-05T14:07:09Z", 1709647629},          {"2024-03-05T14:07:08.5Z", 1709647629},
      {"2024-03-05T14:07:09.499999Z", 1709647629},   {"1970-01-01T00:00:00.000Z", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TUnixTime::FromString(c.text).Data, c.data) << c.text;
}

TEST(UnixTimeTest, RejectsInvalidText) {
  // Covers missing parts, wrong digit counts, fields out of range, days the month lacks, and
  // trailing or leading characters. Hour 24 and second 60 are refused too. The last year is well
  // formed but its seconds do not fit in 64 bits, so it must raise instead of wrapping.
  for (const char* text : {"",
                           "2024",
                           "2024-03-05",
                           "2024-03-05 14:07:09Z",
                           "2024-13-05T14:07:09Z",
                           "2024-00-05T14:07:09Z",
                           "2023-02-29T00:00:00Z",
                           "2024-04-31T00:00:00Z",
                           "2024-03-05T24:00:00Z",
                           "2024-03-05T14:60:00Z",
                           "2024-03-05T14:07:60Z",
                           "2024-03-05T14:07:09.Z",
                           "2024-03-05T14:07:09ZZ",
                           "2024-03-05T14:07:09+3",
                           "2024-03-05T14:07:09+24:00",
                           "24-03-05T14:07:09Z",
                           "2024-3-5T14:07:09Z",
                           "02024-03-05T14:07:09Z",
                           "2024-03-05T14:07:09.000z",
                           "x2024-03-05T14:07:09Z",
                           "99999999999999-01-01T00:00:00Z"})
    EXPECT_THROW(TUnixTime::FromString(text), EConvertError) << text;
  // Counterpart to the refused 2023-02-29: the same day is valid in a leap year.
  EXPECT_TRUE(TUnixTime::FromString("2024-02-29T00:00:00Z").Data > 0);
}

TEST(UnixTimeTest, GetIsUtc) {
  // Two clock readings bracket the call, so the check holds even if a second passes during the
  // test. A local-time result would fall outside them wherever the zone differs from UTC.
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const int64_t now = TUnixTime::Get().Data;
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(UnixTimeTest, DateTimeAndRange) {
  // Date values count days from 1899-12-30, which puts 1970-01-01 at 25569. One and a half days
  // later is 25570.5, the fraction being the time of day.
  EXPECT_EQ(TUnixTime{0}.ToDateTime(), 25569.0);
  EXPECT_EQ(TUnixTime{86400 + 43200}.ToDateTime(), 25570.5);
  EXPECT_EQ(TUnixTime::FromDateTime(25569.0).Data, 0);
  EXPECT_EQ(TUnixTime::FromDateTime(0.0).Data, -2209161600);  // 1899-12-30
  // One second is 1/86400 of a day, which a double cannot hold exactly, so the way back has to
  // round; cutting off the fraction could lose a second.
  for (const int64_t data : {int64_t{0}, int64_t{1709647629}, int64_t{-1}, int64_t{4102444799}})
    EXPECT_EQ(TUnixTime::FromDateTime(TUnixTime{data}.ToDateTime()).Data, data);

  EXPECT_EQ(TUnixTime::Max().Data, 2147483647);
  const TUnixTime t{100};
  // Both bounds are inclusive, so a range of a single instant contains that instant.
  EXPECT_TRUE(t.InRange(TUnixTime{100}, TUnixTime{100}));
  EXPECT_TRUE(t.InRange(TUnixTime{-5}, TUnixTime{200}));
  EXPECT_FALSE(t.InRange(TUnixTime{101}, TUnixTime{200}));
  EXPECT_FALSE(t.InRange(TUnixTime{0}, TUnixTime{99}));
  EXPECT_LT(TUnixTime{-1}, TUnixTime{0});
}

}  // namespace
}  // namespace norvex
