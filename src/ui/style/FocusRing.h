// The keyboard focus ring: 2 px in the focus colour, 2 px outside the focused control, shown
// only while the focus came from the keyboard (Tab, Backtab, a shortcut), never after a click.
// The ring is painted over the control rather than drawn by the stylesheet, so no control's own
// border rules can hide it.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace norvex::ui {

class TFocusRing : public QObject {
 public:
  // Watches the whole application; later calls do nothing.
  static void Install();
  // The control the ring is around now, or null when none is shown.
  static QWidget* Target();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Show(QWidget* Target);
  void Hide();
  void Place();

  QPointer<QWidget> FTarget;
  QPointer<QWidget> FRing;
};

}  // namespace norvex::ui
