// Staking queries: when the stakers of a holding were last paid their reward.
#pragma once

#include <cstdint>

#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;

namespace queries {

struct TRewardDistribution {
  bool Newer = false;  // the reward chain holds records past the one asked after
  bool Found = false;  // a distribution to the holding was found
  int64_t ID = 0;      // its record number
  TUnixTime TimeEvent;
};

}  // namespace queries

class TQueriesStaking {
 public:
  explicit TQueriesStaking(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // The holding's newest staking distribution, looked for only when the reward chain holds
  // records past SeenID (else nothing is Newer and nothing is read).
  queries::TRewardDistribution GetLastDistribution(int64_t TokenID, int64_t SeenID);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
