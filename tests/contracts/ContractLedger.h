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
inline const std::vector<uint8_t>& PoolKey(size_t Index) {
  static std::vector<std::vector<uint8_t>> keys;
  while (keys.size() <= Index) keys.push_back(GenerateAccountKey());
  return keys[Index];
}

// The message of what the call raised, "" when it raised nothing.
inline std::string ErrorOf(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const std::exception& E) {
    return E.what();
  }
  return "";
}

class TContractLedger {
 public:
  static constexpr uint8_t kDecimals = 4;
  static constexpr int64_t kRoot = 1, kMiner = 2, kFees = 3;

  explicit TContractLedger(const std::string& Network = "testnet") {
    RegisterContracts();
    Ledger.Open(Network, Dir / "data", nullptr, false);
    Ledger.SetCachedUpdates(true);
    Queries = std::make_unique<TQueriesCore>(Ledger);
    Core = std::make_unique<TContractCore>(Ledger, *Queries);
  }
  ~TContractLedger() { Ledger.Close(); }

  TRequest MakeRequest(int64_t Sender, const std::string& Contract, const std::string& Method,
                       const std::string& Params) {
    TRequest request;
    request.SenderID = static_cast<int32_t>(Sender);
    request.UserRandomKey = "k" + std::to_string(++FRequestCount);  // every request differs
    request.TimeEvent = TUnixTime::Get();
    request.Contract = Contract;
    request.Method = Method;
    request.Params = Params;
    return request;
  }

  TRequestSign Sign(const TRequest& Request, int64_t AccountID) {
    return SignRequest(Request, AccountID, Keys.at(AccountID));
  }

  // As the network exchange runs one request.
  void Execute(const TRequestSign& Envelope) {
    Ledger.StartTransaction();
    try {
      Core->DoTransaction(Envelope);
    } catch (...) {
      Ledger.RollbackTransaction();
      Ledger.ApplyUpdates();
      throw;
    }
    Ledger.CommitTransaction();
    Ledger.ApplyUpdates();
    Queries->Tokens().ResetCache();
  }

  void Send(int64_t Account, const std::string& Contract, const std::string& Method,
            const std::string& Params) {
    Execute(Sign(MakeRequest(Account, Contract, Method, Params), Account));
  }

  // Registers the next account with the next pool key; its number.
  int64_t Register(const std::string& Email, int32_t Referrer = 0) {
    const std::vector<uint8_t>& key = PoolKey(FNextKey++);
    TDataRegistrationLight data;
    data.Email = Email;
    data.PasswordHash = HashPassword("secret-" + Email);
    data.ReferID = Referrer;
    const TRequest request =
        MakeRequest(0, "Accounts", "RegistrationLight", DataRegistrationLightToParams(data));
    Execute(SignRequest(request, 0, key));
    const int64_t id = Ledger.Chain<TAccountChain>().GetCount() - 1;
    Keys[id] = key;
    return id;
  }

  void Crowdsale(int64_t Owner, const std::string& Symbol, long double Supply,
                 uint8_t Decimals = kDecimals) {
    TDataIco data;
    data.Name = Symbol + " token";
    data.ShortName = Symbol;
    data.Symbol = Symbol;
    data.TotalSupply = Supply;
    data.Decimals = Decimals;
    Send(Owner, "Token", "Crowdsale", DataIcoToParams(data));
  }

  // Root, the miner (2) and the fee account (3), the main token owned by root, the miner set.
  void Bootstrap() {
    ASSERT_EQ(Register("root@example.com"), kRoot);
    Crowdsale(kRoot, "KOB", 1000000000.0L);
    ASSERT_EQ(Register("miner@example.com"), kMiner);
    ASSERT_EQ(Register("fees@example.com"), kFees);
    Core->SetMiner(kMiner, Keys.at(kMiner));
  }

  int64_t IcoID(const std::string& Symbol) {
    return Ledger.Chain<TIcoChain>().GetBySymbol(Symbol).ID;
  }
  int64_t Holding(int64_t Account, const std::string& Symbol = "KOB") {
    TDataBlock<TBlockOwnedToken> block{};
    if (!Ledger.Chain<TOwnedTokenChain>().GetTokenByAccount(
            static_cast<int32_t>(Account), static_cast<int32_t>(IcoID(Symbol)), block))
      return 0;
    return block.ID;
  }
  // Smallest units; 0 without a holding.
  TAmount Balance(int64_t Account, const std::string& Symbol = "KOB") {
    const int64_t holding = Holding(Account, Symbol);
    return holding == 0 ? 0 : Ledger.Chain<TStateTokenChain>().Get(holding).Data.Amount;
  }
  static TAmount Units(long double Whole) { return static_cast<TAmount>(Whole * 10000.0L + 0.5L); }

  std::string TransferParams(int64_t FromAccount, int64_t ToAccount, long double Amount,
                             const std::string& Symbol = "KOB") {
    TDataTokenTransfer data;
    data.FromTokenID = static_cast<int32_t>(Holding(FromAccount, Symbol));
    data.ToClientID = static_cast<int32_t>(ToAccount);
    data.Amount = Amount;
    return DataTokenTransferToParams(data);
  }
  // A user transfer, paying the commission when the sender is not the miner.
  void Pay(int64_t From, int64_t To, long double Amount, const std::string& Symbol = "KOB") {
    Send(From, "Token", "Transfer", TransferParams(From, To, Amount, Symbol));
  }

  // Every chain's record count, to compare before and after.
  std::vector<int64_t> Counts() {
    std::vector<int64_t> counts;
    for (const auto& chain : Ledger.Chains()) counts.push_back(chain->GetCount());
    return counts;
  }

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
