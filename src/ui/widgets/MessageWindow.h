// The program's one message card: a light card with the text (whose links go to the caller and
// leave the card open), an optional input line and OK, optionally Cancel. Every notice, question
// and error of the program is one of these; OK or Cancel closes and frees it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QWidget;

namespace norvex::ui {

class TLinkLabel;

using TLinkProc = std::function<void(const std::string&)>;

class TMessageForm : public QDialog {
 public:
  static constexpr int kScreenMargin = 120;  // the text is at most the screen width less this
  static constexpr int kMaxTextWidth = 450;
  static constexpr int kTextLeft = 50;
  static constexpr int kTextTop = 30;
  static constexpr int kTextRight = 20;
  static constexpr int kExtraHeight = 150;  // over the text: its top margin and the OK row
  static constexpr int kButtonRowHeight = 60;

  explicit TMessageForm(QWidget* Parent = nullptr);

  // Lays the text out, sizes the window to it and opens it window-modal; returns at once.
  void ShowMessage(const std::string& Text, TLinkProc LinkProc);
  // Before ShowMessage: a Cancel button beside OK (Escape and closing the window answer it).
  void AddCancel(const QString& Caption);
  // Before ShowMessage: one input line under the text; Masked hides what is typed.
  QLineEdit& AddInput(bool Masked);
  // The kind of the notice (information, warning, error): its mark's colour.
  void SetKind(const char* Kind);
  // Called once when the card closes: true for OK, false for Cancel or a close.
  std::function<void(bool)> OnAnswer;
  // The wrapping width for a screen ScreenWidth wide.
  static int MaxTextWidth(int ScreenWidth);

  TLinkLabel& Text1() { return *FText; }
  QPushButton& Button1() { return *FButton; }
  QPushButton* Button2() { return FCancel; }
  QLineEdit* Edit1() { return FEdit; }

 private:
  TLinkLabel* FText;
  QPushButton* FButton;
  QPushButton* FCancel = nullptr;
  QLineEdit* FEdit = nullptr;
  QWidget* FMark;
  TLinkProc FLinkProc;
  bool FAnswered = false;
};

// Opens a new message window (it frees itself when closed) and returns it.
TMessageForm* ShowLinkMessage(const std::string& Text, TLinkProc LinkProc,
                              QWidget* Parent = nullptr);

}  // namespace norvex::ui
