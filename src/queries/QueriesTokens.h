// Token queries: a token's description by number or symbol, the tokens an account created, the
// coins, an account's holding of a token and the holders of a token; and the fixed table of the
// outside coins that never come from the ledger.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "queries/TokenTypes.h"

namespace norvex {

class TBlockchain;

class TQueriesTokens {
 public:
  explicit TQueriesTokens(TBlockchain& Blockchain);

  // Empties the symbol cache (the outside-coin table stays).
  void ResetCache();

  queries::TIco GetIco(int32_t IcoID);
  queries::TIcos GetOwnedIco(int32_t AccountID);
  // The first token definition of OwnerID whose symbol equals Symbol exactly; none otherwise.
  std::optional<queries::TTokenSupply> FindOwnedToken(int64_t OwnerID, const std::string& Symbol);
  // Cached by the exact text asked for, misses included, until ResetCache.
  queries::TIco GetBySymbol(const std::string& Symbol);
  // The outside-coin row of exactly this key; the empty description otherwise.
  queries::TIco GetCloudBySymbol(const std::string& Symbol) const;
  queries::TIcos GetCoins();
  // The account's holding record number of the token, 0 for none.
  int64_t GetTokenBy(int64_t AccountID, const std::string& Symbol);
  int64_t GetTokenBy(int64_t AccountID, int64_t SymbolID);
  queries::TToken GetToken(int64_t AccountID, std::string_view Symbol);
  // Every holding of the account; AccountID 0 lists every holding.
  queries::TTokens GetTokensBy(int32_t AccountID);
  // The part of the holding bound in stakes, in whole tokens; 0 for an unknown holding.
  long double GetStaked(int64_t TokenID);
  // Every holding of the token but its creator's, zero amounts included.
  queries::THolders GetHolders(std::string_view Symbol);

 private:
  TBlockchain& Blockchain;
  std::unordered_map<std::string, queries::TIco> Cache;
  std::unordered_map<std::string, queries::TIco> CloudCache;
};

}  // namespace norvex
