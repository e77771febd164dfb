/*
 * Runs caller-made requests through the contract engine on a local ledger. A request is built,
 * signed with a stored key or one passed in, and executed in a chain transaction. Its blocks then
 * sit in the ledger's update cache, so a run of Execute or ExecuteBatch calls has to be followed
 * by EndBatch; Send does both for one request. The record lookups lock the ledger's monitor
 * themselves, while the executing methods take no lock.
 */
#include "ledger/EngineLedger.h"

#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "lib/Types.h"

namespace norvex::tools {

TEngineLedger::TEngineLedger(const std::string& DataPath, const std::string& Network) {
  RegisterContracts();
  FLedger.Open(Network, DataPath, nullptr, false);
  FLedger.SetCachedUpdates(true);
  FQueries = std::make_unique<TQueriesCore>(FLedger);
  FCore = std::make_unique<TContractCore>(FLedger, *FQueries);
}

TEngineLedger::~TEngineLedger() {
  // FCore was built on FQueries and FLedger, and FQueries on FLedger, so they are destroyed in
  // reverse order before the ledger is closed.
  FCore.reset();
  FQueries.reset();
  FLedger.Close();
}

TRequest TEngineLedger::MakeRequest(int64_t Sender, const std::string& Contract,
                                    const std::string& Method, const std::string& Params) {
  TRequest request;
  request.SenderID = static_cast<int32_t>(Sender);
  // The counter keeps requests made at the same clock reading apart: one key ends in -7, the next
  // in -8.
  request.UserRandomKey = Format("g%lld-%lld", static_cast<long long>(TUnixTime::Get().Data),
                                 static_cast<long long>(++FRequestCount));
  request.TimeEvent = TUnixTime::Get();
  request.Contract = Contract;
  request.Method = Method;
  request.Params = Params;
  return request;
}

TRequestSign TEngineLedger::Sign(const TRequest& Request, int64_t AccountID) const {
  return SignRequest(Request, AccountID, Key(AccountID));
}

TRequestSign TEngineLedger::Sign(const TRequest& Request, int64_t AccountID,
                                 const std::vector<uint8_t>& PrivateKey) const {
  return SignRequest(Request, AccountID, PrivateKey);
}

void TEngineLedger::SetKey(int64_t AccountID, std::vector<uint8_t> PrivateKey) {
  FKeys[AccountID] = std::move(PrivateKey);
}

const std::vector<uint8_t>& TEngineLedger::Key(int64_t AccountID) const {
  const auto found = FKeys.find(AccountID);
  // An account's own key wins over the shared member key; with neither, the call raises.
  if (found == FKeys.end() && !FMemberKey.empty()) return FMemberKey;
  if (found == FKeys.end()) RaiseError(Format("no key for account %lld", (long long)AccountID));
  return found->second;
}

void TEngineLedger::Execute(const TRequestSign& Envelope) {
  FLedger.StartTransaction();
  try {
    FCore->DoTransaction(Envelope);
  } catch (...) {
    FLedger.RollbackTransaction();
    throw;
  }
  FLedger.CommitTransaction();
}

std::vector<std::string> TEngineLedger::ExecuteBatch(const std::vector<TRequestSign>& Envelopes) {
  std::vector<std::string> failures;
  for (const TRequestSign& envelope : Envelopes) {
    try {
      Execute(envelope);
    } catch (const ERequireException& E) {
      // Only this exception type is collected: if the second of three requests raises it, the
      // result is one message and the third still runs. Other exceptions end the batch at once,
      // with the earlier requests already committed.
      failures.emplace_back(E.what());
    }
  }
  return failures;
}

void TEngineLedger::EndBatch() {
  FLedger.ApplyUpdates();
  FQueries->Tokens().ResetCache();
}

void TEngineLedger::Send(int64_t Account, const std::string& Contract, const std::string& Method,
                         const std::string& Params) {
  Execute(Sign(MakeRequest(Account, Contract, Method, Params), Account));
  EndBatch();
}

int64_t TEngineLedger::IcoID(const std::string& Symbol) {
  const std::lock_guard chainsLock(FLedger.Monitor());
  TDataBlock<TBlockIco> block{};
  return FLedger.Chain<TIcoChain>().GetBySymbol(Symbol, block) ? block.ID : 0;
}

int64_t TEngineLedger::Holding(int64_t Account, int64_t IcoID) {
  const std::lock_guard chainsLock(FLedger.Monitor());
  TDataBlock<TBlockOwnedToken> block{};
  // Without this check the casts below would wrap: account 4294967297 would become 1 and find
  // another account's holding.
  if (Account != static_cast<int32_t>(Account) || IcoID != static_cast<int32_t>(IcoID)) return 0;
  return FLedger.Chain<TOwnedTokenChain>().GetTokenByAccount(static_cast<int32_t>(Account),
                                                             static_cast<int32_t>(IcoID), block)
             ? block.ID
             : 0;
}

}  // namespace norvex::tools
