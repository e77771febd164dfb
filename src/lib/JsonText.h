// JSON texts read and written in one compiled place. The JSON library's parser and writer are the
// costliest part of it to compile (tens of seconds under the sanitizers), so the callers that only
// read or write a whole text share this copy instead of instantiating their own.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace norvex {

// ordered_json::parse(Text): a malformed text raises the library's parse error.
nlohmann::ordered_json ParseJsonText(std::string_view Text);
// The same without raising: a malformed text gives a discarded value (is_discarded()).
nlohmann::ordered_json TryParseJsonText(std::string_view Text);
// nlohmann::json::parse(Text), for the callers that read into the unordered type.
nlohmann::json ParsePlainJsonText(std::string_view Text);
// The same without raising, as TryParseJsonText.
nlohmann::json TryParsePlainJsonText(std::string_view Text);

// Json.dump(): compact, UTF-8 kept as it is, invalid UTF-8 raises the library's type error.
std::string JsonText(const nlohmann::ordered_json& Json);
// The same for the unordered type.
std::string PlainJsonText(const nlohmann::json& Json);
// Compact, every character outside ASCII escaped as \uXXXX and invalid UTF-8 replaced by U+FFFD
// instead of raising.
std::string AsciiJsonText(const nlohmann::ordered_json& Json);

}  // namespace norvex
