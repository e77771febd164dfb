// Ledger queries: how far the chains the services follow have grown. A service that reads a
// chain incrementally keeps the count it saw and reads from there the next time; a request that
// names a record by number is checked against the count before it is sent.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace norvex {

class TBlockchain;

namespace queries {

// The records a run of master blocks names.
struct TLedgerChanges {
  int64_t To = 0;  // the last master block read; below From when there was none
  // One object per distributed chain with records in the run, as the chain serializer writes it.
  nlohmann::ordered_json Changes = nlohmann::ordered_json::array();
};

}  // namespace queries

class TQueriesLedger {
 public:
  explicit TQueriesLedger(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Record counts, record 0 included.
  int64_t GetMasterCount();
  int64_t GetAccountCount();
  int64_t GetTokenCount();        // token definitions
  int64_t GetTokenDetailCount();  // their detail records
  int64_t GetContractCount();
  int64_t GetNftItemCount();

  // The records of the master blocks From to From + Span, cut at the last master block. Sets the
  // chains' ranges to the run (the ledger stream then covers it too).
  queries::TLedgerChanges GetChanges(int64_t From, int64_t Span);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
