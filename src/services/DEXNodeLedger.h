// What the DEX node feed reads of the local ledger and what it needs of the exchange's account,
// as small interfaces; TDEXNodeChainLedger reads them from the chain files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;

struct TDEXNodeTransfer {
  uint64_t Amount = 0;                     // smallest units
  int64_t FromHolding = 0, ToHolding = 0;  // records of the owned-token chain
};

struct TDEXNodeHolding {
  int32_t OwnerID = 0;
  int32_t IcoID = 0;
};

struct TDEXNodeToken {
  int64_t ID = 0;
  int64_t TotalSupply = 0;  // smallest units
  uint8_t Decimals = 0;
  TUnixTime RegDate;
};

class IDEXNodeLedger {
 public:
  virtual ~IDEXNodeLedger() = default;
  virtual int64_t TransferCount() = 0;
  // Reads transfers [from, count) and their holdings in one opened pass.
  virtual void ReadTransfers(
      int64_t from, int64_t count,
      const std::function<void(int64_t index, const TDEXNodeTransfer&, const TDEXNodeHolding& from,
                               const TDEXNodeHolding& to)>& visit) = 0;
  // The stored password hash of the account-detail record with that number, as 64 lower-case
  // hexadecimal digits; none when there is no such record.
  virtual std::optional<std::string> PasswordHash(int64_t accountID) = 0;
  // The first token owned by ownerID whose symbol equals symbol exactly.
  virtual std::optional<TDEXNodeToken> FindToken(int64_t ownerID, const std::string& symbol) = 0;
  // The account of an address; 0 when none has it.
  virtual int32_t AccountByAddress(const std::string& address) = 0;
};

// The exchange's own account: signed in locally from the node configuration's credentials.
class IDEXNodeWallet {
 public:
  virtual ~IDEXNodeWallet() = default;
  // Keeps the account files in "webaccounts" of dataPath; forgets the signed-in account.
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& dataPath) = 0;
  // Finds the account by e-mail and checks the password; raises on failure. Makes it the signer
  // of transfers and the account of Balances.
  virtual void SignIn(const std::string& email, const std::string& password) = 0;
  // A signed transfer of whole token units from the signed-in account.
  virtual std::vector<uint8_t> TransferRequest(const std::string& symbol, int32_t toAccount,
                                               long double amount) = 0;
  // Recomputed balances of the signed-in account: symbol and whole token units.
  virtual std::vector<std::pair<std::string, long double>> Balances() = 0;
};

class TDEXNodeChainLedger : public IDEXNodeLedger {
 public:
  TDEXNodeChainLedger(TBlockchain& blockchain, TQueriesCore& queries)
      : FBlockchain(blockchain), FQueries(queries) {}

  int64_t TransferCount() override;
  void ReadTransfers(
      int64_t from, int64_t count,
      const std::function<void(int64_t, const TDEXNodeTransfer&, const TDEXNodeHolding&,
                               const TDEXNodeHolding&)>& visit) override;
  std::optional<std::string> PasswordHash(int64_t accountID) override;
  std::optional<TDEXNodeToken> FindToken(int64_t ownerID, const std::string& symbol) override;
  int32_t AccountByAddress(const std::string& address) override;

 private:
  TBlockchain& FBlockchain;
  TQueriesCore& FQueries;
};

}  // namespace norvex
