// A lottery request's JSON parameter as its sender wrote it: the readers of the purchase and the
// start, the ticket numbers of every lottery. A reader delivers or raises a system error.
#include <cstdint>
#include <string>

#include "FuzzTry.h"
#include "contracts/ContractSystemLottery.h"
#include "contracts/LotteryNumbers.h"
#include "lib/Types.h"

using norvex::fuzz::Try;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Try([&] {
    const TLotteryJson json = TLotteryJson::Parse(text);
    for (const char* key : {"edition", "account", "payment", "id"})
      Try([&] { (void)json.Int(key); });
    for (const char* key : {"amount", "jackpot", "winmul"}) Try([&] { (void)json.Number(key); });
    for (const char* key : {"currency", "numbers", "win_numbers"})
      Try([&] { (void)json.Text(key); });
    for (const char* key : {"numbers", "win_numbers", "tickets", "data"}) {
      if (json.Absent(key)) continue;
      const auto& value = json.At(key);
      Try([&] { (void)TLottoNumbers::FromJson(value).IsValid(); });
      Try([&] { (void)TDorvitaNumbers::FromJson(value).IsValid(); });
    }
    Try([&] { (void)TLotteryJson{json.At("data")}.At("tickets"); });
  });
  Try([&] { (void)TTessaroNumbers::FromString(text); });
  Try([&] { (void)TFreeTessaroNumbers::FromString(text); });
  return 0;
}
