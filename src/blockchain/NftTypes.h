// One-byte codes of the NFT ledger. Their values are stored in chain records, so they are part
// of the chain format: never renumber them.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

// Marketplace condition of one NFT item.
enum TNftCondition : uint8_t {
  CONDITION_CODE_NONE = 0,
  CONDITION_CODE_AVAILABLE = 1,
  CONDITION_CODE_REQUEST = 2,
  CONDITION_CODE_APPROVED = 3,
  CONDITION_CODE_REJECTED = 4,
  CONDITION_CODE_SALE = 5,
  CONDITION_CODE_SOLD = 6,
  CONDITION_CODE_CANCELLED = 7,
};

// Kind of a coauthor record.
enum TNftCoauthorType : uint8_t {
  COAUTHOR_NONE = 0,
  COAUTHOR_AGENT = 1,
};

// Role of the recipient of one share of a sale price.
enum TNftPurpose : uint8_t {
  PURPOSE_NONE = 0,
  PURPOSE_OWNER = 1,
  PURPOSE_AUTHOR = 2,
  PURPOSE_COAUTHOR = 3,
  PURPOSE_BLOCKCHAIN = 4,
  PURPOSE_MARKETPLACE = 5,
};

// Lower-case texts of the webhook's change sets. The codes come from stored bytes, so any value
// can arrive: an unknown one raises a plain Exception ("invalid nft state code",
// "invalid nft transfer purpose").
struct TNftConditionHelper {
  static std::string AsString(TNftCondition condition);
};
struct TNftPurposeHelper {
  static std::string AsString(TNftPurpose purpose);
};

}  // namespace norvex
