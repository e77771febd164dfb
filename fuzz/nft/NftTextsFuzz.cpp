// The NFT views' readers of outside text: the property keys and values (JSON of an NFT record,
// or a label list), a bid's reference made an address, file names' extensions.
#include <cstdint>
#include <string>

#include "nft/NftUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Keys and values split at the first line feed.
  const size_t cut = text.find('\n');
  const std::string keys = text.substr(0, cut);
  const std::string values = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  (void)NftPropertyText(keys, values);
  (void)NftPropertyText(text, text);
  (void)IsFullAddress(text);
  (void)JoinAddress(keys, values);
  (void)MarketplaceAddress(keys, values);
  const std::string extension = NftFileExtension(text);
  (void)IsNftPromoFileType(extension);
  (void)NftItemCaption(text, size, cut);
  return 0;
}
