/*
 * Mirrors one account's holdings, amounts and recent transfers from the chain files into plain
 * vectors. SetAccount empties that mirror and Update fills it in three passes under one lock of
 * the blockchain monitor: new holdings, then amounts, then transfer rows of the holdings that
 * moved. Tokens and Balances are parallel vectors, so an entry must be added to both or to
 * neither.
 */
#include "app/BalancesCore.h"

#include <algorithm>
#include <mutex>

#include "app/TransactionCore.h"
#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "lib/Amount.h"
#include "lib/NumberFormat.h"

namespace norvex {

// Descending order reverses the finished ascending result, so rows equal in date and token also
// swap: X, Y comes out as Y, X.
TTransactions TTransactionsHelper::SortByTime(const TTransactions& Rows, bool Asc) {
  TTransactions sorted = Rows;
  std::stable_sort(sorted.begin(), sorted.end(), [](const TTransaction& a, const TTransaction& b) {
    if (a.Date != b.Date) return a.Date < b.Date;
    return a.Token < b.Token;
  });
  if (!Asc) std::reverse(sorted.begin(), sorted.end());
  return sorted;
}

// Putting the count back to 1 makes the next Update read the holdings from the start; until then
// the lists stay empty.
void TBalancesCore::SetAccount(int64_t AccountID) {
  FAccountID = AccountID;
  Balances.clear();
  LastTransactions.clear();
  Tokens.clear();
  OwnedTokenChainCount = 1;
  LastTransactionsUpdated = false;
  DoSetAddress();
}

// Gives an empty string for an ID outside the chain or an account with no address; with a count of
// 5 the highest accepted ID is 4. Callers already hold the monitor, so it must allow locking again
// on the same thread.
std::string TBalancesCore::AccountAddress(int64_t AccountID) {
  const std::lock_guard lock(Blockchain.Monitor());
  if (AccountID <= 0 || AccountID > Blockchain.Chain<TAccountChain>().GetCount() - 1) return {};
  TDynamicBlock<TBlockStateAccount> state{};
  if (!Blockchain.Chain<TStateAccountChain>().TryGet(AccountID, state) ||
      state.Data.LastAddress == 0)
    return {};
  TDataBlock<TBlockAddressAccount> address{};
  if (!Blockchain.Chain<TAddressAccountChain>().TryGet(state.Data.LastAddress, address)) return {};
  return address.Data.Address.ToString();
}

void TBalancesCore::DoSetAddress() {
  std::lock_guard lock(Blockchain.Monitor());
  FAddress = AccountAddress(FAccountID);
  for (TBalance& balance : Balances) balance.Address = FAddress;
}

// The order matters: ScanAmounts needs the entries ScanHoldings adds, and sets the flags that
// ScanTransactions consumes.
void TBalancesCore::Update() {
  std::lock_guard lock(Blockchain.Monitor());
  ScanHoldings();
  ScanAmounts();
  ScanTransactions();
}

void TBalancesCore::ScanHoldings() {
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  const int64_t count = holdings.GetCount();
  // Reads just the records added since the last pass: a count of 5 reads IDs 1 to 4, and the next
  // pass starts at 5.
  for (int64_t id = OwnedTokenChainCount; id < count; ++id) {
    const auto holding = holdings.Get(id);
    if (holding.Data.OwnerID != FAccountID) continue;
    TToken token;
    TDataBlock<TBlockIco> ico{};
    Blockchain.Chain<TIcoChain>().TryGet(holding.Data.IcoID, ico);
    token.Ico = ico.Data;
    token.ID = holding.ID;
    Tokens.push_back(token);
    TBalance balance;
    balance.Name = ico.Data.Name.ToString();
    balance.Symbol = ico.Data.Symbol.ToString();
    balance.Address = FAddress;
    Balances.push_back(balance);
  }
  OwnedTokenChainCount = std::max(OwnedTokenChainCount, count);
}

void TBalancesCore::ScanAmounts() {
  for (size_t i = 0; i < Tokens.size(); ++i) {
    TToken& token = Tokens[i];
    TDynamicBlock<TBlockStateToken> state{};
    Blockchain.Chain<TStateTokenChain>().TryGet(token.ID, state);
    TDynamicBlock<TBlockStateStaking> staking{};
    Blockchain.Chain<TStateStakingChain>().TryGet(token.ID, staking);
    // Must be compared before the next line overwrites the old block. A new holding starts at 0,
    // so one without transfers is not flagged.
    token.NeedUpdateTransactions = token.LastTransactionBlock != state.Data.LastBlock;
    token.LastTransactionBlock = state.Data.LastBlock;
    TBalance& balance = Balances[i];
    balance.AmountS = token.Ico.ToStringFloat(state.Data.Amount, LocalFormatSettings());
    balance.Amount = token.Ico.ToAmountFloat(state.Data.Amount);
    balance.AvailableAmount =
        token.Ico.ToAmountFloat(SafeSub(state.Data.Amount, staking.Data.Amount));
  }
}

void TBalancesCore::ScanTransactions() {
  LastTransactionsUpdated = false;
  for (TToken& token : Tokens) {
    if (!token.NeedUpdateTransactions) continue;
    token.NeedUpdateTransactions = false;
    token.Transactions = Rows(token);
    LastTransactionsUpdated = true;
  }
  // With no holding changed, the merged list stays as it was.
  if (!LastTransactionsUpdated) return;
  LastTransactions.clear();
  for (const TToken& token : Tokens)
    LastTransactions.insert(LastTransactions.end(), token.Transactions.begin(),
                            token.Transactions.end());
  std::stable_sort(LastTransactions.begin(), LastTransactions.end(),
                   [](const TTransaction& a, const TTransaction& b) { return a.Index > b.Index; });
}

// Follows the holding's own chain of transfers backwards, newest first, until block 0 or
// kRowsPerHolding rows. From block 90 whose matching side has LastBlock 40, it goes on to 40; a
// LastBlock of 0 there ends the list at two rows.
TTransactions TBalancesCore::Rows(const TToken& Token) {
  const std::lock_guard lock(Blockchain.Monitor());
  TTransactions rows;
  auto& transfers = Blockchain.Chain<TTransferChain>();
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  int64_t block = Token.LastTransactionBlock;
  while (block != 0 && rows.size() < kRowsPerHolding) {
    const auto transfer = transfers.Get(block);
    const auto& tkn = transfer.Data.Tkn;
    TTransaction row;
    int64_t other = 0;
    const long double amount = Token.Ico.ToAmountFloat(transfer.Data.Delta);
    // Side 1 receives and side 0 sends, which decides the sign; LastBlock must come from the same
    // side, or the walk would continue in the other party's transfers.
    if (tkn[1].TokenID == Token.ID) {
      other = tkn[0].TokenID;
      row.Amount = amount;
      block = tkn[1].LastBlock;
    } else if (tkn[0].TokenID == Token.ID) {
      other = tkn[1].TokenID;
      row.Amount = -amount;
      block = tkn[0].LastBlock;
    } else {
      break;  // a transfer that does not name the holding ends its list
    }
    row.Index = transfer.ID;
    row.Token = Token.Ico.Symbol.ToString();
    row.Date = UnixToLocalDateTime(transfer.TimeEvent);
    TDataBlock<TBlockOwnedToken> party{};
    if (other > 0 && holdings.TryGet(other, party))
      row.Address = AccountAddress(party.Data.OwnerID);
    row.Hash = transfer.PreviousHash.ToString();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace norvex
