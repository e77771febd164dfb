/*
 * Maps a coin or token symbol to its image names, logo index and card colour. CreateBySymbol tests
 * the known symbols in order; one that matches none gets names built from its own text.
 */
#include "ui/resources/SymbolResource.h"

#include <QString>

namespace norvex::ui {
namespace {

bool Same(const std::string& A, const char* B) {
  return QString::fromStdString(A).compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

// The values follow the field order of TSymbolResource, so a reordered struct needs the same
// change here.
TSymbolResource Cloud(const std::string& Emblem, const std::string& Card, const std::string& Back,
                      int Index, uint32_t Color) {
  return {"clouds_emblem_" + Emblem,
          "cloud_emblem_" + Emblem,
          Card,
          "cloud_back_" + Back,
          "cloud_background_" + Back,
          Index,
          Color};
}

}  // namespace

TSymbolResource TSymbolResource::CreateBySymbol(const std::string& Symbol, bool IsCloud) {
  const std::string& s = Symbol;
  if (Same(s, "BTC") || Same(s, "HBTC")) return Cloud("BTC", "BTC", "BTC", 0, 0xFFFC6153);
  if (Same(s, "LTC") || Same(s, "HLTC")) return Cloud("LTC", "LTC", "LTC", 1, 0xFF3B129A);
  if (Same(s, "ETH") || Same(s, "HETH")) return Cloud("ETH", "ETH", "ETH", 2, 0xFF0D1B40);
  // Outside the cloud, USDT passes this line and ends in the general case as
  // "wallets_emblem_USDT".
  if (IsCloud && Same(s, "USDT")) return Cloud("USDT", "ETH", "ETH", 2, 0xFF0D1B40);
  if (IsCloud && Same(s, "wKOB")) return Cloud("ETH", "ETH", "ETH", 2, 0xFF0D1B40);
  // The symbol goes into the names as typed; the image registry ignores ASCII case when it looks
  // them up.
  if (Same(s, "TRX") || Same(s, "TRON_USDT")) return Cloud(s, "TRON", "BTC", 2, 0xFF0D1B40);
  if (Same(s, "PWZ"))
    return {"wallets_emblem_PWZ",
            "wallet_emblem_PWZ",
            "PWZ",
            "wallet_back_PWZ",
            "wallet_background_PWZ",
            -1,
            0xFF2D0B7A};
  // Symbol "ABC" gives "wallets_emblem_ABC" and so on; index -1 makes GetTokenLogo return a null
  // pixmap.
  return {"wallets_emblem_" + s,
          "wallet_emblem_" + s,
          s,
          "wallet_back_" + s,
          "wallet_background_" + s,
          -1,
          0xFF1167E7};
}

}  // namespace norvex::ui
