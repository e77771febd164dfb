// A ledger with the contract engine over it, run the way the network exchange runs received
// requests: each request in its own chain transaction (rolled back when it raises) inside one
// batch of cached updates that is applied at the batch's end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/Blockchain.h"
#include "contracts/ContractCore.h"
#include "queries/QueriesCore.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"

namespace norvex::tools {

class TEngineLedger {
 public:
  // Opens (or creates) the ledger of Network in DataPath.
  explicit TEngineLedger(const std::string& DataPath, const std::string& Network = "testnet");
  ~TEngineLedger();
  TEngineLedger(const TEngineLedger&) = delete;
  TEngineLedger& operator=(const TEngineLedger&) = delete;

  TBlockchain& Ledger() { return FLedger; }
  TContractCore& Core() { return *FCore; }
  TQueriesCore& Queries() { return *FQueries; }

  // A request of Sender dated now; every request differs by its random key.
  TRequest MakeRequest(int64_t Sender, const std::string& Contract, const std::string& Method,
                       const std::string& Params);
  // Signed with the key the account was given (SetKey); AccountID 0 carries the key itself.
  TRequestSign Sign(const TRequest& Request, int64_t AccountID) const;
  TRequestSign Sign(const TRequest& Request, int64_t AccountID,
                    const std::vector<uint8_t>& PrivateKey) const;
  void SetKey(int64_t AccountID, std::vector<uint8_t> PrivateKey);
  // The key of every account without its own (many generated accounts share one).
  void SetMemberKey(std::vector<uint8_t> PrivateKey) { FMemberKey = std::move(PrivateKey); }
  const std::vector<uint8_t>& Key(int64_t AccountID) const;
  bool HasKey(int64_t AccountID) const { return FKeys.contains(AccountID) || !FMemberKey.empty(); }

  // One request in its own transaction; a failure is rolled back and raised again. Blocks stay
  // cached until EndBatch.
  void Execute(const TRequestSign& Envelope);
  // Executes every request, each on its own; the messages of those that failed.
  std::vector<std::string> ExecuteBatch(const std::vector<TRequestSign>& Envelopes);
  // Writes the cached blocks of the batch.
  void EndBatch();

  // Execute and EndBatch of one request.
  void Send(int64_t Account, const std::string& Contract, const std::string& Method,
            const std::string& Params);

  // Record numbers, 0 when absent.
  int64_t IcoID(const std::string& Symbol);
  int64_t Holding(int64_t Account, int64_t IcoID);

 private:
  TBlockchain FLedger;
  std::unique_ptr<TQueriesCore> FQueries;
  std::unique_ptr<TContractCore> FCore;
  std::map<int64_t, std::vector<uint8_t>> FKeys;
  std::vector<uint8_t> FMemberKey;
  int64_t FRequestCount = 0;
};

}  // namespace norvex::tools
