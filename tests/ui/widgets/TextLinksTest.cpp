/*
 * Checks how anchor markup becomes plain text with link ranges, and how a link is found again from
 * a text position or a point in the layout. ParseLinks strips the tags and records the ranges;
 * TTextLinks::Create also gives links a colour, and its lookups return the target, or an empty
 * string for a miss. The lookups differ at a link's end: by position the end counts as inside, by
 * point only the characters themselves do.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ui/util/TextLinks.h"

namespace norvex::ui {
namespace {

// End is one past the last character, counted in Display and not in the marked-up Text.
struct TParseCase {
  const char* Name;
  std::string Text;
  std::string Display;
  std::vector<std::tuple<int, int, std::string, std::string>> Links;  // start, end, text, link
};

TEST(ParseLinks, TurnsAnchorsIntoRanges) {
  // Markup that is incomplete stays in the text as typed. In the nested case the outer opening tag
  // is such text: its 14 characters and "p " put q at 16, so the range is 16 to 17.
  const std::vector<TParseCase> cases = {
      {"plain", "no links here", "no links here", {}},
      {"one in the middle",
       "Read the <a href=\"https://x\">terms</a> now",
       "Read the terms now",
       {{9, 14, "terms", "https://x"}}},
      {"at the start and touching",
       "<a href=\"a\">one</a><a href=\"b\">two</a> end",
       "onetwo end",
       {{0, 3, "one", "a"}, {3, 6, "two", "b"}}},
      {"no closing tag", "x <a href=\"a\">open", "x <a href=\"a\">open", {}},
      {"no closing tag after a good one",
       "<a href=\"a\">ok</a> <a href=\"b\">rest",
       "ok <a href=\"b\">rest",
       {{0, 2, "ok", "a"}}},
      {"no end of the opening tag", "x <a href=\"a>bad</a> y", "x <a href=\"a>bad</a> y", {}},
      {"nested opening tag",
       "<a href=\"out\">p <a href=\"in\">q</a></a>",
       "<a href=\"out\">p q</a>",
       {{16, 17, "q", "in"}}},
      {"empty target", "<a href=\"\">blank</a>", "blank", {{0, 5, "blank", ""}}},
      {"empty", "", "", {}},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TParsedLinks parsed = ParseLinks(c.Text);
    EXPECT_EQ(parsed.DisplayText, c.Display);
    // Stops the test here on a mismatch, since the loop indexes both lists by the expected count.
    ASSERT_EQ(parsed.Links.size(), c.Links.size());
    for (size_t i = 0; i < c.Links.size(); ++i) {
      const auto& [start, end, text, link] = c.Links[i];
      EXPECT_EQ(parsed.Links[i].StartPos, start);
      EXPECT_EQ(parsed.Links[i].EndPos, end);
      EXPECT_EQ(parsed.Links[i].Text, text);
      EXPECT_EQ(parsed.Links[i].Link, link);
    }
  }
}

// Positions count UTF-16 units of the shown text, the units the text layout reports.
TEST(ParseLinks, CountsPositionsAfterCyrillicInTextUnits) {
  // Eleven units precede the link, but 20 bytes, because each Cyrillic letter takes two bytes in
  // UTF-8. A range counted in bytes would cut the wrong piece out of the QString.
  const TParsedLinks parsed = ParseLinks("Согласен с <a href=\"r\">правилами</a>.");
  ASSERT_EQ(parsed.Links.size(), 1u);
  const QString display = QString::fromStdString(parsed.DisplayText);
  EXPECT_EQ(
      display.mid(parsed.Links[0].StartPos, parsed.Links[0].EndPos - parsed.Links[0].StartPos),
      QStringLiteral("правилами"));
}

TEST(TextLinks, FindsTheLinkAtAPositionBothEndsIncluded) {
  const TTextLinks links =
      TTextLinks::Create("123456789<a href=\"target\">12345</a>1234", QColor(Qt::red));
  // 9 digits, 5 in the link and 4 after it.
  EXPECT_EQ(QString::fromStdString(links.DisplayText).size(), 18);
  ASSERT_EQ(links.Links.size(), 1u);
  EXPECT_EQ(links.Links[0].Color, QColor(Qt::red));
  for (int p = 0; p < 18; ++p) {
    SCOPED_TRACE(p);
    // The link covers characters 9 to 13; position 14, just behind it, still finds the target.
    EXPECT_EQ(links.GetLinkByPosition(p), p >= 9 && p <= 14 ? "target" : "");
  }
}

TEST(TextLinks, HitsTheLinkOnlyOnItsCharacters) {
  const TTextLinks links = TTextLinks::Create("aaaa <a href=\"L\">bbbb</a> cccc", Qt::blue);
  QTextLayout layout;
  QFont font;
  font.setPixelSize(14);
  layout.setCacheEnabled(true);
  // 1000 is wide enough to keep the text on one line, which the single lineAt(0) below relies on.
  const QSizeF size = links.SetTo(layout, 1000, font);
  ASSERT_EQ(layout.lineCount(), 1);
  const QTextLine line = layout.lineAt(0);
  const double y = size.height() / 2;
  // The middle between a character's two cursor positions, so no probe falls on a border between
  // neighbours.
  auto centreOf = [&](int i) { return (line.cursorToX(i) + line.cursorToX(i + 1)) / 2; };
  EXPECT_EQ(links.GetLinkByPoint(layout, {centreOf(5), y}), "L");
  // Character 8 is the link's last; 9 is the space after it and must miss.
  EXPECT_EQ(links.GetLinkByPoint(layout, {centreOf(8), y}), "L");
  EXPECT_EQ(links.GetLinkByPoint(layout, {centreOf(9), y}), "");
  EXPECT_EQ(links.GetLinkByPoint(layout, {centreOf(1), y}), "");
  // Points below the line and right of the text must not snap to the nearest character.
  EXPECT_EQ(links.GetLinkByPoint(layout, {centreOf(5), size.height() + 5}), "");
  EXPECT_EQ(links.GetLinkByPoint(layout, {size.width() + 50, y}), "");
}

}  // namespace
}  // namespace norvex::ui
