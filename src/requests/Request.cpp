#include "requests/Request.h"

#include <algorithm>

#include "lib/ConvertError.h"
#include "lib/Types.h"
#include "lib/Unicode.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
size_t CharLength(char lead) {
  const auto c = static_cast<uint8_t>(lead);
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string TRequest::ToText() const {
  return JoinParams(
      {std::to_string(SenderID), UserRandomKey, TimeEvent.ToString(), Contract, Method, Params});
}

std::vector<uint8_t> TRequest::ToBytes() const {
  const std::string text = ToText();
  return {text.begin(), text.end()};
}

TRequest TRequest::FromText(std::string_view Text) {
  // Each of the first five fields ends at the next separator; without one the field is empty and
  // the cursor still moves on by one character.
  std::string_view fields[5];
  size_t cursor = 0;
  for (std::string_view& field : fields) {
    const size_t cut = cursor < Text.size() ? Text.find(kParamSeparator, cursor) : Text.npos;
    if (cut == Text.npos) {
      if (cursor < Text.size()) cursor += CharLength(Text[cursor]);
      continue;
    }
    field = Text.substr(cursor, cut - cursor);
    cursor = cut + 1;
  }

  TRequest request;
  if (!TryParamToInt(fields[0], request.SenderID)) {
    // An empty field has no data pointer, which "%.*s" must not be given.
    const std::string sender(fields[0].substr(0, 64));
    throw EConvertError(Format("'%s' is not a valid integer value", sender.c_str()));
  }
  request.UserRandomKey = fields[1];
  request.TimeEvent = TUnixTime::FromIso8601(fields[2]);
  request.Contract = fields[3];
  request.Method = fields[4];
  if (cursor < Text.size()) request.Params = Text.substr(cursor);
  return request;
}

TRequest TRequest::FromBytes(std::span<const uint8_t> Bytes) {
  const std::string_view raw(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return FromText(raw);
  // The round trip through UTF-16 replaces every malformed sequence by U+FFFD.
  return FromText(Utf16ToUtf8(Utf8ToUtf16(raw)));
}

}  // namespace norvex
