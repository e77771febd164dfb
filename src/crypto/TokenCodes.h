// One-byte codes of token and transfer records. A stored byte may hold any value; values
// without a name read as "indefinite".
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

enum class TDirect : uint8_t { From = 1, To = 2 };
enum class TTokenType : uint8_t { Coin = 1, Token = 2 };

static_assert(sizeof(TDirect) == 1 && sizeof(TTokenType) == 1);

// "from", "to" / "coin", "token"; "indefinite" for any other value.
std::string ToString(TDirect direct);
std::string ToString(TTokenType tokenType);

}  // namespace norvex
