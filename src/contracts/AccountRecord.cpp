#include "contracts/AccountRecord.h"

#include <cstring>

#include "contracts/LedgerWrite.h"
#include "crypto/BinaryValues.h"
#include "crypto/FixedStrings.h"

namespace norvex {

namespace {

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}

bool SameTextIgnoringAsciiCase(std::u16string_view A, std::u16string_view B) {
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

void TAccount::Clear() {
  Account = TAccountChain::NewBlock();
  DetailAccount = TDetailAccountChain::NewBlock();
  SignInto = TSignIntoChain::NewBlock();
  StateAccount = TStateAccountChain::NewBlock();
}

bool TAccount::GetByEmail(const std::string& Email) {
  const auto stored = TString<40>::FromString(Email);
  auto& details = Blockchain->Chain<TDetailAccountChain>();
  auto guard = details.OpenDefer();
  for (const auto& state : Blockchain->Chain<TStateAccountChain>()) {
    if (state.Data.LastAccount == 0) continue;
    const auto detail = details.Get(state.Data.LastAccount);
    if (!SameTextIgnoringAsciiCase(detail.Data.Email.ToUtf16(), stored.ToUtf16())) continue;
    Account = Blockchain->Chain<TAccountChain>().Get(state.ID);
    LoadSignInto(state.Data.LastSignInto);
    StateAccount = state;
    DetailAccount = detail;
    return true;
  }
  Clear();
  return false;
}

bool TAccount::Get(int64_t AccountID) {
  if (AccountID < 1 || AccountID >= Blockchain->Chain<TAccountChain>().GetCount()) return false;
  Account = Blockchain->Chain<TAccountChain>().Get(AccountID);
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
  WriteKey(PublicKey, 0);
}

void TAccount::SetKey(std::span<const uint8_t> PublicKey) {
  WriteKey(PublicKey, StateAccount.Data.LastKey);
}

void TAccount::SetAddress(const TAddress& Address) {
  auto block = TAddressAccountChain::NewBlock();
  block.Status = 1;
  block.Data.AccountID = Account.ID;
  block.Data.FromBlock = StateAccount.Data.LastAddress;
  block.Data.Address = Address;
  block.TimeEvent = TimeEvent;
  AppendBlock<TAddressAccountChain>(*Blockchain, block);
  StateAccount.Data.LastAddress = block.ID;
  Blockchain->Chain<TStateAccountChain>().Update(StateAccount.ID, StateAccount);
}

void TAccount::SetSignInto(const std::string& UserRandomKey, int32_t StatusCode) {
  SignInto = TSignIntoChain::NewBlock();
  SignInto.Status = 1;
  SignInto.Data.UserRandomKey = TUserRandomKey::FromString(UserRandomKey);
  SignInto.Data.AccountID = static_cast<int32_t>(Account.ID);
  SignInto.Data.StatusCode = StatusCode;
  SignInto.TimeEvent = TimeEvent;
  AppendBlock<TSignIntoChain>(*Blockchain, SignInto);
  if (Account.ID != 0) {
    StateAccount.Data.LastSignInto = SignInto.ID;
    Blockchain->Chain<TStateAccountChain>().Update(StateAccount.ID, StateAccount);
  }
}

bool TAccount::SamePassword(const TBlockHash& PasswordHash) const {
  return DetailAccount.Data.PasswordHash == PasswordHash;
}

}  // namespace norvex
