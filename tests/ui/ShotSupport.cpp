#include "ShotSupport.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAnimationGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "text/TextLanguage.h"
#include "ui/frames/Glide.h"
#include "ui/resources/Fonts.h"
#include "ui/style/FocusRing.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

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

// Partly out of its parent on any side: that part is not drawn. Wholly out is parked.
bool PartlyOutside(const QWidget& Widget, const QWidget& Parent) {
  const QRect box = Widget.geometry();
  return box.intersects(Parent.rect()) && !Parent.rect().contains(box);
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
  // A push button's caption has the room its style leaves inside the padding.
  int room = Button.contentsRect().width();
  if (const auto* push = qobject_cast<const QPushButton*>(&Button)) {
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    room = std::min(
        room, push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width());
  }
  if (needed > room)
    Problems.push_back(name + ": caption cut (needs " + std::to_string(needed) + " px, has " +
                       std::to_string(room) + ")");
}

// Under another widget (an overlay, a dialog over the screen): nothing of it shows there.
bool Covered(const QWidget& Root, const QWidget& Widget) {
  const QPoint center = Widget.mapTo(&Root, Widget.rect().center());
  const QWidget* top = Root.childAt(center);
  return top && top != &Widget && !Widget.isAncestorOf(top) && !top->isAncestorOf(&Widget);
}

// WCAG relative luminance and contrast.
double Luminance(const QColor& Color) {
  auto channel = [](double C) {
    C /= 255.0;
    return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(Color.red()) + 0.7152 * channel(Color.green()) +
         0.0722 * channel(Color.blue());
}

double Contrast(const QColor& A, const QColor& B) {
  const double a = Luminance(A);
  const double b = Luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What a pixel looks like on screen: transparent parts show the window's own fill.
QColor Composite(QRgb Pixel, const QColor& Under) {
  const int alpha = qAlpha(Pixel);
  if (alpha == 255) return QColor(qRed(Pixel), qGreen(Pixel), qBlue(Pixel));
  // Premultiplied: the channels already carry the alpha.
  auto mix = [&](int Channel, int Base) {
    return std::min(255, Channel + Base * (255 - alpha) / 255);
  };
  return QColor(mix(qRed(Pixel), Under.red()), mix(qGreen(Pixel), Under.green()),
                mix(qBlue(Pixel), Under.blue()));
}

// The colour behind a text in its box. Where the text's own colour shows (its ink), the text is
// read against the band just outside the ink's extent, clear of the letters' edge pixels: the
// colour most of the band has, or, where none has a fair share (a gradient, one colour per
// column), the band's middle by luminance, so a gradient counts by the part around the text.
// Without such a band (a box tight round its text), the commonest colour of the box that is not
// ink. With no ink to be found, or more ink than text covers (the colour is the ground's: an icon
// button's text not drawn, on a card of that colour), the colour most of the box has; all ink is
// text on its own colour.
QColor Behind(const QImage& Image, const QRect& Box, const QColor& Under, const QColor& Ink,
              int Scale) {
  const QRect area = Box.intersected(Image.rect());
  auto mostOf = [](const std::map<QRgb, int>& Counts, QRgb Fallback, int* Share = nullptr) {
    QRgb most = Fallback;
    int best = -1;
    for (const auto& [rgb, count] : Counts)
      if (count > best) {
        best = count;
        most = rgb;
      }
    if (Share) *Share = best;
    return most;
  };
  auto pixelAt = [&](int X, int Y) {
    return Composite(reinterpret_cast<const QRgb*>(Image.constScanLine(Y))[X], Under);
  };
  std::map<QRgb, int> counts;
  QRect inkBox;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = pixelAt(x, y).rgb();
      ++counts[pixel];
      if (pixel == Ink.rgb()) inkBox |= QRect(x, y, 1, 1);
    }
  const auto inkCount = counts.find(Ink.rgb());
  const int ink = inkCount == counts.end() ? 0 : inkCount->second;
  if (ink == 0 || 2 * ink >= area.width() * area.height())
    return QColor::fromRgb(mostOf(counts, Under.rgb()));
  const QRect inner = inkBox.adjusted(-Scale, -Scale, Scale, Scale);
  const QRect outer = inkBox.adjusted(-4 * Scale, -4 * Scale, 4 * Scale, 4 * Scale) & area;
  std::vector<QColor> band;
  std::map<QRgb, int> bandCounts;
  for (int y = outer.top(); y <= outer.bottom(); ++y)
    for (int x = outer.left(); x <= outer.right(); ++x) {
      if (inner.contains(x, y)) continue;
      const QColor pixel = pixelAt(x, y);
      if (pixel.rgb() == Ink.rgb()) continue;
      band.push_back(pixel);
      ++bandCounts[pixel.rgb()];
    }
  if (band.empty()) {
    counts.erase(Ink.rgb());
    return QColor::fromRgb(mostOf(counts, Under.rgb()));
  }
  int share = 0;
  const QRgb most = mostOf(bandCounts, Under.rgb(), &share);
  // A plain ground has a fair share of the band; a gradient shares it out over its columns.
  constexpr int kPlainShare = 8;
  if (share * kPlainShare >= static_cast<int>(band.size())) return QColor::fromRgb(most);
  auto middle = band.begin() + static_cast<std::ptrdiff_t>(band.size() / 2);
  std::nth_element(band.begin(), middle, band.end(),
                   [](const QColor& A, const QColor& B) { return Luminance(A) < Luminance(B); });
  return *middle;
}

// Text, as the guide sets it: 4.5:1 for body text, 3:1 from 18 px; the inactive text3 captions
// of 11 px and more are the guide's one stated exception (3:1).
void LintContrast(const QWidget& Root, const QImage& Image, int Scale,
                  std::vector<std::string>& Problems) {
  // Every screen and frame of the program sits on the page.
  const QColor under = TokenColor(tok::color::page);
  const QColor text3 = TokenColor(tok::color::text3);
  for (const QWidget* widget : Root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&Root) || !widget->isEnabled() || IsQtInternal(*widget)) continue;
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
      text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      text = button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
      text = edit->text();
    if (text.trimmed().isEmpty()) continue;
    const QRect box(widget->mapTo(&Root, QPoint(0, 0)), widget->size());
    if (!Root.rect().intersects(box) || box.width() < 2 || box.height() < 2 ||
        Covered(Root, *widget))
      continue;
    const QColor color = widget->palette().color(QPalette::Active, widget->foregroundRole());
    if (color.alpha() == 0) continue;
    const QColor behind =
        Behind(Image, QRect(box.topLeft() * Scale, box.size() * Scale), under, color, Scale);
    const int pixels = widget->font().pixelSize() > 0
                           ? widget->font().pixelSize()
                           : static_cast<int>(widget->font().pointSizeF() * 96 / 72);
    double wanted = pixels >= 18 ? 3.0 : 4.5;
    if (color.rgb() == text3.rgb() && pixels >= 11) wanted = 3.0;
    const double ratio = Contrast(color, behind);
    if (ratio + 0.005 < wanted)
      Problems.push_back(NameOf(*widget) + ": contrast " + std::to_string(ratio).substr(0, 4) +
                         ":1 (" + color.name().toStdString() + " on " +
                         behind.name().toStdString() + "), needs " +
                         std::to_string(wanted).substr(0, 3));
  }
}

