// One package of the catch-up by parts: the server's master count, then ledger sections.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace norvex {

class TBlockchain;

// Reads Package's sections into Blockchain, stopping between sections once Aborted is set, and
// returns the master count the server sent. Read is set before the first section is read: from
// then on the caller owes the ledger a Reindex, also when this raises.
int64_t ReadPartPackage(TBlockchain& Blockchain, const std::vector<uint8_t>& Package,
                        const std::atomic<bool>& Aborted, bool& Read);

}  // namespace norvex
