/*
 * Finds anchors by plain string search and lays the resulting text out with the links coloured.
 * ParseLinks walks the text once, moving each anchor's inner text into the display string and
 * recording where it landed. TTextLinks::Create adds one colour to those ranges, SetTo turns them
 * into format ranges of a QTextLayout, and GetLinkByPoint maps a point back through that layout to
 * a range. Range positions count UTF-16 units of the display string, as QString and QTextLayout
 * do, so they must not be used as byte offsets into the UTF-8 DisplayText.
 */
#include "ui/util/TextLinks.h"

#include <QString>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace norvex::ui {
namespace {

const QString kOpen = QStringLiteral("<a href=\"");
const QString kClose = QStringLiteral("</a>");
const QString kTagEnd = QStringLiteral("\">");

struct TAnchor {
  bool Valid = false;
  QString Text;
  QString Link;
};

// Matches the exact spelling of the three tag constants: an extra attribute, single quotes or
// capital letters leave Valid false and both strings empty.
TAnchor ParseAnchor(const QString& Anchor) {
  TAnchor out;
  if (!Anchor.startsWith(kOpen)) return out;
  const qsizetype linkEnd = Anchor.indexOf(kTagEnd, kOpen.size());
  if (linkEnd < 0) return out;
  const qsizetype textStart = linkEnd + kTagEnd.size();
  const qsizetype textEnd = Anchor.indexOf(kClose, textStart);
  if (textEnd < 0) return out;
  out.Valid = true;
  out.Link = Anchor.mid(kOpen.size(), linkEnd - kOpen.size());
  out.Text = Anchor.mid(textStart, textEnd - textStart);
  return out;
}

}  // namespace

// An anchor that doesn't parse gives empty strings and the range 0..0. StartPos stays 0 because
// there is no surrounding text to count from.
TLink TLink::Create(const std::string& Anchor) {
  const TAnchor parsed = ParseAnchor(QString::fromStdString(Anchor));
  TLink link;
  link.Text = parsed.Text.toStdString();
  link.Link = parsed.Link.toStdString();
  link.EndPos = int(parsed.Text.size());
  return link;
}

// For `Go <a href="x">here</a>!` the display text is "Go here!" and the link covers 3..7.
TParsedLinks ParseLinks(const std::string& Text) {
  const QString text = QString::fromStdString(Text);
  QString display;
  TParsedLinks out;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype a = text.indexOf(kOpen, pos);
    if (a < 0) {
      display += text.mid(pos);
      break;
    }
    const qsizetype e = text.indexOf(kClose, a);
    if (e < 0) {
      display += text.mid(pos);
      break;
    }
    // A nested opening tag: the innermost anchor is the link, the outer tag stays text.
    a = text.lastIndexOf(kOpen, e - 1);
    // The text before the anchor must be appended before StartPos is taken, since the display
    // length at that moment is the link's start.
    display += text.mid(pos, a - pos);
    const qsizetype end = e + kClose.size();
    const TAnchor anchor = ParseAnchor(text.mid(a, end - a));
    if (!anchor.Valid) {
      display += text.mid(a, end - a);
    } else {
      TLink link;
      link.StartPos = int(display.size());
      link.EndPos = link.StartPos + int(anchor.Text.size());
      link.Text = anchor.Text.toStdString();
      link.Link = anchor.Link.toStdString();
      out.Links.push_back(std::move(link));
      display += anchor.Text;
    }
    pos = end;
  }
  out.DisplayText = display.toStdString();
  return out;
}

TTextLinks TTextLinks::Create(const std::string& Text, const QColor& LinksColor) {
  TParsedLinks parsed = ParseLinks(Text);
  for (TLink& link : parsed.Links) link.Color = LinksColor;
  return {std::move(parsed.DisplayText), std::move(parsed.Links)};
}

// Both ends count, as for a caret. Where links 0..3 and 3..5 touch, position 3 gives the first
// one.
std::string TTextLinks::GetLinkByPosition(int Position) const {
  for (const TLink& link : Links)
    if (link.StartPos <= Position && Position <= link.EndPos) return link.Link;
  return {};
}

QSizeF TTextLinks::SetTo(QTextLayout& Layout, double MaxWidth, const QFont& Font) const {
  Layout.clearLayout();
  Layout.setText(QString::fromStdString(DisplayText));
  Layout.setFont(Font);
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  // Long words (addresses, links) break anywhere rather than run past the width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Layout.setTextOption(option);
  QList<QTextLayout::FormatRange> formats;
  for (const TLink& link : Links) {
    QTextLayout::FormatRange range;
    range.start = link.StartPos;
    range.length = link.EndPos - link.StartPos;
    range.format.setForeground(link.Color);
    formats.append(range);
  }
  Layout.setFormats(formats);
  double y = 0;
  double width = 0;
  Layout.beginLayout();
  // createLine yields an invalid line once the text is used up. The width must be set before the
  // height and natural width are read, because it decides what the line holds.
  for (QTextLine line = Layout.createLine(); line.isValid(); line = Layout.createLine()) {
    line.setLineWidth(MaxWidth);
    line.setPosition(QPointF(0, y));
    y += line.height();
    width = std::max(width, line.naturalTextWidth());
  }
  Layout.endLayout();
  return {width, y};
}

// Lines are half-open vertically, so a point on the border of two lines belongs to the lower one.
std::string TTextLinks::GetLinkByPoint(const QTextLayout& Layout, QPointF Point) const {
  for (int i = 0; i < Layout.lineCount(); ++i) {
    const QTextLine line = Layout.lineAt(i);
    if (Point.y() < line.y() || Point.y() >= line.y() + line.height()) continue;
    // Past the end of a line's text is no place on it.
    if (Point.x() < 0 || Point.x() > line.x() + line.naturalTextWidth()) return {};
    // The character under the pointer, so that the one right after a link is no part of it.
    const int at = line.xToCursor(Point.x(), QTextLine::CursorOnCharacter);
    for (const TLink& link : Links)
      if (link.StartPos <= at && at < link.EndPos) return link.Link;
    return {};
  }
  return {};
}

}  // namespace norvex::ui
