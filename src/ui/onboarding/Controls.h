// The small controls the onboarding screens are made of: captioned buttons whose captions wrap,
// labels from the text table, password and PIN fields.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <string>

class QScrollArea;

namespace norvex::ui {
class TArcFrame;
class TBaseForm;
class TTouchAnimation;
}  // namespace norvex::ui

namespace norvex::ui::onboarding {

inline constexpr int kButtonHeight = 44;
inline constexpr int kHitMin = 40;
inline constexpr int kPasswordMaxLength = 32;
inline constexpr int kPinMaxLength = 8;
// The screens' side margin, as on the home screen.
inline constexpr int kScreenSide = 20;

// A back button above Form's page (made by MakeFormPage) that runs Go: the screens of the
// sign-in path go to a fixed screen, not to whatever the history holds.
void AddBackButton(TBaseForm* Form, std::function<void()> Go);

// A page that scrolls vertically, its content a column with the screens' margins.
QScrollArea* MakeScrollPage(QWidget* Parent, const char* Name, QWidget** Content);
// A form of the family whose whole client is such a page, scrolled under the keyboard.
QScrollArea* MakeFormPage(TBaseForm* Form, const char* FormName, QWidget** Content);

QString Tx(int TextId);

// A wrapped label with a component name and, when TextId is not 0, its text.
QLabel* MakeLabel(QWidget* Parent, const char* Name, int TextId = 0, const char* Type = "body");

// A button whose caption is a child label of its own name, wrapping to a second line when the
// language needs it; the button grows with it.
class TCaptionButton : public QPushButton {
 public:
  TCaptionButton(QWidget* Parent, const char* Name, const char* CaptionName, int TextId,
                 const char* Variant = "primary");
  QLabel* Caption() const { return FCaption; }
  void SetCaption(const QString& Text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;

 private:
  QLabel* FCaption;
};

// The busy ring at the end of Button's caption, hidden until the form waits.
TArcFrame* AddBusyArc(QPushButton* Button);
void ShowBusyArc(TArcFrame* Arc, bool Busy);

// The press ripple of a button or card: it grows from the pointer while held and fades on release.
TTouchAnimation* AddPressRipple(QWidget* Control);
// The ripple on each of Form's named controls.
void AddPressRipples(QWidget* Form, std::initializer_list<const char*> Names);

// The eye beside a password: shows or hides what was typed.
class TRevealButton : public QAbstractButton {
 public:
  explicit TRevealButton(QLineEdit* Edit, const char* Name);
  QSize sizeHint() const override { return {kHitMin, kHitMin}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A masked field of at most 32 characters with the eye inside it.
QLineEdit* MakePasswordEdit(QWidget* Parent, const char* Name, const char* RevealName = nullptr);
// A masked field that takes digits only, at most 8.
QLineEdit* MakePinEdit(QWidget* Parent, const char* Name);
// Empties a secret field for good: masked again, and with no undo step that would bring the text
// back (clear() keeps one).
void ForgetSecret(QLineEdit* Edit);

}  // namespace norvex::ui::onboarding
