// JSON texts in tests. Reading and writing are compiled once here, so a test that builds and
// compares documents does not instantiate the JSON parser and writer again.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace norvex::test {

// ordered_json::parse(Text): parse errors raise as there.
nlohmann::ordered_json ParseJson(const std::string& Text);
// nlohmann::json::parse(Text), for the callers that take the unordered type.
nlohmann::json ParsePlainJson(const std::string& Text);
// Json.dump(Indent).
std::string DumpJson(const nlohmann::ordered_json& Json, int Indent = -1);

}  // namespace norvex::test
