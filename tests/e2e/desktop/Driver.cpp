/*
 * Finds, clicks and reads the widgets of the running program through Qt's own widget tree, so
 * everything here belongs on the GUI thread. Each lookup walks the visible top-level windows
 * afresh and caches nothing, since screens come and go between steps. Waiting goes through one
 * poll that keeps the event loop turning; without it the program under test could not react. Name
 * lookups feed the clicks and typing, which throw when a widget does not appear in time, while the
 * message and toast readers only report what is shown at that moment.
 */
#include "Driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/MessageWindow.h"

namespace norvex::test {
namespace {

constexpr int kShotSettleMs = 300;

// Reads the raw text, with any markup or & shortcut mark still in it. Other kinds of widget give
// "", which callers take as showing no text.
std::string WidgetText(const QWidget& Widget) {
  if (auto label = qobject_cast<const QLabel*>(&Widget)) return label->text().toStdString();
  if (auto button = qobject_cast<const QAbstractButton*>(&Widget))
    return button->text().toStdString();
  if (auto edit = qobject_cast<const QLineEdit*>(&Widget)) return edit->text().toStdString();
  return {};
}

// A hidden widget ends its branch, so nothing below it is listed. Each level indents by two
// spaces: depth 2 starts with four.
void Describe(const QWidget& Widget, int Depth, std::string& Out) {
  if (!Widget.isVisible()) return;
  Out += std::string(2 * Depth, ' ') + Widget.metaObject()->className() + " " +
         Widget.objectName().toStdString();
  const std::string text = WidgetText(Widget);
  if (!text.empty()) Out += " [" + text + "]";
  Out += "\n";
  for (QObject* child : Widget.children())
    if (auto widget = qobject_cast<QWidget*>(child)) Describe(*widget, Depth + 1, Out);
}

// Does not stop at the first match: later ones overwrite it, so the last in Qt's order wins, and a
// matching child beats its own window.
QWidget* Search(const std::function<bool(const QWidget&)>& Match) {
  QWidget* found = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (Match(*window)) found = window;
    for (QWidget* widget : window->findChildren<QWidget*>())
      if (widget->isVisible() && Match(*widget)) found = widget;
  }
  return found;
}

}  // namespace

TDesktopDriver::TDesktopDriver(std::string ArtifactsDir) : FArtifacts(std::move(ArtifactsDir)) {
  std::filesystem::create_directories(FArtifacts);
}

// Ready is polled between turns of the event loop, so it may run many times and should be cheap to
// repeat.
bool TDesktopDriver::WaitFor(const std::function<bool()>& Ready, std::chrono::milliseconds Limit) {
  return QTest::qWaitFor(Ready, static_cast<int>(Limit.count()));
}

// The split is at the last slash: "WalletForm/BackButton" looks for BackButton with WalletForm
// somewhere above it. Only one outer name works, as "A/B/C" would need an ancestor named "A/B".
QWidget* TDesktopDriver::Find(const std::string& Name) {
  // "Outer/Name": a Name inside a widget named Outer.
  const auto slash = Name.rfind('/');
  const QString name =
      QString::fromStdString(Name.substr(slash == std::string::npos ? 0 : slash + 1));
  const QString outer =
      slash == std::string::npos ? QString() : QString::fromStdString(Name.substr(0, slash));
  return Search([&](const QWidget& Widget) {
    if (Widget.objectName() != name) return false;
    if (outer.isEmpty()) return true;
    // The walk passes any number of levels and crosses from a dialog to the widget that owns it.
    for (const QWidget* up = Widget.parentWidget(); up != nullptr; up = up->parentWidget())
      if (up->objectName() == outer) return true;
    return false;
  });
}

// The whole text must be equal; TextInside is the one that accepts a part.
QWidget* TDesktopDriver::FindText(const std::string& Text) {
  return Search([&](const QWidget& Widget) { return WidgetText(Widget) == Text; });
}

// The poll itself stores the widget, so the result is the one seen last. The reference holds only
// while the program keeps that widget alive.
QWidget& TDesktopDriver::Expect(const std::string& Name, std::chrono::milliseconds Limit) {
  QWidget* widget = nullptr;
  WaitFor([&] { return (widget = Find(Name)) != nullptr; }, Limit);
  if (widget == nullptr) throw TStepFailed("no visible widget \"" + Name + "\"");
  return *widget;
}

// Limit counts twice: once for the widget to appear and again for it to become enabled, so a click
// can take up to double that time.
void TDesktopDriver::Click(const std::string& Name, std::chrono::milliseconds Limit) {
  QWidget* found = nullptr;
  if (Name.starts_with("@")) {
    WaitFor([&] { return (found = FindText(Name.substr(1))) != nullptr; }, Limit);
    if (found == nullptr) throw TStepFailed("no visible widget showing \"" + Name.substr(1) + "\"");
    // A caption inside a button: the button takes the click.
    for (QWidget* up = found; up != nullptr; up = up->parentWidget())
      if (qobject_cast<QAbstractButton*>(up)) {
        found = up;
        break;
      }
  } else {
    found = &Expect(Name, Limit);
  }
  QWidget& widget = *found;
  WaitFor([&] { return widget.isEnabled(); }, Limit);
  // Qt drops mouse events sent to a disabled widget, so without this the click would be lost
  // silently and a later step would fail instead.
  if (!widget.isEnabled()) throw TStepFailed("\"" + Name + "\" stays disabled");
  QPoint at = widget.rect().center();
  // A check box takes clicks on its box and its text only.
  if (auto box = qobject_cast<QCheckBox*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
  }
  QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
  // Gives the event loop time to handle what the click queued before the caller looks at the
  // screen.
  QTest::qWait(50);
}

