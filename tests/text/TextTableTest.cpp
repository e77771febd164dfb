/*
 * Looks up texts by id and language and checks how site addresses and arguments are filled into
 * them, and how the system locale maps to a language. The current language, the locale source and
 * the site addresses are global; the tests set them through SetLanguage, UseLocale and
 * SetTextSites, and the fixture resets them afterwards. Where only the choice of row matters, the
 * result is compared with textrows::kRows; where the words matter, with a literal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "text/TextLanguage.h"
#include "text/TextRows.h"
#include "text/TextTable.h"

namespace norvex {
namespace {

using TextTableTest = test::TextTest;

TEST_F(TextTableTest, ExplicitLanguageWinsOverTheCurrentOne) {
  for (int32_t current = 0; current < 4; ++current) {
    SetLanguage(current);
    EXPECT_EQ(GetText(1010, 2), std::string(textrows::kRows[2][1010])) << current;
    EXPECT_EQ(GetText(1010), std::string(textrows::kRows[current][1010])) << current;
    // Ids start at 1. Slot 0 is kept empty so that a row can be indexed by id directly.
    EXPECT_EQ(GetText(0), "") << current;
  }
  SetLanguage(0);
  EXPECT_EQ(GetText(1010), "Please confirm your transfer of %s %s to address %s");
  // The two bytes are the UTF-8 form of the Cyrillic letter that looks like a Latin C. The literal
  // is split after them because the following "a" would otherwise be read as one more hex digit of
  // the escape.
  EXPECT_EQ(GetText(582),
            "\xD0\xA1"
            "an't create folder")
      << "the Cyrillic capital stays";
  EXPECT_EQ(GetText(26), "I have read and agree to ") << "trailing blank kept";
  EXPECT_EQ(GetText(361),
            "Initiate the transfer procedure\ryour KOB tokens to your wallet and\r"
            "balance your personal account right now!");
}

TEST_F(TextTableTest, OutOfRangeGivesEmptyText) {
  EXPECT_EQ(GetText(-1), "");
  // The last id is 1025. The next two lines use a valid id, so the empty text there comes from the
  // language index alone.
  EXPECT_EQ(GetText(1026), "");
  EXPECT_EQ(GetText(1, 4), "");
  EXPECT_EQ(GetText(1, -2), "");
  // A bad index is treated differently here: as the current language it falls back to English,
  // while passed to GetText it gives an empty text.
  SetLanguage(7);
  EXPECT_EQ(GetLanguage(), 0) << "an unknown index reads as English";
}

TEST_F(TextTableTest, LanguageCodes) {
  // Spanish is "sp" here, not the ISO code "es"; the text row files use the same four codes.
  const std::pair<int32_t, const char*> cases[] = {{0, "en"}, {1, "ru"}, {2, "sp"}, {3, "tr"}};
  for (const auto& [index, code] : cases) {
    SetLanguage(index);
    EXPECT_EQ(GetLanguage(), index);
    EXPECT_EQ(GetLanguageCode(), code);
  }
}

TEST_F(TextTableTest, SystemLanguageFromTheLocaleCode) {
  // Case and the region after "_" or "-" don't matter, but the language part must match as a
  // whole: "ru_RU" is Russian, while "rus" falls back to English. Both "es" and "sp" mean Spanish,
  // both "tr" and "tu" Turkish.
  const std::pair<const char*, int32_t> cases[] = {
      {"ES", 2},    {"es_ES", 2}, {"es-MX", 2}, {"sp", 2}, {"tu", 3}, {"TR", 3}, {"tr_TR", 3},
      {"ru_RU", 1}, {"de", 0},    {"en_US", 0}, {"C", 0},  {"", 0},   {"rus", 0}};
  for (const auto& [code, index] : cases) {
    UseLocale(code, ".");
    EXPECT_EQ(GetSystemLanguage(), index) << '"' << code << '"';
  }
  UseLocale("", ".");
  EXPECT_EQ(GetSystemLanguageCode(), "en");
  UseLocale("ru_RU", ",");
  // The code comes back whole, region included; cutting it down is left to GetSystemLanguage.
  EXPECT_EQ(GetSystemLanguageCode(), "ru_RU");
  EXPECT_EQ(GetSystemDecimalSeparator(), ",");
}

TEST_F(TextTableTest, SiteAddressesFillAnchorsAndFollowEverySwitch) {
  SetTextSites({"https://norvex.test", "https://files.norvex.test"});
  EXPECT_EQ(GetText(304, 0),
            "I have read and agree to <a href=\"https://norvex.test/privacy\">the "
            "Privacy Policy</a>;");
  // The link target is the full address, but the visible text is the bare domain without the
  // scheme.
  EXPECT_EQ(GetText(789, 0),
            "I declare that I have read, understood, and fully agree to the terms and conditions "
            "stipulated at <a href=\"https://norvex.test\">norvex.test</a>;");
  EXPECT_EQ(GetText(709, 0), "https://files.norvex.test");

  // The same ids must now give the new address, so a filled text can't be kept across
  // SetTextSites. The port stays in the link target, while the visible domain further down loses
  // it.
  SetTextSites({"http://stage.norvex.test:8080", "https://files.norvex.test"});
  EXPECT_EQ(GetText(568, 0),
            "You can't run the program from the downloads folder. <a "
            "href=\"http://stage.norvex.test:8080/install\">More detail</a>");
  EXPECT_NE(GetText(789, 0).find(">stage.norvex.test</a>"), std::string::npos);

  // No website: the link text stays, as plain text.
  SetTextSites({"", "https://files.norvex.test"});
  EXPECT_EQ(GetText(305, 0), "I have read and agree to the Terms of Use");
  EXPECT_EQ(GetText(855, 0),
            "All operations are carried out in accordance with the Privacy "
            "Policy and provide for its observance on all points.");
  SetTextSites({});
  // This text consists of the storage address alone, so nothing is left once that is empty.
  EXPECT_EQ(GetText(709, 0), "");
}

TEST_F(TextTableTest, SitesAreFilledInEveryLanguage) {
  SetTextSites({"https://norvex.test", "https://files.norvex.test"});
  for (int32_t lang = 0; lang < 4; ++lang)
    for (int32_t id : {300, 303, 304, 305, 316, 376, 568, 709, 789, 855}) {
      const std::string text = GetText(id, lang);
      // A brace left over would be a site key that was not filled. Both addresses contain
      // "norvex.test", so one search serves the website and the storage texts.
      EXPECT_EQ(text.find('{'), std::string::npos) << id << " in " << lang << ": " << text;
      EXPECT_NE(text.find("norvex.test"), std::string::npos) << id << " in " << lang;
    }
}

TEST_F(TextTableTest, SiteSettingsPerNetwork) {
  TTextSiteSettings settings;
  settings.Sites = {{"mainnet", "https://a.test"}};
  settings.StorageSite = "https://s.test";
  EXPECT_EQ(settings.For("mainnet").Site, "https://a.test");
  EXPECT_EQ(settings.For("Mainnet").Site, "https://a.test") << "network names ignore case";
  EXPECT_EQ(settings.For("devnet").Site, "") << "a network without a website of its own";
  // The storage site is one value for all networks, so it is there even when the network has no
  // website.
  EXPECT_EQ(settings.For("devnet").StorageSite, "https://s.test");
  // The welcome and install screens show their links before any network is chosen.
  EXPECT_EQ(settings.For("").Site, "https://a.test") << "no network yet: the main network's";
}

TEST_F(TextTableTest, FormatReplacesPlaceholdersInOrderOnly) {
  EXPECT_EQ(GetTextFmt(662, {"3", "10"}, 0), "3 from 10");
  EXPECT_EQ(GetTextFmt(993, {"12.5", "KOB", "77"}, 0),
            "Please pay or declain the invoice 12.5 KOB # 77");
  // The third argument holds "%s" itself. It must come out untouched, so inserted text is not
  // scanned again for placeholders.
  EXPECT_EQ(GetTextFmt(1010, {"5", "KOB", "%s%d%n"}, 0),
            "Please confirm your transfer of 5 KOB to address %s%d%n")
      << "arguments are never read as formats";
  // Texts with a bare percent sign are plain texts, through GetTextFmt too.
  EXPECT_EQ(GetTextFmt(919, {}, 0), "Royalty (%)");
  // Text 920 has no placeholder, so the surplus argument is dropped without an error.
  EXPECT_EQ(GetTextFmt(920, {"x"}, 0), GetText(920, 0));
  EXPECT_EQ(FormatText("100% of %s, %d", std::vector<std::string>{"it"}), "100% of it, %d");
  for (int32_t lang = 0; lang < 4; ++lang)
    EXPECT_EQ(GetTextFmt(662, {"A", "B"}, lang).find("%s"), std::string::npos) << lang;
}

TEST_F(TextTableTest, TooFewArgumentsKeepThePlaceholder) {
#ifdef NDEBUG
  // Missing arguments are a checked error in debug builds and leave the placeholder visible in
  // release builds. EXPECT_DEATH runs the call in a child process and looks for the message in its
  // error output, so the abort doesn't end the test run.
  EXPECT_EQ(GetTextFmt(662, {"3"}, 0), "3 from %s");
#else
  EXPECT_DEATH(GetTextFmt(662, {"3"}, 0), "fewer arguments");
#endif
}

}  // namespace
}  // namespace norvex
