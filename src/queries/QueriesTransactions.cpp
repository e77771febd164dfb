/*
 * Reads the transfer chain in two directions: forwards by number for counts and listings, and
 * backwards along a holding's links for its history. A transfer names holdings, not accounts, with
 * the sender in Tkn[0] and the receiver in Tkn[1], so account and token are found through the
 * holding records. The monitor is held for the whole of each public method, so a count and the
 * records read after it agree.
 */
#include "queries/QueriesTransactions.h"

#include <map>
#include <unordered_map>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "queries/ChainReads.h"

namespace norvex {

queries::TAccountsTransactions TQueriesTransactions::GetTransactionsCount(int64_t StartIndex,
                                                                          int64_t& ViewCount) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& transfers = Blockchain.Chain<TTransferChain>();
  // The count goes back to the caller as the next StartIndex. With 120 transfers and StartIndex
  // 100, records 100 to 119 are counted and 120 is returned, so no transfer is counted twice.
  ViewCount = transfers.Count();
  std::unordered_map<int64_t, int64_t> perHolding;
  queries::ForEachInRange(transfers, StartIndex, ViewCount - 1, [&](const auto& transfer, int64_t) {
    const int64_t holding = transfer.Data.Tkn[0].TokenID;
    // A transfer with sender 0 has no sending holding and is counted for nobody.
    if (holding != 0) ++perHolding[holding];
  });
  // Each holding's record is read once, however many transfers it sent.
  auto& owned = Blockchain.Chain<TOwnedTokenChain>();
  auto ownedOpen = owned.OpenDefer();
  // Several holdings of one account merge here: 2 transfers from one and 4 from another give 6.
  // The ordered map also makes the result ascend by account number.
  std::map<int64_t, int64_t> perAccount;
  for (const auto& [holding, count] : perHolding)
    perAccount[owned.Get(holding).Data.OwnerID] += count;
  queries::TAccountsTransactions result;
  result.reserve(perAccount.size());
  for (const auto& [account, count] : perAccount) result.push_back({account, count});
  return result;
}

namespace {

// Goes from the account's state to the address record it names last. An account without a state or
// an address gives an empty string, which leaves the caller's row in place.
std::string CurrentAddress(TBlockchain& L, int64_t AccountID) REQUIRES(L.Monitor()) {
  TDynamicBlock<TBlockStateAccount> state{};
  if (AccountID <= 0 || !L.Chain<TStateAccountChain>().TryGet(AccountID, state) ||
      state.Data.LastAddress == 0)
    return {};
  TDataBlock<TBlockAddressAccount> address{};
  if (!L.Chain<TAddressAccountChain>().TryGet(state.Data.LastAddress, address)) return {};
  return address.Data.Address.ToString();
}

}  // namespace

queries::THoldingTransfers TQueriesTransactions::GetHoldingTransfers(int64_t TokenID,
                                                                     std::size_t Limit) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  queries::THoldingTransfers rows;
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  TDataBlock<TBlockOwnedToken> holding{};
  TDynamicBlock<TBlockStateToken> state{};
  TDataBlock<TBlockIco> ico{};
  // An unknown holding, or one whose state or token cannot be read, gives an empty list rather
  // than an error.
  if (TokenID <= 0 || !holdings.TryGet(TokenID, holding) ||
      !Blockchain.Chain<TStateTokenChain>().TryGet(TokenID, state) ||
      !Blockchain.Chain<TIcoChain>().TryGet(holding.Data.IcoID, ico))
    return rows;
  auto& transfers = Blockchain.Chain<TTransferChain>();
  // Each transfer links to the holding's transfer before it on the side the holding stood on.
  for (int64_t block = state.Data.LastBlock; block > 0 && rows.size() < Limit;) {
    TDataBlock<TBlockTransfer> transfer{};
    // A link to a transfer that cannot be read ends the history; the rows gathered so far are
    // still returned.
    if (!transfers.TryGet(block, transfer)) break;
    const auto& tkn = transfer.Data.Tkn;
    queries::THoldingTransfer row;
    const long double amount = ico.Data.ToAmountFloat(transfer.Data.Delta);
    int64_t other = 0;
    // The receiving side is tested first, so a transfer from a holding to itself shows once, with
    // a positive amount, and the walk goes on along the receiver's link.
    if (tkn[1].TokenID == TokenID) {
      other = tkn[0].TokenID;
      row.Amount = amount;
      block = tkn[1].LastBlock;
    } else if (tkn[0].TokenID == TokenID) {
      other = tkn[1].TokenID;
      row.Amount = -amount;
      block = tkn[0].LastBlock;
    } else {
      break;  // a link that does not name the holding ends its list
    }
    // By now block already names the next transfer to read, so the number has to come from the
    // record.
    row.TransferID = transfer.ID;
    row.Time = transfer.TimeEvent;
    TDataBlock<TBlockOwnedToken> party{};
    // The address is the other account's current one, which may differ from the one it had at the
    // time of the transfer. Without a readable counterpart it stays empty.
    if (other > 0 && holdings.TryGet(other, party))
      row.Address = CurrentAddress(Blockchain, party.Data.OwnerID);
    row.Hash = transfer.PreviousHash.ToString();
    rows.push_back(std::move(row));
  }
  return rows;
}

