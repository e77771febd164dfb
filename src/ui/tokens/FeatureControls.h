// Pieces the token, payment and contract screens share: a captioned button, labels, number and
// date forms in the user's locale, whole-number reading and the token pictures.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <optional>
#include <string>

#include "lib/UnixTime.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QKeyEvent;
class QVBoxLayout;

namespace norvex::ui {

class TBaseForm;
class TNavigationBarFrame;
class TScrollViewFrame;

// A button whose caption is a wrapping label of its own (the Part's "...Label" component), so a
// long translation takes a second line instead of being cut.
class TCaptionButton : public QPushButton {
 public:
  TCaptionButton(const char* Name, const char* CaptionName, QWidget* Parent);
  QLabel* Caption() const { return FCaption; }
  void SetCaption(const std::string& Text);
  // As wide as the caption plus Extra, never under the hit-area minimum.
  void FitToCaption(int Extra);

  static constexpr int kMinHeight = 44;

 private:
  QLabel* FCaption;
};

QLabel* MakeLabel(QWidget* Parent, const char* Name, bool Wrap = true);
QLineEdit* MakeEdit(QWidget* Parent, const char* Name);
std::string EditText(const QLineEdit* Edit);

// "$ 0.00########" in the user's locale: two to ten fraction digits, no grouping.
std::string FormatPrice(long double Price);
// "#,##0": whole, grouped in the user's locale.
std::string FormatSupply(long double Supply);
// The locale's short date and time of a local TDateTime.
std::string FormatDateTimeLocal(TDateTime Value);
// A whole number with blanks around allowed; nullopt for anything else or out of range.
std::optional<int64_t> ParseWhole(const std::string& Text);

inline constexpr const char* kDefaultEmblem = "wallet_emblem_HVN";
// The symbol's picture ("wallet_emblem_" + Symbol), else the default emblem.
QPixmap SymbolPicture(const std::string& Symbol, int Side);

// The scrolling body of a screen: a page-coloured box under the bar with a column inside.
struct TScreenBody {
  QScrollArea* Box = nullptr;
  QWidget* Content = nullptr;
  QVBoxLayout* Column = nullptr;
};
TScreenBody MakeScreenBody(QWidget* Form, QVBoxLayout* FormLayout, const char* BoxName);

inline QString Q(const std::string& Text) {
  return QString::fromStdString(Text);
}
bool IsEnter(const QKeyEvent* Event);
// A page-coloured form with a column layout and no margins.
QVBoxLayout* MakeFormLayout(QWidget* Form, const char* Name);
TNavigationBarFrame* MakeBar(QWidget* Form, QVBoxLayout* Layout, const char* Name, bool Back);
// A card-coloured block.
QWidget* MakeCard(QWidget* Parent, const char* Name);

// The list screens' head: a title and a line of text under it.
void MakeListHead(QWidget* Form, QVBoxLayout* Layout, int TitleText, int InfoText);
// The start button over the cancel button at the foot of a screen.
struct TStartButtons {
  TCaptionButton* Start = nullptr;
  TCaptionButton* Cancel = nullptr;
};
TStartButtons MakeStartButtons(QWidget* Form, QVBoxLayout* Layout, int StartText);
// A list screen: its bar without a back button, the head, a scroll view of rows that the form's
// scrolling follows, and the start button over a cancel button that leaves the screen.
struct TListScreen {
  TScrollViewFrame* ScrollView = nullptr;
  TCaptionButton* Start = nullptr;
};
TListScreen MakeListScreen(TBaseForm* Form, const char* Name, const char* BarName, int TitleText,
                           int InfoText, int StartText);
// A list row's rounded corners by its place in the list; the last row has no separator (Line
// may be null).
void SetRowPlace(QWidget* Background, QWidget* Line, bool First, bool Last);

// Shows the form's own check failure (text id) in a message box.
void ShowNotValid(QWidget* FocusTo);

}  // namespace norvex::ui
