// A temporary ledger with the contract engine over it, accounts whose keys the test holds, and
// helpers that sign and execute requests the way the network exchange does (one chain
// transaction per request inside cached updates, rolled back when the request fails).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "contracts/ContractCore.h"
#include "crypto/Rsa.h"
#include "queries/QueriesCore.h"
#include "requests/AccountParams.h"
#include "requests/RequestSign.h"
#include "requests/TokenParams.h"
#include "support/TempDir.h"

namespace norvex::test {

// Key generation is the slow part of a test; every ledger takes its keys from one pool.
const std::vector<uint8_t>& PoolKey(size_t Index);

// The message of what the call raised, "" when it raised nothing.
std::string ErrorOf(const std::function<void()>& Call);

// The members are compiled once, in ContractLedger.cpp.
class TContractLedger {
 public:
  static constexpr uint8_t kDecimals = 4;
  static constexpr int64_t kRoot = 1, kMiner = 2, kFees = 3;

  explicit TContractLedger(const std::string& Network = "testnet");
  ~TContractLedger();

  TRequest MakeRequest(int64_t Sender, const std::string& Contract, const std::string& Method,
                       const std::string& Params);
  TRequestSign Sign(const TRequest& Request, int64_t AccountID);

  // As the network exchange runs one request.
  void Execute(const TRequestSign& Envelope);
  void Send(int64_t Account, const std::string& Contract, const std::string& Method,
            const std::string& Params);

  // Registers the next account with the next pool key; its number.
  int64_t Register(const std::string& Email, int32_t Referrer = 0);
  void Crowdsale(int64_t Owner, const std::string& Symbol, long double Supply,
                 uint8_t Decimals = kDecimals);
  // Root, the miner (2) and the fee account (3), the main token owned by root, the miner set.
  void Bootstrap();

  int64_t IcoID(const std::string& Symbol);
  int64_t Holding(int64_t Account, const std::string& Symbol = "KOB");
  // Smallest units; 0 without a holding.
  TAmount Balance(int64_t Account, const std::string& Symbol = "KOB");
  static TAmount Units(long double Whole) { return static_cast<TAmount>(Whole * 10000.0L + 0.5L); }

  std::string TransferParams(int64_t FromAccount, int64_t ToAccount, long double Amount,
                             const std::string& Symbol = "KOB");
  // A user transfer, paying the commission when the sender is not the miner.
  void Pay(int64_t From, int64_t To, long double Amount, const std::string& Symbol = "KOB");

  // Every chain's record count, to compare before and after.
  std::vector<int64_t> Counts();

  TempDir Dir;
  TBlockchain Ledger;
  std::unique_ptr<TQueriesCore> Queries;
  std::unique_ptr<TContractCore> Core;
  std::map<int64_t, std::vector<uint8_t>> Keys;

 private:
  size_t FNextKey = 0;
  int64_t FRequestCount = 0;
};

}  // namespace norvex::test
