// The text language of the whole run: 0 English, 1 Russian, 2 Spanish, 3 Turkish.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

enum class TTextLanguage : int32_t { English = 0, Russian = 1, Spanish = 2, Turkish = 3 };

void SetLanguage(TTextLanguage Language);
TTextLanguage GetLanguage();
// The code the outside services take: "ru", "sp", "tr", else "en".
std::string GetLanguageCode();

}  // namespace norvex
