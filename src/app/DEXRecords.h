// Sorting of the exchange's pairs as the markets screen shows them (the records are the seam's).
#pragma once

#include "app/DexTypes.h"

namespace norvex {

// Operations on a pairs array; each returns a new array and leaves the receiver unchanged. The
// sorts are not stable; Asc false reverses the whole order, tie-break included.
struct TDexPairsHelper {
  static TDexPairs Copy(const TDexPairs& pairs);
  static TDexPairs SortByAmount(const TDexPairs& pairs, bool asc);   // Volume, then SymbolBase
  static TDexPairs SortByPrice(const TDexPairs& pairs, bool asc);    // Ratio, then SymbolBase
  static TDexPairs SortByPair(const TDexPairs& pairs, bool asc);     // SymbolBase alone
  static TDexPairs SortByPercent(const TDexPairs& pairs, bool asc);  // Percent alone
};

}  // namespace norvex
