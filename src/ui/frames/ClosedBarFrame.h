// A header bar with a title and a close button; the screen sets the title and handles the close.
#pragma once

#include <QWidget>

class QLabel;

namespace norvex::ui {

class TToolButton;

class TClosedBarFrame : public QWidget {
 public:
  explicit TClosedBarFrame(QWidget* Parent = nullptr);

  QLabel* ActionNameLabel() const { return FLabel; }
  TToolButton* BackButton() const { return FClose; }

  static constexpr int kWidth = 346;
  static constexpr int kHeight = 40;
  static constexpr int kCloseSize = 40;  // the hit area
  static constexpr int kCloseLeft = 4;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QLabel* FLabel;
  TToolButton* FClose;
};

}  // namespace norvex::ui
