/*
 * Wraps a link label in a zero-margin layout and passes its clicks on to FLinkProc. The label
 * holds the text and its links; this frame keeps no copy.
 */
#include "ui/widgets/TextFrame.h"

#include <QVBoxLayout>

#include "ui/widgets/LinkLabel.h"

namespace norvex::ui {

TTextFrame::TTextFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("TextFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FLabel = new TLinkLabel(this);
  FLabel->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(FLabel);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  FLabel->SetLinkProc([this](const std::string& Link) {
    if (FLinkProc && !Link.empty()) FLinkProc(Link);
  });
}

void TTextFrame::SetLinkText(const std::string& LinkText, const QColor& LinksColor) {
  FLabel->SetTextLinks(TTextLinks::Create(LinkText + " ", LinksColor));
  updateGeometry();
}

// SetLinkText replaces the whole text and its links, so ranges must be added after it. The label
// exposes its links read-only, hence the copy, the append and the hand-back, which also triggers a
// new layout.
void TTextFrame::AddLink(int StartPos, int EndPos, const std::string& Link, const QColor& Color) {
  TTextLinks links = FLabel->TextLinks();
  links.Links.push_back({StartPos, EndPos, {}, Link, Color});
  FLabel->SetTextLinks(std::move(links));
}

void TTextFrame::SetLinkProc(std::function<void(const std::string&)> Proc) {
  FLinkProc = std::move(Proc);
}

const TTextLinks& TTextFrame::TextLinks() const {
  return FLabel->TextLinks();
}

}  // namespace norvex::ui
