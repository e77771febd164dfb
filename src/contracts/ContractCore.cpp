/*
 * Takes a signed request from envelope to ledger. DoTransaction, under the ledger's lock, checks
 * the time and earlier execution, finds the contract class by name, verifies the signature, stores
 * the raw request, runs the contract and closes with a validator block signed by the miner.
 * WriteRawRequest and WriteValidator share LastMasterIndex, which marks where the request's master
 * entries begin, so they must run in that order. SetMiner supplies the account and key used for
 * signing.
 */
#include "contracts/ContractCore.h"

#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/ValidatorChain.h"
#include "contracts/NetworkConstants.h"
#include "crypto/Rsa.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "queries/QueriesCore.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// The numbers under which these two chains' blocks are entered in the master chain.
constexpr int32_t kRawTransactionChainID = 33;
constexpr int32_t kValidatorChainID = 34;

std::map<std::string, TContractClass>& Registry() {
  // Built on first use, so it exists even for a registration made during static initialization.
  static std::map<std::string, TContractClass> registry;
  return registry;
}

// The parameters as the log shows them: fields joined by blanks, secrets replaced.
std::string LoggedParams(const TRequest& Request) {
  // Zero-based field positions: with {1}, the fields "7" and "abc" are logged as "7 ******". A
  // change in these methods' parameter order must be followed here, or the wrong field is hidden.
  std::vector<size_t> masked;
  if (Request.Contract == "Accounts") {
    if (Request.Method == "SignInto") masked = {1};
    if (Request.Method == "RegistrationLight") masked = {1, 3};
  }
  std::vector<std::string> fields = SplitParams(Request.Params, -1);
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ' ';
    text += std::find(masked.begin(), masked.end(), i) != masked.end() ? "******" : fields[i];
  }
  return text;
}

}  // namespace

TContractCore::TContractCore(TBlockchain& ABlockchain, TQueriesCore& AQueriesCore)
    : FBlockchain(ABlockchain), FQueriesCore(AQueriesCore) {}

void TContractCore::SetMiner(int64_t AccountID, std::vector<uint8_t> APrivateKey) {
  FMinerID = AccountID;
  FPrivateKey = std::move(APrivateKey);
}

void TContractCore::DoSwitchNetwork() {
  // DoTransaction uses FExecuted under this same lock, so a reset cannot fall in the middle of a
  // request.
  const std::lock_guard lock(FBlockchain.Monitor());
  FExecuted.Reset();
}

void TContractCore::RegisterContractClass(const std::string& Name, TContractClass Class) {
  // emplace leaves an existing entry alone, so a second class under the same name raises an error
  // instead of replacing the first.
  const bool added = Registry().emplace(Name, Class).second;
  if (!added) RaiseError("duplicate contract name " + Name);
}

TContractClass TContractCore::FindContract(const std::string& Name) {
  const auto found = Registry().find(Name);
  return found == Registry().end() ? nullptr : found->second;
}

std::vector<uint8_t> TContractCore::RegisteredKey(int64_t AccountID) {
  // An envelope may name any number; one that is no account has no key.
  if (AccountID <= 0 || AccountID >= FBlockchain.Chain<TAccountChain>().GetCount() ||
      AccountID != static_cast<int32_t>(AccountID))
    return {};
  return FQueriesCore.Account().GetPublicKey(static_cast<int32_t>(AccountID));
}

void TContractCore::WriteRawRequest(const TRequestSign& RequestSign) {
  auto& master = FBlockchain.Chain<TMasterChain>();
  auto& raw = FBlockchain.Chain<TRawTransactionChain>();
  // Taken before the raw request is entered, so the validator's range starts with that very entry.
  LastMasterIndex = master.GetCount();
  auto block = raw.NewBlock();
  block.TimeEvent = TUnixTime::Get();
  block.Status = 1;
  raw.SaveRequestSign(block.Data, RequestSign);
  block.Data.AccountID = RequestSign.AccountID;
  raw.Add(block);
  master.AddBlock(kRawTransactionChainID, block);
}

