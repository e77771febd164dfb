/*
 * Holds copies of one account's latest blocks and writes its changes to the ledger. Init comes
 * first, then GetByEmail, Get or Create selects the account, and the setters act on whichever
 * account is loaded. A change appends a new block to a data chain, so older ones stay as history,
 * and the account's state record is then updated to hold the new block's number. Readers find
 * current values through that state record.
 */
#include "contracts/AccountRecord.h"

#include <cstring>

#include "contracts/LedgerWrite.h"
#include "crypto/BinaryValues.h"
#include "crypto/FixedStrings.h"

namespace norvex {

namespace {

// Only a to z change, by 32: 'q' (113) becomes 'Q' (81). Other characters, accented letters
// included, compare as they are.
char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}

bool SameTextIgnoringAsciiCase(std::u16string_view A, std::u16string_view B) {
  // The loop indexes B by A's length, so unequal lengths must be ruled out first.
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (AsciiUpper(A[i]) != AsciiUpper(B[i])) return false;
  return true;
}

}  // namespace

void TAccount::Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent) {
  Blockchain = &ABlockchain;
  TimeEvent = ATimeEvent;
  Clear();
}

// Drops whatever account was loaded, so a failed e-mail lookup leaves no earlier account behind
// for the setters.
void TAccount::Clear() {
  Account = TAccountChain::NewBlock();
  DetailAccount = TDetailAccountChain::NewBlock();
  SignInto = TSignIntoChain::NewBlock();
  StateAccount = TStateAccountChain::NewBlock();
}

bool TAccount::GetByEmail(const std::string& Email) {
  // The search text is cut exactly as Create cuts it; a longer address would otherwise never equal
  // its stored form.
  const auto stored = TString<40>::FromString(Email);
  const std::u16string wanted(stored.ToUtf16());
  auto& details = Blockchain->Chain<TDetailAccountChain>();
  auto& states = Blockchain->Chain<TStateAccountChain>();
  // Every current detail is in the index, so a miss there is a miss. Details grow in step with
  // the accounts, so the first detail of an address is the lowest account's while it is still
  // that account's current detail; otherwise the scan decides.
  TDataBlock<TBlockDetailAccount> detail;
  if (!details.GetByEmail(wanted, detail)) {
    Clear();
    return false;
  }
  TDynamicBlock<TBlockStateAccount> state;
  // Detail 7 of account 7 is taken at once while state 7 still has LastAccount 7. If that account
  // has moved on to detail 12, the match may be outdated and the scan below decides.
  if (detail.ID == detail.Data.AccountID && states.TryGet(detail.Data.AccountID, state) &&
      state.Data.LastAccount == detail.ID) {
    Account = Blockchain->Chain<TAccountChain>().Get(state.ID);
    LoadSignInto(state.Data.LastSignInto);
    StateAccount = state;
    DetailAccount = detail;
    return true;
  }
  auto guard = details.OpenDefer();
  // States are walked in chain order and compared by their current detail only, so an address an
  // account has since given up does not match.
  for (const auto& current : states) {
    if (current.Data.LastAccount == 0) continue;
    const auto found = details.Get(current.Data.LastAccount);
    if (!SameTextIgnoringAsciiCase(found.Data.Email.ToUtf16(), wanted)) continue;
    Account = Blockchain->Chain<TAccountChain>().Get(current.ID);
    LoadSignInto(current.Data.LastSignInto);
    StateAccount = current;
    DetailAccount = found;
    return true;
  }
  Clear();
  return false;
}

bool TAccount::Get(int64_t AccountID) {
  // Returns before touching the loaded blocks, unlike GetByEmail, which clears them on a miss.
  if (AccountID < 1 || AccountID >= Blockchain->Chain<TAccountChain>().GetCount()) return false;
  Account = Blockchain->Chain<TAccountChain>().Get(AccountID);
  // The state record has the same number as its account, because Create appends it under
  // Account.ID.
  StateAccount = Blockchain->Chain<TStateAccountChain>().Get(AccountID);
  DetailAccount = Blockchain->Chain<TDetailAccountChain>().Get(StateAccount.Data.LastAccount);
  LoadSignInto(StateAccount.Data.LastSignInto);
  return true;
}

// The sign-in chain is sparse: a discarded record reads as none.
void TAccount::LoadSignInto(int64_t Index) {
  if (!Blockchain->Chain<TSignIntoChain>().TryGet(Index, SignInto))
    SignInto = TSignIntoChain::NewBlock();
}

