/*
 * Keeps the table from URI to factory function and uses it to build the contract object for a
 * contract record. Registration has to run before a lookup can succeed; an unregistered URI gives
 * null, which the caller has to handle. The base class built here carries the contract record and
 * a token contract for the same request, so derived contracts can check the owner and move money.
 */
#include "contracts/ContractSystem.h"

#include <map>

#include "lib/Types.h"

namespace norvex {

namespace {

std::map<std::string, TContractSystemClass>& Routes() {
  // A local static is built on first use, so a registration made during static initialisation
  // finds the table ready whatever the order of the source files.
  static std::map<std::string, TContractSystemClass> routes;
  return routes;
}

}  // namespace

TContractSystem::TContractSystem(const TDataBlock<TBlockContract>& AContract, int64_t AMinerID,
                                 const TRequest& ARequest, TBlockchain& ABlockchain,
                                 TQueriesCore& AQueriesCore)
    : TContract(AMinerID, ARequest, ABlockchain, AQueriesCore),
      Contract(AContract),
      ContractToken(AMinerID, ARequest, ABlockchain, AQueriesCore) {}

void TContractSystem::CheckOpened(int64_t) {}

void TContractSystem::RequireOwner() const {
  Require(Request.SenderID == Contract.Data.OwnerID, "only contract owner can call this method");
}

void RegisterSystemContractClass(const std::string& URI, TContractSystemClass Class) {
  // emplace keeps an existing entry, so a duplicate raises and the first class stays routed.
  if (!Routes().emplace(URI, Class).second) RaiseError("duplicate system contract " + URI);
}

TContractSystemClass FindSystemContract(const std::string& URI) {
  const auto found = Routes().find(URI);
  return found == Routes().end() ? nullptr : found->second;
}

std::unique_ptr<TContractSystem> CreateSystemContractFor(const TDataBlock<TBlockContract>& Contract,
                                                         int64_t MinerID, const TRequest& Request,
                                                         TBlockchain& Blockchain,
                                                         TQueriesCore& QueriesCore) {
  const TContractSystemClass found = FindSystemContract(Contract.Data.URI.ToString());
  return found == nullptr ? nullptr : found(Contract, MinerID, Request, Blockchain, QueriesCore);
}

}  // namespace norvex
