/*
 * Looks up a text by number and language, fills in the website addresses and, for the Fmt
 * variants, the arguments. Sites are filled before arguments, so a placeholder inside an argument
 * stays as it is. The addresses are shared state behind a mutex and are copied out for each text
 * that needs them.
 */
#include "text/TextTable.h"

#include <cassert>
#include <mutex>

#include "lib/Lookup.h"
#include "text/TextLanguage.h"
#include "text/TextRows.h"

namespace norvex {

namespace {

std::mutex GSitesLock;
TTextSites GSites;

constexpr std::string_view kSite = "{site}";
constexpr std::string_view kSiteDomain = "{site_domain}";
constexpr std::string_view kStorageSite = "{storage_site}";
constexpr std::string_view kAnchorOpen = "<a href=\"";
constexpr std::string_view kAnchorClose = "</a>";
constexpr std::string_view kMainNetwork = "mainnet";

// "https://host:port/path" -> "host".
std::string DomainOf(const std::string& Site) {
  size_t start = Site.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const size_t end = Site.find_first_of(":/?#", start);
  return Site.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void ReplaceAll(std::string& Text, std::string_view Key, const std::string& Value) {
  // The search resumes behind the inserted value, so a value that contains the key cannot cause an
  // endless loop.
  for (size_t at = Text.find(Key); at != std::string::npos; at = Text.find(Key, at + Value.size()))
    Text.replace(at, Key.size(), Value);
}

bool UsesEmptySite(std::string_view Target, const TTextSites& Sites) {
  const auto uses = [&](std::string_view key) {
    return Target.find(key) != std::string_view::npos;
  };
  return ((uses(kSite) || uses(kSiteDomain)) && Sites.Site.empty()) ||
         (uses(kStorageSite) && Sites.StorageSite.empty());
}

// Anchors pointing to an address that is not set become their link text.
std::string DropDeadAnchors(std::string_view Text, const TTextSites& Sites) {
  std::string result;
  size_t pos = 0;
  while (pos < Text.size()) {
    const size_t open = Text.find(kAnchorOpen, pos);
    const size_t quote =
        open == std::string_view::npos ? open : Text.find("\">", open + kAnchorOpen.size());
    const size_t close = quote == std::string_view::npos ? quote : Text.find(kAnchorClose, quote);
    // A missing part of the anchor carries npos down to here; the loop ends and the rest of the
    // text is copied unchanged.
    if (close == std::string_view::npos) break;
    const size_t targetStart = open + kAnchorOpen.size();
    result.append(Text.substr(pos, open - pos));
    if (UsesEmptySite(Text.substr(targetStart, quote - targetStart), Sites))
      result.append(Text.substr(quote + 2, close - quote - 2));
    else
      result.append(Text.substr(open, close + kAnchorClose.size() - open));
    pos = close + kAnchorClose.size();
  }
  if (pos < Text.size()) result.append(Text.substr(pos));
  return result;
}

std::string FillSites(std::string_view Text) {
  const TTextSites sites = GetTextSites();
  // Must come before the replacements, because a dead anchor is recognised by the placeholder in
  // its target. The one copy of the sites keeps a text from mixing addresses of two networks.
  std::string result = DropDeadAnchors(Text, sites);
  ReplaceAll(result, kSiteDomain, DomainOf(sites.Site));
  ReplaceAll(result, kStorageSite, sites.StorageSite);
  ReplaceAll(result, kSite, sites.Site);
  return result;
}

}  // namespace

std::string GetText(int32_t Id, int32_t Lang) {
  if (Lang == -1) Lang = GetLanguage();
  // Id may equal kTextCount, as each row has one entry more than that for the empty text 0.
  if (Id < 0 || Id > textrows::kTextCount || Lang < 0 || Lang >= textrows::kLanguages) return {};
  const std::string_view text = textrows::kRows[Lang][Id];
  // Texts without a brace hold no placeholder and skip the lock and the anchor scan.
  if (text.find('{') == std::string_view::npos) return std::string(text);
  return FillSites(text);
}

// Only the pattern is searched, so a "%s" inside an argument is not replaced. "%s of %s" with "3"
// and "10" matches at 0 and 6 and gives "3 of 10".
std::string FormatText(std::string_view Pattern, std::span<const std::string> Args) {
  std::string result;
  size_t next = 0;
  size_t pos = 0;
  for (size_t at = Pattern.find("%s"); at != std::string_view::npos; at = Pattern.find("%s", pos)) {
    result.append(Pattern.substr(pos, at - pos));
    // Too few arguments is the caller's fault; the text keeps the "%s" in release builds.
    assert(next < Args.size() && "fewer arguments than %s in the text");
    result.append(next < Args.size() ? Args[next] : std::string("%s"));
    ++next;
    pos = at + 2;
  }
  result.append(Pattern.substr(pos));
  return result;
}

std::string GetTextFmt(int32_t Id, std::span<const std::string> Args, int32_t Lang) {
  return FormatText(GetText(Id, Lang), Args);
}

std::string GetTextFmt(int32_t Id, std::initializer_list<std::string> Args, int32_t Lang) {
  // The span only borrows the list's array, which lives until the call has returned its finished
  // string.
  return GetTextFmt(Id, std::span<const std::string>(Args.begin(), Args.size()), Lang);
}

void SetTextSites(const TTextSites& Sites) {
  std::lock_guard lock(GSitesLock);
  GSites = Sites;
}

TTextSites TTextSiteSettings::For(const std::string& Network) const {
  // Before any network is chosen (welcome and install screens) the links go to the main
  // network's website.
  const std::string network = Network.empty() ? std::string(kMainNetwork) : Network;
  // Known network names ignore letter case ("Mainnet").
  for (const auto& [name, site] : Sites)
    if (SameTextAscii(name, network)) return {site, StorageSite};
  // The empty Site makes FillSites reduce anchors to that website to their link text, while
  // storage links keep working.
  return {{}, StorageSite};
}

TTextSites GetTextSites() {
  std::lock_guard lock(GSitesLock);
  return GSites;
}

}  // namespace norvex
