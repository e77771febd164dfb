// A vertical scroll box with a stack of rows inside, wired together: screens add their rows to
// Content, call Clear before a refill and leave the rest to the frame.
#pragma once

#include "ui/base/BaseFrame.h"

class QScrollArea;

namespace norvex::ui {

class TStackViewFrame;

class TScrollViewFrame : public TBaseFrame {
 public:
  explicit TScrollViewFrame(QWidget* Parent = nullptr);

  QScrollArea* ScrollBox() const { return FScrollBox; }
  TStackViewFrame* Content() const { return FContent; }

  static constexpr int kContentBottomPadding = 20;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QScrollArea* FScrollBox;
  TStackViewFrame* FContent;
};

}  // namespace norvex::ui
