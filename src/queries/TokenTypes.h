// The records the token queries return. Distinct from the contract engine's working records of
// the same names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/TokenCodes.h"
#include "lib/Amount.h"
#include "lib/UnixTime.h"

namespace norvex::queries {

// A token's description; ID 0 when not found and for every outside coin.
struct TIco {
  int64_t ID = 0;
  TTokenType TokenType{};
  int32_t Owner = 0;
  std::string Symbol;
  std::string DisplaySymbol;
  std::string Name;
  std::string ShortName;
  uint8_t Decimals = 0;
  long double FiatPrice = 0;
  uint8_t FiatCurrency = 0;
  long double TotalSupply = 0;  // whole tokens
  int32_t ImageID = 0;
};
using TIcos = std::vector<TIco>;

// One holding of a token.
// A token definition's supply figures as stored.
struct TTokenSupply {
  int64_t ID = 0;
  TAmount TotalSupply = 0;  // smallest units
  uint8_t Decimals = 0;
  TUnixTime RegDate;
};

struct TToken {
  int64_t TokenID = 0;  // the holding's record number
  int64_t AccountID = 0;
  int64_t IcoID = 0;
  TTokenType TokenType{};
  std::string Symbol;
  long double Amount = 0;  // whole tokens
};
using TTokens = std::vector<TToken>;

struct THolder {
  int64_t AccountID = 0;
  int64_t Token = 0;  // the holding's record number
  TAmount Amount = 0;
  long double AmountFloat = 0;
};
using THolders = std::vector<THolder>;

// Sum of the holders' amounts; "amount overflow" past the 64-bit range.
TAmount AmountSum(const THolders& Holders);

// Declared with the token records; no query fills it.
struct TICODetail {
  int64_t IcoID = 0;
  long double Price = 0;
  uint8_t FiatCurrency = 0;
  int64_t ImageID = 0;
  uint8_t Decimals = 0;
};
using TICODetails = std::vector<TICODetail>;

}  // namespace norvex::queries
