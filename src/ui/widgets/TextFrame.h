// A self-sizing text whose anchors are links (agreements, terms, hints): its height follows
// the wrapped text; a click on a link hands the link to LinkProc.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/util/TextLinks.h"

namespace norvex::ui {

class TLinkLabel;

class TTextFrame : public QWidget {
 public:
  explicit TTextFrame(QWidget* Parent = nullptr);

  // The links take LinksColor (the callers pass the link colour of the style).
  void SetLinkText(const std::string& LinkText, const QColor& LinksColor);
  // Makes a range of the shown text a link.
  void AddLink(int StartPos, int EndPos, const std::string& Link, const QColor& Color);
  void SetLinkProc(std::function<void(const std::string&)> Proc);

  TLinkLabel& Label1() { return *FLabel; }
  const TTextLinks& TextLinks() const;

 private:
  TLinkLabel* FLabel;
  std::function<void(const std::string&)> FLinkProc;
};

}  // namespace norvex::ui
