// TContractCore: executes one signed request against the registered contract classes.
//
// Around the contract's own blocks it writes the raw request (before) and a validator block
// signed with the miner's key over the hashes of every master record the request produced
// (after). It never starts, commits or rolls back a ledger transaction: the caller wraps each
// request in one and rolls it back when DoTransaction raises.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "contracts/Contract.h"
#include "contracts/ExecutedRequests.h"
#include "requests/RequestSign.h"

namespace norvex {

class TContractCore {
 public:
  TContractCore(TBlockchain& ABlockchain, TQueriesCore& AQueriesCore);

  // The account that receives commissions and signs validator blocks, and its private key blob.
  void SetMiner(int64_t AccountID, std::vector<uint8_t> APrivateKey);
  int64_t MinerID() const noexcept { return FMinerID; }

  // Raises ERequireException when the request is rejected, or whatever the contract raises.
  void DoTransaction(const TRequestSign& RequestSign);

  // Forgets what was learnt of the open ledger (executed requests); called when the ledger is
  // reopened, also on another network.
  void DoSwitchNetwork();

  // Adds Name for class T. A name already present raises (a programming error).
  template <class T>
  static void RegisterContract(const std::string& Name) {
    RegisterContractClass(Name, &CreateContract<T>);
  }
  static void RegisterContractClass(const std::string& Name, TContractClass Class);
  // The class registered under the name, or null.
  static TContractClass FindContract(const std::string& Name);

 private:
  std::vector<uint8_t> RegisteredKey(int64_t AccountID);
  void WriteRawRequest(const TRequestSign& RequestSign);
  void WriteValidator();

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  int64_t FMinerID = 0;
  std::vector<uint8_t> FPrivateKey;
  int64_t LastMasterIndex = 0;
  TExecutedRequests FExecuted;
};

// Fills the registry with the contract classes of this layer; later calls do nothing.
void RegisterContracts();

}  // namespace norvex
