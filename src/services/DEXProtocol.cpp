/*
 * Turns requests and responses into the JSON text of the wire and back, and cuts a byte stream
 * into CR-ended messages. Writing builds a JSON object and passes it through AppendValue, which
 * produces pure ASCII with its own number form. Reading goes through DexParseJson, which limits
 * the depth, and then picks the members out, returning the payload as text for the caller to
 * parse. TDEXMessageSplitter works apart from this: bytes go in by Append, and Next is called
 * until it reports that more are needed.
 */
#include "services/DEXProtocol.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

namespace norvex {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kMethodCodes{{
    {"login", "101002"},          {"order_new", "101003"},     {"order_del", "101004"},
    {"order_active", "101005"},   {"order_history", "101006"}, {"order_count", "101007"},
    {"order_book", "101008"},     {"order_update", "101009"},  {"token_new", "101010"},
    {"token_del", "101011"},      {"token_list", "101012"},    {"candles_list", "101013"},
    {"candles_update", "101014"}, {"pair_config", "101015"},   {"pair_list", "101016"},
    {"pair_subsc", "101017"},     {"pair_unsunsc", "101018"},  {"trade_list", "101019"},
    {"trade_update", "101020"},
}};

void AppendEscape(std::string& out, uint32_t unit) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at text[i]; a malformed one gives U+FFFD and consumes one byte.
uint32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  int length = 0;
  uint32_t code = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07u;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text is caught here, before its missing bytes could be
  // read.
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Stepping over just the lead byte lets the next one be decoded on its own: the bytes C3 41
      // give U+FFFD and then "A".
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3Fu);
  }
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, values beyond Unicode and surrogates. The bytes C0 80 decode to 0,
  // below the 0x80 that a two-byte sequence must reach.
  if (code < kMin[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(length);
  return code;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  // There is no step in the loop header because DecodeUtf8 moves i on by at least one byte,
  // malformed input included.
  for (std::size_t i = 0; i < text.size();) {
    const uint32_t code = DecodeUtf8(text, i);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x7F) {
      out += static_cast<char>(code);
    } else if (code >= 0x10000) {
      const uint32_t v = code - 0x10000;
      AppendEscape(out, 0xD800 + (v >> 10));
      AppendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendEscape(out, code);  // controls, DEL and every non-ASCII character
    }
  }
  out += '"';
}

// Calls itself for nested values, so the stack needed grows with the depth. The library's own dump
// would not give the number form of DexFloatText.
void AppendValue(std::string& out, const TJson& value) {
  switch (value.type()) {
    case TJson::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        AppendValue(out, item);
      }
      out += '}';
      break;
    }
    case TJson::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, item);
      }
      out += ']';
      break;
    }
    case TJson::value_t::string:
      AppendString(out, value.get_ref<const std::string&>());
      break;
    case TJson::value_t::number_float:
      out += DexFloatText(value.get<double>());
      break;
    case TJson::value_t::number_integer:
      out += std::to_string(value.get<int64_t>());
      break;
    case TJson::value_t::number_unsigned:
      out += std::to_string(value.get<uint64_t>());
      break;
    case TJson::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    default:
      out += "null";
      break;
  }
}

// "params" / "result": an embedded JSON value when Data parses as one, else a JSON string.
TJson DataValue(const std::string& data) {
  // Exceptions are turned off, so text that is not JSON comes back as discarded. The text abc is
  // sent as a string, but 123 is sent as a number; DataText returns the same text for both.
  TJson parsed = TJson::parse(data, nullptr, false);
  if (parsed.is_discarded()) return TJson(data);
  return parsed;
}

// The reverse: an object re-serialised, a string's content, a number's digits.
std::string DataText(const TJson& envelope, const char* key) {
  const auto it = envelope.find(key);
  if (it == envelope.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return DexJsonText(*it);
}

std::string StringMember(const TJson& envelope, const char* key) {
  const auto it = envelope.find(key);
  if (it == envelope.end() || it->is_null()) return {};
  // A missing or null member passes as empty text; a member of another kind makes the whole
  // message invalid.
  if (!it->is_string()) throw EDEXFormatError(std::string("wrong ") + key);
  return it->get<std::string>();
}

TJson ParseEnvelope(std::string_view text) {
  TJson json = DexParseJson(text);
  if (!json.is_object()) throw EDEXFormatError("message is not a JSON object");
  return json;
}

}  // namespace

