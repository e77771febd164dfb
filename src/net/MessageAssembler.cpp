/*
 * Appended bytes gather at the back of one buffer while Next copies complete bodies out at FOffset
 * and moves it on, and bytes already read stay until Append drops them or the buffer is emptied.
 */
#include "net/MessageAssembler.h"

namespace norvex {

void TMessageAssembler::Append(const uint8_t* data, std::size_t size) {
  // With 100 bytes held, the read prefix is dropped only from offset 50 on, so at most half are
  // shifted.
  if (FOffset > 0 && FOffset >= FData.size() / 2) {
    FData.erase(FData.begin(), FData.begin() + static_cast<std::ptrdiff_t>(FOffset));
    FOffset = 0;
  }
  FData.insert(FData.end(), data, data + size);
}

uint64_t TMessageAssembler::PendingLength() const {
  if (Buffered() < 8) return 0;
  uint64_t length = 0;
  for (int i = 7; i >= 0; --i)
    length = (length << 8) | FData[FOffset + static_cast<std::size_t>(i)];
  return length;
}

TMessageAssembler::TNext TMessageAssembler::Next(TNetStream& body) {
  if (Buffered() < 8) return TNext::NeedMore;
  const uint64_t length = PendingLength();
  if (length > FMaxMessageSize) return TNext::TooLong;
  // Subtracting 8 cannot wrap after the first check, whereas length + 8 could.
  if (Buffered() - 8 < length) return TNext::NeedMore;
  body.Assign(FData.data() + FOffset + 8, static_cast<std::size_t>(length));
  FOffset += 8 + static_cast<std::size_t>(length);
  if (FOffset == FData.size()) {
    FData.clear();
    // A large message's room is given back; small ones reuse it.
    if (FData.capacity() > (std::size_t{1} << 20)) FData.shrink_to_fit();
    FOffset = 0;
  }
  return TNext::Message;
}

void TMessageAssembler::Reset() {
  FData.clear();
  FData.shrink_to_fit();
  FOffset = 0;
}

}  // namespace norvex
