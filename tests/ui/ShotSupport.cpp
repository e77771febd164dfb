#include "ShotSupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

#include "text/TextLanguage.h"
#include "ui/resources/Fonts.h"
#include "ui/style/Style.h"

namespace norvex::ui::test {

namespace {

std::string NameOf(const QWidget& Widget) {
  const QString name = Widget.objectName();
  return name.isEmpty() ? Widget.metaObject()->className() : name.toStdString();
}

// The widest line of a plain text in the widget's own font.
int PlainTextWidth(const QWidget& Widget, const QString& Text) {
  int widest = 0;
  for (const QString& line : Text.split(QLatin1Char('\n')))
    widest = std::max(widest, Widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

int RichTextWidth(const QWidget& Widget, const QString& Text) {
  QTextDocument document;
  document.setDefaultFont(Widget.font());
  document.setDocumentMargin(0);
  document.setHtml(Text);
  return static_cast<int>(document.idealWidth() + 0.999);
}

// Qt's own parts (a line edit's clear button, a scroll bar's arrows) are not ours to lint.
bool IsQtInternal(const QWidget& Widget) {
  return Widget.objectName().startsWith(QLatin1String("qt_"));
}

// A child of a scroll area's viewport may be wider than the viewport on purpose.
bool InViewport(const QWidget& Widget) {
  const QWidget* parent = Widget.parentWidget();
  if (!parent) return false;
  const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
  return area && area->viewport() == parent;
}

void LintLabel(const QLabel& Label, std::vector<std::string>& Problems) {
  const QString text = Label.text();
  if (text.isEmpty()) return;
  const std::string name = NameOf(Label);
  if (text.contains(QChar(0x2026)) && !Label.property(kElidesProperty).toBool())
    Problems.push_back(name + ": text elided");
  const int room = Label.contentsRect().width() - 2 * Label.margin();
  if (Label.wordWrap()) {
    const int needed = Label.heightForWidth(Label.width());
    if (needed > Label.height())
      Problems.push_back(name + ": wrapped text cut (needs " + std::to_string(needed) +
                         " px high, has " + std::to_string(Label.height()) + ")");
    return;
  }
  const bool rich = Label.textFormat() == Qt::RichText ||
                    (Label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  const int needed = rich ? RichTextWidth(Label, text) : PlainTextWidth(Label, text);
  if (needed > room)
    Problems.push_back(name + ": text cut (needs " + std::to_string(needed) + " px, has " +
                       std::to_string(room) + ")");
}

void LintButton(const QAbstractButton& Button, std::vector<std::string>& Problems) {
  const std::string name = NameOf(Button);
  if (Button.width() < kMinHit || Button.height() < kMinHit)
    Problems.push_back(name + ": hit area " + std::to_string(Button.width()) + "x" +
                       std::to_string(Button.height()) + " under " + std::to_string(kMinHit));
  const QString text = Button.text();
  if (text.isEmpty()) return;
  if (text.contains(QChar(0x2026)) && !Button.property(kElidesProperty).toBool())
    Problems.push_back(name + ": caption elided");
  const int needed = PlainTextWidth(Button, QString(text).remove(QLatin1Char('&')));
  if (needed > Button.contentsRect().width())
    Problems.push_back(name + ": caption cut (needs " + std::to_string(needed) + " px, has " +
                       std::to_string(Button.contentsRect().width()) + ")");
}

// Layouts and posted events (deferred deletes, queued relayouts) settle before the picture.
void Settle(QWidget& Widget) {
  for (int round = 0; round < 3; ++round) {
    for (QLayout* layout : Widget.findChildren<QLayout*>()) layout->activate();
    if (Widget.layout()) Widget.layout()->activate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

TShotLanguage::TShotLanguage(const std::string& Code) : FSaved(GetLanguage()) {
  SetLanguage(LanguageOfCode(Code));
}

TShotLanguage::~TShotLanguage() {
  SetLanguage(FSaved);
}

std::vector<std::string> LintShot(const QWidget& Root,
                                  const std::vector<std::string>& RequiredNames) {
  std::vector<std::string> problems;
  const int rootWidth = Root.width();
  for (const QWidget* widget : Root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&Root) || IsQtInternal(*widget)) continue;
    const QRect box(widget->mapTo(&Root, QPoint(0, 0)), widget->size());
    // Entirely outside is parked (a drawer waiting to slide in); partly outside is cut.
    if (box.left() < rootWidth && box.right() >= rootWidth)
      problems.push_back(NameOf(*widget) + ": past the right edge (ends at x " +
                         std::to_string(box.right() + 1) + " of " + std::to_string(rootWidth) +
                         ")");
    else if (const QWidget* parent = widget->parentWidget();
             parent && parent != &Root && !InViewport(*widget) && widget->x() < parent->width() &&
             widget->geometry().right() >= parent->width())
      problems.push_back(NameOf(*widget) + ": cut by " + NameOf(*parent));
    if (const auto* label = qobject_cast<const QLabel*>(widget))
      LintLabel(*label, problems);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      LintButton(*button, problems);
  }
  for (const std::string& name : RequiredNames) {
    const QString wanted = QString::fromStdString(name);
    if (Root.objectName() != wanted && !Root.findChild<QObject*>(wanted))
      problems.push_back(name + ": missing");
  }
  return problems;
}

TShotResult TakeShot(QWidget& Widget, const std::string& Family, const std::string& Screen,
                     const std::string& State, const std::string& Lang, int Scale,
                     const std::vector<std::string>& RequiredNames, int Height, int Width) {
  TShotLanguage language(Lang);
  // The program's font, as the shell installs it at start: the fallback face measures other widths.
  InstallPlatformFont("Acrom");
  LoadAppStyle();
  Widget.resize(Width, Height);
  if (!Widget.isVisible()) Widget.show();
  Settle(Widget);

  QImage image(QSize(Width, Height) * Scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(Scale);
  image.fill(Qt::transparent);
  Widget.render(&image);

  const QString folder = QStringLiteral(NORVEX_SHOTS_DIR "/") + QString::fromStdString(Family);
  QDir().mkpath(folder);
  TShotResult result;
  result.Path = (folder + QLatin1Char('/') +
                 QString::fromStdString(Screen + "-" + State + "-" + Lang + "@" +
                                        std::to_string(Scale) + "x.png"))
                    .toStdString();
  if (!image.save(QString::fromStdString(result.Path)))
    result.Problems.push_back("picture not written: " + result.Path);
  for (std::string& problem : LintShot(Widget, RequiredNames))
    result.Problems.push_back(std::move(problem));
  return result;
}

std::vector<std::string> ShotAllLanguages(const std::function<std::unique_ptr<QWidget>()>& Make,
                                          const std::string& Family, const std::string& Screen,
                                          const std::string& State,
                                          const std::vector<std::string>& RequiredNames, int Height,
                                          int Width) {
  std::vector<std::string> problems;
  for (const char* lang : kShotLanguages)
    for (int scale : kShotScales) {
      TShotLanguage language(lang);
      // Built in the program's font: a screen measures some texts as it is built.
      InstallPlatformFont("Acrom");
      std::unique_ptr<QWidget> widget = Make();
      const TShotResult shot =
          TakeShot(*widget, Family, Screen, State, lang, scale, RequiredNames, Height, Width);
      for (const std::string& problem : shot.Problems)
        problems.push_back(std::string(lang) + "@" + std::to_string(scale) + "x " + problem);
    }
  return problems;
}

}  // namespace norvex::ui::test
