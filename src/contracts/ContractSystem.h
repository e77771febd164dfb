// TContractSystem: the base of the contracts that the network itself runs under a record of the
// contracts chain (games, lotteries, payments, treasury). A request reaches one as "#" followed
// by the record's number; the "#" contract picks the class by the record's URI from the table
// filled by RegisterSystemContract.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "blockchain/Contracts.h"
#include "blockchain/DataBlock.h"
#include "contracts/Contract.h"
#include "contracts/ContractToken.h"

namespace norvex {

class TContractSystem : public TContract {
 public:
  TContractSystem(const TDataBlock<TBlockContract>& AContract, int64_t AMinerID,
                  const TRequest& ARequest, TBlockchain& ABlockchain, TQueriesCore& AQueriesCore);

  // Raises when the object's entity EntityIndex (an edition, a bid) no longer accepts a
  // payment; the payment contract asks before it pays. Accepts by default.
  virtual void CheckOpened(int64_t EntityIndex);

  // The contract record this object runs under.
  TDataBlock<TBlockContract> Contract;
  // The money layer for the same request.
  TContractToken ContractToken;

 protected:
  // "only contract owner can call this method" unless the sender owns the contract record.
  void RequireOwner() const;
};

// Makes the system contract object of one request under the given record.
using TContractSystemClass = std::unique_ptr<TContractSystem> (*)(
    const TDataBlock<TBlockContract>& Contract, int64_t MinerID, const TRequest& Request,
    TBlockchain& Blockchain, TQueriesCore& QueriesCore);

template <class T>
std::unique_ptr<TContractSystem> CreateSystemContract(const TDataBlock<TBlockContract>& Contract,
                                                      int64_t MinerID, const TRequest& Request,
                                                      TBlockchain& Blockchain,
                                                      TQueriesCore& QueriesCore) {
  return std::make_unique<T>(Contract, MinerID, Request, Blockchain, QueriesCore);
}

// The routing table by URI (compared exactly). A URI added twice raises (a programming error).
void RegisterSystemContractClass(const std::string& URI, TContractSystemClass Class);
template <class T>
void RegisterSystemContract(const std::string& URI) {
  RegisterSystemContractClass(URI, &CreateSystemContract<T>);
}
// The class routed to URI, or null.
TContractSystemClass FindSystemContract(const std::string& URI);

// The object for a contract record, or null when its URI is not in the routing table.
std::unique_ptr<TContractSystem> CreateSystemContractFor(const TDataBlock<TBlockContract>& Contract,
                                                         int64_t MinerID, const TRequest& Request,
                                                         TBlockchain& Blockchain,
                                                         TQueriesCore& QueriesCore);

}  // namespace norvex
