// Steers the real desktop program from inside its process: finds widgets by objectName in the
// shown windows, clicks and types with QTest, waits with bounded polls and keeps full-screen
// pictures. A failed expectation throws TStepFailed.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

class QImage;
class QWidget;

namespace norvex::test {

class TStepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDesktopDriver {
 public:
  explicit TDesktopDriver(std::string ArtifactsDir);

  // Runs the event loop until Ready holds; false after Limit.
  static bool WaitFor(const std::function<bool()>& Ready, std::chrono::milliseconds Limit);
  // The visible widget with this objectName in any shown window (the last created when several).
  // Click takes "@text" for the button showing that text.
  static QWidget* Find(const std::string& Name);
  static QWidget* FindText(const std::string& Text);
  QWidget& Expect(const std::string& Name, std::chrono::milliseconds Limit);
  void Click(const std::string& Name, std::chrono::milliseconds Limit = std::chrono::seconds(20));
  void Type(const std::string& Name, const std::string& Text);

  // Whether a visible label or button inside Outer shows a text holding Part.
  static bool TextInside(QWidget& Outer, const std::string& Part);
  // A window manager activates the first window; the bare virtual display has none.
  static void ActivateFirstWindow();
  // Presses OK on a shown message window whose text holds Part; false when none is shown.
  static bool Dismiss(const std::string& Part);
  // Every shown message window's text, joined by " | ": message boxes and any other dialog
  // but the file dialog.
  static std::string Messages();
  // The text of every toast on screen, joined by " | ".
  static std::string Toasts();
  // Whether the screen in front offers a way back: a back button, a close control, the main
  // tab bar, or it is the home screen.
  static bool HasWayBack();

  // The whole screen, kept as <artifacts>/<name>.png.
  QImage Shot(const std::string& Name);
  // The visible widgets as "class objectName [text]" lines, for a failure report.
  static std::string VisibleTree();

  const std::string& Artifacts() const { return FArtifacts; }

 private:
  std::string FArtifacts;
};

}  // namespace norvex::test
