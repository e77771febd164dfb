// What the coin and dice games share: the played-or-undone frame around a play and the result
// block they write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "contracts/ContractSystem.h"
#include "contracts/GameRecords.h"

namespace norvex {

// Runs Play inside a savepoint taken after everything the request wrote before the game (its raw
// block above all): a failure undoes only the play and is swallowed. True when Play finished.
bool PlayGuarded(TContract& Game, const std::function<void()>& Play);

// A plain transfer of the games; between an account and itself (a bank that also owns the
// commission record) nothing moves rather than the transfer being refused.
void GameTransfer(TContractToken& Money, int64_t From, int64_t To, const std::string& Currency,
                  long double Amount);

// A ticker is stored in 6 bytes: a longer one would be recorded as, and paid in, another token.
bool FitsCurrencyField(const std::string& Currency);

// Appends the game's result block (status 1, the request's time) and its master record.
void WriteGameResult(TContractSystem& Game, const std::string& Identity, const TResultData& Data);

}  // namespace norvex
