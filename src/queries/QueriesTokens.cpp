/*
 * Describes tokens and holdings by joining ledger records with their state: a definition with its
 * newest detail record, a holding with its current amount. The public methods that read the ledger
 * take the monitor and then call helpers that require it. Some also call one another while holding
 * it, so the lock has to be re-entrant. GetBySymbol answers from a cache, whereas GetToken,
 * GetHolders and FindOwnedToken go to the chain. The outside coins live in a table of their own
 * that the constructor fills.
 */
#include "queries/QueriesTokens.h"

#include <climits>

#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "queries/ChainReads.h"

namespace norvex {

using queries::TIco;
using queries::TIcos;
using queries::TLedgerLock;
using queries::TToken;

namespace queries {

// Adds the raw amounts, not AmountFloat, so float rounding stays out of the total. The holders
// must belong to one token, because raw amounts of tokens with different decimals do not add up.
// An empty list gives 0.
TAmount AmountSum(const THolders& Holders) {
  TAmount sum = 0;
  for (const auto& holder : Holders) sum = SafeAdd(sum, holder.Amount);
  return sum;
}

}  // namespace queries

namespace {

// Amounts of token detail prices carry 10 decimals whatever the token.
constexpr uint8_t kDetailPriceDecimals = 10;

// Starts from the definition record and lets the newest detail record replace price and currency,
// so the order of the two parts matters.
TIco Describe(TBlockchain& L, const TDataBlock<TBlockIco>& Record) REQUIRES(L.Monitor()) {
  const TBlockIco& ico = Record.Data;
  TIco result;
  result.ID = Record.ID;
  result.TokenType = ico.TokenType;
  result.Owner = static_cast<int32_t>(ico.OwnerID);
  result.Symbol = ico.Symbol.ToString();
  result.DisplaySymbol = result.Symbol;
  result.Name = ico.Name.ToString();
  result.ShortName = ico.ShortName.ToString();
  result.Decimals = ico.Decimals;
  result.FiatPrice = ico.FiatPrice;
  result.FiatCurrency = ico.FiatCurrency;
  result.TotalSupply = ico.ToAmountFloat(ico.TotalSupply);
  const auto state = L.Chain<TStateIcoDetailChain>().Get(Record.ID).Data;
  // Zero means the token has no detail record: the definition's own price and currency stand, and
  // ImageID keeps its default.
  if (state.LastBlock != 0) {
    const auto detail = L.Chain<TIcoDetailChain>().Get(state.LastBlock).Data;
    // Detail prices are scaled apart from the token's own decimals: a stored 25000000000 reads as
    // 2.5 even for a token with 4 decimals.
    result.FiatPrice = SafeGet(detail.Price, kDetailPriceDecimals);
    result.FiatCurrency = detail.FiatCurrency;
    result.ImageID = static_cast<int32_t>(detail.ImageID);
  }
  return result;
}

// The three records must belong together: Ico is the one Owned.Data.IcoID names, and State has the
// holding's own record number. Nothing is checked here; a wrong Ico would give the amount the
// wrong scale and symbol.
TToken Holding(const TDataBlock<TBlockOwnedToken>& Owned, const TDataBlock<TBlockIco>& Ico,
               const TBlockStateToken& State) {
  TToken token;
  token.TokenID = Owned.ID;
  token.AccountID = Owned.Data.OwnerID;
  token.IcoID = Owned.Data.IcoID;
  token.TokenType = Ico.Data.TokenType;
  token.Symbol = Ico.Data.Symbol.ToString();
  token.Amount = Ico.Data.ToAmountFloat(State.Amount);
  return token;
}

// Tokens 1 .. last that Selected keeps, described in chain order.
template <class F>
TIcos Select(TBlockchain& L, F&& Selected) REQUIRES(L.Monitor()) {
  auto& icos = L.Chain<TIcoChain>();
  TIcos result;
  const int64_t count = icos.Count();
  // Record 0 is not a token, so a count of 1 means there are none. With a count of 5 the range
  // below is 1 to 4.
  if (count <= 1) return result;
  auto detailState = L.Chain<TStateIcoDetailChain>().OpenDefer();
  queries::ForEachInRange(icos, 1, count - 1, [&](const auto& record, int64_t) {
    L.AssertMonitorHeld();
    // The filter sees the raw definition, so the state and detail reads in Describe are spent on
    // matching tokens alone.
    if (Selected(record.Data)) result.push_back(Describe(L, record));
  });
  return result;
}

// Builds a row without the ledger; owner, supply, price and record number keep their defaults, so
// such a row must not be used to look up a holding.
TIco Cloud(const char* Symbol, const char* DisplaySymbol, const char* Name, uint8_t Decimals) {
  TIco ico;
  ico.TokenType = TTokenType::Coin;
  ico.Symbol = Symbol;
  ico.DisplaySymbol = DisplaySymbol;
  ico.Name = Name;
  ico.ShortName = Name;
  ico.Decimals = Decimals;
  return ico;
}

}  // namespace

TQueriesTokens::TQueriesTokens(TBlockchain& Blockchain) : Blockchain(Blockchain) {
  // Rows are keyed by Symbol, not DisplaySymbol: USDT and TRON_USDT both display as USDT and still
  // stay two rows. A second row with the same Symbol would be dropped silently by emplace.
  for (const TIco& ico :
       {Cloud("BTC", "BTC", "Bitcoin", 8), Cloud("LTC", "LTC", "Litecoin", 8),
        Cloud("ETH", "ETH", "Ethereum", 10), Cloud("USDT", "USDT", "Tether USD (ERC-20)", 6),
        Cloud("wKOB", "wKOB", "wKOB (ERC-20)", 4), Cloud("TRX", "TRX", "TRX (Tron)", 6),
        Cloud("TRON_USDT", "USDT", "Tron USD (TRC-20)", 6)})
    CloudCache.emplace(ico.Symbol, ico);
}

// Cached descriptions include the price, so a newer detail record shows in GetBySymbol only after
// this call.
void TQueriesTokens::ResetCache() {
  Cache.clear();
}

TIco TQueriesTokens::GetIco(int32_t IcoID) {
  TLedgerLock lock(Blockchain.Monitor());
  return Describe(Blockchain, Blockchain.Chain<TIcoChain>().Get(IcoID));
}

TIcos TQueriesTokens::GetOwnedIco(int32_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  return Select(Blockchain, [&](const TBlockIco& ico) { return ico.OwnerID == AccountID; });
}

TIcos TQueriesTokens::GetCoins() {
  TLedgerLock lock(Blockchain.Monitor());
  return Select(Blockchain, [](const TBlockIco& ico) { return ico.TokenType == TTokenType::Coin; });
}

TIco TQueriesTokens::GetBySymbol(const std::string& Symbol) {
  TLedgerLock lock(Blockchain.Monitor());
  if (const auto it = Cache.find(Symbol); it != Cache.end()) return it->second;
  const TIco ico = Describe(Blockchain, Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol));
  // The result is stored even when the symbol is unknown, so a token defined later under that
  // symbol stays hidden until ResetCache.
  Cache.emplace(Symbol, ico);
  return ico;
}

