// Small building blocks of the node screens.
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>

namespace norvex::ui {

// A label with the given objectName and text that wraps instead of clipping.
QLabel* NamedLabel(QWidget* Parent, const char* Name, const std::string& Text = {});

// A pressable rectangle sized by its contents: a click, Enter or Space runs OnClick.
class TPressRow : public QWidget {
 public:
  TPressRow(QWidget* Parent, const char* Name);
  std::function<void()> OnClick;
  // What a press starts (the ripple or colour feedback); kept for tests and the touch layer.
  std::function<void()> OnPress;
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  bool FPressed = false;
};

// Gives every button of Form at least the smallest hit area.
void EnsureNodeHitAreas(QWidget* Form);

// Sets a label's text from the text table.
void SetText(QLabel* Label, int TextId);

}  // namespace norvex::ui
