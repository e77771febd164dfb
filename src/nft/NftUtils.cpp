/*
 * Turns stored NFT fields into the text and addresses the views show. The functions hold no state
 * and call no chain, so the order of calls is free. Property text takes the most work: it pairs a
 * label definition, in either of two notations, with an item's values.
 */
#include "nft/NftUtils.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "lib/JsonText.h"
#include "lib/Lookup.h"

namespace norvex {

namespace {

using TJson = nlohmann::ordered_json;

// A value as the screens show it: texts without their quotes, everything else as JSON.
std::string ValueText(const TJson& Value) {
  if (Value.is_string()) return Value.get<std::string>();
  return JsonText(Value);
}

std::vector<std::string> SplitLabels(const std::string& Keys) {
  std::vector<std::string> parts;
  if (Keys.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = Keys.find(',', start);
    if (comma == std::string::npos) {
      parts.push_back(Keys.substr(start));
      return parts;
    }
    parts.push_back(Keys.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

bool IsNftPromoFileType(std::string_view Extension) {
  for (const auto type : kNftPromoFileTypes)
    if (SameTextAscii(type, Extension)) return true;
  return false;
}

std::string NftItemCaption(const std::string& Name, uint64_t TotalSupply, uint64_t ItemNumber) {
  // A supply of 0 or 1 keeps the bare name; with a supply of 5, item 3 of "Sun" becomes "Sun #3".
  if (TotalSupply < 2) return Name;
  return Name + " #" + std::to_string(ItemNumber);
}

// Keys that do not parse to a JSON object are read as a label list: "size,color" with
// {"a":"L","b":3} gives "size: L, color: 3". With a label object the pairs follow the order of
// Values, and a value without a text label is dropped. Empty Keys list the bare values.
std::string NftPropertyText(const std::string& Keys, const std::string& Values) {
  if (Values.empty()) return {};
  const TJson values = TryParseJsonText(Values);
  if (!values.is_object() || values.empty()) return {};
  std::vector<std::string> parts;
  const TJson labels = TryParseJsonText(Keys);
  if (labels.is_object()) {
    for (const auto& [key, value] : values.items()) {
      const auto label = labels.find(key);
      if (label != labels.end() && label->is_string())
        parts.push_back(label->get<std::string>() + ": " + ValueText(value));
    }
  } else {
    const std::vector<std::string> names = SplitLabels(Keys);
    if (names.empty()) {
      for (const auto& value : values) parts.push_back(ValueText(value));
    } else {
      for (std::size_t n = 0; n < names.size(); ++n) {
        // The label's position picks its key, 0 for "a" and 2 for "c", so an empty label between
        // commas still uses up its letter.
        const std::string key(1, static_cast<char>(97 + n));
        const auto value = values.find(key);
        if (value != values.end()) parts.push_back(names[n] + ": " + ValueText(*value));
      }
    }
  }
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

bool IsFullAddress(std::string_view S) {
  return S.find("://") != std::string_view::npos;
}

std::string JoinAddress(const std::string& Base, const std::string& Path) {
  if (Base.empty()) return Path;
  if (Path.empty()) return Base;
  if (Base.back() == '/' || Path.front() == '/') return Base + Path;
  return Base + "/" + Path;
}

std::string MarketplaceAddress(const std::string& Base, const std::string& Ref) {
  if (Ref.empty() || IsFullAddress(Ref)) return Ref;
  return JoinAddress(Base, Ref);
}

std::string NftFileExtension(const std::string& FileName) {
  const std::size_t dot = FileName.rfind('.');
  if (dot == std::string::npos) return {};
  // A slash after the last dot means the dot belongs to a folder: "v1.2/data" has no extension.
  if (FileName.find('/', dot) != std::string::npos) return {};
  return FileName.substr(dot);
}

}  // namespace norvex
