// The codes of the NFT ledger that its readers see: an item's marketplace condition. The same
// numbers as the chain records', which QueriesNft.cpp checks.
#pragma once

#include <cstdint>

namespace norvex::queries {

using TNftCondition = uint8_t;
inline constexpr TNftCondition CONDITION_CODE_NONE = 0;
inline constexpr TNftCondition CONDITION_CODE_AVAILABLE = 1;
inline constexpr TNftCondition CONDITION_CODE_REQUEST = 2;
inline constexpr TNftCondition CONDITION_CODE_APPROVED = 3;
inline constexpr TNftCondition CONDITION_CODE_REJECTED = 4;
inline constexpr TNftCondition CONDITION_CODE_SALE = 5;
inline constexpr TNftCondition CONDITION_CODE_SOLD = 6;
inline constexpr TNftCondition CONDITION_CODE_CANCELLED = 7;

}  // namespace norvex::queries
