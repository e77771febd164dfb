/*
 * Decodes a hash field strictly, so each hash has exactly one accepted spelling.
 */
#include "requests/ParamFields.h"

namespace norvex {

TBlockHash TParamReader::Hash(size_t Pos, const char* Message) const {
  const std::string& text = Text(Pos);
  TBlockHash hash;
  Require(text.size() == 2 * hash.Data.size(), Message);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int nibble = -1;
    if (c >= '0' && c <= '9') nibble = c - '0';
    if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
    Require(nibble >= 0, Message);
    // High digit first: "4a" leaves 4, then 4 << 4 | 10 gives 0x4a.
    hash.Data[i / 2] = static_cast<uint8_t>(hash.Data[i / 2] << 4 | nibble);
  }
  return hash;
}

}  // namespace norvex
