// Answers of the outside services the application reads: the light node's account, token, game,
// history, balance, payment and staking answers, the update server's manifest, the rate service
// and the legacy-token import service. A reader delivers or raises (the system's or the JSON
// reader's errors, which the workers hand on as failures); none crashes or reads out of bounds.
//
// Input: byte 0 picks the reader, the rest is the answer's body.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/ImportTokenCore.h"
#include "app/LightNodeClient.h"
#include "net/StockCore.h"
#include "net/UpdateCore.h"

namespace {

using namespace norvex;

void Read(uint8_t reader, const std::string& body) {
  switch (reader % 13) {
    case 0: {
      TAccountData account;
      TLightNodeClient::ParseAccountData(body, true, account);
      TLightNodeClient::ParseAccountData(body, false, account);
      break;
    }
    case 1: {
      TTokenData token;
      TLightNodeClient::ParseTokenData(body, token);
      break;
    }
    case 2: {
      TLightCoinData coin;
      TLightNodeClient::ParseCoinGameData(body, coin);
      break;
    }
    case 3:
      (void)TLightNodeClient::ParseTransactions(body);
      break;
    case 4:
      (void)TLightNodeClient::ParseBalances(body);
      break;
    case 5:
      (void)TLightNodeClient::ParsePayments(body);
      break;
    case 6:
      (void)TLightNodeClient::ParseStakings(body);
      break;
    case 7: {
      const TUpdateCore::TManifest manifest =
          TUpdateCore::ParseManifest(body, "linux-desktop-x64-main");
      // The version read is compared with this build's, as the update check does.
      (void)TUpdateCore::CompareVersions(manifest.Version, "1.2.3");
      break;
    }
    case 8:
      if (const auto rate = TStockCore::ParseRate(body); rate && std::isnan(*rate)) std::abort();
      break;
    case 9:
      (void)TImportTokenCore::ParseAuth(body);
      break;
    case 10:
      (void)TImportTokenCore::ParseBalance(body);
      break;
    case 11:
      TImportTokenCore::ParseImport(body);
      break;
    default:
      (void)TUpdateCore::ParseManifest(body, "other");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    Read(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception&) {
    // Refused: the caller reports the failure.
  }
  return 0;
}
