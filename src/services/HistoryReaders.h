// Readers of the explorer answers that list an outside-coin address's transactions: pure
// functions from the answer's JSON to wallet history rows, in the answer's order.
#pragma once

#include <string>
#include <string_view>

#include "app/BalanceTypes.h"
#include "lib/Types.h"
#include "services/DEXProtocol.h"

namespace norvex {

// An answer without the members its reader needs, or with a number that does not fit.
class EHistoryFormatError : public Exception {
 public:
  using Exception::Exception;
};

// The two row addresses that are texts of the current language.
struct THistoryTexts {
  std::string AddressNotAvailable = "Address is not available";  // 1002
  std::string MultipleAddresses = "Multiple addresses";          // 1003
};

// The wallet's address is in Base58 form; transfers carry hexadecimal parties, so an invalid
// address raises EBase58Exception.
TTransactions ReadTrxHistory(const TJson& answer, std::string_view address);
TTransactions ReadTronUsdtHistory(const TJson& answer, std::string_view address);
TTransactions ReadBtcHistory(const TJson& answer, const THistoryTexts& texts);
// A "code" other than "0" gives no rows.
TTransactions ReadLtcHistory(const TJson& answer, const THistoryTexts& texts);
// "ETH", "USDT" or "wKOB"; for ETH a "status" other than "1" gives no rows. Values are read
// exactly whatever their size, and 0x addresses compare without regard to case.
TTransactions ReadEtherscanHistory(const TJson& answer, std::string_view address,
                                   const std::string& symbol);

// The reader of the symbol; raises EHistoryFormatError for a symbol no explorer serves.
TTransactions ReadHistory(const std::string& symbol, const TJson& answer, std::string_view address,
                          const THistoryTexts& texts);

// An integer text (or a non-negative JSON integer) of any length moved `decimals` places to the
// right of the point, rounded once to the nearest extended value.
long double ScaledIntegerAmount(const TJson& value, int decimals);

}  // namespace norvex
