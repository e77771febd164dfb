// The DEX server's wire protocol: one JSON envelope per message, ended by CR from us and by CR LF
// from the server, no length prefix. The writers put the keys in a fixed order and keep the wire
// ASCII (every character below U+0020 or above U+007F as a \u escape).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "lib/Types.h"

namespace norvex {

// Text from the DEX server (or for it) that does not have the expected JSON form.
class EDEXFormatError : public Exception {
 public:
  explicit EDEXFormatError(const std::string& message) : Exception(message) {}
};

using TJson = nlohmann::ordered_json;

// A request of the client or of the node feed (the node feed also answers with it).
struct TDEXRequest {
  std::string Method;
  std::string Data;  // JSON text of an object, a plain text, or empty

  std::string ToString() const;
  // Raises EDEXFormatError on text that is not JSON.
  static TDEXRequest FromString(std::string_view text);
};

// A message of the server: an answer repeats the request's method.
struct TDEXResponse {
  std::string Method;
  std::string Error;  // empty on success
  std::string Data;

  std::string ToString() const;
  static TDEXResponse FromString(std::string_view text);
};

// The JSON text of a value: no line breaks, ASCII only, doubles at 15 significant digits.
std::string DexJsonText(const TJson& value);
// The text of a double as the writers put it ("0.5", "1E-7", "42").
std::string DexFloatText(double value);
// A JSON parse that raises EDEXFormatError with the reader's message, also on nesting deeper
// than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 64;
TJson DexParseJson(std::string_view text);

// The code of the first method-table entry named exactly Name; "101010" when none is.
std::string DexMethodCode(std::string_view name);

// Splits the received byte stream at CR. The buffer is consumed by offset; a message that grows
// past the cap without its CR stops the splitter until Reset.
class TDEXMessageSplitter {
 public:
  enum class TNext { Message, NeedMore, TooLong };

  static constexpr std::size_t kDefaultMaxMessage = 16u << 20;

  explicit TDEXMessageSplitter(std::size_t maxMessage = kDefaultMaxMessage)
      : FMaxMessage(maxMessage) {}

  void Append(std::string_view bytes);
  // Message: the next non-empty message is in Message (a LF left by the server's CR LF stays at
  // its head, which JSON reading skips).
  TNext Next(std::string& message);
  void Reset();
  std::size_t Buffered() const { return FData.size() - FOffset; }

 private:
  std::string FData;
  std::size_t FOffset = 0;
  std::size_t FScan = 0;  // no CR in [FOffset, FScan)
  std::size_t FMaxMessage;
  bool FTooLong = false;
};

}  // namespace norvex
