// A short note in a pill at the bottom of the current form that fades in, stays four seconds
// and fades out; a click fades it out at once. It never takes the focus.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <string>

namespace norvex::ui {

// The toast's text, painted at the toast's opacity (a graphics effect would leave the toast
// out of rendered pictures of its form).
class TToastText : public QLabel {
 public:
  TToastText(QWidget* Parent, const double& Opacity) : QLabel(Parent), FOpacity(Opacity) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const double& FOpacity;
};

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

  double Opacity() const { return FOpacityValue; }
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

  void SetOpacity(double Value);

  double FOpacityValue = 0;
  TToastText* FText;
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
