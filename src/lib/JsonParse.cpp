// The parse half of lib/JsonText.h; the dump half is in JsonDump.cpp so neither unit carries both.
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"

namespace norvex {

nlohmann::ordered_json ParseJsonText(std::string_view Text) {
  return nlohmann::ordered_json::parse(Text);
}

nlohmann::ordered_json TryParseJsonText(std::string_view Text) {
  return nlohmann::ordered_json::parse(Text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace norvex
