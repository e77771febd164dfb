/*
 * Compares the formatters' output for durations, uptimes, sizes, counts and dates with expected
 * strings. Tests that loop over the four languages build the expected text from the same text
 * table through GetText, so they check which text is chosen and how it is joined; literal strings
 * elsewhere pin the actual words. The current language is global state, so expected strings have
 * to be fetched after SetLanguage. The fixture starts a test with a point as decimal separator and
 * goes back to English afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TextTestSupport.h"
#include "text/LocaleFormat.h"
#include "text/TextTable.h"

namespace norvex {
namespace {

using LocaleFormatTest = test::TextTest;

// A duration as the screens get it: days as a floating number.
TDateTime Span(int64_t H, int64_t M = 0, int64_t S = 0) {
  // The casts come before the divisions, since 3 / 24 in whole numbers would be 0. H may pass 24:
  // Span(26) is about 1.0833 days. The sum is a rounded binary fraction, so a formatter can't
  // count on whole seconds being exact.
  return static_cast<double>(H) / 24 + static_cast<double>(M) / 1440 +
         static_cast<double>(S) / 86400;
}

std::string T(int32_t Id) {
  return GetText(Id);
}

TEST_F(LocaleFormatTest, TimeLeftInEveryLanguage) {
  for (int32_t lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    const std::string h = " " + T(604), min = " " + T(605), sec = " " + T(606), d = " " + T(603);
    // Half an hour rounds down (3:30 gives 3, 3:31 gives 4), and so does half a minute from 5
    // minutes on. Below that, seconds drop to a multiple of five: 2:04 shows no seconds, 2:07
    // shows 5, 13 s shows 10, while 9 s stays 9. 47:45 is 1 day 23.75 hours; the hours round to 24
    // and carry, giving 2 days and no hours.
    const std::pair<TDateTime, std::string> cases[] = {
        {Span(3, 30), "3" + h},
        {Span(3, 31), "4" + h},
        {Span(2, 0), "2" + h},
        {Span(1, 20), "1" + h + " 20" + min},
        {Span(0, 2, 4), "2" + min},
        {Span(0, 2, 7), "2" + min + " 5" + sec},
        {Span(0, 5, 30), "5" + min},
        {Span(0, 5, 31), "6" + min},
        {Span(0, 0, 13), "10" + sec},
        {Span(0, 0, 9), "9" + sec},
        {Span(0, 0, 0), "0" + sec},
        // Whole days are kept: 26 h is not "2 h.".
        {Span(26), "1" + d + " 2" + h},
        {Span(48), "2" + d},
        {Span(49), "2" + d + " 1" + h},
        {Span(47, 45), "2" + d},
    };
    for (const auto& [value, text] : cases)
      EXPECT_EQ(FormatTimeLeft(value), text) << "language " << lang << ", " << value * 24 << " h";
  }
}

TEST_F(LocaleFormatTest, TimeLeftLiteralForms) {
  // No SetLanguage comes first: these two lines rely on English being current, which TearDown
  // restores after each test of this fixture.
  EXPECT_EQ(FormatTimeLeft(Span(26)), "1 d. 2 h.");
  EXPECT_EQ(FormatTimeLeft(Span(0, 2, 7)), "2 min. 5 sec.");
  SetLanguage(1);
  EXPECT_EQ(FormatTimeLeft(Span(26)), "1 д. 2 ч.");
}

TEST_F(LocaleFormatTest, UptimeInEveryLanguage) {
  for (int32_t lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    const auto uptime = [](int64_t D, int64_t H, int64_t M, int64_t S) {
      return std::to_string(D) + T(148) + " " + std::to_string(H) + T(149) + " " +
             std::to_string(M) + T(150) + " " + std::to_string(S) + T(151);
    };
    // Unlike the time left, zero units stay and seconds are exact: 49 h is 2 days, 1 hour, 0
    // minutes, 0 seconds. Days don't roll over into a larger unit, as the 40 days below show.
    EXPECT_EQ(FormatUptime(Span(26, 3, 4)), uptime(1, 2, 3, 4)) << lang;
    EXPECT_EQ(FormatUptime(Span(49)), uptime(2, 1, 0, 0)) << lang;
    EXPECT_EQ(FormatUptime(Span(40 * 24, 0, 59)), uptime(40, 0, 0, 59)) << lang;
    EXPECT_EQ(FormatUptime(Span(3, 59, 59)), uptime(0, 3, 59, 59)) << lang;
  }
  SetLanguage(0);
  EXPECT_EQ(FormatUptime(Span(26, 3, 4)), "1d 2h 3m 4s");
}

TEST_F(LocaleFormatTest, SizeUnitsAndSeparator) {
  // The unit is chosen before rounding: 1048575 is still below 1048576, so it reads 1024 Mb and
  // not 1 Gb. Values round to one decimal and a zero decimal is dropped: 1996 / 1024 = 1.949 gives
  // 1.9, 2047 / 1024 = 1.999 gives 2.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 Kb"},        {1023, "1023 Kb"},    {1024, "1 Mb"},    {1536, "1.5 Mb"},
      {197600, "193 Mb"}, {1048575, "1024 Mb"}, {1048576, "1 Gb"}, {1572864, "1.5 Gb"},
      {1100, "1.1 Mb"},   {1127, "1.1 Mb"},     {1996, "1.9 Mb"},  {2047, "2 Mb"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(FormatSizeKB(size), text) << size;
  // The comma comes from the system locale and not from the text language, so the loop below
  // expects "1,5" in English as well.
  UseLocale("ru_RU", ",");
  EXPECT_EQ(FormatSizeKB(1536), "1,5 Mb");
  EXPECT_EQ(FormatSizeKB(1024), "1 Mb");
  for (int32_t lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    EXPECT_EQ(FormatSizeKB(1023), "1023 " + T(248)) << lang;
    EXPECT_EQ(FormatSizeKB(1536), "1,5 " + T(129)) << lang;
    EXPECT_EQ(FormatSizeKB(1048576), "1 " + T(96)) << lang;
  }
}

TEST_F(LocaleFormatTest, PluralRule) {
  // Form 1 is for a last digit of 1, form 2 for 2 to 4, form 3 for the rest; last two digits of 11
  // to 14 give form 3, hence 111 differs from 101. Negative numbers take form 3 whatever their
  // digits.
  const std::pair<int64_t, int32_t> cases[] = {
      {0, 3},  {1, 1},  {2, 2},   {4, 2},   {5, 3},  {11, 3}, {12, 3},  {14, 3},
      {21, 1}, {22, 2}, {101, 1}, {111, 3}, {-1, 3}, {-2, 3}, {-21, 3}, {1000000000001, 1},
  };
  for (const auto& [n, form] : cases) EXPECT_EQ(PluralForm(n), form) << n;
}

TEST_F(LocaleFormatTest, CountsInEveryLanguage) {
  for (int32_t lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    const auto with = [](int32_t id, const std::string& n) { return GetTextFmt(id, {n}); };
    // Ids 659, 660 and 661 hold forms 1, 2 and 3 of the same phrase. The hour texts below follow
    // the same pattern from 734 and from 738.
    for (int64_t n : {1, 21, 101}) EXPECT_EQ(FormatFilesCount(n), with(659, std::to_string(n)));
    for (int64_t n : {2, 3, 4, 22}) EXPECT_EQ(FormatFilesCount(n), with(660, std::to_string(n)));
    for (int64_t n : {0, 5, 11, 12, 14, 111, -1})
      EXPECT_EQ(FormatFilesCount(n), with(661, std::to_string(n)));
    // A 32-bit count would wrap to 3567587329 ("many").
    EXPECT_EQ(FormatFilesCount(1000000000001), with(659, "1000000000001")) << lang;
    EXPECT_EQ(FormatHoursLeft(1), with(734, "1")) << lang;
    EXPECT_EQ(FormatHoursLeft(3), with(735, "3")) << lang;
    EXPECT_EQ(FormatHoursLeft(12), with(736, "12")) << lang;
    EXPECT_EQ(FormatHours(21), with(738, "21")) << lang;
    EXPECT_EQ(FormatHours(24), with(739, "24")) << lang;
    EXPECT_EQ(FormatHours(0), with(740, "0")) << lang;
  }
  SetLanguage(0);
  EXPECT_EQ(FormatFilesCount(1), "1 file");
  EXPECT_EQ(FormatHoursLeft(5), "5 hours left");
  SetLanguage(1);
  EXPECT_EQ(FormatFilesCount(22), "22 файла");
  EXPECT_EQ(FormatFilesCount(25), "25 файлов");
}

TEST_F(LocaleFormatTest, DayAndMonthInEveryLanguage) {
  // 2026-01-05 is day 46027 of the date-time count.
  const double jan5 = 46027;
  // Days before the first of each month in a year of 365 days, which 2026 is. Added to 5 January
  // they give the 5th of each month: 46027 + 31 is 5 February.
  const int monthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int32_t lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    for (int m = 1; m <= 12; ++m) {
      const double day = jan5 + monthStart[m - 1];
      EXPECT_EQ(FormatDayMonth(day), "5 " + T(133 + m)) << lang << "/" << m;
      EXPECT_EQ(FormatDayMonthTime(day + Span(9, 5)), "5 " + T(133 + m) + " 09:05") << m;
    }
  }
  SetLanguage(0);
  // 46053 is 46027 + 26, so 31 January. The 59 seconds are cut off, not rounded up, or this would
  // read 1 February 00:00.
  EXPECT_EQ(FormatDayMonthTime(46053 + Span(23, 59, 59)), "31 January 23:59");
  // 10:29:59.9996 is 10:30 once rounded to whole seconds.
  EXPECT_EQ(FormatDayMonthTime(46027 + Span(10, 29, 59) + 0.9996 / 86400), "5 January 10:30");
}

}  // namespace
}  // namespace norvex
