// What the popup and the picker share: a dimmed cover of the form with one panel on it that
// holds the shown control. A release outside the panel closes it, like the Back key.
#pragma once

#include <QRect>

#include "ui/frames/OverlayFrame.h"

namespace norvex::ui {

class TDimmedPanelFrame : public TOverlayFrame {
 public:
  // Fades out and leaves the form; the control stays in the panel. Nothing when not on a form.
  void Hide();

  QWidget* Rectangle1() const { return FPanel; }  // the panel
  QWidget* Rectangle2() const { return FDim; }    // the dimming
  QRect PanelRect() const { return FPanel->geometry(); }

 protected:
  // PanelSurface: the style surface of the panel ("light", "popup").
  TDimmedPanelFrame(QWidget* Owner, const char* PanelSurface);

  // Places the panel at Panel, moved (not resized) inside the frame less EdgeMargin: right
  // first, then left; then down, then up.
  void PlacePanel(const QRect& Panel, int EdgeMargin);

  void BackKey() override { Hide(); }
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

  QWidget* FDim;
  QWidget* FPanel;
};

}  // namespace norvex::ui
