// Envelopes and requests arrive from peers: whatever the bytes, reading them either succeeds or
// raises our own exceptions, never reads out of bounds, and what was read writes back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "lib/Types.h"
#include "requests/AccountParams.h"
#include "requests/ContractParams.h"
#include "requests/NftParams.h"
#include "requests/ParamHelpers.h"
#include "requests/RequestSign.h"
#include "requests/StorageParams.h"
#include "requests/TokenParams.h"

namespace {

template <typename TParse>
void TryParse(TParse&& Parse, const std::string& Params) {
  try {
    Parse(Params);
  } catch (const norvex::ERequireException&) {
  }
}

void ParseParams(const std::string& p) {
  using namespace norvex;
  TryParse(ParamsToDataIco, p);
  TryParse(ParamsToDataIcoCategory, p);
  TryParse(ParamsToDataIcoFee, p);
  TryParse(ParamsToDataIcoDetail, p);
  TryParse(ParamsToDataMineToken, p);
  TryParse(ParamsToDataTokenBurn, p);
  TryParse(ParamsToDataTokenTransfer, p);
  TryParse(ParamsToDataTokenForging, p);
  TryParse(ParamsToDataStake, p);
  TryParse(ParamsToDataUnstake, p);
  TryParse(ParamsToDataRoyalty, p);
  TryParse(ParamsToDataTokenBuy, p);
  TryParse(ParamsToDataTokenSell, p);
  TryParse(ParamsToDataRegistrationLight, p);
  TryParse(ParamsToDataSignInto, p);
  TryParse(ParamsToDataSignIntoResult, p);
  TryParse(ParamsToDataSetKey, p);
  TryParse(ParamsToDataSetAddress, p);
  TryParse(ParamsToDataStorage, p);
  TryParse(ParamsToDataChangeStorage, p);
  TryParse(ParamsToDataFile, p);
  TryParse(ParamsToDataFileCategory, p);
  TryParse(ParamsToDataUpdate, p);
  TryParse(ParamsToDataNote, p);
  TryParse(ParamsToDataContract, p);
  TryParse(ParamsToDataDoContract, p);
  TryParse(ParamsToDataPayment, p);
  TryParse(ParamsToDataNftForge, p);
  TryParse(ParamsToDataNftForgeItem, p);
  TryParse(ParamsToDataNftBurn, p);
  TryParse(ParamsToDataNftTransfer, p);
  TryParse(ParamsToDataNftBid, p);
  TryParse(ParamsToDataNftState, p);
  TryParse(ParamsToDataNftBuy, p);
  TryParse(ParamsToDataNftPayment, p);
  (void)MaskParams(p, 1);
}

void ReadRequest(std::span<const uint8_t> bytes) {
  using namespace norvex;
  try {
    const TRequest request = TRequest::FromBytes(bytes);
    // A request read back from its own text is the same request.
    const TRequest again = TRequest::FromText(request.ToText());
    if (again.ToText() != request.ToText()) std::abort();
    ParseParams(request.Params);
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::span<const uint8_t> bytes(data, size);

  TRequestSign envelope;
  try {
    envelope = TRequestSign::FromBytes(bytes);
  } catch (const ERequireException&) {
    // Most inputs are no envelope: read them as a request and as parameters instead.
    ReadRequest(bytes);
    ParseParams(std::string(bytes.begin(), bytes.end()));
    return 0;
  }
  // What was read is a prefix of the input and writes back byte for byte.
  const std::vector<uint8_t> written = envelope.ToBytes();
  if (written.size() > size || !std::equal(written.begin(), written.end(), data)) std::abort();

  ReadRequest(envelope.Request);
  try {
    (void)RequestSignToText(envelope);
  } catch (const norvex::Exception&) {
  }
  // A signer without an account brings its own key: a hostile blob must fail cleanly too.
  try {
    (void)envelope.Verify(envelope.PublicKey);
  } catch (const norvex::Exception&) {
  }
  return 0;
}
