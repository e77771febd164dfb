// Field readers and writers shared by the parameter record parsers and builders; not part of the
// public interface. Fields are read by position (from 1), each with its own failure message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/HashValues.h"
#include "crypto/TextValues.h"
#include "lib/Types.h"
#include "lib/Unicode.h"
#include "lib/UnixTime.h"
#include "requests/ParamHelpers.h"

namespace norvex {

class TParamReader {
 public:
  // Count -1 takes any number of fields; the caller checks it then.
  TParamReader(std::string_view Params, int32_t Count) : FFields(SplitParams(Params, Count)) {}

  size_t Count() const noexcept { return FFields.size(); }

  const std::string& Text(size_t Pos) const { return FFields.at(Pos - 1); }

  int32_t Int(size_t Pos, const char* Message) const {
    int32_t value = 0;
    Require(TryParamToInt(Text(Pos), value), Message);
    return value;
  }
  int64_t Int64(size_t Pos, const char* Message) const {
    int64_t value = 0;
    Require(TryParamToInt64(Text(Pos), value), Message);
    return value;
  }
  uint64_t UInt64(size_t Pos, const char* Message) const {
    uint64_t value = 0;
    Require(TryParamToUInt64(Text(Pos), value), Message);
    return value;
  }
  uint8_t Byte(size_t Pos, const char* Message) const {
    uint8_t value = 0;
    Require(TryParamToByte(Text(Pos), value), Message);
    return value;
  }
  long double Float(size_t Pos, const char* Message) const {
    long double value = 0;
    Require(TryParamToFloat(Text(Pos), value), Message);
    return value;
  }
  TUnixTime Time(size_t Pos, const char* Message) const {
    TUnixTime value{};
    Require(TryParamToUnixTime(Text(Pos), value), Message);
    return value;
  }

  // Never fails: the first 32 bytes of the text's 8-bit form, zero-padded.
  TAddress Address(size_t Pos) const { return TAddress::FromString(Text(Pos)); }

  // A block hash written as 64 lower-case hex digits; any other text fails.
  TBlockHash Hash(size_t Pos, const char* Message) const;

  // Whatever the integer reader leaves, accepted or not: only later range checks can reject.
  int32_t IntUnchecked(size_t Pos) const {
    int32_t value = 0;
    TryParamToInt(Text(Pos), value);
    return value;
  }
  int64_t Int64Unchecked(size_t Pos) const {
    int64_t value = 0;
    TryParamToInt64(Text(Pos), value);
    return value;
  }

 private:
  std::vector<std::string> FFields;
};

// Length checks of fields count UTF-16 code units, as the rest of the ledger's texts do.
inline size_t TextLength(std::string_view Text) {
  return Utf8ToUtf16(Text).size();
}

// Written forms: integers in plain decimal ("-" before negatives), times as Unix seconds,
// addresses as their text.
inline std::string IntToParam(int64_t Value) {
  return std::to_string(Value);
}
inline std::string UIntToParam(uint64_t Value) {
  return std::to_string(Value);
}
inline std::string TimeToParam(TUnixTime Value) {
  return std::to_string(Value.Data);
}
inline std::string AddressToParam(const TAddress& Value) {
  return Value.ToString();
}
inline std::string HashToParam(const TBlockHash& Value) {
  return Value.ToString();
}

}  // namespace norvex
