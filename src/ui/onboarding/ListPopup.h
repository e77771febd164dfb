// LOCAL SEAM until the shared picker and list frames land in main: a titled list laid over the
// whole screen; a choice closes it and reports the row. Back (Esc) closes it without a choice.
// Replace with the shared classes when they are there.
#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;

namespace norvex::ui::onboarding {

class TListPopup : public QFrame {
 public:
  TListPopup(QWidget* Host, const char* Name, int Width);
  void SetContent(const QString& Title, const QStringList& Items);
  // Shows the list over the host with Selected marked (-1: none).
  void Popup(int Selected);
  void Close();
  QListWidget* List() const { return FList; }
  std::function<void(int)> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  QFrame* FCard;
  QLabel* FTitle;
  QListWidget* FList;
};

}  // namespace norvex::ui::onboarding
