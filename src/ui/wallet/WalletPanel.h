// What the drawer's panels share: the closed bar, whose close button asks OnClose, over the
// panel's controlled scroll box with the panel's body in it.
#pragma once

#include <functional>

#include "ui/base/BaseFrame.h"

class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

class TClosedBarFrame;
class TToolButton;

class TWalletPanel : public TBaseFrame {
 public:
  std::function<void()> OnClose;

  QScrollArea* VertScrollBox;
  TClosedBarFrame* ClosedBar;
  TToolButton* BackButton;  // the bar's close button

 protected:
  explicit TWalletPanel(QWidget* Parent);

  QWidget* Main;  // "MainRectangle", the scroll box's body
  QVBoxLayout* Column;
};

}  // namespace norvex::ui
