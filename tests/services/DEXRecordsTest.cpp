/*
 * Checks the sorts of TDexPairsHelper: the order, the tie-break, the direction, and that they
 * return a new list and leave their input alone. All of them share one signature, so a table of
 * function pointers and a single loop cover them. The order is compared by base symbol, and the
 * input is compared with a copy taken before the call.
 */
#include "app/DEXRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvex::test {
namespace {

TDexPair Pair(const char* base, long double ratio, long double volume = 0,
              long double percent = 0) {
  TDexPair p;
  p.SymbolBase = base;
  p.SymbolCounter = "KOB";
  p.Ratio = ratio;
  p.Volume = volume;
  p.Percent = percent;
  return p;
}

std::vector<std::string> Bases(const TDexPairs& pairs) {
  std::vector<std::string> out;
  for (const auto& p : pairs) out.push_back(p.SymbolBase);
  return out;
}

using Sort = TDexPairs (*)(const TDexPairs&, bool);

// Compares only the fields that Pair takes as arguments, as the counter symbol is the same
// throughout. Exact equality suits the floating-point fields because the values are copied, not
// computed.
bool Same(const TDexPairs& a, const TDexPairs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].SymbolBase != b[i].SymbolBase || a[i].Ratio != b[i].Ratio ||
        a[i].Volume != b[i].Volume || a[i].Percent != b[i].Percent)
      return false;
  return true;
}

TEST(DEXRecordsTest, PairSorts) {
  struct Case {
    const char* name;
    Sort sort;
    bool asc;
    TDexPairs input;
    std::vector<std::string> expected;
  };
  // Descending is the full reverse, ties included: A and B share the price 2, so ascending ends A,
  // B and descending starts B, A. Ordinal means by character code, where capitals precede small
  // letters, so ZORB comes before abc.
  const Case cases[] = {
      {"price asc, ties by base",
       TDexPairsHelper::SortByPrice,
       true,
       {Pair("B", 2), Pair("C", 1), Pair("A", 2)},
       {"C", "A", "B"}},
      {"price desc reverses the tie-break",
       TDexPairsHelper::SortByPrice,
       false,
       {Pair("B", 2), Pair("C", 1), Pair("A", 2)},
       {"B", "A", "C"}},
      {"amount asc, ties by base",
       TDexPairsHelper::SortByAmount,
       true,
       {Pair("Z", 0, 5), Pair("Y", 0, 1), Pair("X", 0, 5)},
       {"Y", "X", "Z"}},
      {"pair is ordinal",
       TDexPairsHelper::SortByPair,
       true,
       {Pair("abc", 0), Pair("ZORB", 0), Pair("HVN", 0)},
       {"HVN", "ZORB", "abc"}},
      {"percent desc",
       TDexPairsHelper::SortByPercent,
       false,
       {Pair("A", 0, 0, -2), Pair("B", 0, 0, 7.5)},
       {"B", "A"}},
      {"empty", TDexPairsHelper::SortByPrice, true, {}, {}},
      {"one", TDexPairsHelper::SortByPair, false, {Pair("A", 1)}, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDexPairs before = c.input;
    TDexPairs sorted = c.sort(c.input, c.asc);
    EXPECT_EQ(Bases(sorted), c.expected);
    EXPECT_TRUE(Same(c.input, before));  // receiver unchanged
    // Indexing an empty vector is undefined, so the empty case skips the write.
    if (!sorted.empty()) {
      sorted[0].SymbolBase = "changed";
      EXPECT_TRUE(Same(c.input, before));  // result is an independent copy
    }
  }
}

}  // namespace
}  // namespace norvex::test
