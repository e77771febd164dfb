// The text table as built from src/text/rows: one row per language, entry 0 empty.
#pragma once

#include <string_view>

namespace norvex::textrows {

inline constexpr int kLanguages = 4;
inline constexpr int kTextCount = 1025;

// A row whose file is not there yet holds the English texts.
extern const bool kRowMissing[kLanguages];
extern const std::string_view kRows[kLanguages][kTextCount + 1];

}  // namespace norvex::textrows