int64_t TQueriesTransactions::GetTransferCount() {
  queries::TLedgerLock lock(Blockchain.Monitor());
  return Blockchain.Chain<TTransferChain>().Count();
}

queries::TTransferItems TQueriesTransactions::GetTransfers(int64_t From) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& transfers = Blockchain.Chain<TTransferChain>();
  auto& owned = Blockchain.Chain<TOwnedTokenChain>();
  auto& icos = Blockchain.Chain<TIcoChain>();
  const int64_t count = transfers.Count();
  queries::TTransferItems result;
  // A caller that is up to date passes From equal to the count and gets an empty list.
  if (From >= count) return result;
  auto ownedOpen = owned.OpenDefer();
  auto icosOpen = icos.OpenDefer();
  queries::ForEachInRange(transfers, From, count - 1, [&](const auto& transfer, int64_t) {
    const int64_t sender = transfer.Data.Tkn[0].TokenID;
    const int64_t receiver = transfer.Data.Tkn[1].TokenID;
    const auto to = owned.Get(receiver).Data;
    // Without a sender the receiver's holding supplies the token. If sender is 0 and the receiving
    // holding belongs to account 7, the item shows that holding's token going from account 0 to
    // account 7.
    const auto fromHolding = sender != 0 ? owned.Get(sender).Data : to;
    const auto ico = icos.Get(fromHolding.IcoID).Data;
    result.push_back({transfer.ID, ico.Symbol.ToString(), ico.ToAmountFloat(transfer.Data.Delta),
                      sender != 0 ? fromHolding.OwnerID : 0, to.OwnerID});
  });
  return result;
}

void TQueriesTransactions::ReadTransfers(
    int64_t From, int64_t Count,
    const std::function<void(int64_t, const queries::TTransferHoldings&)>& Visit) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& transfers = Blockchain.Chain<TTransferChain>();
  auto& holdings = Blockchain.Chain<TOwnedTokenChain>();
  const auto transfersOpen = transfers.OpenDefer();
  const auto holdingsOpen = holdings.OpenDefer();
  // Count is the end number, not a number of transfers: From 5 and Count 8 visit 5, 6 and 7. It
  // must not exceed the chain's count.
  for (int64_t i = From; i < Count; ++i) {
    const auto transfer = transfers.Get(i);
    const auto sender = holdings.Get(transfer.Data.Tkn[0].TokenID);
    const auto receiver = holdings.Get(transfer.Data.Tkn[1].TokenID);
    // Visit runs with the monitor held, so a slow callback keeps other ledger readers waiting. A
    // sender number of 0 is passed on with the owner and token of holding record 0.
    Visit(i, {transfer.Data.Delta, transfer.Data.Tkn[0].TokenID, transfer.Data.Tkn[1].TokenID,
              sender.Data.OwnerID, sender.Data.IcoID, receiver.Data.OwnerID, receiver.Data.IcoID});
  }
}

}  // namespace norvex
