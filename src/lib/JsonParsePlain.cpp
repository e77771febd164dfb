// The unordered type's parser is a second instantiation of the whole parser: its own unit.
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"

namespace norvex {

nlohmann::json ParsePlainJsonText(std::string_view Text) {
  return nlohmann::json::parse(Text);
}

nlohmann::json TryParsePlainJsonText(std::string_view Text) {
  return nlohmann::json::parse(Text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace norvex
