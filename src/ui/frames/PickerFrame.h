// The light sibling of the popup: a white panel next to or centred on its target that stays
// open when the window changes size.
#pragma once

#include <QRect>

#include "ui/frames/OverlayFrame.h"

namespace norvex::ui {

class TPickerFrame : public TOverlayFrame {
 public:
  enum class TTargetPosition { Leading, Center, Trailing, Inside };

  explicit TPickerFrame(QWidget* Owner = nullptr);

  // Shows Control (replacing what the panel held) next to or on Target, on Target's form.
  void Popup(QWidget* Control, QWidget* Target, TTargetPosition Position);
  void Hide();

  QWidget* Rectangle1() const { return FPanel; }
  QWidget* Rectangle2() const { return FDim; }
  QRect PanelRect() const;

  static constexpr int kEdgeMargin = 2;
  static constexpr int kBorder = 1;

 protected:
  void BackKey() override { Hide(); }
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  QWidget* FDim;
  QWidget* FPanel;
};

}  // namespace norvex::ui
