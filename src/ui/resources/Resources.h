// The image registry every screen draws its emblems, cards, backgrounds and icons from: the
// bundled SVGs (rendered on first use at the asked size and pixel ratio, then cached) and a
// cache of pictures downloaded for the current network.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <map>
#include <string>
#include <tuple>

namespace norvex::ui {

class TResourcesForm {
 public:
  // The process's one registry; the bundled names are indexed on first use.
  static TResourcesForm& Instance();

  // Names compare without regard to ASCII case; the bundled images are searched first, then the
  // cache. Size empty = the image's own size; Dpr 0 = the application's pixel ratio.
  bool Has(const std::string& Name) const;
  QPixmap GetBitmap(const std::string& Name, QSize Size = {}, qreal Dpr = 0) const;
  QPixmap GetBitmapDefault(const std::string& Name, const std::string& NameDefault, QSize Size = {},
                           qreal Dpr = 0) const;
  bool TryGetBitmap(const std::string& Name, QPixmap& Bitmap, QSize Size = {}, qreal Dpr = 0) const;
  // An icon that renders the image at whatever size and pixel ratio it is drawn; null when absent.
  QIcon GetMultiResBitmap(const std::string& Name) const;
  QIcon GetMultiResBitmapDefault(const std::string& Name, const std::string& NameDefault) const;
  bool TryGetMultiResBitmap(const std::string& Name, QIcon& Icon) const;

  // The two 62 x 62 transaction pictures: 0 outgoing, 1 incoming.
  QPixmap GetTransactionImage(int Index, qreal Dpr = 0) const;
  // The four 10 x 10 coin logos of GetSymbolImageIndex.
  QPixmap GetTokenLogo(int Index, qreal Dpr = 0) const;
  // "BTC"/"HBTC" 0, "LTC"/"HLTC" 1, "ETH"/"HETH" 2, "HVN" 3, else Default; case ignored.
  static int GetSymbolImageIndex(const std::string& Symbol, int Default);

  // Downloaded pictures of the current network.
  void ClearCacheResources();
  void AddCacheSymbolImage(const std::string& Symbol, const std::string& LocalFileName);
  // Drops any cached Name, then caches the file's picture when it loads (bounded, raster only).
  void AddCacheImage(const std::string& Name, const std::string& FileName);
  size_t CacheCount() const { return FCache.size(); }

  // Every bundled name (for checks that a looked-up name exists).
  std::vector<std::string> BundledNames() const;

 private:
  TResourcesForm();
  QPixmap Render(const std::string& Key, QSize Size, qreal Dpr) const;

  std::map<std::string, QString> FBundled;  // lower-case name -> resource path
  std::map<std::string, QImage> FCache;     // lower-case name -> picture
  mutable std::map<std::tuple<std::string, int, int, int>, QPixmap> FRendered;
};

}  // namespace norvex::ui
