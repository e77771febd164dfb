// The light sibling of the popup: a white panel next to or centred on its target that stays
// open when the window changes size.
#pragma once

#include "ui/frames/DimmedPanelFrame.h"

namespace norvex::ui {

class TPickerFrame : public TDimmedPanelFrame {
 public:
  enum class TTargetPosition { Leading, Center, Trailing, Inside };

  explicit TPickerFrame(QWidget* Owner = nullptr);

  // Shows Control (replacing what the panel held) next to or on Target, on Target's form.
  void Popup(QWidget* Control, QWidget* Target, TTargetPosition Position);

  static constexpr int kEdgeMargin = 2;
  static constexpr int kBorder = 1;
};

}  // namespace norvex::ui
