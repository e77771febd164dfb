/*
 * Builds a dimming layer and, above it, a panel, and gives derived frames the placing, closing and
 * mouse handling around them. The dimming lets the mouse through, so presses on it arrive at the
 * frame, which compares the release point with the panel's rectangle.
 */
#include "ui/frames/DimmedPanelFrame.h"

#include <QMouseEvent>

#include "ui/style/Style.h"

namespace norvex::ui {

TDimmedPanelFrame::TDimmedPanelFrame(QWidget* Owner, const char* PanelSurface)
    : TOverlayFrame(Owner) {
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle2");
  FDim->setAttribute(Qt::WA_StyledBackground);
  FDim->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FPanel = new QWidget(this);
  FPanel->setObjectName("Rectangle1");
  FPanel->setAttribute(Qt::WA_StyledBackground);
  Style::set(FPanel, "surface", PanelSurface);
}

// With a frame 300 wide and a margin of 10, the right limit is 289, so a panel 100 wide at x 250
// ends up at x 190.
void TDimmedPanelFrame::PlacePanel(const QRect& Panel, int EdgeMargin) {
  const QRect v = rect().adjusted(EdgeMargin, EdgeMargin, -EdgeMargin, -EdgeMargin);
  QRect r = Panel;
  if (v.left() - r.left() > 0) r.moveLeft(v.left());
  if (r.right() - v.right() > 0) r.moveRight(v.right());
  if (v.top() - r.top() > 0) r.moveTop(v.top());
  if (r.bottom() - v.bottom() > 0) r.moveBottom(v.bottom());
  FPanel->setGeometry(r);
}

void TDimmedPanelFrame::Hide() {
  // A second Back key or release during the fade ends here, so the fade is not started twice.
  if (!IsOnForm() || IsFadingOut()) return;
  FOnFormResize = {};
  if (QWidget* form = Form(); form && form->focusWidget()) form->focusWidget()->clearFocus();
  FadeOut([this] { Detach(); });
}

void TDimmedPanelFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TDimmedPanelFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (!FPanel->geometry().contains(Event->position().toPoint())) Hide();
}

}  // namespace norvex::ui
