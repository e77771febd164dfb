// The numbered texts of the screens and of the core's user-facing checks, in four languages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace norvex {

// The text Id in language Lang (-1: the current one), its site addresses filled in. Id 0, or an
// id or language out of range, gives the empty text.
std::string GetText(int32_t Id, int32_t Lang = -1);

// The text with each "%s" replaced, in order, by the next argument; nothing else in the text is
// a format (a table text may hold a bare "%"). Too few arguments leave the "%s" (and are a
// caller's fault); extra ones are ignored.
std::string GetTextFmt(int32_t Id, std::span<const std::string> Args, int32_t Lang = -1);
std::string GetTextFmt(int32_t Id, std::initializer_list<std::string> Args, int32_t Lang = -1);
std::string FormatText(std::string_view Pattern, std::span<const std::string> Args);

// The website addresses the anchors and plain addresses of the table point to, set by the core
// at start and at every network switch. "{site}" is the network's website ("https://host", no
// trailing slash), "{site_domain}" its host, "{storage_site}" the storage service's website.
// An anchor whose target would be empty shows its link text as plain text.
struct TTextSites {
  std::string Site;
  std::string StorageSite;
};
void SetTextSites(const TTextSites& Sites);

// The websites of each network, as settings with their defaults.
struct TTextSiteSettings {
  std::map<std::string, std::string> Sites = {{"mainnet", "https://norvex.network"},
                                              {"testnet", "https://testnet.norvex.network"}};
  std::string StorageSite = "https://storage.norvex.network";
  // A network without a website of its own shows its links as plain text; no network yet ("")
  // means the main network's.
  TTextSites For(const std::string& Network) const;
};
TTextSites GetTextSites();

}  // namespace norvex
