/*
 * Points the outside services in the core's settings at this machine or clears their addresses,
 * and parses port numbers given as text. The settings must be changed before the services read
 * them.
 */
#include "core/LoopbackServices.h"

#include <cctype>
#include <cstdlib>

#include "lib/Types.h"

namespace norvex {

void UseLoopbackServices(TAppCoreSettings& Settings) {
  Settings.Cloud = {"127.0.0.1", "127.0.0.1"};
  Settings.DEX.clear();
  Settings.ExplorerURL = "http://127.0.0.1";
  Settings.LightNode.Hosts.clear();
  Settings.LightNode.OtherHosts = {"127.0.0.1"};
  Settings.News.BaseURL.clear();
  Settings.Nft.MarketplaceHost = "127.0.0.1";
  Settings.JOVSwap.TestHost = Settings.JOVSwap.MainHost = "127.0.0.1";
  Settings.History.TronGridHost = Settings.History.BitcoinHost = Settings.History.OKLinkHost =
      Settings.History.EtherscanHost = "http://127.0.0.1";
  // Bound by reference, so each network keeps its entry while its seed list is replaced.
  for (auto& [network, hosts] : Settings.NetCore.SeedHosts) hosts = {"127.0.0.1"};
}

uint16_t PortArg(const std::string& Name, const std::string& Text) {
  char* end = nullptr;
  // Digits only: strtol alone would take leading blanks, a sign and trailing junk.
  const bool digits = !Text.empty() && std::isdigit(static_cast<unsigned char>(Text[0])) != 0;
  const long value = digits ? std::strtol(Text.c_str(), &end, 10) : 0;
  // digits is tested first because end stays null when strtol was not called. "80a" and "0" are
  // refused; 65535 passes.
  Require(digits && *end == '\0' && value > 0 && value <= 65535,
          "bad " + Name + ": \"" + Text + "\"");
  return static_cast<uint16_t>(value);
}

}  // namespace norvex
