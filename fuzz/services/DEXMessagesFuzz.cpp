// The DEX server's byte stream: the splitter at CR, the envelopes and every record reader. A
// reader either delivers or raises EDEXFormatError; what it delivers must write back to text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/DEXProtocol.h"
#include "services/DEXServerTypes.h"

namespace {

template <typename T>
void Read(const std::string& text) {
  try {
    (void)T::FromString(text).ToString();
  } catch (const norvex::EDEXFormatError&) {
  }
}

void ReadAll(const std::string& text) {
  using namespace norvex;
  Read<TDEXServerAuthUser>(text);
  Read<TDEXServerPairStr>(text);
  Read<TDexServerPairs>(text);
  Read<TDexServerOrder>(text);
  Read<TDexServerInfoOrders>(text);
  Read<TDexServerTrades>(text);
  Read<TDexServerTransfer>(text);
  Read<TDEXServerTimeFrame>(text);
  Read<TDexServerCandles>(text);
  Read<TDexServerCandleUpdate>(text);
  Read<TDexServerPairConfig>(text);
  Read<TDexServerTokens>(text);
  Read<TDexServerOrderBook>(text);
  Read<TDexServerTokenInfo>(text);
  try {
    (void)TDexServerOrderCancel::FromString(text);
  } catch (const EDEXFormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte splits the input into two reads, as the socket may deliver it.
  const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
  TDEXMessageSplitter splitter(4096);
  std::string message;
  std::size_t taken = 0;
  for (const auto part : {bytes.substr(0, cut), bytes.substr(cut)}) {
    splitter.Append(part);
    for (;;) {
      const auto next = splitter.Next(message);
      if (next != TDEXMessageSplitter::TNext::Message) break;
      if (message.empty() || message.find('\r') != std::string::npos) std::abort();
      taken += message.size();
      try {
        const TDEXResponse response = TDEXResponse::FromString(message);
        // What was read writes back as ASCII and reads again to the same envelope.
        const std::string text = response.ToString();
        for (const char c : text)
          if (static_cast<unsigned char>(c) >= 0x80) std::abort();
        const TDEXResponse again = TDEXResponse::FromString(text);
        if (again.Method != response.Method || again.Error != response.Error) std::abort();
        ReadAll(response.Data);
      } catch (const EDEXFormatError&) {
      }
      try {
        const TDEXRequest request = TDEXRequest::FromString(message);
        (void)request.ToString();
        ReadAll(request.Data);
      } catch (const EDEXFormatError&) {
      }
    }
  }
  if (taken > size) std::abort();
  return 0;
}