// The keys add to what the field already holds; a caller replacing a preset value must clear it
// first.
void TDesktopDriver::Type(const std::string& Name, const std::string& Text) {
  QWidget& widget = Expect(Name, std::chrono::seconds(20));
  widget.setFocus();
  QTest::keyClicks(&widget, QString::fromStdString(Text));
}

// Outer's own text is not looked at, and an empty Part matches any visible widget inside.
bool TDesktopDriver::TextInside(QWidget& Outer, const std::string& Part) {
  for (QWidget* widget : Outer.findChildren<QWidget*>())
    if (widget->isVisible() && WidgetText(*widget).find(Part) != std::string::npos) return true;
  return false;
}

void TDesktopDriver::ActivateFirstWindow() {
  QWidget* first = nullptr;
  WaitFor(
      [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->isVisible() && window->isWindow()) first = window;
        return first != nullptr;
      },
      std::chrono::seconds(30));
  if (first == nullptr) throw TStepFailed("no window");
  first->activateWindow();
  // Tells Qt directly which window is active, as no window manager will. The wait after it does
  // not throw if activation fails.
  QApplication::setActiveWindow(first);
  WaitFor([&] { return first->isActiveWindow(); }, std::chrono::seconds(10));
}

namespace {

// The shown message windows: message boxes and other dialogs, never the file dialog (the driver
// fills that one itself).
std::vector<QDialog*> MessageWindows() {
  std::vector<QDialog*> out;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto dialog = qobject_cast<QDialog*>(window);
    if (dialog != nullptr && dialog->isVisible() && qobject_cast<QFileDialog*>(dialog) == nullptr)
      out.push_back(dialog);
  }
  return out;
}

// A message form hands over its text as displayed, links resolved; for other dialogs the visible
// labels are joined by spaces.
std::string MessageText(QDialog& Dialog) {
  if (auto card = dynamic_cast<ui::TMessageForm*>(&Dialog))
    return card->Text1().TextLinks().DisplayText;
  std::string text;
  for (QLabel* label : Dialog.findChildren<QLabel*>())
    if (label->isVisible() && !label->text().isEmpty())
      text += (text.empty() ? "" : " ") + label->text().toStdString();
  return text;
}

}  // namespace

// Handles the first dialog whose text matches; an empty Part takes whichever comes first. It also
// returns false when that dialog has no button to press.
bool TDesktopDriver::Dismiss(const std::string& Part) {
  for (QDialog* dialog : MessageWindows()) {
    if (MessageText(*dialog).find(Part) == std::string::npos) continue;
    QPushButton* button = nullptr;
    if (auto card = dynamic_cast<ui::TMessageForm*>(dialog)) {
      button = &card->Button1();
    } else {
      for (QPushButton* push : dialog->findChildren<QPushButton*>())
        if (push->isVisible() && (button == nullptr || push->isDefault())) button = push;
    }
    if (button == nullptr) return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTest::qWait(50);
    return true;
  }
  return false;
}

std::string TDesktopDriver::Messages() {
  std::string out;
  for (QDialog* dialog : MessageWindows()) out += (out.empty() ? "" : " | ") + MessageText(*dialog);
  return out;
}

// A toast may be a window of its own or sit inside another one, so both places are searched.
std::string TDesktopDriver::Toasts() {
  std::string out;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    std::vector<QWidget*> toasts;
    if (window->objectName() == "ToastWindow") toasts.push_back(window);
    for (QWidget* inner : window->findChildren<QWidget*>("ToastWindow"))
      if (inner->isVisible()) toasts.push_back(inner);
    for (QWidget* toast : toasts)
      for (QLabel* label : toast->findChildren<QLabel*>())
        if (!label->text().isEmpty())
          out += (out.empty() ? "" : " | ") + label->text().toStdString();
  }
  return out;
}

// One of these names visible in any shown window is enough.
bool TDesktopDriver::HasWayBack() {
  for (const char* name : {"BackButton", "CloseImage", "CloseLayout", "imgExit", "TabBarFrame",
                           "TabBar", "MainMenuForm", "ClosedBar"})
    if (Find(name) != nullptr) return true;
  return false;
}

QImage TDesktopDriver::Shot(const std::string& Name) {
  // What the last check saw is painted on the next turns of the event loop: let those paints
  // reach the display before grabbing it.
  QTest::qWait(kShotSettleMs);
  QGuiApplication::sync();
  QImage image;
  // Window 0 stands for the whole screen, so callers can cut out a widget by its global position.
  // Without a screen the returned image is null.
  if (QScreen* screen = QGuiApplication::primaryScreen()) image = screen->grabWindow(0).toImage();
  image.save(QString::fromStdString(FArtifacts + "/" + Name + ".png"));
  return image;
}

std::string TDesktopDriver::VisibleTree() {
  std::string out;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) Describe(*window, 0, out);
  return out;
}

}  // namespace norvex::test
