// Rows stacked top to bottom at their own heights. Inside a scroll box the stack keeps the range
// of rows that meet the visible part, and presses reach a row through the box: the row under a
// press gets a press, a release (a click when it lands inside), and when the list moves first,
// a release outside it, which ends its pressed look without a click.
#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace norvex::ui {

class TStackViewFrame : public QWidget {
 public:
  explicit TStackViewFrame(QWidget* Parent = nullptr);

  // Deletes every row.
  void Clear();
  void UpdateVisibleItems();
  // Box is the scroll box; Point is in its viewport's coordinates.
  void ControlMouseDown(QWidget* Box, Qt::MouseButton Button, QPoint Point);
  void ControlMouseUp(QWidget* Box, Qt::MouseButton Button, QPoint Point);
  void Leave();

  void SetScrollBox(QAbstractScrollArea* Box) { FScrollBox = Box; }
  // The box set, else the scroll area the stack lies in, else null.
  QAbstractScrollArea* ScrollBox() const;

  int FirstVisibleItem() const { return FFirstVisibleItem; }
  int LastVisibleItem() const { return FLastVisibleItem; }
  QWidget* ClickControl() const { return FClickControl; }
  std::vector<QWidget*> Rows() const;

  // Lays the rows out now (it also happens once after a batch of changes).
  void DoRealign();

  void SetPadding(int Left, int Top, int Right, int Bottom);

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void RequestRealign();
  QWidget* RowChildAt(QPoint StackPoint) const;

  QPointer<QAbstractScrollArea> FScrollBox;
  QPointer<QWidget> FClickControl;
  int FFirstVisibleItem = 0;
  int FLastVisibleItem = 0;
  QMargins FPadding;
  bool FRealigning = false;
  bool FRealignPosted = false;
};

}  // namespace norvex::ui
