// The base of the scrolling screens: a press that lands on the screen's list while it is still
// gliding only stops the glide; it presses nothing under the pointer, and a control held since
// before the glide lets go without a click.
#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace norvex::ui {

// The Back key of the screens: Escape on the desktop.
inline constexpr int kKeyBack = Qt::Key_Escape;

class TBaseForm : public QWidget {
 public:
  explicit TBaseForm(QWidget* Parent = nullptr);

  void SetControlledScrollBox(QAbstractScrollArea* Box) { FControlledScrollBox = Box; }
  // The box in view; a screen with pages answers the current page's.
  virtual QAbstractScrollArea* GetControlledScrollBox() const { return FControlledScrollBox; }

 private:
  QAbstractScrollArea* FControlledScrollBox = nullptr;
};

}  // namespace norvex::ui
