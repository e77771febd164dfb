/*
 * Forwards whole-text JSON conversion to the nlohmann library; ordered_json keeps object keys in
 * insertion order, while nlohmann::json sorts them, so the two types can write different texts.
 */
#include "lib/JsonText.h"

#include <nlohmann/json.hpp>

namespace norvex {

nlohmann::ordered_json ParseJsonText(std::string_view Text) {
  return nlohmann::ordered_json::parse(Text);
}

nlohmann::ordered_json TryParseJsonText(std::string_view Text) {
  return nlohmann::ordered_json::parse(Text, nullptr, /*allow_exceptions=*/false);
}

nlohmann::json ParsePlainJsonText(std::string_view Text) {
  return nlohmann::json::parse(Text);
}

std::string JsonText(const nlohmann::ordered_json& Json) {
  return Json.dump();
}

}  // namespace norvex
