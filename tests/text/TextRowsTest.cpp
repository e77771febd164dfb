// The four row files checked against each other, as they are in the tree: a translation keeps
// the English text's placeholders, anchors and control characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "text/TextRows.h"

namespace norvex {
namespace {

const char* const kCodes[] = {"en", "ru", "sp", "tr"};

// Texts a translation may leave as in English: product names, "NFT", the storage site's
// address.
const std::set<int32_t> kSameAsEnglish = {103, 190, 511, 709, 712, 713, 714, 715, 812, 970};
// Reviewed words that read the same in one language: loan words, units, month abbreviations.
const std::set<int32_t> kSameInLanguage[4] = {
    {},
    {},
    {2, 100, 148, 149, 151, 192, 378, 480, 587, 612, 637, 654, 862, 901, 945, 1006},
    {211, 466, 468, 654, 676, 820, 901, 945, 1006},
};
// Russian texts that need no Cyrillic letter: the same names.
const std::set<int32_t> kRussianWithoutCyrillic = {103, 190, 511, 709, 712,
                                                   713, 714, 715, 812, 970};
// Reviewed translations longer than 1.6 x English + 10 characters (short English words).
const std::set<int32_t> kLongTranslations = {};

struct TRow {
  bool Present = false;
  std::vector<std::string> Texts;  // by id, 0 empty
};

std::string Unescape(const std::string& Text) {
  std::string result;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\\' || i + 1 == Text.size()) {
      result += Text[i];
      continue;
    }
    const char c = Text[++i];
    result += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return result;
}

TRow ReadRow(const std::string& Code) {
  TRow row;
  std::ifstream in(std::string(NORVEX_TEXT_ROWS_DIR) + "/" + Code + ".txt", std::ios::binary);
  if (!in) return row;
  row.Present = true;
  row.Texts.emplace_back();
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    EXPECT_NE(tab, std::string::npos) << Code << " line " << row.Texts.size();
    EXPECT_EQ(line.substr(0, tab), std::to_string(row.Texts.size())) << Code << ": ids in order";
    row.Texts.push_back(Unescape(tab == std::string::npos ? "" : line.substr(tab + 1)));
  }
  return row;
}

size_t CodePoints(const std::string& Text) {
  size_t count = 0;
  for (const unsigned char c : Text) count += (c & 0xC0) != 0x80;
  return count;
}

bool HasCyrillic(const std::string& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c == 0xD0 || c == 0xD1) return true;
  }
  return false;
}

// What a translation must keep, in order: placeholders, anchor targets, site keys outside
// anchors, control characters and an anchor's link text when it is a site key.
std::vector<std::string> Skeleton(const std::string& Text) {
  static const std::regex token(
      R"re(%s|<a href="([^"]*)">(\{site_domain\})?|</a>|\{site\}|\{site_domain\}|\{storage_site\}|\r|\n|\t|%)re");
  std::vector<std::string> result;
  for (auto it = std::sregex_iterator(Text.begin(), Text.end(), token);
       it != std::sregex_iterator(); ++it)
    result.push_back(it->str());
  return result;
}

class TextRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* code : kCodes) Rows.push_back(ReadRow(code));
  }
  static void TearDownTestSuite() { Rows.clear(); }
  // A language whose file is not merged yet is reported, not failed.
  bool Skipped(int32_t Lang) const { return !Rows[Lang].Present; }
  static std::vector<TRow> Rows;
};

std::vector<TRow> TextRowsTest::Rows;

TEST_F(TextRowsTest, EveryRowHasEveryIdAndNoEmptyText) {
  ASSERT_TRUE(Rows[0].Present && Rows[1].Present) << "English and Russian are in the tree";
  for (int32_t lang = 0; lang < 4; ++lang) {
    if (Skipped(lang)) {
      std::cout << "[ note ] " << kCodes[lang] << ".txt not there yet; English stands in\n";
      EXPECT_TRUE(textrows::kRowMissing[lang]);
      continue;
    }
    ASSERT_EQ(Rows[lang].Texts.size(), 1026u) << kCodes[lang];
    EXPECT_FALSE(textrows::kRowMissing[lang]) << kCodes[lang];
    for (int32_t id = 1; id <= 1025; ++id)
      EXPECT_FALSE(Rows[lang].Texts[id].empty()) << kCodes[lang] << " " << id;
  }
}

TEST_F(TextRowsTest, BuiltTableIsTheFiles) {
  for (int32_t lang = 0; lang < 4; ++lang) {
    if (Skipped(lang)) continue;
    ASSERT_EQ(Rows[lang].Texts.size(), 1026u);
    for (int32_t id = 0; id <= 1025; ++id)
      ASSERT_EQ(std::string(textrows::kRows[lang][id]), Rows[lang].Texts[id])
          << kCodes[lang] << " " << id;
  }
}

TEST_F(TextRowsTest, TranslationsKeepPlaceholdersAnchorsAndControls) {
  const auto& en = Rows[0].Texts;
  size_t patterns = 0;
  for (int32_t id = 1; id <= 1025; ++id) patterns += en[id].find("%s") != std::string::npos;
  EXPECT_EQ(patterns, 62u) << "English texts with a placeholder";
  for (int32_t lang = 1; lang < 4; ++lang) {
    if (Skipped(lang)) continue;
    ASSERT_EQ(Rows[lang].Texts.size(), 1026u);
    for (int32_t id = 1; id <= 1025; ++id)
      EXPECT_EQ(Skeleton(Rows[lang].Texts[id]), Skeleton(en[id]))
          << kCodes[lang] << " " << id << ": " << Rows[lang].Texts[id];
  }
}

TEST_F(TextRowsTest, TranslationsAreTranslated) {
  const auto& en = Rows[0].Texts;
  for (int32_t lang = 1; lang < 4; ++lang) {
    if (Skipped(lang)) continue;
    ASSERT_EQ(Rows[lang].Texts.size(), 1026u);
    for (int32_t id = 1; id <= 1025; ++id) {
      const std::string& text = Rows[lang].Texts[id];
      if (!kSameAsEnglish.contains(id) && !kSameInLanguage[lang].contains(id)) {
        EXPECT_NE(text, en[id]) << kCodes[lang] << " " << id << " left in English";
      }
      if (lang == 1 && !kRussianWithoutCyrillic.contains(id)) {
        EXPECT_TRUE(HasCyrillic(text)) << "ru " << id << ": " << text;
      }
      if (!kLongTranslations.contains(id)) {
        EXPECT_LE(static_cast<double>(CodePoints(text)),
                  1.6 * static_cast<double>(CodePoints(en[id])) + 10)
            << kCodes[lang] << " " << id << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace norvex
