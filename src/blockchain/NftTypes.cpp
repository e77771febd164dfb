/*
 * Turns stored one-byte codes into text through tables indexed by the code itself.
 */
#include "blockchain/NftTypes.h"

#include <array>

#include "lib/Types.h"

namespace norvex {

std::string TNftConditionHelper::AsString(TNftCondition condition) {
  // The order must follow the enum values: code 5 yields "sale".
  static constexpr std::array<const char*, 8> kTexts = {
      "none", "available", "request", "approved", "rejected", "sale", "sold", "cancelled"};
  // Code 8 is the first refused; unchecked, it would index past the table.
  if (condition >= kTexts.size()) RaiseError("invalid nft state code");
  return kTexts[condition];
}

std::string TNftPurposeHelper::AsString(TNftPurpose purpose) {
  static constexpr std::array<const char*, 6> kTexts = {"none",     "owner",      "author",
                                                        "coauthor", "blockchain", "marketplace"};
  // Six texts cover codes 0 to 5, so 6 raises.
  if (purpose >= kTexts.size()) RaiseError("invalid nft transfer purpose");
  return kTexts[purpose];
}

}  // namespace norvex
