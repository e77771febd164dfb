// The swap service's introduction, shown the first time an account uses it.
#pragma once

#include "ui/base/BaseForm.h"

namespace norvex::ui {
class TCaptionButton;
}

namespace norvex::ui::swap {

class TJOVSwapNavigationBarFrame;

class TJOVSwapMainForm : public TBaseForm {
 public:
  explicit TJOVSwapMainForm(QWidget* Parent = nullptr);
  TCaptionButton* Start() const { return FStart; }
  TCaptionButton* Cancel() const { return FCancel; }

 protected:
  void hideEvent(QHideEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TJOVSwapNavigationBarFrame* FBar;
  TCaptionButton *FStart, *FCancel;
};

}  // namespace norvex::ui::swap
