// The records the contract queries return, and what the edition lists know of the lotteries'
// records. Distinct from the contract engine's own TContract class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex::queries {

struct TContract {
  int64_t ID = 0;  // 0: not found
  int64_t OwnerID = 0;
  std::string Name;
  std::string URI;
  std::string SourceHash;  // 64 lower-case hex digits
  TUnixTime CreateTime;
};
using TContracts = std::vector<TContract>;

struct TContractResult {
  int64_t ID = 0;  // record number in the contract results chain
  std::string Identity;
  int64_t ContractID = 0;
  std::string ContractURI;
  int64_t AccountID = 0;
  std::vector<uint8_t> ResultData;  // the 64 stored bytes
  TUnixTime ResultTime;
};
using TContractResults = std::vector<TContractResult>;

// A lottery marks the start and the stop of an edition with a result of its own contract: the
// first result byte is the kind, bytes 4 to 7 the edition number (little-endian).
inline constexpr uint8_t kEditionStartKind = 58;
inline constexpr uint8_t kEditionStopKind = 59;
inline constexpr size_t kEditionNumberOffset = 4;

// The lotteries whose editions are listed, in the order their records are matched.
inline constexpr std::string_view kLotto649URI = "system://magic.lotto649";
inline constexpr std::string_view kTessaroURI = "system://magic.tessaro";
inline constexpr std::string_view kFreeTessaroURI = "system://magic.freetessaro";
inline constexpr std::string_view kDorvitaURI = "system://magic.dorvita";

// An account's marketplace contract has a URI beginning with this.
inline constexpr std::string_view kMarketplaceURIPrefix = "system://marketplace/";

}  // namespace norvex::queries
