// Small pieces the wallet and home screens build from: named labels and buttons with captions
// from the text table.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QWidget>
#include <string>

class QLabel;
class QScrollArea;
class QHBoxLayout;
class QLayout;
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
// A selectable label holding Breakable text copies its selection without the breaks.
void CopyWithoutBreaks(QLabel* Label);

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

class TClosedBarFrame;

// A coin's or token's picture, drawn from the image registry at whatever size and pixel ratio it
// is painted; a square of the size token Side, centred in the widget.
class TSymbolPicture : public QWidget {
 public:
  TSymbolPicture(QWidget* Parent, const char* Name, const char* Side);
  // The named picture, else Fallback.
  void SetPicture(const std::string& Name, const std::string& Fallback);
  // The name of the picture drawn (Fallback when Name had none).
  const std::string& PictureName() const { return FName; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QIcon FIcon;
  std::string FName;
  int FSide;
};

// The touch ripple of a tile: a press on Control grows a ripple of the colour token Selected on
// Target (Control itself when null) from the pressed point, from the colour token Start (the
// shared ripple start when null); it fades when the pointer is let go or leaves.
void AddPressRipple(QWidget* Control, const char* Selected, QWidget* Target = nullptr,
                    const char* Start = nullptr);

// Puts Widget and what it holds under the family's part of the stylesheet.
void SetWalletFamily(QWidget* Widget);
// The scroll box every wallet screen and panel scrolls its body in, in the family; the caller
// makes it its controlled one.
QScrollArea* NewScrollBox(QWidget* Parent);
// Keeps a screen's content off the window's sides by the screen side margin.
void SetScreenSides(QLayout* Layout);
// Keeps a card's content off its rounded edges by the card padding.
void SetCardPadding(QLayout* Layout);

}  // namespace norvex::ui
