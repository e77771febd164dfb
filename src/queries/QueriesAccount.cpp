/*
 * Answers who an account is by following record numbers across several chains. An account's state
 * record holds the numbers of its latest detail, address, key and sign-in records, with 0 for one
 * it lacks, and the values are then read from those records' own chains. Lookups by number start
 * at the state record; lookups by value go through a chain until a record matches. Each public
 * method holds the ledger's monitor for its whole run, so its reads belong together, and no result
 * is kept between calls.
 */
#include "queries/QueriesAccount.h"

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "crypto/AccountCode.h"
#include "crypto/HashValues.h"
#include "lib/Lookup.h"
#include "lib/Unicode.h"
#include "queries/ChainReads.h"

namespace norvex {

using queries::TAccount;
using queries::TLedgerLock;
using queries::TSignInto;

namespace {

// The account's latest detail, address and key, each left empty when its state field is 0.
TAccount Describe(TBlockchain& L, int64_t AccountID, const TBlockStateAccount& State)
    REQUIRES(L.Monitor()) {
  TAccount account;
  account.AccountID = static_cast<int32_t>(AccountID);
  // The state fields are record numbers, so 0 has to be tested before Get, which would otherwise
  // be asked for record 0 as if it belonged to the account.
  if (State.LastAccount != 0)
    account.Email = L.Chain<TDetailAccountChain>().Get(State.LastAccount).Data.Email.ToString();
  if (State.LastAddress != 0)
    account.Address =
        L.Chain<TAddressAccountChain>().Get(State.LastAddress).Data.Address.ToString();
  if (State.LastKey != 0)
    account.PublicKey = L.Chain<TKeysAccountChain>().Get(State.LastKey).Data.PublicKey;
  return account;
}

}  // namespace

TAccount TQueriesAccount::Get(int64_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  const auto state = Blockchain.Chain<TStateAccountChain>().Get(AccountID);
  return Describe(Blockchain, AccountID, state.Data);
}

bool TQueriesAccount::Exists(int64_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  // Number 0 is not an account, and the highest one is Count - 1: with a count of 5, the numbers 1
  // to 4 exist.
  return AccountID > 0 && AccountID < Blockchain.Chain<TAccountChain>().Count();
}

TAccount TQueriesAccount::GetByEmail(std::string_view Email) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& details = Blockchain.Chain<TDetailAccountChain>();
  auto guard = details.OpenDefer();
  TAccount result;
  // Walking the states instead of the details keeps an e-mail that the account has since replaced
  // from matching.
  queries::Walk(Blockchain.Chain<TStateAccountChain>(), [&](const auto& state, int64_t) {
    // The lock analysis treats a lambda as a function of its own, so it has to be told here that
    // the monitor is held.
    Blockchain.AssertMonitorHeld();
    if (state.Data.LastAccount == 0) return false;
    const auto detail = details.Get(state.Data.LastAccount);
    if (!SameTextAscii(detail.Data.Email.ToString(), Email)) return false;
    result = Describe(Blockchain, detail.Data.AccountID, state.Data);
    return true;
  });
  return result;
}

TAccount TQueriesAccount::GetByPublicKey(std::span<const uint8_t> PublicKey) {
  TLedgerLock lock(Blockchain.Monitor());
  const TPublicKey key = TPublicKey::Create(PublicKey);
  TAccount result;
  queries::Walk(Blockchain.Chain<TKeysAccountChain>(), [&](const auto& record, int64_t) {
    Blockchain.AssertMonitorHeld();
    if (!(record.Data.PublicKey == key)) return false;
    const auto state = Blockchain.Chain<TStateAccountChain>().Get(record.Data.AccountID).Data;
    // The number comes from the account's detail record, as every other lookup here gives it.
    const int64_t account =
        state.LastAccount == 0
            ? 0
            : Blockchain.Chain<TDetailAccountChain>().Get(state.LastAccount).Data.AccountID;
    result = Describe(Blockchain, account, state);
    return true;
  });
  return result;
}

TSignInto TQueriesAccount::GetSignInto(std::string_view UserRandomKey) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& signIns = Blockchain.Chain<TSignIntoChain>();
  auto guard = signIns.OpenDefer();
  TSignInto result;
  queries::Walk(Blockchain.Chain<TStateAccountChain>(), [&](const auto& state, int64_t) {
    if (state.Data.LastSignInto == 0) return false;
    // A discard may have dropped an account's latest sign-in: that account has none to match.
    TDataBlock<TBlockSignInto> signIn;
    if (!signIns.TryGet(state.Data.LastSignInto, signIn)) return false;
    if (!(signIn.Data.UserRandomKey == UserRandomKey)) return false;
    result.AccountID = signIn.Data.AccountID;
    result.StatusCode = signIn.Data.StatusCode;
    return true;
  });
  // When no sign-in matches, the result still has the values it was created with.
  return result;
}

