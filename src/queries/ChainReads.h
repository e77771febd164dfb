// Reading helpers shared by the query objects.
#pragma once

#include <cstdint>
#include <mutex>

#include "blockchain/Blockchain.h"
#include "lib/UnixTime.h"

namespace norvex::queries {

// Every query holds the ledger's monitor while it reads, so a catch-up applying block parts on
// its own thread never appends to a chain that a query is walking. The monitor is recursive:
// the contract engine and the network exchange call queries while they hold it.
using TLedgerLock = std::lock_guard<TLedgerMonitor>;

// Fn() under the ledger's monitor, for a short read outside a query: the hold ends before the
// caller goes on to anything that may wait (a dialog, a request sent, a catch-up stopped).
template <class F>
auto UnderLedgerLock(TBlockchain& Ledger, F&& Fn) {
  TLedgerLock lock(Ledger.Monitor());
  return Fn();
}

// Calls Fn(Block, Index) for the records From .. To (both included) in index order. Streams the
// records in batches through the chain's enumerator rather than reading the slice at once, and
// sees the records of an uncommitted batch. A sparse chain yields only the records it holds.
template <class C, class F>
void ForEachInRange(C& Chain, int64_t From, int64_t To, F&& Fn) {
  if (From < 0) From = 0;
  if (To < From) return;
  if (To == 0) {  // an end index of 0 would mean the chain's last record
    Fn(Chain.Get(0), int64_t{0});
    return;
  }
  Chain.SetEnumerationStartIndex(From);
  Chain.SetEnumerationEndIndex(To);
  for (auto it = Chain.begin(); it != Chain.end(); ++it) Fn(*it, it.Index());
}

// Calls Fn(Block, Index) for every record of the chain, record 0 included; Fn returns true to
// stop the walk.
template <class C, class F>
void Walk(C& Chain, F&& Fn) {
  for (auto it = Chain.begin(); it != Chain.end(); ++it)
    if (Fn(*it, it.Index())) return;
}

// The stored UTC time as a local date-time value.
TDateTime UnixToLocalDateTime(TUnixTime Time);

}  // namespace norvex::queries
