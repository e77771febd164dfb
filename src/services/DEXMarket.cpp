/*
 * Formats market records as lines of padded columns and puts offers and trades in order. Numbers
 * go through Decimals and dates through Millis, so rounding and odd values are treated alike in
 * the number columns and in date comparisons. The sorts pass a three-way comparison to Sorted,
 * which works on a copy and leaves the caller's list untouched. GroupByRatio joins neighbours
 * only, so its input has to be sorted by ratio beforehand.
 */
#include "services/DEXMarket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "lib/NumberFormat.h"

namespace norvex {

namespace {

// Fixed decimals, then trailing zeros dropped down to minDecimals.
std::string Decimals(TExtended value, int maxDecimals, int minDecimals) {
  // Infinity and NaN have no digits to trim and are shown as zero.
  if (!std::isfinite(value)) value = 0;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", maxDecimals, value);
  std::string text(buffer);
  const auto point = text.find('.');
  if (point != std::string::npos) {
    std::size_t keep = text.size();
    // With 8 and 2 decimals, 1.5 is printed as "1.50000000" and cut to "1.50", while 1.23456789
    // keeps all its digits. Zeros before the point are out of reach, so 100 can't shrink to 1.
    while (keep > point + 1 + static_cast<std::size_t>(minDecimals) && text[keep - 1] == '0')
      --keep;
    if (keep == point + 1) --keep;  // no decimals left: no point either
    text.resize(keep);
    if (point < text.size()) text[point] = LocalFormatSettings().DecimalSeparator;
  }
  // A value that rounds to zero carries no sign.
  if (text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos) text.erase(0, 1);
  return text;
}

// Counts characters in UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx. A
// letter stored as two bytes counts once, which keeps columns aligned where byte lengths would
// not.
std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A column padded on the right to its width; a longer text is not cut.
void Column(std::string& out, const std::string& text, std::size_t width) {
  out += text;
  for (std::size_t n = CodePoints(text); n < width; ++n) out += ' ';
}

// Whole milliseconds make dates comparable without floating-point noise: 1.5 becomes 129600000.
// Dates that aren't finite or lie beyond 1e8 days count as day 0, which also keeps the product
// within 64 bits.
int64_t Millis(TDateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e8) return 0;
  return std::llround(value * 86400000.0);
}

template <typename T>
int Compare(const T& a, const T& b) {
  // Values with no order between them, such as NaN and a number, come out as equal.
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Folds only A to Z, independent of the locale; other bytes compare as they are. "usdt" equals
// "USDT", and a text that is the beginning of another sorts before it.
int CompareIgnoreAsciiCase(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int c =
        Compare(lower(static_cast<unsigned char>(a[i])), lower(static_cast<unsigned char>(b[i])));
    if (c != 0) return c;
  }
  return Compare(a.size(), b.size());
}

// The comparisons below need not be consistent for every input (a zero ratio among negative
// ones); a merge sort stays within the array whatever they answer.
template <typename Item, typename Cmp>
std::vector<Item> Sorted(const std::vector<Item>& items, Cmp compare) {
  std::vector<Item> result = items;
  // Stability matters to callers: items that compare as equal keep the order they came in.
  std::stable_sort(result.begin(), result.end(),
                   [&](const Item& l, const Item& r) { return compare(l, r) < 0; });
  return result;
}

}  // namespace

std::string FormatMarketFloat(TExtended value) {
  return Decimals(value, 8, 2);
}

std::string FormatMarketPercent(TExtended value) {
  std::string digits = Decimals(std::fabs(value), 2, 1);
  // The sign is decided from the rounded digits, so -0.001 shows as "+0.0%" and -2.5 as "-2.5%".
  const bool negative = value < 0 && digits.find_first_not_of("0.,") != std::string::npos;
  return (negative ? "-" : "+") + digits + "%";
}

std::string FormatMarketDate(TDateTime value) {
  const int64_t ms = Millis(value);
  // Division rounds down for negative values too, so the time of day is never negative. For -1 ms
  // the day is -1 and msOfDay is 86399999, the last moment of the day before.
  const int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  const int64_t msOfDay = ms - days * 86400000;
  // Day 0 is 1899-12-30, 25569 days before the Unix epoch.
  const std::time_t seconds = static_cast<std::time_t>((days - 25569) * 86400 + msOfDay / 1000);
  std::tm tm{};
  // The UTC breakdown adds no zone shift, so a date already made local is printed as it stands.
  gmtime_r(&seconds, &tm);
  char buffer[64];
  // Exact midnight is shown as a date alone: 25569 gives "01.01.1970" and 25569.5 gives
  // "01.01.1970 12:00:00".
  if (msOfDay == 0)
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900);
  else
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

