// An information window whose text may carry links: a click on a link hands it to the caller
// and leaves the window open; OK closes and frees it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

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
  static constexpr int kExtraHeight = 140;  // over the text: its top margin and the OK row
  static constexpr int kButtonRowHeight = 50;

  explicit TMessageForm(QWidget* Parent = nullptr);

  // Lays the text out, sizes the window to it and opens it window-modal; returns at once.
  void ShowMessage(const std::string& Text, TLinkProc LinkProc);
  // The wrapping width for a screen ScreenWidth wide.
  static int MaxTextWidth(int ScreenWidth);

  TLinkLabel& Text1() { return *FText; }
  QPushButton& Button1() { return *FButton; }

 private:
  TLinkLabel* FText;
  QPushButton* FButton;
  TLinkProc FLinkProc;
};

// Opens a new message window (it frees itself when closed) and returns it.
TMessageForm* ShowLinkMessage(const std::string& Text, TLinkProc LinkProc,
                              QWidget* Parent = nullptr);

}  // namespace norvex::ui
