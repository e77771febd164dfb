#include "ui/resources/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace norvex::ui {
namespace {

std::string& DefaultFamily() {
  static std::string family;
  return family;
}

bool LoadBundled() {
  static const bool loaded = [] {
    bool all = true;
    for (const char* face : {":/fonts/Inter-Regular.otf", ":/fonts/Inter-Medium.otf",
                             ":/fonts/Inter-SemiBold.otf", ":/fonts/Inter-Bold.otf"})
      all = QFontDatabase::addApplicationFont(QString::fromLatin1(face)) >= 0 && all;
    return all;
  }();
  return loaded;
}

}  // namespace

void InstallPlatformFont(const std::string& FamilyName) {
  LoadBundled();
  const QString family = QString::fromStdString(FamilyName);
  if (family != QLatin1String(kBundledFamily))
    QFont::insertSubstitution(family, QString::fromLatin1(kBundledFamily));
  QFont::insertSubstitution(QStringLiteral("Lucida Grande"), QString::fromLatin1(kBundledFamily));
  DefaultFamily() = FamilyName;
  if (qApp) {
    QFont font = QApplication::font();
    font.setFamilies({family, QString::fromLatin1(kBundledFamily)});
    QApplication::setFont(font);
  }
}

std::string GetDefaultFontFamilyName() {
  return DefaultFamily();
}

bool BundledFontsLoaded() {
  return LoadBundled();
}

}  // namespace norvex::ui