// No monitor is needed: nothing is read from the ledger, and the table does not change after
// construction.
TIco TQueriesTokens::GetCloudBySymbol(const std::string& Symbol) const {
  const auto it = CloudCache.find(Symbol);
  return it == CloudCache.end() ? TIco{} : it->second;
}

int64_t TQueriesTokens::GetTokenBy(int64_t AccountID, const std::string& Symbol) {
  TLedgerLock lock(Blockchain.Monitor());
  // GetBySymbol and the other overload take the monitor again. Holding it here as well keeps both
  // lookups on the same state of the ledger.
  return GetTokenBy(AccountID, GetBySymbol(Symbol).ID);
}

int64_t TQueriesTokens::GetTokenBy(int64_t AccountID, int64_t SymbolID) {
  TLedgerLock lock(Blockchain.Monitor());
  // Holdings store both numbers in 32 bits: wider ones have no holding.
  if (AccountID < INT32_MIN || AccountID > INT32_MAX || SymbolID < INT32_MIN ||
      SymbolID > INT32_MAX)
    return 0;
  TDataBlock<TBlockOwnedToken> owned{};
  // The casts keep their value only because of the range check above. Without it, account
  // 4294967297 would become 1 and get that account's holding.
  if (!Blockchain.Chain<TOwnedTokenChain>().GetTokenByAccount(
          static_cast<int32_t>(AccountID), static_cast<int32_t>(SymbolID), owned))
    return 0;
  return owned.ID;
}