// Tries up to three forms in turn: the stored plain text, the hash of the whole password, and the
// hash of its first 16 characters.
bool TQueriesAccount::IsValidPassword(int64_t AccountID, std::string_view Password) {
  TLedgerLock lock(Blockchain.Monitor());
  const auto state = Blockchain.Chain<TStateAccountChain>().Get(AccountID).Data;
  const auto detail = Blockchain.Chain<TDetailAccountChain>().Get(state.LastAccount).Data;
  const std::string text = detail.PasswordText.ToString();
  // Without the test for empty text, an account that stores only a hash would accept an empty
  // password here.
  if (!text.empty() && SameTextAscii(text, Password)) return true;
  const auto hashOf = [](std::string_view s) {
    return TBlockHash::Create(s.data(), static_cast<uint32_t>(s.size()));
  };
  if (detail.PasswordHash == hashOf(Password)) return true;
  // Passwords were once cut to the 16 characters of the stored text field.
  const std::u16string wide = Utf8ToUtf16(Password);
  // The length is counted in UTF-16 units, so a character outside the basic plane counts as two. A
  // password of 20 units goes on to have its first 16 hashed.
  if (wide.size() <= 16) return false;  // the same text as the full password above
  return detail.PasswordHash == hashOf(Utf16ToUtf8(std::u16string_view(wide).substr(0, 16)));
}

std::string TQueriesAccount::GetPasswordHash(int64_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  TDynamicBlock<TBlockStateAccount> state{};
  // TryGet and the range test make an unknown number give an empty string, where Get would raise
  // the chain's read error.
  if (AccountID <= 0 || !Blockchain.Chain<TStateAccountChain>().TryGet(AccountID, state) ||
      state.Data.LastAccount == 0)
    return {};
  const auto detail = Blockchain.Chain<TDetailAccountChain>().Get(state.Data.LastAccount).Data;
  if (detail.PasswordHash != TBlockHash{}) return detail.PasswordHash.ToString();
  return detail.PasswordText.ToString();
}

std::vector<uint8_t> TQueriesAccount::GetPublicKey(int32_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  const auto state = Blockchain.Chain<TStateAccountChain>().Get(AccountID).Data;
  if (state.LastKey == 0) return {};
  return Blockchain.Chain<TKeysAccountChain>().Get(state.LastKey).Data.PublicKey.ToBytes();
}

TAddress TQueriesAccount::GetAddress(int32_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  // The range is checked before the state is read, so an unknown number gives the empty address
  // instead of a read error.
  if (AccountID <= 0 || AccountID > Blockchain.Chain<TAccountChain>().Count() - 1) return {};
  const auto state = Blockchain.Chain<TStateAccountChain>().Get(AccountID).Data;
  if (state.LastAddress == 0) return {};
  return Blockchain.Chain<TAddressAccountChain>().Get(state.LastAddress).Data.Address;
}

int32_t TQueriesAccount::GetByAddress(std::string_view AccountAddress) {
  TLedgerLock lock(Blockchain.Monitor());
  const int64_t decoded = DecodeCode(AccountAddress);
  if (decoded > 0 && decoded <= INT32_MAX) {
    const auto n = static_cast<int32_t>(decoded);
    // The decoded number is only a candidate: it counts when that account's current address gives
    // exactly the same text. GetAddress takes the monitor again while it is held here, so the lock
    // must allow re-entry by the same thread.
    if (GetAddress(n).ToString() == AccountAddress) return n;
  }
  const TAddress address = TAddress::FromString(AccountAddress);
  int32_t result = 0;
  // This walk covers address records of every age, so it can also find an account by an address it
  // no longer uses.
  queries::Walk(Blockchain.Chain<TAddressAccountChain>(), [&](const auto& record, int64_t) {
    if (!(record.Data.Address == address)) return false;
    result = static_cast<int32_t>(record.Data.AccountID);
    return true;
  });
  return result;
}

std::optional<std::string> TQueriesAccount::GetDetailPasswordHash(int64_t DetailID) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& details = Blockchain.Chain<TDetailAccountChain>();
  const auto open = details.OpenDefer();
  const int64_t count = details.GetCount();
  for (int64_t i = 0; i < count; ++i) {
    const auto detail = details.Get(i);
    // The loop goes by position but compares the record's own ID, so a number that is not in the
    // chain ends in nullopt.
    if (detail.ID == DetailID) return detail.Data.PasswordHash.ToString();
  }
  return std::nullopt;
}

}  // namespace norvex
