// ledger_builder <data folder> <holdings> [network]: builds a ledger of about that many holdings
// through the engine and writes the private keys of root, miner, fee account and members to
// "builder-keys.json" in the folder (readable by the owner only), so later runs can sign for them.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "ledger/LedgerBuilder.h"
#include "lib/Types.h"

namespace {

using namespace norvex;

std::string Hex(const std::vector<uint8_t>& Bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : Bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

void WriteKeys(tools::TEngineLedger& L, const std::string& Folder) {
  nlohmann::ordered_json keys;
  keys["root"] = Hex(L.Key(tools::TBuiltLedger::kRoot));
  keys["miner"] = Hex(L.Key(tools::TBuiltLedger::kMiner));
  keys["fees"] = Hex(L.Key(tools::TBuiltLedger::kFees));
  keys["member"] = Hex(L.Key(0));
  const std::string path = Folder + "/builder-keys.json";
  const mode_t old = ::umask(077);
  std::ofstream(path) << keys.dump(2) << '\n';
  ::umask(old);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s <data folder> <holdings> [network]\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const long long holdings = std::strtoll(argv[2], &end, 10);
  if (end == argv[2] || *end != 0 || holdings <= 0) {
    std::fprintf(stderr, "holdings: a positive number\n");
    return 2;
  }
  try {
    tools::TEngineLedger ledger(argv[1], argc == 4 ? argv[3] : "testnet");
    const auto shape = tools::TLedgerShape::ForHoldings(holdings);
    const auto built = tools::BuildLedger(
        ledger, shape, [](const std::string& Line) { std::printf("%s\n", Line.c_str()); });
    const std::string dataPath = [&] {
      const std::lock_guard chainsLock(ledger.Ledger().Monitor());
      return ledger.Ledger().DataPath();
    }();
    WriteKeys(ledger, dataPath);
    std::printf("members %lld..%lld, %zu tokens, %lld holdings\n",
                static_cast<long long>(built.FirstMember), static_cast<long long>(built.LastMember),
                built.Symbols.size(), static_cast<long long>(shape.Holdings()));
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
