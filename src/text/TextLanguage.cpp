/*
 * Holds the current text language and derives the system's language and decimal separator from a
 * locale source. The language is an atomic index, while the replaceable source is guarded by a
 * mutex. The functions for the system's language and separator go through GetSystemLocale, so a
 * replaced source affects them all; none of them changes the language set here.
 */
#include "text/TextLanguage.h"

#include <QLocale>
#include <QString>
#include <atomic>
#include <mutex>

#include "lib/Lookup.h"

namespace norvex {

namespace {

// Read by workers building requests while the main thread may change it.
std::atomic<int32_t> GLanguage{0};

std::mutex GLocaleLock;
std::function<TSystemLocale()> GLocaleSource;

TSystemLocale QtSystemLocale() {
  const QLocale locale = QLocale::system();
  TSystemLocale result;
  result.LanguageCode = locale.name().toStdString();
  const std::string separator = QString(locale.decimalPoint()).toStdString();
  if (!separator.empty()) result.DecimalSeparator = separator;
  return result;
}

}  // namespace

void SetLanguage(int32_t Index) {
  GLanguage = Index >= 0 && Index <= 3 ? Index : 0;
}

int32_t GetLanguage() {
  return GLanguage;
}

std::string GetLanguageCode() {
  switch (GLanguage.load()) {
    case 1:
      return "ru";
    case 2:
      return "sp";
    case 3:
      return "tr";
    default:
      return "en";
  }
}

TSystemLocale GetSystemLocale() {
  std::function<TSystemLocale()> source;
  {
    std::lock_guard lock(GLocaleLock);
    // Copied so that it runs outside the lock; a source that itself called SetSystemLocaleSource
    // would otherwise deadlock.
    source = GLocaleSource;
  }
  return source ? source() : QtSystemLocale();
}

void SetSystemLocaleSource(std::function<TSystemLocale()> Source) {
  std::lock_guard lock(GLocaleLock);
  GLocaleSource = std::move(Source);
}

std::string GetSystemLanguageCode() {
  const std::string code = GetSystemLocale().LanguageCode;
  return code.empty() ? "en" : code;
}

int32_t LanguageOfCode(const std::string& Code) {
  // Without a separator the whole code is compared: "es_ES" becomes "es" and gives 2, "C" stays
  // "C" and gives 0.
  const std::string language = Code.substr(0, Code.find_first_of("_-"));
  const std::pair<const char*, int32_t> known[] = {
      {"ru", 1}, {"sp", 2}, {"es", 2}, {"tr", 3}, {"tu", 3}};
  for (const auto& [code, index] : known)
    if (SameTextAscii(language, code)) return index;
  return 0;
}

int32_t GetSystemLanguage() {
  return LanguageOfCode(GetSystemLanguageCode());
}

std::string GetSystemDecimalSeparator() {
  return GetSystemLocale().DecimalSeparator;
}

}  // namespace norvex
