#include "app/TextLanguage.h"

#include <atomic>

namespace norvex {

namespace {

// Read by workers building requests while the main thread may change it.
std::atomic<TTextLanguage> GLanguage{TTextLanguage::English};

}  // namespace

void SetLanguage(TTextLanguage Language) {
  GLanguage = Language;
}

TTextLanguage GetLanguage() {
  return GLanguage;
}

std::string GetLanguageCode() {
  switch (GLanguage.load()) {
    case TTextLanguage::Russian:
      return "ru";
    case TTextLanguage::Spanish:
      return "sp";
    case TTextLanguage::Turkish:
      return "tr";
    default:
      return "en";
  }
}

}  // namespace norvex