std::string DexFloatText(double value) {
  if (!std::isfinite(value)) return "0";  // JSON has no form for them
  // Catches negative zero too, which %g would write as "-0".
  if (value == 0) return "0";
  char buffer[40];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text(buffer);
  // %g writes "1e-07"; the wire form is "1E-7".
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  // atoi drops the plus sign and leading zeros, so "1e+20" becomes "1E20".
  const int exponent = std::atoi(text.c_str() + e + 1);
  return mantissa + "E" + std::to_string(exponent);
}

std::string DexJsonText(const TJson& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

TJson DexParseJson(std::string_view text) {
  // Our writer and reader recurse per level; a peer's message must not run the stack out.
  const TJson::parser_callback_t limitDepth = [](int depth, TJson::parse_event_t, TJson&) {
    if (depth > kMaxJsonDepth) throw EDEXFormatError("JSON nested too deeply");
    return true;
  };
  try {
    return TJson::parse(text, limitDepth);
  } catch (const TJson::exception& e) {
    // Library errors are rethrown as EDEXFormatError, so callers need not know the JSON library's
    // exception types.
    throw EDEXFormatError(e.what());
  }
}

std::string TDEXRequest::ToString() const {
  TJson json = TJson::object();
  json["method"] = Method;
  // Empty Data leaves the member out, and DataText reads a missing member back as empty.
  if (!Data.empty()) json["params"] = DataValue(Data);
  return DexJsonText(json);
}

TDEXRequest TDEXRequest::FromString(std::string_view text) {
  const TJson json = ParseEnvelope(text);
  return {StringMember(json, "method"), DataText(json, "params")};
}

std::string TDEXResponse::ToString() const {
  TJson json = TJson::object();
  json["method"] = Method;
  json["error"] = Error;
  if (!Data.empty()) json["result"] = DataValue(Data);
  return DexJsonText(json);
}

TDEXResponse TDEXResponse::FromString(std::string_view text) {
  const TJson json = ParseEnvelope(text);
  return {StringMember(json, "method"), StringMember(json, "error"), DataText(json, "result")};
}

std::string DexMethodCode(std::string_view name) {
  for (const auto& [method, code] : kMethodCodes)
    if (method == name) return std::string(code);
  return "101010";
}

void TDEXMessageSplitter::Append(std::string_view bytes) {
  // Consumed bytes are erased once they make up at least half of the buffer, which keeps the
  // copying small. FScan moves along: with FOffset 600 and FScan 1000, the erase leaves FScan at
  // 400.
  if (FOffset > 0 && FOffset >= FData.size() / 2) {
    FData.erase(0, FOffset);
    FScan = FScan > FOffset ? FScan - FOffset : 0;
    FOffset = 0;
  }
  FData.append(bytes);
}

TDEXMessageSplitter::TNext TDEXMessageSplitter::Next(std::string& message) {
  while (!FTooLong) {
    // Bytes already searched hold no CR: a message arriving in many reads is scanned once.
    const auto cr = FData.find('\r', std::max(FOffset, FScan));
    if (cr == std::string::npos) {
      FScan = FData.size();
      // An unfinished message over the limit is refused without waiting for its CR, so a peer that
      // never sends one cannot make the buffer grow on. Exactly FMaxMessage bytes are still
      // accepted.
      if (FData.size() - FOffset > FMaxMessage) {
        FTooLong = true;
        break;
      }
      return TNext::NeedMore;
    }
    const std::size_t length = cr - FOffset;
    if (length > FMaxMessage) {
      FTooLong = true;
      break;
    }
    message.assign(FData, FOffset, length);
    FOffset = cr + 1;
    // Empty messages are skipped. For "ab\r\rcd" the first call gives "ab"; the second passes the
    // empty one and returns NeedMore, keeping "cd".
    if (!message.empty()) return TNext::Message;
  }
  return TNext::TooLong;
}

// Besides dropping buffered bytes, this lifts the TooLong state, which otherwise makes each
// further call of Next fail.
void TDEXMessageSplitter::Reset() {
  FData.clear();
  FOffset = 0;
  FScan = 0;
  FTooLong = false;
}

}  // namespace norvex
