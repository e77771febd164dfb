// A request: one change to the ledger, as a text of six fields separated by U+0001. Its UTF-8
// bytes are what is hashed, signed, sent and stored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

struct TRequest {
  int32_t SenderID = 0;
  std::string UserRandomKey;  // "*" for operations that need none; may be empty
  TUnixTime TimeEvent{};
  std::string Contract;
  std::string Method;
  std::string Params;  // fields separated by U+0001; may be empty

  // SenderID, UserRandomKey, TimeEvent as ISO 8601 with milliseconds, Contract, Method, Params.
  std::string ToText() const;
  std::vector<uint8_t> ToBytes() const;

  // Reads a text back field by field; Params keeps every separator after the fifth. Raises on a
  // sender that is not an integer and on a time that is not ISO 8601.
  static TRequest FromText(std::string_view Text);
  // Invalid UTF-8 is read as U+FFFD, so the decoded fields are always valid UTF-8.
  static TRequest FromBytes(std::span<const uint8_t> Bytes);
};

}  // namespace norvex
