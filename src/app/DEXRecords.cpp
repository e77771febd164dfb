/*
 * Sorts copies of the exchange pairs by volume, price, symbol or percent. Each public sort hands a
 * three-way comparison to SortBy, which copies the list, orders it in the asked direction and
 * returns it, so the caller's list keeps its own order.
 */
#include "app/DEXRecords.h"

#include <algorithm>
#include <functional>

#include "lib/Unicode.h"

namespace norvex {

namespace {

int CompareFloat(long double a, long double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Ordinal comparison of UTF-16 code units, as the screens' symbols are compared.
int CompareSymbol(const std::string& a, const std::string& b) {
  // UTF-8 bytes and UTF-16 units can order differently: a character above U+FFFF starts with a
  // surrogate from D800 and so sorts before U+E000.
  const std::u16string ua = Utf8ToUtf16(a), ub = Utf8ToUtf16(b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

TDexPairs SortBy(const TDexPairs& pairs, bool asc,
                 const std::function<int(const TDexPair&, const TDexPair&)>& compare) {
  TDexPairs result = TDexPairsHelper::Copy(pairs);
  std::sort(result.begin(), result.end(), [&](const TDexPair& l, const TDexPair& r) {
    const int c = compare(l, r);
    // Equal pairs give false in both directions, as std::sort needs a strict order. With c = -1,
    // ascending puts l first.
    return asc ? c < 0 : c > 0;
  });
  return result;
}

}  // namespace

TDexPairs TDexPairsHelper::Copy(const TDexPairs& pairs) {
  return pairs;
}

TDexPairs TDexPairsHelper::SortByAmount(const TDexPairs& pairs, bool asc) {
  return SortBy(pairs, asc, [](const TDexPair& l, const TDexPair& r) {
    const int c = CompareFloat(l.Volume, r.Volume);
    // Volumes 5 and 5 give 0, so the symbols decide.
    return c != 0 ? c : CompareSymbol(l.SymbolBase, r.SymbolBase);
  });
}

TDexPairs TDexPairsHelper::SortByPrice(const TDexPairs& pairs, bool asc) {
  return SortBy(pairs, asc, [](const TDexPair& l, const TDexPair& r) {
    const int c = CompareFloat(l.Ratio, r.Ratio);
    return c != 0 ? c : CompareSymbol(l.SymbolBase, r.SymbolBase);
  });
}

TDexPairs TDexPairsHelper::SortByPair(const TDexPairs& pairs, bool asc) {
  return SortBy(pairs, asc, [](const TDexPair& l, const TDexPair& r) {
    return CompareSymbol(l.SymbolBase, r.SymbolBase);
  });
}

TDexPairs TDexPairsHelper::SortByPercent(const TDexPairs& pairs, bool asc) {
  return SortBy(pairs, asc, [](const TDexPair& l, const TDexPair& r) {
    return CompareFloat(l.Percent, r.Percent);
  });
}

}  // namespace norvex
