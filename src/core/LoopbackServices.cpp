#include "core/LoopbackServices.h"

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
  for (auto& [network, hosts] : Settings.NetCore.SeedHosts) hosts = {"127.0.0.1"};
}

}  // namespace norvex
