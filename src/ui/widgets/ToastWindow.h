// A short note in a pill at the bottom of the current form that fades in, stays four seconds
// and fades out; a click fades it out at once. It never takes the focus.
#pragma once

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <string>

class QGraphicsOpacityEffect;
class QLabel;

namespace norvex::ui {

class TToastForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor fillColor READ FillColor WRITE SetFillColor)

 public:
  static constexpr int kFadeMs = 500;
  static constexpr int kShownMs = 4000;
  static constexpr int kBottomGap = 20;  // between the pill and the form's bottom
  static constexpr int kPadWidth = 30;   // pill width over the text's
  static constexpr int kPadHeight = 20;  // pill height over the text's
  static constexpr int kTextLeft = 14;
  static constexpr int kTextTop = 10;

  TToastForm();

  // Shows Text over Form (the active window when null, else the screen's work area); a toast
  // already showing starts over with the new text.
  void ShowToast(const std::string& Text, QWidget* Form = nullptr);
  // Starts the fade-out unless it runs already.
  void FadeOut();

  double Opacity() const;
  bool FadingOut() const { return FFadingOut; }
  QLabel& Text1() { return *FText; }
  QColor FillColor() const { return FFillColor; }
  void SetFillColor(const QColor& Color);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void OnFadeFinished();

  QLabel* FText;
  QGraphicsOpacityEffect* FOpacity;
  QVariantAnimation FFade;
  // A paused-time animation would not follow a stepped animation clock.
  QVariantAnimation FTimer;
  QColor FFillColor;
  bool FFadingOut = false;
  bool FFadedOut = false;
};

// Shows Text in the process's one toast window, creating it on first use.
TToastForm& ShowToastWindow(const std::string& Text, QWidget* Form = nullptr);
// The toast window when there is one.
TToastForm* ToastWindow();

}  // namespace norvex::ui
