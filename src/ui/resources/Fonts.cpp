/*
 * Loads the bundled Inter faces into Qt's font database and makes other family names resolve to
 * them. Installing a font loads the faces, adds the substitutions, stores the name and then sets
 * the application font.
 */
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
  // The static keeps the first call's result, so a failed load is not tried again.
  static const bool loaded = [] {
    bool all = true;
    // The load stands before "&& all", so one face that fails does not stop the later ones from
    // loading; it only turns the result to false.
    for (const char* face : {":/fonts/Inter-Regular.otf", ":/fonts/Inter-Medium.otf",
                             ":/fonts/Inter-SemiBold.otf", ":/fonts/Inter-Bold.otf",
                             ":/fonts/InterTabular-Regular.otf", ":/fonts/InterTabular-Medium.otf",
                             ":/fonts/InterTabular-SemiBold.otf", ":/fonts/InterTabular-Bold.otf"})
      all = QFontDatabase::addApplicationFont(QString::fromLatin1(face)) >= 0 && all;
    return all;
  }();
  return loaded;
}

}  // namespace

void InstallPlatformFont(const std::string& FamilyName) {
  LoadBundled();
  const QString family = QString::fromStdString(FamilyName);
  // The stored names resolve to the tabular face first: it is Inter with even figures, so every
  // amount, time and counter lines up in columns.
  const QStringList faces{QString::fromLatin1(kFiguresFamily), QString::fromLatin1(kBundledFamily)};
  if (family != QLatin1String(kBundledFamily) && family != QLatin1String(kFiguresFamily))
    QFont::insertSubstitutions(family, faces);
  QFont::insertSubstitutions(QStringLiteral("Lucida Grande"), faces);
  DefaultFamily() = FamilyName;
  // Before the application object exists, only the substitutions and the stored name take effect.
  if (qApp) {
    // Starting from the current font keeps its size and weight; only the families change.
    QFont font = QApplication::font();
    font.setFamilies(
        {family, QString::fromLatin1(kFiguresFamily), QString::fromLatin1(kBundledFamily)});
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
