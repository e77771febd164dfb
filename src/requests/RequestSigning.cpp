// Signing and checking envelopes: the only part of requests that needs the RSA layer.
#include "requests/RequestSign.h"

#include "crypto/HashValues.h"
#include "crypto/Rsa.h"
#include "requests/AccountParams.h"

namespace norvex {

// Opens Sign with Key and compares the outcome with a fresh hash of Request. AccountID and
// PublicKey take no part, so the caller decides which key counts.
bool TRequestSign::Verify(std::span<const uint8_t> Key) const {
  // Hash the bytes as stored, never a re-encoded text.
  const TBlockHash expected = TBlockHash::Create(Request);
  const std::vector<uint8_t> opened = OpenWithPublicKey(Key, Sign);
  return expected == std::span<const uint8_t>(opened);
}

TRequestSign SignRequest(const TRequest& Request, int64_t AccountID,
                         std::span<const uint8_t> PrivateKey) {
  TRequestSign envelope;
  envelope.AccountID = AccountID;
  envelope.Request = Request.ToBytes();
  // Without a private key both Sign and PublicKey stay empty, even when AccountID is 0.
  if (!PrivateKey.empty()) {
    const TBlockHash digest = TBlockHash::Create(envelope.Request);
    envelope.Sign = SignWithPrivateKey(PrivateKey, digest.ToBytes());
    if (AccountID == 0) envelope.PublicKey = DerivePublicKey(PrivateKey);
  }
  return envelope;
}

TRequestSign SignSetKeyRequest(int32_t AccountID, const std::string& UserRandomKey,
                               TUnixTime TimeEvent, std::span<const uint8_t> CurrentPrivateKey,
                               std::span<const uint8_t> NewPrivateKey) {
  // The new key is derived first because its hash goes into the signed parameters.
  std::vector<uint8_t> newPublicKey = DerivePublicKey(NewPrivateKey);
  TRequest request;
  request.SenderID = AccountID;
  request.UserRandomKey = UserRandomKey;
  request.TimeEvent = TimeEvent;
  request.Contract = "Accounts";
  request.Method = "SetKey";
  request.Params = DataSetKeyToParams(TDataSetKey::Create(AccountID, newPublicKey));
  TRequestSign envelope = SignRequest(request, AccountID, CurrentPrivateKey);
  // Set after signing, this replaces any key SignRequest put there. The signature covers the key's
  // hash in Params, not this copy. The move must come after TDataSetKey::Create has read the key.
  envelope.PublicKey = std::move(newPublicKey);
  return envelope;
}

}  // namespace norvex
