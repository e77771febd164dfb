// The payments and games webhook's readers of contract results from the ledger: every contract's
// record layout read from any bytes and written into the change set's JSON text. The result data
// comes from peers' blocks, so a reader may meet any kind byte, number or text in it.
//
// Input: byte 0 picks the contract, the rest fills the result record (zero beyond the input).
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "blockchain/Contracts.h"
#include "contracts/GameRecords.h"
#include "services/PaymentsWebhook.h"
#include "services/WebhookPost.h"

namespace {

using namespace norvex;
using TResultBlock = TDataBlock<TBlockContractResult>;

const char* const kContracts[] = {
    "system://payments",      "system://magic.lotto649", "system://magic.freetessaro",
    "system://magic.tessaro", "system://magic.dorvita",  "system://dice.games",
    "system://coin.games",    "system://shop",
};
constexpr size_t kContractCount = sizeof(kContracts) / sizeof(kContracts[0]);

void WriteSeeds(const std::string& folder) {
  // Each contract with each record kind, the numbers and amounts of a plain game.
  const uint8_t kinds[] = {kLotteryStart,     kLotteryStop,   kLotteryJackpot,
                           kLotteryWinTicket, kLotteryTicket, 1};
  for (size_t contract = 0; contract < kContractCount; ++contract)
    for (const uint8_t kind : kinds) {
      TResultBlock record{};
      record.ID = 12;
      record.Data.ContractID = 3;
      record.Data.AccountID = 7;
      record.Data.ResultData.Data[0] = kind;
      for (size_t i = 1; i < 16; ++i) record.Data.ResultData.Data[i] = static_cast<uint8_t>(i % 10);
      std::ofstream out(folder + "/" + std::to_string(contract) + "-" + std::to_string(kind),
                        std::ios::binary);
      out.put(static_cast<char>(contract));
      out.write(reinterpret_cast<const char*>(&record), sizeof(record));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string contract = kContracts[data[0] % kContractCount];
  TResultBlock record{};
  std::memcpy(&record, data + 1, std::min(size - 1, sizeof(record)));
  TJson changes = TJson::object();
  changes[WebhookArrayName(contract)] = TJson::array({PaymentsWebhookObject(contract, record)});
  changes["sign"] = "sign";
  // Texts that are no UTF-8 are replaced, never refused: nothing here may raise.
  (void)WebhookJsonText(changes);
  return 0;
}
