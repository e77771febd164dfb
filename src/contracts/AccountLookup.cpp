/*
 * Reads one account's current facts through its state record: the state holds the number of the
 * latest address or detail block, and that block is then fetched from its own chain. Both lookups
 * start with the same range and state check, and a stored number of 0 means the account has none.
 */
#include "contracts/AccountLookup.h"

#include <cstring>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"

namespace norvex {

namespace {

// The state record of a registered account (1 .. count - 1), else none.
bool GetState(TBlockchain& Ledger, int64_t AccountID, TDynamicBlock<TBlockStateAccount>& State) {
  // Record 0 stands for no account, so valid numbers start at 1.
  if (AccountID <= 0 || AccountID >= Ledger.Chain<TAccountChain>().GetCount()) return false;
  return Ledger.Chain<TStateAccountChain>().TryGet(AccountID, State);
}

}  // namespace

TAddress GetAccountAddress(TBlockchain& Ledger, int64_t AccountID) {
  TDynamicBlock<TBlockStateAccount> state;
  if (!GetState(Ledger, AccountID, state) || state.Data.LastAddress == 0) return {};
  return Ledger.Chain<TAddressAccountChain>().Get(state.Data.LastAddress).Data.Address;
}

int32_t GetAccountReferrer(TBlockchain& Ledger, int64_t AccountID) {
  TDynamicBlock<TBlockStateAccount> state;
  if (!GetState(Ledger, AccountID, state) || state.Data.LastAccount == 0) return 0;
  const auto detail = Ledger.Chain<TDetailAccountChain>().Get(state.Data.LastAccount);
  int32_t referrer;
  static_assert(sizeof detail.Data.Phone >= sizeof referrer);
  // TAccount::Create copies the referrer into Phone with the same memcpy, so the two must change
  // together.
  std::memcpy(&referrer, detail.Data.Phone.Data.data(), sizeof referrer);
  return referrer;
}

}  // namespace norvex
