/*
 * Writes a signed envelope to bytes and reads it back, part by part in the same fixed order.
 * ToBytes builds on PutInt64 and PutPart; FromBytes uses TEnvelopeReader, whose FRest shrinks with
 * each read, so calling its methods in another order would read the wrong bytes. RequestSignToText
 * decodes only the inner request.
 */
#include "requests/RequestSign.h"

#include "lib/Types.h"

namespace norvex {

namespace {

void PutInt64(std::vector<uint8_t>& Out, int64_t Value) {
  const auto v = static_cast<uint64_t>(Value);
  for (int shift = 0; shift < 64; shift += 8) Out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutPart(std::vector<uint8_t>& Out, const std::vector<uint8_t>& Part) {
  PutInt64(Out, static_cast<int64_t>(Part.size()));
  Out.insert(Out.end(), Part.begin(), Part.end());
}

// Reads from peer bytes: never past the end, never more than a part's bound.
class TEnvelopeReader {
 public:
  explicit TEnvelopeReader(std::span<const uint8_t> Bytes) : FRest(Bytes) {}

  int64_t Int64() {
    Require(FRest.size() >= 8, "malformed signed request");
    uint64_t v = 0;
    // The lowest byte is stored first, so it is shifted in last: 02 01 and six zero bytes give
    // 258.
    for (int i = 7; i >= 0; --i) v = v << 8 | FRest[static_cast<size_t>(i)];
    FRest = FRest.subspan(8);
    return static_cast<int64_t>(v);
  }

  std::vector<uint8_t> Part(int64_t MaxLength) {
    const int64_t length = Int64();
    // All three tests come before the copy, so a false length neither allocates memory nor reads
    // past FRest.
    Require(length >= 0 && length <= MaxLength && static_cast<uint64_t>(length) <= FRest.size(),
            "malformed signed request");
    const auto n = static_cast<size_t>(length);
    std::vector<uint8_t> part(FRest.begin(), FRest.begin() + static_cast<std::ptrdiff_t>(n));
    FRest = FRest.subspan(n);
    return part;
  }

 private:
  std::span<const uint8_t> FRest;
};

}  // namespace

std::vector<uint8_t> TRequestSign::ToBytes() const {
  std::vector<uint8_t> out;
  // 32 is the account number plus three lengths, 8 bytes each.
  out.reserve(32 + Request.size() + Sign.size() + PublicKey.size());
  PutInt64(out, AccountID);
  PutPart(out, Request);
  PutPart(out, Sign);
  PutPart(out, PublicKey);
  return out;
}

TRequestSign TRequestSign::FromBytes(std::span<const uint8_t> Bytes) {
  TEnvelopeReader reader(Bytes);
  TRequestSign envelope;
  envelope.AccountID = reader.Int64();
  envelope.Request = reader.Part(kMaxRequestBytes);
  envelope.Sign = reader.Part(kMaxSignBytes);
  envelope.PublicKey = reader.Part(kMaxPublicKeyBytes);
  return envelope;
}

std::string RequestSignToText(const TRequestSign& Envelope) {
  // Empty bytes must be caught here, since FromBytes would raise on the missing sender.
  if (Envelope.Request.empty()) return {};
  return TRequest::FromBytes(Envelope.Request).ToText();
}

}  // namespace norvex
