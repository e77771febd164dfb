// Texts with HTML-style anchors (<a href="target">text</a>): the plain text to show, the
// ranges that are links, and the link under a point of a laid-out text.
#pragma once

#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <string>
#include <vector>

namespace norvex::ui {

struct TLink {
  int StartPos = 0;  // in the display text, UTF-16 code units from 0
  int EndPos = 0;    // StartPos + the length of Text
  std::string Text;
  std::string Link;
  QColor Color;

  // One anchor, from "<a href=" through "</a>".
  static TLink Create(const std::string& Anchor);
};
using TLinks = std::vector<TLink>;

struct TParsedLinks {
  std::string DisplayText;
  TLinks Links;
};
// Anchors become their link texts; a broken anchor stays in the text, tags included.
TParsedLinks ParseLinks(const std::string& Text);

struct TTextLinks {
  std::string DisplayText;
  TLinks Links;

  static TTextLinks Create(const std::string& Text, const QColor& LinksColor);
  // The Link of the first link with StartPos <= Position <= EndPos, else "".
  std::string GetLinkByPosition(int Position) const;
  // Lays DisplayText out in Layout at MaxWidth (wrapping at word boundaries) with the links
  // coloured; Font is the text's font. Returns the laid-out size.
  QSizeF SetTo(QTextLayout& Layout, double MaxWidth, const QFont& Font) const;
  // The link under Point (layout coordinates) of a layout made by SetTo, else "".
  std::string GetLinkByPoint(const QTextLayout& Layout, QPointF Point) const;
};

}  // namespace norvex::ui