// The widget classes the stylesheet names (type selectors).
const std::set<std::string>& StyledClasses() {
  static const std::set<std::string> classes = [] {
    std::set<std::string> out;
    QFile file(":/style/app.qss");
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QString text =
        QString::fromUtf8(file.readAll())
            .remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption))
            .remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
    QRegularExpression type(QStringLiteral("(?:^|[\\s,>])(Q[A-Za-z]+)"));
    for (auto match = type.globalMatch(text); match.hasNext();)
      out.insert(match.next().captured(1).toStdString());
    return out;
  }();
  return classes;
}

// Containers draw nothing of their own; every other Qt class the screens show needs a rule,
// else it shows Qt's stock look through the dark theme.
bool IsContainer(const std::string& Class) {
  static const std::set<std::string> containers = {"QWidget", "QFrame", "QStackedWidget", "QDialog",
                                                   "QMainWindow", "QSvgWidget", "QGraphicsView",
                                                   "QRubberBand", "QSizeGrip", "QFocusFrame",
                                                   // Abstract: a class made from it paints itself.
                                                   "QAbstractButton"};
  return containers.contains(Class);
}

void LintStock(const QWidget& Root, std::vector<std::string>& Problems) {
  std::set<std::string> reported;
  for (const QWidget* widget : Root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&Root) || IsQtInternal(*widget)) continue;
    // The nearest Qt class of the widget, and whether it or a Qt base has a rule.
    std::string stock;
    bool styled = false;
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
      const std::string name = meta->className();
      if (name.size() < 2 || name[0] != 'Q' || !std::isupper(static_cast<unsigned char>(name[1])))
        continue;
      // Every class is a QWidget, which the stylesheet names for its surfaces: that says
      // nothing of the class's own look.
      if (name == "QWidget") break;
      if (stock.empty()) stock = name;
      if (StyledClasses().contains(name)) styled = true;
    }
    if (stock.empty() || IsContainer(stock) || styled || reported.contains(stock)) continue;
    reported.insert(stock);
    Problems.push_back(NameOf(*widget) + ": stock " + stock + " (no rule in the stylesheet)");
  }
}

