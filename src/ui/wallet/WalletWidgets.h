// Small pieces the wallet and home screens build from: named labels and buttons with captions
// from the text table, and the two frames the shared frame library will provide (a bottom drawer
// and a horizontal slider). The latter are thin local stand-ins until that library lands.
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace norvex::ui {

// A push button sized by the layout it holds (a plain one sizes by its own caption).
class TLayoutButton : public QPushButton {
 public:
  explicit TLayoutButton(QWidget* Parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int Width) const override;
};

// Every button under Root gets at least the smallest hit area.
void EnsureWalletHitAreas(QWidget* Root);
// Long unbroken texts (hashes, addresses) may wrap anywhere.
QString Breakable(const std::string& Text);

QString Text(int32_t Id);
QString Qs(const std::string& Text);
std::string Ss(const QString& Text);

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption = {});
// A flat button whose caption is a named label inside it, so both names exist.
QPushButton* NewButton(QWidget* Parent, const char* Name, const char* LabelName,
                       const QString& Caption, QLabel** Label = nullptr);
QWidget* NewBox(QWidget* Parent, const char* Name, bool Vertical);
QVBoxLayout* VBox(QWidget* Widget);
QHBoxLayout* HBox(QWidget* Widget);
void SetSurface(QWidget* Widget, const char* Surface);

// Local stand-in: a drawer that rises from the bottom over its form.
class TBottomDrawer : public QWidget {
 public:
  explicit TBottomDrawer(QWidget* Form);
  void SetPanel(QWidget* Panel);
  QWidget* Panel() const { return FPanel; }
  void ShowMaster();
  void HideMaster();
  bool IsShown() const { return isVisible(); }
  // Runs after every close, whatever the path.
  std::function<void()> OnHidden;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Place();
  QWidget* FForm;
  QWidget* FPanel = nullptr;
};

// Local stand-in: a horizontal row of controls that scrolls sideways.
class TSliderStandIn : public QScrollArea {
 public:
  // Columns > 0: the controls wrap into rows of that many, all in view.
  TSliderStandIn(QWidget* Parent, const char* Name, int Columns = 0);
  void AddControl(QWidget* Control);
  void RemoveControl(QWidget* Control);
  void Clear();
  // The controls in the row, left to right.
  std::vector<QWidget*> Controls() const;
  QWidget* Content() const { return FContent; }
  void Lock(bool Value) { FLocked = Value; }
  void Leave() {}

 private:
  void Fit();
  void Relayout();
  QWidget* FContent;
  QGridLayout* FGrid;
  std::vector<QWidget*> FControls;
  int FColumns;
  bool FLocked = false;
};

}  // namespace norvex::ui
