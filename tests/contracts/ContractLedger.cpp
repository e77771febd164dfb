/*
 * Builds a ledger in a temporary directory, puts the queries and the contract engine on top, and
 * drives them with signed requests. Send makes a request, signs it with the account's key and
 * hands it to Execute, which wraps the engine call in one chain transaction. Register fills the
 * key map that Sign reads, so an account must be registered here before it can send. Bootstrap
 * comes before transfers, because it creates the main token and sets the miner.
 */
#include "ContractLedger.h"

namespace norvex::test {

// The pool lives for the whole process and grows on demand. A returned reference holds until a
// call with a higher index grows the vector, which may move its elements.
const std::vector<uint8_t>& PoolKey(size_t Index) {
  static std::vector<std::vector<uint8_t>> keys;
  while (keys.size() <= Index) keys.push_back(GenerateAccountKey());
  return keys[Index];
}

// Catches what derives from std::exception; anything else thrown passes through to the test.
std::string ErrorOf(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const std::exception& E) {
    return E.what();
  }
  return "";
}

TContractLedger::TContractLedger(const std::string& Network) {
  RegisterContracts();
  Ledger.Open(Network, Dir / "data", nullptr, false);
  Ledger.SetCachedUpdates(true);
  // Queries must exist before Core, whose constructor is given a reference to it.
  Queries = std::make_unique<TQueriesCore>(Ledger);
  Core = std::make_unique<TContractCore>(Ledger, *Queries);
}

TContractLedger::~TContractLedger() {
  // Closes the ledger while Dir still exists: members are destroyed after this body, in reverse
  // order, and Dir goes last.
  Ledger.Close();
}

TRequest TContractLedger::MakeRequest(int64_t Sender, const std::string& Contract,
                                      const std::string& Method, const std::string& Params) {
  TRequest request;
  request.SenderID = static_cast<int32_t>(Sender);
  request.UserRandomKey = "k" + std::to_string(++FRequestCount);  // every request differs
  request.TimeEvent = TUnixTime::Get();
  request.Contract = Contract;
  request.Method = Method;
  request.Params = Params;
  return request;
}

TRequestSign TContractLedger::Sign(const TRequest& Request, int64_t AccountID) {
  // Keys.at raises for an account that was not registered through this object.
  return SignRequest(Request, AccountID, Keys.at(AccountID));
}

void TContractLedger::Execute(const TRequestSign& Envelope) {
  Ledger.StartTransaction();
  try {
    Core->DoTransaction(Envelope);
  } catch (...) {
    // The updates are applied after a rollback as well as after a commit, so the next request
    // starts from settled chains. The error is then passed on for ErrorOf to catch.
    Ledger.RollbackTransaction();
    Ledger.ApplyUpdates();
    throw;
  }
  Ledger.CommitTransaction();
  Ledger.ApplyUpdates();
  Queries->Tokens().ResetCache();
}

void TContractLedger::Send(int64_t Account, const std::string& Contract, const std::string& Method,
                           const std::string& Params) {
  Execute(Sign(MakeRequest(Account, Contract, Method, Params), Account));
}

int64_t TContractLedger::Register(const std::string& Email, int32_t Referrer) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  const std::vector<uint8_t>& key = PoolKey(FNextKey++);
  TDataRegistrationLight data;
  data.Email = Email;
  data.PasswordHash = HashPassword("secret-" + Email);
  data.ReferID = Referrer;
  // A new account has no number yet, so both the sender and the envelope account are 0, and the
  // request is signed with the key being registered.
  const TRequest request =
      MakeRequest(0, "Accounts", "RegistrationLight", DataRegistrationLightToParams(data));
  Execute(SignRequest(request, 0, key));
  // The new account is the last record of the chain, so its number is the count less one. Its key
  // is stored only once Execute has succeeded.
  const int64_t id = Ledger.Chain<TAccountChain>().GetCount() - 1;
  Keys[id] = key;
  return id;
}

void TContractLedger::Crowdsale(int64_t Owner, const std::string& Symbol, long double Supply,
                                uint8_t Decimals) {
  TDataIco data;
  data.Name = Symbol + " token";
  data.ShortName = Symbol;
  data.Symbol = Symbol;
  data.TotalSupply = Supply;
  data.Decimals = Decimals;
  Send(Owner, "Token", "Crowdsale", DataIcoToParams(data));
}

void TContractLedger::Bootstrap() {
  // The order gives the accounts their numbers 1, 2 and 3. A failed ASSERT returns from Bootstrap
  // alone, not from the calling test.
  ASSERT_EQ(Register("root@example.com"), kRoot);
  Crowdsale(kRoot, "KOB", 1000000000.0L);
  ASSERT_EQ(Register("miner@example.com"), kMiner);
  ASSERT_EQ(Register("fees@example.com"), kFees);
  Core->SetMiner(kMiner, Keys.at(kMiner));
}

int64_t TContractLedger::IcoID(const std::string& Symbol) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  return Ledger.Chain<TIcoChain>().GetBySymbol(Symbol).ID;
}

int64_t TContractLedger::Holding(int64_t Account, const std::string& Symbol) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  TDataBlock<TBlockOwnedToken> block{};
  if (!Ledger.Chain<TOwnedTokenChain>().GetTokenByAccount(
          static_cast<int32_t>(Account), static_cast<int32_t>(IcoID(Symbol)), block))
    return 0;
  return block.ID;
}

TAmount TContractLedger::Balance(int64_t Account, const std::string& Symbol) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  const int64_t holding = Holding(Account, Symbol);
  // Holding 0 means none, so record 0 of the state chain is not read as a balance.
  return holding == 0 ? 0 : Ledger.Chain<TStateTokenChain>().Get(holding).Data.Amount;
}

std::string TContractLedger::TransferParams(int64_t FromAccount, int64_t ToAccount,
                                            long double Amount, const std::string& Symbol) {
  TDataTokenTransfer data;
  data.FromTokenID = static_cast<int32_t>(Holding(FromAccount, Symbol));
  data.ToClientID = static_cast<int32_t>(ToAccount);
  data.Amount = Amount;
  return DataTokenTransferToParams(data);
}

void TContractLedger::Pay(int64_t From, int64_t To, long double Amount, const std::string& Symbol) {
  Send(From, "Token", "Transfer", TransferParams(From, To, Amount, Symbol));
}

std::vector<int64_t> TContractLedger::Counts() {
  const std::lock_guard chainsLock(Ledger.Monitor());
  std::vector<int64_t> counts;
  for (const auto& chain : Ledger.Chains()) counts.push_back(chain->GetCount());
  return counts;
}

}  // namespace norvex::test
