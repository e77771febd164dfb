// Node queries: when a node was installed and which update it last announced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;

namespace queries {

struct TNodeUpdate {
  int64_t NodeID = 0;  // 0: not found
  TUnixTime InstallationDate;
  std::string UpdatePath;
  TUnixTime UpdateDate;
};

}  // namespace queries

class TQueriesNodes {
 public:
  explicit TQueriesNodes(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // The empty result for 0 and numbers past the last node, without reading the chain.
  queries::TNodeUpdate GetNodeUpdate(int64_t NodeID);
  // The first node with this identity.
  queries::TNodeUpdate GetNodeUpdate(std::string_view NodeIdentity);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
