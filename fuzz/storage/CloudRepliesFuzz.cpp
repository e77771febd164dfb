// A reply line of the cloud exchange service: the command split, every reply reader on its
// arguments, the field splitters and the number readers. A reader delivers or raises one of the
// system's errors; nothing reads outside the line. The same bytes also arrive as a reply stream
// in pieces (the first byte sets their size) and are cut into lines as the client cuts them.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzTry.h"
#include "lib/Types.h"
#include "storage/CloudLines.h"
#include "storage/CloudProtocol.h"
#include "storage/CloudRecords.h"

namespace {

template <typename T>
void Read(std::string_view args) {
  try {
    (void)T::Parse(args);
  } catch (const norvex::Exception&) {
  }
}

using norvex::fuzz::Try;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const TCloudResponse response = TCloudResponse::Parse(line);
  const std::string_view a = response.Args;
  Try([&] { (void)TCloudResponseError::Parse(a).ToString(); });
  Read<TCloudResponseInit>(a);
  Read<TCloudResponseRegistration>(a);
  Read<TCloudResponseLogin>(a);
  Read<TCloudResponseGetAddresses>(a);
  Read<TCloudResponseCreateAddress>(a);
  Read<TCloudTransaction>(a);
  Read<TCloudResponseTransactions>(a);
  Read<TCloudResponseCurrentAddresses>(a);
  Read<TCloudResponseInfo>(a);
  Read<TCloudBalance>(a);
  Read<TCloudResponseInfos>(a);
  Read<TCloudResponseSendTo>(a);
  Read<TCloudResponseRatio>(a);
  Read<TCloudResponseCommission>(a);
  Read<TCloudRequestForging>(a);
  Read<TCloudResponseForging>(a);
  Read<TCloudRequestAccountBalance>(a);
  Read<TCloudResponseCreateOffer>(a);
  Read<TCloudOffer>(a);
  Read<TCloudResponseOffers>(a);
  Read<TCloudResponseOfferAccount>(a);
  Read<TCloudRequestTransfer>(a);
  Read<TCloudRequestExchange>(a);
  Read<TCloudRequestExchangeBack>(a);
  Read<TCloudResponseKillOffers>(a);
  Read<TCloudPair>(a);
  Read<TCloudResponsePairs>(a);
  Read<TCloudResponseNotifications>(a);
  Read<TCloudResponseNotifyEvent>(a);
  Read<TCloudCandle>(a);
  Read<TCloudResponseCandles>(a);
  Read<TCloudTrade>(a);
  Read<TCloudResponseTrades>(a);

  // The splitters and number readers on the whole line.
  for (const std::string& field : SplitCloudPlain(line)) (void)CloudItem(field);
  const auto grouped = SplitCloudGrouped(line);
  (void)CloudField(grouped, 3);
  (void)TextAfterFields(line, " ", 2);
  (void)StrToCloudFloatDef(line, 0);
  (void)CloudInt64Def(line, 0);
  (void)CloudIntDef(line, 0);
  (void)IsCloudInt64(line);
  (void)CloudErrorText(line);
  (void)MaskCloudSecret(line, response.Command);
  (void)SymbolToCloudPort(line, "");
  (void)CloudPortToSymbol(line, "");
  Try([&] { RequireCloudWord(line, "field"); });

  // A taken line is whole and not blank; what stays is the unfinished rest, dropped when too long
  // as the client drops its connection.
  std::string buffer;
  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 64;
  for (std::size_t at = 0; at < size; at += piece) {
    buffer.append(line, at, piece);
    std::size_t offset = 0;
    while (const std::optional<std::string> taken = TakeCloudLine(buffer, offset)) {
      if (taken->find_first_of("\r\n") != std::string::npos ||
          taken->find_first_not_of(" \t") == std::string::npos)
        std::abort();
      (void)TCloudResponse::Parse(*taken);
    }
    buffer.erase(0, offset);
    if (buffer.find_first_of("\r\n") != std::string::npos) std::abort();
    if (CloudRestTooLong(buffer)) buffer.clear();
  }
  return 0;
}
