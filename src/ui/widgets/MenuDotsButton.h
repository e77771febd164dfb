// The actions button of a screen's header: three dots drawn in the text colour, large enough to
// read and to hit (a "⋮" glyph in the body font is a hairline).
#pragma once

#include <QPushButton>

namespace norvex::ui {

class TMenuDotsButton : public QPushButton {
 public:
  explicit TMenuDotsButton(QWidget* Parent = nullptr);

  static constexpr int kSide = 40;  // the hit area
  static constexpr double kDotRadius = 2;
  static constexpr double kDotStep = 7;  // centre to centre

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

}  // namespace norvex::ui
