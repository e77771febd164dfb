// Renders a screen the way a reviewer looks at it (346 wide, scale 1 and 2, each language) into
// <build>/shots/<family>/, and lints what a picture cannot show a test: texts cut or elided, a
// child hanging past the right edge, a button too small to hit, a named component missing; and
// the look: text under 4.5:1 contrast against the pixels behind it (3:1 from 18 px), a Qt class
// the stylesheet has no rule for, a control Tab reaches without a visible focus ring.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace norvex::ui::test {

// The text languages every screen is shown in; "es" and "sp" both name Spanish.
inline constexpr const char* kShotLanguages[] = {"en", "ru", "es", "tr"};
inline constexpr int kShotScales[] = {1, 2};
inline constexpr int kShotWidth = 346;
inline constexpr int kShotHeight = 720;
// The smallest hit area a button may have.
inline constexpr int kMinHit = 40;
// A label whose elision is intended (a name in a row) sets this dynamic property to true.
inline constexpr const char* kElidesProperty = "elides";

// Sets the text language for the guard's life; build the screen under it, since screens read
// their captions when they are made or shown.
class TShotLanguage {
 public:
  explicit TShotLanguage(const std::string& Code);
  ~TShotLanguage();
  TShotLanguage(const TShotLanguage&) = delete;
  TShotLanguage& operator=(const TShotLanguage&) = delete;

 private:
  int FSaved;
};

struct TShotResult {
  std::string Path;                   // the PNG written
  std::vector<std::string> Problems;  // "<objectName or class>: <what>", empty when clean
  std::vector<std::string> Look;      // the look's problems alone (also in Problems)
};

// Shows Widget at kShotWidth × Height (unless it already has a width of its own to keep: pass
// Width), lets layouts and posted events settle, renders it at the device pixel ratio Scale into
// shots/<Family>/<Screen>-<State>-<Lang>@<Scale>x.png and lints it. Lang also becomes the text
// language for the call.
TShotResult TakeShot(QWidget& Widget, const std::string& Family, const std::string& Screen,
                     const std::string& State, const std::string& Lang, int Scale,
                     const std::vector<std::string>& RequiredNames = {}, int Height = kShotHeight,
                     int Width = kShotWidth);

// The look's lint on a widget already laid out and its picture at Scale (it moves the focus).
std::vector<std::string> LintLook(QWidget& Root, const QImage& Image, int Scale);

// The lint alone, on a widget already laid out.
std::vector<std::string> LintShot(const QWidget& Root,
                                  const std::vector<std::string>& RequiredNames);

// Every language at every scale: Make builds the screen in its state under the language
// (TShotLanguage is already set); returns every problem, each prefixed with "<lang>@<n>x ".
std::vector<std::string> ShotAllLanguages(const std::function<std::unique_ptr<QWidget>()>& Make,
                                          const std::string& Family, const std::string& Screen,
                                          const std::string& State,
                                          const std::vector<std::string>& RequiredNames = {},
                                          int Height = kShotHeight, int Width = kShotWidth);

}  // namespace norvex::ui::test
