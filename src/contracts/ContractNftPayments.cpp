/*
 * Sets the forging fee, converts file sizes to MiB and picks the fee account by network name.
 */
#include "contracts/ContractNftPayments.h"

namespace norvex {

long double GetNftForgeFee(uint64_t Count) {
  // Handled apart so that Count - 1 cannot wrap for 0.
  if (Count < 2) return 100.0L;
  return 100.0L + 10.0L * static_cast<long double>(Count - 1);
}

long double BytesToMB(int64_t Size) {
  return static_cast<long double>(Size) / 1024.0L / 1024.0L;
}

int64_t NftFeeAccount(std::string_view NetworkName) {
  if (NetworkName == "devnet") return 316;
  if (NetworkName == "testnet") return 3799;
  if (NetworkName == "mainnet") return 89079;
  return 0;
}

}  // namespace norvex
