// The dump half of lib/JsonText.h.
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"

namespace norvex {

std::string JsonText(const nlohmann::ordered_json& Json) {
  return Json.dump();
}

std::string PlainJsonText(const nlohmann::json& Json) {
  return Json.dump();
}

std::string AsciiJsonText(const nlohmann::ordered_json& Json) {
  // An indent of -1 selects the compact form, so the fill character is not written; the default
  // error handler would raise on invalid UTF-8.
  return Json.dump(-1, ' ', /*ensure_ascii=*/true,
                   nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace norvex
