/*
 * Drives contracts on a test ledger: a call goes out as a request addressed to "#" and the
 * contract number, and its outcome is read back from the end of the results chain.
 */
#include "GameLedger.h"

#include <chrono>
#include <thread>

namespace norvex::test {

int64_t TGameLedger::AddContract(const std::string& URI, int64_t Owner) {
  // Held across the send and the count, so that the last index belongs to the record just added.
  const std::lock_guard chainsLock(Ledger.Monitor());
  TDataContract data;
  data.Name = URI;
  data.URI = URI;
  data.SourceHash = std::string(64, '0');
  Send(Owner, "Contract", "AddContract", DataContractToParams(data));
  return Ledger.Chain<TContractsChain>().GetCount() - 1;
}

void TGameLedger::Play(int64_t Player, int64_t ContractID, const std::string& Method,
                       const std::vector<std::string>& Params) {
  Send(Player, "#" + std::to_string(ContractID), Method, JoinParams(Params));
}

TDataBlock<TBlockContractResult> TGameLedger::LastResult() {
  const std::lock_guard chainsLock(Ledger.Monitor());
  auto& results = Ledger.Chain<TContractsResultChain>();
  return results.Get(results.GetCount() - 1);
}

int32_t FreshSecond() {
  using namespace std::chrono;
  for (;;) {
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Only the first 50 ms of a second count as fresh; at 340 ms the loop sleeps 660 ms and looks
    // again.
    if (ms % 1000 < 50) return static_cast<int32_t>((ms / 1000) % 60);
    std::this_thread::sleep_for(milliseconds(1000 - ms % 1000));
  }
}

}  // namespace norvex::test
