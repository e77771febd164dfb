// Contract chains: registered contracts ("contracts"), the results they produced for accounts
// ("contracts-result", sparse) and contract agents with their fees ("contracts-agents").
// A contract's ID is the index of its record in "contracts".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/SparseDataChain.h"
#include "crypto/BinaryValues.h"
#include "crypto/FixedStrings.h"
#include "crypto/HashValues.h"
#include "crypto/TextValues.h"
#include "lib/Types.h"

namespace norvex {

// The payments contract: its results survive a discard of "contracts-result".
inline constexpr std::string_view kPaymentsContractURI = "system://payments";

struct TBlockContract {
  int64_t OwnerID;
  TString<255> Name;
  TString<101> URI;  // unique among registered contracts
  TFileHash SourceHash;
};
static_assert(sizeof(TBlockContract) == 752 && alignof(TBlockContract) == 8);
static_assert(offsetof(TBlockContract, Name) == 8 && offsetof(TBlockContract, URI) == 518 &&
              offsetof(TBlockContract, SourceHash) == 720);

struct TBlockContractResult {
  int64_t ContractID;
  int64_t AccountID;
  TIdentity Identity;      // the caller's identity text of the call
  TResultData ResultData;  // laid out by the producing contract
};
static_assert(sizeof(TBlockContractResult) == 112 && alignof(TBlockContractResult) == 8);
static_assert(offsetof(TBlockContractResult, Identity) == 16 &&
              offsetof(TBlockContractResult, ResultData) == 48);

struct TBlockContractAgent {
  int64_t ContractID;
  int64_t AgentID;
  uint32_t Fee;    // the agent's share of each payment, in ten-thousandths
  int32_t Params;  // stored and synchronised, read by nothing here
};
static_assert(sizeof(TBlockContractAgent) == 24 && alignof(TBlockContractAgent) == 8);
static_assert(offsetof(TBlockContractAgent, Fee) == 16 &&
              offsetof(TBlockContractAgent, Params) == 20);

static_assert(sizeof(TDataBlock<TBlockContract>) == 808 &&
              offsetof(TDataBlock<TBlockContract>, TimeEvent) == 800);
static_assert(sizeof(TDataBlock<TBlockContractResult>) == 168 &&
              offsetof(TDataBlock<TBlockContractResult>, TimeEvent) == 160);
static_assert(sizeof(TDataBlock<TBlockContractAgent>) == 80 &&
              offsetof(TDataBlock<TBlockContractAgent>, TimeEvent) == 72);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockContract>>;
extern template class TDataChain<TBlockContract>;
extern template class TBaseChain<TDataBlock<TBlockContractResult>>;
extern template class TDataChain<TBlockContractResult>;
extern template class TSparseDataChain<TBlockContractResult>;
extern template class TBaseChain<TDataBlock<TBlockContractAgent>>;
extern template class TDataChain<TBlockContractAgent>;

class TContractsChain : public TIndexedChain<TDataChain<TBlockContract>, TContractsChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed contract whose URI equals URI exactly (record 0 for the empty text).
  // A miss fails with "unknown contract \"<URI>\"" and leaves Contract as it was.
  TBoolean GetByURI(std::string_view URI, TDataBlock<TBlockContract>& Contract);

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) { FByURI.Forget(Count); }

  TChainValueIndex<std::u16string> FByURI;
};

class TContractsResultChain : public TSparseDataChain<TBlockContractResult> {
 public:
  using TSparseDataChain::TSparseDataChain;

  // Discards every result but those of the payments contract (record 0 and the last record
  // stay too). Leaves the chain whole when that contract is not registered.
  void DiscardKeepingPayments(TContractsChain& Contracts);
};

class TContractsAgentsChain
    : public TIndexedChain<TDataChain<TBlockContractAgent>, TContractsAgentsChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The earliest agent record of the contract; a miss fails with "no agent" / "no fee" and
  // leaves the output as it was.
  TBoolean GetByContract(int64_t Contract, int64_t& Agent);
  TBoolean GetFee(int64_t Contract, uint32_t& Fee);

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) { FByContract.Forget(Count); }
  bool FindAgent(int64_t Contract, TDataBlock<TBlockContractAgent>& Agent);

  TChainValueIndex<int64_t> FByContract;
};

}  // namespace norvex
