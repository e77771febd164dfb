/*
 * Fills an empty ledger by sending signed requests through TEngineLedger, so its records come from
 * the contracts and not from direct writes. BuildLedger drives the helpers and holds the ledger's
 * monitor throughout; Register and the record lookups lock it again on the same thread, so the
 * monitor has to be recursive. Account numbers are never chosen here: they follow from the order
 * of registration, which is why that order is fixed and its results are checked.
 */
#include "ledger/LedgerBuilder.h"

#include "blockchain/Account.h"
#include "contracts/NetworkConstants.h"
#include "crypto/Rsa.h"
#include "lib/Types.h"
#include "requests/AccountParams.h"
#include "requests/TokenParams.h"

namespace norvex::tools {

namespace {

constexpr uint8_t kDecimals = 4;
constexpr long double kSupply = 1000000000.0L;

void Report(const std::function<void(const std::string&)>& Progress, const std::string& Line) {
  if (Progress) Progress(Line);
}

TRequestSign Registration(TEngineLedger& L, const std::string& Email,
                          const std::vector<uint8_t>& Key) {
  TDataRegistrationLight data;
  data.Email = Email;
  data.PasswordHash = HashPassword("password of " + Email);
  // The account has no number yet, so the request is sent and signed as account 0, with the key
  // passed in and not looked up.
  return L.Sign(
      L.MakeRequest(0, "Accounts", "RegistrationLight", DataRegistrationLightToParams(data)), 0,
      Key);
}

int64_t Register(TEngineLedger& L, const std::string& Email, std::vector<uint8_t> Key) {
  // Held from the request to the count below, so that no other thread using the monitor can add an
  // account in between and make the last number someone else's.
  const std::lock_guard chainsLock(L.Ledger().Monitor());
  L.Execute(Registration(L, Email, Key));
  L.EndBatch();
  // Numbers start at 0, so the newest account is the count less one: a count of 2 after root's
  // registration gives 1.
  const int64_t id = L.Ledger().Chain<TAccountChain>().GetCount() - 1;
  L.SetKey(id, std::move(Key));
  return id;
}

void Crowdsale(TEngineLedger& L, const std::string& Symbol) {
  TDataIco data;
  data.Name = Symbol + " token";
  data.ShortName = Symbol;
  data.Symbol = Symbol;
  data.TotalSupply = kSupply;
  data.Decimals = kDecimals;
  L.Send(TBuiltLedger::kRoot, "Token", "Crowdsale", DataIcoToParams(data));
}

// Root's whole balance of Symbol shared among the holders of the main token.
void HandOut(TEngineLedger& L, const std::string& Symbol) {
  TDataRoyalty data;
  // The royalty is paid from a holding, so TokenID is the number of root's holding record, not the
  // number IcoID returns.
  data.TokenID = static_cast<int32_t>(L.Holding(TBuiltLedger::kRoot, L.IcoID(Symbol)));
  data.HoldersSymbol = std::string(kMainTokenSymbol);
  L.Send(TBuiltLedger::kRoot, "Token", "Royalty", DataRoyaltyToParams(data));
}

}  // namespace

TLedgerShape TLedgerShape::ForHoldings(int64_t Holdings, int Tokens) {
  TLedgerShape shape;
  shape.Tokens = Tokens;
  // Each account holds Tokens + 1 holdings, and three accounts are not members. For 100000
  // holdings and 9 tokens this is 100000 / 10 - 3 = 9997 members. A small request such as 20 gives
  // 2 - 3 = -1, which is raised to 0.
  shape.Accounts = std::max<int64_t>(0, Holdings / (Tokens + 1) - 3);
  return shape;
}

std::string GeneratedSymbol(int Index) {
  return Format("TK%d", Index + 1);
}

std::string MemberEmail(int64_t Index) {
  return Format("member%lld@example.com", static_cast<long long>(Index));
}

TBuiltLedger BuildLedger(TEngineLedger& L, const TLedgerShape& Shape,
                         const std::function<void(const std::string&)>& Progress) {
  const std::lock_guard chainsLock(L.Ledger().Monitor());
  Require(L.Ledger().Chain<TAccountChain>().GetCount() <= 1, "the ledger already has accounts");
  Require(Shape.BatchSize > 0 && Shape.Accounts >= 0 && Shape.Tokens >= 0, "wrong shape");
  const std::string main(kMainTokenSymbol);

  Require(Register(L, "root@example.com", GenerateAccountKey()) == TBuiltLedger::kRoot,
          "root is not account 1");
  Crowdsale(L, main);
  Require(Register(L, "miner@example.com", GenerateAccountKey()) == TBuiltLedger::kMiner,
          "miner is not account 2");
  Require(Register(L, "fees@example.com", GenerateAccountKey()) == TBuiltLedger::kFees,
          "fee account is not account 3");
  L.Core().SetMiner(TBuiltLedger::kMiner, L.Key(TBuiltLedger::kMiner));

  const std::vector<uint8_t> memberKey = GenerateAccountKey();
  L.SetMemberKey(memberKey);
  TBuiltLedger built;
  // The next account's number equals the current count, so this is read before the first member is
  // registered.
  built.FirstMember = L.Ledger().Chain<TAccountChain>().GetCount();
  std::vector<TRequestSign> batch;
  for (int64_t k = 0; k < Shape.Accounts;) {
    batch.clear();
    for (; k < Shape.Accounts && batch.size() < static_cast<size_t>(Shape.BatchSize); ++k)
      batch.push_back(Registration(L, MemberEmail(k), memberKey));
    const auto failures = L.ExecuteBatch(batch);
    L.EndBatch();
    // The batch is written before this check, so members accepted alongside a refused one stay in
    // the ledger when the build stops. The message is built even when the check passes, hence the
    // test before failures[0] is read.
    Require(failures.empty(), failures.empty() ? "" : "registration refused: " + failures[0]);
    // With batches of 1000 a line appears at every 20000 accounts, and once more at the end.
    if (k % (Shape.BatchSize * 20) == 0 || k == Shape.Accounts)
      Report(Progress, Format("accounts: %lld", static_cast<long long>(k)));
  }
  built.LastMember = L.Ledger().Chain<TAccountChain>().GetCount() - 1;

  for (int t = 0; t < Shape.Tokens; ++t) {
    const std::string symbol = GeneratedSymbol(t);
    Crowdsale(L, symbol);
    HandOut(L, symbol);
    Report(Progress, "token " + symbol + " handed out");
  }
  // This gives away root's balance of the main token, so it follows the other requests that root
  // sends.
  HandOut(L, main);
  Report(Progress, "main token handed out");

  built.Symbols.push_back(main);
  for (int t = 0; t < Shape.Tokens; ++t) built.Symbols.push_back(GeneratedSymbol(t));
  for (const std::string& symbol : built.Symbols) built.IcoIDs.push_back(L.IcoID(symbol));
  return built;
}

}  // namespace norvex::tools
