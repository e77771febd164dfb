/*
 * Finds images by lower-cased name among the bundled SVGs and the pictures loaded at run time, and
 * hands them out as pixmaps or icons. Pixmap requests for a known name end in Render, which keeps
 * each result under name, size and ratio. Icons hold only a name and ask the registry again when
 * painted, so they follow changes of the cache. Whatever removes a cached picture must also drop
 * the pixmaps drawn from it, or the old picture would still be served.
 */
#include "ui/resources/Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "ui/util/Graphics.h"

namespace norvex::ui {
namespace {

// Changes only A to Z; other bytes stay as they are, so UTF-8 names are not damaged.
std::string Lower(const std::string& Name) {
  std::string out = Name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Zero or less asks for the application's ratio, or 1.0 while there is no application object.
qreal EffectiveDpr(qreal Dpr) {
  if (Dpr > 0) return Dpr;
  return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Draws a registry image at whatever size and ratio the icon is painted.
class TImageIconEngine : public QIconEngine {
 public:
  explicit TImageIconEngine(std::string Name) : FName(std::move(Name)) {}
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode, QIcon::State) override {
    // Taking the ratio of the device being painted keeps the icon sharp there.
    const qreal dpr = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    Painter->drawPixmap(Rect, TResourcesForm::Instance().GetBitmap(FName, Rect.size(), dpr));
  }
  QPixmap pixmap(const QSize& Size, QIcon::Mode, QIcon::State) override {
    return TResourcesForm::Instance().GetBitmap(FName, Size, 1.0);
  }
  // A request for 40 x 40 at scale 2 becomes a 20 x 20 picture drawn at ratio 2, which is 40 x 40
  // pixels again. Without the division it would come out at 80 x 80.
  QPixmap scaledPixmap(const QSize& Size, QIcon::Mode, QIcon::State, qreal Scale) override {
    // Size arrives in device pixels.
    return TResourcesForm::Instance().GetBitmap(FName, (QSizeF(Size) / Scale).toSize(), Scale);
  }
  QIconEngine* clone() const override { return new TImageIconEngine(FName); }
  QString key() const override { return QStringLiteral("norvex-image"); }

 private:
  std::string FName;
};

}  // namespace

TResourcesForm& TResourcesForm::Instance() {
  static TResourcesForm form;
  return form;
}

TResourcesForm::TResourcesForm() {
  const QDir dir(QStringLiteral(":/images"));
  // "Card.Big.svg" is stored under "card.big": only the last suffix is cut. Files whose names
  // differ only in case would share one key, and the later one would win.
  for (const QString& file : dir.entryList({QStringLiteral("*.svg")}, QDir::Files))
    FBundled[Lower(QFileInfo(file).completeBaseName().toStdString())] = dir.filePath(file);
}

bool TResourcesForm::Has(const std::string& Name) const {
  const std::string key = Lower(Name);
  return FBundled.count(key) || FCache.count(key);
}

QPixmap TResourcesForm::Render(const std::string& Key, QSize Size, qreal Dpr) const {
  // The key is built before Size is replaced below, so a repeated request with an empty size finds
  // its entry. The ratio is stored in hundredths (1.25 becomes 125), so tiny floating-point
  // differences don't create new entries.
  const auto cacheKey =
      std::make_tuple(Key, Size.width(), Size.height(), int(std::lround(Dpr * 100)));
  if (auto found = FRendered.find(cacheKey); found != FRendered.end()) return found->second;
  QPixmap out;
  if (auto bundled = FBundled.find(Key); bundled != FBundled.end()) {
    QSvgRenderer svg(bundled->second);
    if (!Size.isValid() || Size.isEmpty()) Size = svg.defaultSize();
    // The image is made in device pixels: 62 x 62 at ratio 1.5 gives 93 x 93.
    QImage image((QSizeF(Size) * Dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the SVG is drawn over
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    // The painter must let go of the image before it is moved away.
    painter.end();
    out = QPixmap::fromImage(std::move(image));
  } else if (auto cached = FCache.find(Key); cached != FCache.end()) {
    if (!Size.isValid() || Size.isEmpty()) Size = cached->second.size();
    // The picture is stretched to exactly the asked size, even if that changes its proportions.
    out = QPixmap::fromImage(cached->second.scaled(
        (QSizeF(Size) * Dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  } else {
    // A miss is not remembered, so a picture added later under this name is found.
    return out;
  }
  // Tells Qt that the pixels are dense: 93 pixels at ratio 1.5 are laid out as 62.
  out.setDevicePixelRatio(Dpr);
  FRendered.emplace(cacheKey, out);
  return out;
}

QPixmap TResourcesForm::GetBitmap(const std::string& Name, QSize Size, qreal Dpr) const {
  const std::string key = Lower(Name);
  if (!FBundled.count(key) && !FCache.count(key)) return QPixmap();
  return Render(key, Size, EffectiveDpr(Dpr));
}

QPixmap TResourcesForm::GetBitmapDefault(const std::string& Name, const std::string& NameDefault,
                                         QSize Size, qreal Dpr) const {
  // If the default is missing as well, the result is a null pixmap.
  return GetBitmap(Has(Name) ? Name : NameDefault, Size, Dpr);
}

bool TResourcesForm::TryGetBitmap(const std::string& Name, QPixmap& Bitmap, QSize Size,
                                  qreal Dpr) const {
  // Bitmap is left untouched when the name is unknown.
  if (!Has(Name)) return false;
  Bitmap = GetBitmap(Name, Size, Dpr);
  return true;
}

QIcon TResourcesForm::GetMultiResBitmap(const std::string& Name) const {
  if (!Has(Name)) return QIcon();
  // QIcon takes ownership of the engine.
  return QIcon(new TImageIconEngine(Name));
}

QIcon TResourcesForm::GetMultiResBitmapDefault(const std::string& Name,
                                               const std::string& NameDefault) const {
  return GetMultiResBitmap(Has(Name) ? Name : NameDefault);
}

bool TResourcesForm::TryGetMultiResBitmap(const std::string& Name, QIcon& Icon) const {
  if (!Has(Name)) return false;
  Icon = GetMultiResBitmap(Name);
  return true;
}

QPixmap TResourcesForm::GetTransactionImage(int Index, qreal Dpr) const {
  if (Index < 0 || Index > 1) return QPixmap();
  return GetBitmap(Index == 0 ? "transaction_out" : "transaction_in", {}, Dpr);
}

QPixmap TResourcesForm::GetTokenLogo(int Index, qreal Dpr) const {
  if (Index < 0 || Index > 3) return QPixmap();
  return GetBitmap("coin_logo_" + std::to_string(Index), {}, Dpr);
}

int TResourcesForm::GetSymbolImageIndex(const std::string& Symbol, int Default) {
  const std::string s = Lower(Symbol);
  if (s == "btc" || s == "hbtc") return 0;
  if (s == "ltc" || s == "hltc") return 1;
  if (s == "eth" || s == "heth") return 2;
  if (s == "hvn") return 3;
  return Default;
}

void TResourcesForm::ClearCacheResources() {
  // This has to run before FCache is emptied, because FCache tells which drawn pixmaps came from
  // downloaded pictures. The others stay and needn't be drawn again.
  for (auto it = FRendered.begin(); it != FRendered.end();)
    it = FCache.count(std::get<0>(it->first)) ? FRendered.erase(it) : std::next(it);
  FCache.clear();
}

void TResourcesForm::AddCacheSymbolImage(const std::string& Symbol,
                                         const std::string& LocalFileName) {
  // One file serves both names, the ones CreateBySymbol gives as Image and Icon for a symbol
  // without a case of its own.
  AddCacheImage("wallet_emblem_" + Symbol, LocalFileName);
  AddCacheImage("wallets_emblem_" + Symbol, LocalFileName);
}

void TResourcesForm::AddCacheImage(const std::string& Name, const std::string& FileName) {
  const std::string key = Lower(Name);
  // The old picture and its drawn sizes go before the file is looked at, so a missing or
  // unreadable file leaves the name without a cached picture. A bundled image of the same name
  // still takes precedence.
  FCache.erase(key);
  for (auto it = FRendered.begin(); it != FRendered.end();)
    it = std::get<0>(it->first) == key ? FRendered.erase(it) : std::next(it);
  QImage image;
  if (QFileInfo::exists(QString::fromStdString(FileName)) && TryLoadBitmap(FileName, image))
    FCache.emplace(key, std::move(image));
}

std::vector<std::string> TResourcesForm::BundledNames() const {
  std::vector<std::string> names;
  // The keys are lower-case, so the original spelling is taken back from the path.
  for (const auto& [name, path] : FBundled)
    names.push_back(QFileInfo(path).completeBaseName().toStdString());
  return names;
}

}  // namespace norvex::ui
