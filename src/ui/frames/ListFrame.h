// A titled list of strings that highlights the current row and reports a choice: the content of
// the network picker. Arrows move the current row, Enter chooses it.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace norvex::ui {
class TTouchAnimation;
}

namespace norvex::ui {

class TListFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor highlightColor READ HighlightColor WRITE SetHighlightColor)

 public:
  using TChange = std::function<void(TListFrame*)>;

  explicit TListFrame(QWidget* Parent = nullptr);

  void SetContent(const std::string& Title, const std::vector<std::string>& Items);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Index);
  void SetOnChange(TChange Change) { FOnChange = std::move(Change); }
  const TChange& OnChange() const { return FOnChange; }

  QColor HighlightColor() const { return FHighlight; }
  void SetHighlightColor(const QColor& Color);

  QListWidget* ListBox1() const { return FList; }
  QLabel* Label1() const { return FTitle; }
  QWidget* Line1() const { return FLine; }
  // The press feedback of the rows (each row is a widget the ripple is painted in).
  TTouchAnimation& Ani() const { return *FAni; }
  QWidget* Row(int Index) const;

  static constexpr int kItemHeight = 40;
  static constexpr int kTitleHeight = 50;
  static constexpr int kLineHeight = 1;
  static constexpr int kListMargin = 20;  // above and below the list

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Choose();

  QListWidget* FList;
  QLabel* FTitle;
  QWidget* FLine;
  TTouchAnimation* FAni;
  TChange FOnChange;
  int FItemIndex = -1;
  int FPressedRow = -1;
  QColor FHighlight;
};

}  // namespace norvex::ui