// Hashes the joined block hashes of the master entries made since WriteRawRequest: from index 100
// with a count of 103, entries 100, 101 and 102 in that order. The miner signs the resulting hash.
void TContractCore::WriteValidator() {
  auto& master = FBlockchain.Chain<TMasterChain>();
  auto& validator = FBlockchain.Chain<TValidatorChain>();
  auto block = validator.NewBlock();
  block.TimeEvent = TUnixTime::Get();
  block.Status = 1;
  std::vector<uint8_t> hashes;
  // Read before the validator block is entered, so that block's own entry is not part of what it
  // signs.
  const int64_t count = master.GetCount();
  for (int64_t i = LastMasterIndex; i < count; ++i) {
    const TBlockHash hash = master.Get(i).Data.BlockHash;
    hashes.insert(hashes.end(), hash.Data.begin(), hash.Data.end());
  }
  block.Data.HashBlocks = TBlockHash::Create(hashes);
  block.Data.ValidatorAccountID = FMinerID;
  block.Data.ValidatorSign =
      TSignData::FromBytes(SignWithPrivateKey(FPrivateKey, block.Data.HashBlocks.Data));
  validator.Add(block);
  master.AddBlock(kValidatorChainID, block);
}

void TContractCore::DoTransaction(const TRequestSign& RequestSign) {
  // Uncontended in a batch, whose runner holds it already; a lone request takes it here.
  const std::lock_guard lock(FBlockchain.Monitor());
  const TRequest request = TRequest::FromBytes(RequestSign.Request);
  // Requests from these senders end silently, with no log line, ledger record or error.
  if (std::find(kDroppedSenders.begin(), kDroppedSenders.end(), request.SenderID) !=
      kDroppedSenders.end())
    return;
  NetLog("DoTransaction(" + request.Contract + " " + request.Method + " " + LoggedParams(request) +
         ")");

  // A request is executed once, and only near the time it was signed.
  const TUnixTime now = TUnixTime::Get();
  // Compared without a difference: a sent time may be any 64-bit value.
  Require(request.TimeEvent.Data >= now.Data - kRequestTimeWindowSeconds &&
              request.TimeEvent.Data <= now.Data + kRequestTimeWindowSeconds,
          "request time out of range");
  // Covers only the request bytes, not the signature or the envelope's key, so the same request
  // signed again still counts as executed.
  const TBlockHash requestHash = TBlockHash::Create(RequestSign.Request);
  Require(!FExecuted.Contains(FBlockchain, requestHash, now), "request already executed");

  // "#12" is looked up as "#"; the number stays in the request for DoSource to read.
  const std::string name = request.Contract.starts_with('#') ? "#" : request.Contract;
  const TContractClass contractClass = FindContract(name);
  Require(contractClass != nullptr, "unregistered contract: " + request.Contract);

  std::unique_ptr<TContract> contract = contractClass(FMinerID, request, FBlockchain, FQueriesCore);
  contract->RequestPublicKey = RequestSign.PublicKey;
  // Account 0 means the sender has no account yet, as in a registration, so the signature is
  // checked against the key the envelope carries.
  contract->AccountPublicKey =
      RequestSign.AccountID != 0 ? RegisteredKey(RequestSign.AccountID) : RequestSign.PublicKey;
  bool verified = false;
  try {
    verified = RequestSign.Verify(contract->AccountPublicKey);
  } catch (const Exception&) {
    verified = false;  // a signature the key cannot open is a bad signature
  }
  // AccountID selects the key, while contracts act on SenderID, so the two must agree or one
  // account could sign for another. A false result does not stop the request here; the contract
  // decides through RequireSigned.
  contract->ValidSigned = verified && RequestSign.AccountID == request.SenderID;

  // Written before the contract runs, so the request precedes its effects in the master chain.
  WriteRawRequest(RequestSign);
  // The block just added is the last one: with a count of 8 its number is 7.
  FExecuted.Add(FBlockchain, requestHash, FBlockchain.Chain<TRawTransactionChain>().GetCount() - 1);
  contract->DoTransaction();
  // Must come last to cover the contract's own entries; a contract that throws never reaches it.
  WriteValidator();
}

}  // namespace norvex
