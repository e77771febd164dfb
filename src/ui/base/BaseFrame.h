// The base of the scrolling frames, with the same press rule as TBaseForm for the frame's box.
#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace norvex::ui {

class TBaseFrame : public QWidget {
 public:
  explicit TBaseFrame(QWidget* Parent = nullptr);

  void SetControlledScrollBox(QAbstractScrollArea* Box) { FControlledScrollBox = Box; }
  virtual QAbstractScrollArea* GetControlledScrollBox() const { return FControlledScrollBox; }

 private:
  QAbstractScrollArea* FControlledScrollBox = nullptr;
};

}  // namespace norvex::ui
