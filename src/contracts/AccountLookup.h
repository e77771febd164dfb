// Reads of one account's current records that the engine and the contracts need while they
// write: its latest address and its referrer.
#pragma once

#include <cstdint>
#include <vector>

#include "crypto/TextValues.h"

namespace norvex {

class TBlockchain;

// The account's latest address; the zero address when it has none.
TAddress GetAccountAddress(TBlockchain& Ledger, int64_t AccountID);
// The referrer stored at registration (first four bytes of the detail's Phone); 0 for none.
int32_t GetAccountReferrer(TBlockchain& Ledger, int64_t AccountID);

}  // namespace norvex
