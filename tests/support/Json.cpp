/*
 * Thin wrappers over nlohmann: ordered_json keeps object keys in insertion order, while the plain
 * json type sorts them.
 */
#include "support/Json.h"

namespace norvex::test {

nlohmann::ordered_json ParseJson(const std::string& Text) {
  return nlohmann::ordered_json::parse(Text);
}

nlohmann::json ParsePlainJson(const std::string& Text) {
  return nlohmann::json::parse(Text);
}

std::string DumpJson(const nlohmann::ordered_json& Json, int Indent) {
  return Json.dump(Indent);
}

}  // namespace norvex::test