std::string TOffer::ToString() const {
  std::string out;
  Column(out, std::to_string(ID), 6);
  Column(out, std::to_string(Status), 4);
  Column(out, std::to_string(AccountID), 6);
  Column(out, Direction == 1 ? "buy" : Direction == 2 ? "sell" : std::to_string(Direction), 6);
  Column(out, Symbol1 + "/" + Symbol2, 10);
  Column(out, FormatMarketFloat(CrrntAmount), 10);
  Column(out, FormatMarketFloat(Ratio), 10);
  out += FormatMarketDate(StartDate);
  return out;
}

std::string TPair::ToString() const {
  std::string out;
  Column(out, Symbol1 + "/" + Symbol2, 10);
  Column(out, FormatMarketFloat(Volume), 10);
  Column(out, FormatMarketFloat(Ratio), 10);
  Column(out, FormatMarketPercent(Percent), 9);
  out += FormatMarketDate(LastDate);
  return out;
}

std::string TDataCandle::ToString() const {
  std::string out;
  Column(out, FormatMarketDate(DateTime), 22);
  Column(out, FormatMarketFloat(Open), 12);
  Column(out, FormatMarketFloat(Close), 12);
  Column(out, FormatMarketFloat(Min), 12);
  Column(out, FormatMarketFloat(Max), 12);
  out += FormatMarketFloat(Volume);
  return out;
}

std::string TDataTrade::ToString() const {
  std::string out;
  Column(out, std::to_string(Direction), 5);
  Column(out, FormatMarketFloat(Volume), 10);
  Column(out, FormatMarketFloat(Ratio), 14);
  out += FormatMarketDate(Date);
  return out;
}

TOffers TOffersHelper::Copy(const TOffers& offers) {
  return offers;
}

// Within a pair, swapped arguments put direction 2 (sell) above 1 (buy) and higher ratios above
// lower ones, so the lowest sell meets the highest buy in the middle.
TOffers TOffersHelper::Sort(const TOffers& offers) {
  return Sorted(offers, [](const TOffer& l, const TOffer& r) {
    if (const int c = Compare(l.Symbol1, r.Symbol1)) return c;
    if (const int c = CompareIgnoreAsciiCase(l.Symbol2, r.Symbol2)) return c;
    if (const int c = Compare(r.Direction, l.Direction)) return c;
    if (const int c = Compare(r.Ratio, l.Ratio)) return c;
    const int c = Compare(Millis(l.StartDate), Millis(r.StartDate));
    // At equal ratio buys run from old to new and the rest from new to old, which places the
    // oldest offer of each side nearest the middle.
    return l.Direction == 1 ? c : -c;
  });
}

TOffers TOffersHelper::SortByStartDate(const TOffers& offers, bool asc) {
  return Sorted(offers, [asc](const TOffer& l, const TOffer& r) {
    const int c = Compare(Millis(l.StartDate), Millis(r.StartDate));
    return asc ? c : -c;
  });
}

TOffers TOffersHelper::SortByLastDate(const TOffers& offers, bool asc) {
  return Sorted(offers, [asc](const TOffer& l, const TOffer& r) {
    const int c = Compare(Millis(l.LastDate), Millis(r.LastDate));
    return asc ? c : -c;
  });
}

TOffers TOffersHelper::SortByRatio(const TOffers& offers, bool asc) {
  return Sorted(offers, [asc](const TOffer& l, const TOffer& r) {
    int c = Compare(l.Ratio, r.Ratio);
    // The order is reversed only between two nonzero ratios, so zero stays ahead of positive
    // ratios both ways: descending, 3, 0 and 5 become 0, 5, 3. Equal ratios go from old to new
    // whatever asc says.
    if (l.Ratio != 0 && r.Ratio != 0 && !asc) c = -c;
    return c != 0 ? c : Compare(Millis(l.StartDate), Millis(r.StartDate));
  });
}

TOffers TOffersHelper::GroupByRatio(const TOffers& offers) {
  TOffers result;
  for (const auto& offer : offers) {
    // Ratios must match exactly and stand side by side: 2, 2, 3, 2 gives three groups. The first
    // offer of a group supplies the other fields, and only the two amounts are added up.
    if (!result.empty() && result.back().Ratio == offer.Ratio) {
      result.back().StrtAmount += offer.StrtAmount;
      result.back().CrrntAmount += offer.CrrntAmount;
    } else {
      result.push_back(offer);
    }
  }
  return result;
}

TDataTrades TDataTradesHelper::Copy(const TDataTrades& trades) {
  return trades;
}

TDataTrades TDataTradesHelper::SortByDate(const TDataTrades& trades, bool asc) {
  return Sorted(trades, [asc](const TDataTrade& l, const TDataTrade& r) {
    // Trades within the same millisecond keep their incoming order in both directions, since
    // negating a zero changes nothing.
    const int c = Compare(Millis(l.Date), Millis(r.Date));
    return asc ? c : -c;
  });
}

}  // namespace norvex