// The order matters: the detail needs the account's number and the state needs both numbers, and
// these are known only after each append. No key or address is set here; the caller adds them
// afterwards.
void TAccount::Create(const TDataRegistrationLight& Data) {
  Account = TAccountChain::NewBlock();
  Account.Status = 1;
  Account.Data.RegDate = TimeEvent;
  Account.TimeEvent = TimeEvent;
  AppendBlock<TAccountChain>(*Blockchain, Account);

  DetailAccount = TDetailAccountChain::NewBlock();
  DetailAccount.Status = 1;
  DetailAccount.Data.AccountID = Account.ID;
  DetailAccount.Data.Email = TString<40>::FromString(Data.Email);
  static_assert(sizeof DetailAccount.Data.Phone >= sizeof Data.ReferID);
  std::memcpy(DetailAccount.Data.Phone.Data.data(), &Data.ReferID, sizeof Data.ReferID);
  DetailAccount.Data.PasswordHash = Data.PasswordHash;
  DetailAccount.TimeEvent = TimeEvent;
  AppendBlock<TDetailAccountChain>(*Blockchain, DetailAccount);

  StateAccount = TStateAccountChain::NewBlock();
  StateAccount.Status = 1;
  StateAccount.Data.LastAccount = DetailAccount.ID;
  AppendState<TStateAccountChain>(*Blockchain, StateAccount, Account.ID);

  SignInto = TSignIntoChain::NewBlock();
}

// Appends the key first, because the state can only point to it once it has a number. With LastKey
// 5 and a new block numbered 9, SetKey stores FromBlock 5 and leaves LastKey at 9.
void TAccount::WriteKey(std::span<const uint8_t> PublicKey, int64_t FromBlock) {
  auto block = TKeysAccountChain::NewBlock();
  block.Status = 1;
  block.Data.AccountID = Account.ID;
  block.Data.FromBlock = FromBlock;
  block.Data.PublicKey = TPublicKey::Create(PublicKey);
  block.TimeEvent = TimeEvent;
  AppendBlock<TKeysAccountChain>(*Blockchain, block);
  StateAccount.Data.LastKey = block.ID;
  Blockchain->Chain<TStateAccountChain>().Update(StateAccount.ID, StateAccount);
}

void TAccount::SetPublicKey(std::span<const uint8_t> PublicKey) {
  // A first key replaces nothing, which FromBlock 0 records.
  WriteKey(PublicKey, 0);
}

void TAccount::SetKey(std::span<const uint8_t> PublicKey) {
  WriteKey(PublicKey, StateAccount.Data.LastKey);
}

void TAccount::SetAddress(const TAddress& Address) {
  auto block = TAddressAccountChain::NewBlock();
  block.Status = 1;
  block.Data.AccountID = Account.ID;
  // Links to the address being replaced, read before LastAddress is overwritten below; it is 0 for
  // a first address.
  block.Data.FromBlock = StateAccount.Data.LastAddress;
  block.Data.Address = Address;
  block.TimeEvent = TimeEvent;
  AppendBlock<TAddressAccountChain>(*Blockchain, block);
  StateAccount.Data.LastAddress = block.ID;
  Blockchain->Chain<TStateAccountChain>().Update(StateAccount.ID, StateAccount);
}

// Records an attempt whatever its outcome, so LastSignInto is the latest attempt and not
// necessarily an accepted one.
void TAccount::SetSignInto(const std::string& UserRandomKey, int32_t StatusCode) {
  SignInto = TSignIntoChain::NewBlock();
  SignInto.Status = 1;
  SignInto.Data.UserRandomKey = TUserRandomKey::FromString(UserRandomKey);
  SignInto.Data.AccountID = static_cast<int32_t>(Account.ID);
  SignInto.Data.StatusCode = StatusCode;
  SignInto.TimeEvent = TimeEvent;
  AppendBlock<TSignIntoChain>(*Blockchain, SignInto);
  // Without a loaded account there is no state record to update, so the attempt is only appended
  // to the sign-in chain.
  if (Account.ID != 0) {
    StateAccount.Data.LastSignInto = SignInto.ID;
    Blockchain->Chain<TStateAccountChain>().Update(StateAccount.ID, StateAccount);
  }
}

bool TAccount::SamePassword(const TBlockHash& PasswordHash) const {
  return DetailAccount.Data.PasswordHash == PasswordHash;
}

}  // namespace norvex
