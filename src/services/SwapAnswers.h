// The swap service's wire forms: the texts of form fields and the readers of its JSON answers.
// Pure functions, so the client's threads share nothing through them.
#pragma once

#include <cstdint>
#include <string>

#include "app/SwapTypes.h"

namespace norvex {

// "success" of an answer, and "error" and "message" when it is false.
struct TSwapAnswerStatus {
  bool Success = false;
  std::string Error;
  std::string Message;
};

// Passwords shorter than six characters go out padded with "0" on the right.
std::string SwapPassword(const std::string& password);
// Plain decimal text, "." separated, at most ten fraction digits, no trailing fraction zeros.
std::string SwapSum(long double sum);

// Every reader raises EConvertError for text that is not a JSON object and for a key the answer
// lacks or holds in another type; records are filled only when "success" is true.
TSwapAnswerStatus ReadSwapLogin(const std::string& text, std::string& token);
TSwapAnswerStatus ReadSwapGates(const std::string& text, TJOVSwapGates& gates);
// One transaction ("transaction"), its Icon from the gate's "icon".
TSwapAnswerStatus ReadSwapTransaction(const std::string& text, TJOVSwapTransaction& transaction);
// A page of the list: rows only when "pagination"."pages_count" reaches `page`, without Icon.
TSwapAnswerStatus ReadSwapTransactions(const std::string& text, int32_t page,
                                       TJOVSwapTransactionsData& data);

}  // namespace norvex
