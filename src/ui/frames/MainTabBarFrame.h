// The bottom bar of the main sections: four tabs and the logo between them. Tabs react on
// press, the logo on click; each goes to its section through IUI.
#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace norvex::ui {

class TIconPanel;

class TMainTabBarFrame : public QWidget {
 public:
  explicit TMainTabBarFrame(QWidget* Parent = nullptr);

  // The tab's label and icon turn white; the others keep their colour.
  void SetActiveTab(int TabIndex);

  QWidget* BottomLayout() const { return FBottom; }
  QWidget* PagesLayout() const { return FPages; }
  // In order: FirstBottomLayout, SecondBottomLayout, BottomLogo, ThirdBottomLayout,
  // FourthBottomLayout.
  const std::array<QWidget*, 5>& Cells() const { return FCells; }
  const std::array<QLabel*, 4>& TabLabels() const { return FLabels; }
  std::array<QWidget*, 4> TabPaths() const;
  bool IsTabActive(int TabIndex) const;

  static constexpr int kWidth = 346;
  static constexpr int kHeight = 70;
  static constexpr int kPagesHeight = 62;
  static constexpr int kPadding = 10;
  static constexpr double kCellShare = 0.174;  // each of the five cells' share of the width
  static constexpr int kLabelFontPx = 11;
  static constexpr int kLabelMinFontPx = 9;  // a label wider than its cell shrinks to this

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void PagesLayoutResized();
  void FitLabel(QLabel* Label);
  void TabPressed(int Cell);

  QWidget* FBottom;
  QWidget* FPages;
  QWidget* FLogo;
  std::array<QWidget*, 5> FCells{};
  std::array<QLabel*, 4> FLabels{};
  std::array<TIconPanel*, 4> FPaths{};
  std::array<bool, 4> FActive{};
};

}  // namespace norvex::ui
