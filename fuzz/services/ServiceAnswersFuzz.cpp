// Answers of the outside services as their servers may send them: the swap service's JSON, the
// outside chains' history answers, the news feed and the webhook answer rules. A reader delivers or
// raises a system error; none reads out of bounds or loops.
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzTry.h"
#include "app/NewsCore.h"
#include "lib/Types.h"
#include "net/HttpClient.h"
#include "services/HistoryReaders.h"
#include "services/SwapAnswers.h"
#include "services/WebhookPost.h"

using norvex::fuzz::Try;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string token;
  Try([&] { (void)ReadSwapLogin(text, token); });
  Try([&] {
    TJOVSwapGates gates;
    (void)ReadSwapGates(text, gates);
  });
  Try([&] {
    TJOVSwapTransaction transaction;
    (void)ReadSwapTransaction(text, transaction);
  });
  Try([&] {
    TJOVSwapTransactionsData page;
    (void)ReadSwapTransactions(text, 1, page);
  });

  const TJson answer = TJson::parse(text, nullptr, false);
  if (!answer.is_discarded()) {
    const THistoryTexts texts;
    for (const char* symbol : {"TRX", "USDT", "BTC", "LTC", "ETH", "BNB"})
      Try([&] { (void)ReadHistory(symbol, answer, "address", texts); });
    Try([&] { (void)ReadEtherscanHistory(answer, "0xabc", "USDT"); });
    Try([&] { (void)ScaledIntegerAmount(answer, 18); });
  }

  // Malformed JSON raises the JSON library's error here; its callers drop every failure.
  try {
    (void)TNewsCore::ParseNews(text);
  } catch (const std::exception&) {
  }

  THttpResponse response;
  response.Status = size > 0 && data[0] % 2 == 0 ? 200 : static_cast<long>(size);
  response.StatusText = "OK";
  response.Body = text;
  Try([&] { RequireHttpOk(response); });
  Try([&] { RequireConfirmed(response); });
  (void)WebhookLogUrl(text);
  return 0;
}
