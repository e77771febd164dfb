// Pieces the swap screens share: the family's look, headings by width, gate icons in a box,
// captioned buttons and list stacking.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace norvex::ui {
class TCaptionButton;
class TClosedBarFrame;
}  // namespace norvex::ui

namespace norvex::ui::swap {

// Screens and the amount frame give the long heading from this width on.
inline constexpr int kLongHeadingWidth = 350;
// The detail frames opened from the history use a wider threshold.
inline constexpr int kLongHistoryHeadingWidth = 370;
// The side of a gate icon in a row or a combo.
inline constexpr int kIconSide = 28;

// A button whose face is a layout of labels (a gate combo, a list row): it is as large as that
// layout asks.
class TLayoutButton : public QPushButton {
 public:
  explicit TLayoutButton(QWidget* Parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// An address on one line, shortened in its middle when the line is too narrow; the full text
// stays in the tooltip and is what a copy takes.
class TAddressLabel : public QLabel {
 public:
  explicit TAddressLabel(QWidget* Parent = nullptr);
  void SetAddress(const std::string& Address);
  const QString& Address() const { return FAddress; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Fit();
  QString FAddress;
};

// Marks Root as a swap widget for the stylesheet's family section.
void MarkSwapFamily(QWidget* Root);

// "Buy VORU with crypto" from Threshold wide on, else "Buy VORU"; the sell forms likewise.
std::string OrderHeading(bool Buy, int Width, int Threshold = kLongHeadingWidth);

// The icon cropped to the square box, or the currency's default picture without one.
void ShowGateIcon(QLabel* IconBox, QLabel* DefaultImage, const QPixmap& Icon,
                  const std::string& Currency);

QLabel* Label(QWidget* Parent, const char* Name, const char* Tone = nullptr, bool Wrap = true);
TCaptionButton* PillButton(QWidget* Parent, const char* Name, const char* CaptionName,
                           const char* Variant = "primary");
TClosedBarFrame* ClosedBar(QWidget* Parent);

// Rows stacked from the top: the first rounds its top corners, the last its bottom ones, and
// every row but the last shows its separator.
struct TRowPlace {
  bool First = false;
  bool Last = false;
};
std::vector<TRowPlace> RowPlaces(std::size_t Count);

std::string Trimmed(const std::string& Text);

}  // namespace norvex::ui::swap
