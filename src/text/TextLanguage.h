// The text language of the whole run (0 English, 1 Russian, 2 Spanish, 3 Turkish) and the
// system's language and decimal separator it is chosen from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace norvex {

enum class TTextLanguage : int32_t { English = 0, Russian = 1, Spanish = 2, Turkish = 3 };

// Chosen once at start-up; an index outside 0..3 reads as English.
void SetLanguage(int32_t Index);
inline void SetLanguage(TTextLanguage Language) {
  SetLanguage(static_cast<int32_t>(Language));
}
int32_t GetLanguage();
// "ru", "sp", "tr", else "en": the code the outside services take ("sp", not "es").
std::string GetLanguageCode();

// What the system's locale says.
struct TSystemLocale {
  std::string LanguageCode;            // as the locale names it: "es_ES", "ru", "C"
  std::string DecimalSeparator = ".";  // may be more than one byte in UTF-8
};
// The system's locale (QLocale::system()); tests put their own source in its place, an empty
// function restores the system's.
TSystemLocale GetSystemLocale();
void SetSystemLocaleSource(std::function<TSystemLocale()> Source);

std::string GetSystemLanguageCode();
// The language of a locale code, letter case ignored, region ("_ES", "-ES") ignored:
// "ru" 1, "sp" and "es" 2, "tr" and "tu" 3, anything else 0.
int32_t LanguageOfCode(const std::string& Code);
int32_t GetSystemLanguage();
std::string GetSystemDecimalSeparator();

}  // namespace norvex
