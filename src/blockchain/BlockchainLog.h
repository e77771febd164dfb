// The chain store's log lines: the blockchain object's open, close, discard and part messages
// and the contract engine's go to the "net" log.
#pragma once

#include <string_view>

namespace norvex {

void BlockchainLog(std::string_view Msg) noexcept;
[[gnu::format(printf, 1, 2)]] void BlockchainLogFmt(const char* Fmt, ...) noexcept;

}  // namespace norvex
