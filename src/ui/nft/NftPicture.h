// The picture of an NFT as every NFT screen shows it: the cached picture cropped to the box, or
// a grey gradient with the glyph of the file's type; a progress ring in its corner.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;

namespace norvex::ui {

class TNFTArcFrame;

// Glyphs by file type: 0 music, 1 any other file, 2 video, 3 picture; -1 none.
inline constexpr int kGlyphMusic = 0;
inline constexpr int kGlyphOther = 1;
inline constexpr int kGlyphVideo = 2;
inline constexpr int kGlyphPicture = 3;
inline constexpr int kGlyphNone = -1;
int FileTypeGlyph(const std::string& FileName);

// "$NFT_" and the ID: the name the NFT's picture is cached under.
std::string NftImageName(int64_t NftID);

class TNftPicture : public QWidget {
 public:
  TNftPicture(const char* Name, int Radius, QWidget* Parent = nullptr);

  // The cached picture of ImageName when there is one (true); else the gradient and the glyph
  // of FileName.
  bool ShowResource(const std::string& ImageName, const std::string& FileName);
  // Shows Picture cropped to the box; the glyph goes.
  void SetBitmap(const QImage& Picture);
  void ClearBitmap();
  bool HasBitmap() const { return !FBitmap.isNull(); }
  void SetGlyph(int Index);
  int Glyph() const { return FGlyph; }
  TNFTArcFrame* Ring() const { return FRing; }
  QLabel* Icon() const { return FIcon; }
  void SetGlyphSide(int Width, int Height);

  static constexpr int kRingInset = 10;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void PlaceChildren();

  QImage FBitmap;
  QLabel* FIcon;
  TNFTArcFrame* FRing;
  int FRadius;
  int FGlyph = kGlyphNone;
  int FGlyphWidth = 63;
  int FGlyphHeight = 80;
};

// Reads a picture no larger than MaxSide on its longer side: a larger one is decoded scaled
// (never whole), a smaller one as it is. False when the file is no picture that can be read.
bool LoadPictureScaled(const std::string& FileName, int MaxSide, QImage& Picture);

}  // namespace norvex::ui
