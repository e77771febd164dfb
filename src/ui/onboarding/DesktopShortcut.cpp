#include "ui/onboarding/DesktopShortcut.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>

#include "lib/Types.h"

namespace norvex::ui::onboarding {
namespace {

constexpr const char* kName = "Norvex";

}  // namespace

std::string QuoteExecArgument(const std::string& Path) {
  // Inside double quotes a launcher needs ", `, $ and \ escaped with a backslash; the file's
  // own string rules then double every backslash. A % would start a field code.
  std::string out = "\"";
  for (char c : Path) {
    switch (c) {
      case '"':
      case '`':
      case '$':
        out += "\\\\";
        out += c;
        break;
      case '\\':
        out += "\\\\\\\\";
        break;
      case '%':
        out += "%%";
        break;
      // A line break would end the entry; the file's escapes keep it inside the value.
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string ShortcutText(const std::string& Path) {
  return std::string("[Desktop Entry]\nType=Application\nName=") + kName +
         "\nExec=" + QuoteExecArgument(Path) + "\nTerminal=false\n";
}

std::string CreateDesktopShortcut(const std::string& Path, const std::string& Folder) {
  const QString target = QDir(QString::fromStdString(Folder)).filePath(kShortcutFileName);
  const std::string targetPath = target.toStdString();
  QSaveFile file(target);
  auto fail = [&] {
    const int error = errno != 0 ? errno : EIO;
    file.cancelWriting();
    throw EInOutError("can't write file " + targetPath + ": " + file.errorString().toStdString(),
                      targetPath, error);
  };
  errno = 0;
  if (!QDir(QString::fromStdString(Folder)).exists()) {
    errno = ENOENT;
    fail();
  }
  if (!file.open(QIODevice::WriteOnly)) fail();
  // Desktops start only launchers that their owner may run.
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
    fail();
  const std::string text = ShortcutText(Path);
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    fail();
  if (!file.commit()) fail();
  return targetPath;
}

}  // namespace norvex::ui::onboarding