// Renders Root's Region into Image, which it first fills with the page: a screen part shot alone
// (a frame, the host of an overlay) sits on the page in the program, not on Qt's stock grey; a
// root with a surface of its own draws that.
void RenderOnPage(QWidget& Root, QImage& Image, const QRegion& Region = QRegion()) {
  Image.fill(TokenColor(tok::color::page));
  QWidget::RenderFlags flags = QWidget::DrawChildren;
  if (Root.testAttribute(Qt::WA_StyledBackground)) flags |= QWidget::DrawWindowBackground;
  Root.render(&Image, QPoint(), Region, flags);
}

// Every control Tab reaches shows the focus ring: the pixels around it change.
void LintFocus(QWidget& Root, const QImage& Image, int Scale, std::vector<std::string>& Problems) {
  Root.activateWindow();
  QApplication::setActiveWindow(&Root);
  QCoreApplication::processEvents();
  for (QWidget* widget : Root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&Root) || !widget->isEnabled() || IsQtInternal(*widget) ||
        !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
      continue;
    const QRect box(widget->mapTo(&Root, QPoint(0, 0)), widget->size());
    if (!Root.rect().contains(box.center()) || Covered(Root, *widget)) continue;
    // Focus already there sends nothing: it comes anew, as Tab brings it.
    widget->clearFocus();
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (TFocusRing::Target() != widget) {
      Problems.push_back(NameOf(*widget) + ": no focus ring on Tab");
      continue;
    }
    // The ring lies just outside the control: compare that band before and after.
    const QRect band = box.adjusted(-4, -4, 4, 4).intersected(Root.rect());
    QImage after(band.size() * Scale, QImage::Format_ARGB32_Premultiplied);
    after.setDevicePixelRatio(Scale);
    RenderOnPage(Root, after, QRegion(band));
    const QImage before = Image.copy(QRect(band.topLeft() * Scale, band.size() * Scale));
    bool changed = false;
    for (int y = 0; y < after.height() && !changed; ++y)
      for (int x = 0; x < after.width() && !changed; ++x)
        changed = after.pixel(x, y) != before.pixel(x, y);
    if (!changed) Problems.push_back(NameOf(*widget) + ": focus ring not visible on Tab");
    widget->clearFocus();
    QCoreApplication::processEvents();
  }
}

// Layouts and posted events (deferred deletes, queued relayouts) settle before the picture.
void Settle(QWidget& Widget) {
  for (int round = 0; round < 3; ++round) {
    // Fades and slides done: the screen as it rests. Qt's own animations run on real time, which
    // a loaded machine stretches; a looping one (a spinner) has no end and keeps its frame.
    TGlide::FinishAll();
    for (QAbstractAnimation* animation : Widget.findChildren<QAbstractAnimation*>())
      if (!animation->group() && animation->state() == QAbstractAnimation::Running &&
          animation->totalDuration() >= 0)
        animation->setCurrentTime(
            animation->direction() == QAbstractAnimation::Forward ? animation->totalDuration() : 0);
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
    if (!widget->isVisibleTo(&Root) || IsQtInternal(*widget) ||
        widget->objectName() == QLatin1String("FocusRing"))
      continue;
    const QRect box(widget->mapTo(&Root, QPoint(0, 0)), widget->size());
    // Entirely outside is parked (a drawer waiting to slide in); partly outside is cut.
    if (box.left() < rootWidth && box.right() >= rootWidth)
      problems.push_back(NameOf(*widget) + ": past the right edge (ends at x " +
                         std::to_string(box.right() + 1) + " of " + std::to_string(rootWidth) +
                         ")");
    else if (const QWidget* parent = widget->parentWidget();
             parent && parent != &Root && !InViewport(*widget) && PartlyOutside(*widget, *parent))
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

std::vector<std::string> LintLook(QWidget& Root, const QImage& Image, int Scale) {
  std::vector<std::string> problems;
  LintContrast(Root, Image, Scale, problems);
  LintStock(Root, problems);
  LintFocus(Root, Image, Scale, problems);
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
  RenderOnPage(Widget, image);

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
  result.Look = LintLook(Widget, image, Scale);
  for (const std::string& problem : result.Look) result.Problems.push_back(problem);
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
