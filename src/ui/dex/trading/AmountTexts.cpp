/*
 * Shortens number texts by working on their characters, so a text that needs no carry keeps its
 * digits and separator exactly.
 */
#include "ui/dex/trading/AmountTexts.h"

#include <algorithm>
#include <cmath>

#include "lib/NumberFormat.h"

namespace norvex::ui {

int StepDecimals(long double Step) {
  // "0.01" has 4 characters and gives 2; "1" gives -1.
  return static_cast<int>(FloatToStrDigitsLocal(Step, 10).size()) - 2;
}

std::string StepRound(std::string_view T, bool RoundUp, long double Step) {
  size_t sep = T.find(',');
  if (sep == std::string_view::npos) sep = T.find('.');
  if (sep == std::string_view::npos) return std::string(T);
  const int decimals = StepDecimals(Step);
  const int fraction = static_cast<int>(T.size() - sep - 1);
  // A text that is already short enough is returned as it is; no zeros are added.
  if (fraction <= decimals) return std::string(T);
  // Steps of 1 and more cut before the separator; never before the text's start.
  const size_t keep = static_cast<size_t>(std::max(0, static_cast<int>(sep) + 1 + decimals));
  if (!RoundUp) return std::string(T.substr(0, keep));
  // In range, because the fraction is longer than the decimals to keep.
  const char first = T[keep];
  if (first >= '0' && first <= '4') return std::string(T.substr(0, keep));
  if (first < '5' || first > '9') return std::string(T);
  // Adds one unit of the last kept decimal, then cuts: "1.27" at 0.1 becomes 1.37 and then "1.3".
  const long double carried = ParseFloatDef(T, 0) + std::pow(10.0L, -decimals);
  return FloatToStrDigitsLocal(carried, 10).substr(0, keep);
}

std::string ShortVolumeText(long double Amount, std::string_view VolumeText) {
  struct TUnit {
    long double Size;
    const char* Suffix;
  };
  // Largest first, since the first match wins; otherwise 2,500,000 would read 2500K.
  static constexpr TUnit kVolumeUnits[] = {{1e9L, "G"}, {1e6L, "M"}, {1e3L, "K"}};
  for (const TUnit& unit : kVolumeUnits)
    // floor: the digit formatter rounds before it cuts (1,999.996 would read 2K)
    if (Amount >= unit.Size)
      return FloatToStrDigitsLocal(std::floor(Amount / unit.Size), 0) + unit.Suffix;
  return std::string(VolumeText.substr(0, 5));
}

}  // namespace norvex::ui