TToken TQueriesTokens::GetToken(int64_t AccountID, std::string_view Symbol) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& icos = Blockchain.Chain<TIcoChain>();
  const auto ico = icos.GetBySymbol(Symbol);
  // An ID of 0 stands for no such token, as in GetHolders, and gives the empty holding.
  if (icos.Count() <= 1 || ico.ID == 0) return {};
  // The holdings' index answers the first holding of the pair, as a walk from record 0 would.
  const int64_t holding = GetTokenBy(AccountID, ico.ID);
  if (holding == 0) return {};
  const auto owned = Blockchain.Chain<TOwnedTokenChain>().Get(holding);
  // The state record has the same number as the holding, so one number fetches both.
  return Holding(owned, ico, Blockchain.Chain<TStateTokenChain>().Get(holding).Data);
}

queries::TTokens TQueriesTokens::GetTokensBy(int32_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& icos = Blockchain.Chain<TIcoChain>();
  auto& states = Blockchain.Chain<TStateTokenChain>();
  queries::TTokens result;
  if (icos.Count() <= 1) return result;
  auto icosOpen = icos.OpenDefer();
  auto statesOpen = states.OpenDefer();
  queries::Walk(Blockchain.Chain<TOwnedTokenChain>(), [&](const auto& owned, int64_t index) {
    // Record 0 has to be skipped by number, since AccountID 0 turns the owner test off and would
    // let it into the list.
    if (index == 0) return false;
    if (AccountID != 0 && owned.Data.OwnerID != AccountID) return false;
    result.push_back(Holding(owned, icos.Get(owned.Data.IcoID), states.Get(owned.ID).Data));
    return false;
  });
  return result;
}

long double TQueriesTokens::GetStaked(int64_t TokenID) {
  TLedgerLock lock(Blockchain.Monitor());
  TDataBlock<TBlockOwnedToken> owned{};
  TDynamicBlock<TBlockStateStaking> staking{};
  // TryGet is used throughout so that an unknown holding, one without a staking record or one
  // whose token cannot be read counts as 0 staked instead of failing.
  if (TokenID <= 0 || !Blockchain.Chain<TOwnedTokenChain>().TryGet(TokenID, owned) ||
      !Blockchain.Chain<TStateStakingChain>().TryGet(TokenID, staking))
    return 0;
  TDataBlock<TBlockIco> ico{};
  if (!Blockchain.Chain<TIcoChain>().TryGet(owned.Data.IcoID, ico)) return 0;
  return ico.Data.ToAmountFloat(staking.Data.Amount);
}

queries::THolders TQueriesTokens::GetHolders(std::string_view Symbol) {
  TLedgerLock lock(Blockchain.Monitor());
  const auto ico = Blockchain.Chain<TIcoChain>().GetBySymbol(Symbol);
  queries::THolders result;
  if (ico.ID == 0) return result;
  auto& states = Blockchain.Chain<TStateTokenChain>();
  auto statesOpen = states.OpenDefer();
  queries::Walk(Blockchain.Chain<TOwnedTokenChain>(), [&](const auto& owned, int64_t) {
    // The creator is recognised by account, so a holding of the token under the creator's account
    // is left out whatever its number.
    if (owned.Data.IcoID != ico.ID || owned.Data.OwnerID == ico.Data.OwnerID) return false;
    queries::THolder holder;
    holder.AccountID = owned.Data.OwnerID;
    holder.Token = owned.ID;
    holder.Amount = states.Get(owned.ID).Data.Amount;
    holder.AmountFloat = ico.Data.ToAmountFloat(holder.Amount);
    result.push_back(holder);
    return false;
  });
  return result;
}

std::optional<queries::TTokenSupply> TQueriesTokens::FindOwnedToken(int64_t OwnerID,
                                                                    const std::string& Symbol) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& icos = Blockchain.Chain<TIcoChain>();
  const auto open = icos.OpenDefer();
  const int64_t count = icos.GetCount();
  // Scans from record 0 and stops at the first match. Owner and symbol must both fit, so an equal
  // symbol of another account is passed over. The supply is returned raw together with its
  // decimals, unlike the float in TIco.
  for (int64_t i = 0; i < count; ++i) {
    const auto ico = icos.Get(i);
    if (ico.Data.OwnerID == OwnerID && ico.Data.Symbol.ToString() == Symbol)
      return queries::TTokenSupply{ico.ID, ico.Data.TotalSupply, ico.Data.Decimals,
                                   ico.Data.RegDate};
  }
  return std::nullopt;
}

}  // namespace norvex
