/*
 * Paints an NFT's picture box in one of two states: a bitmap cropped to the box, or a gradient
 * with a file-type glyph over it. ShowResource picks the state, but painting looks at FBitmap
 * alone, while the glyph is a child label on top. The two must therefore be kept in step:
 * SetBitmap hides the glyph itself, and after ClearBitmap the caller sets one. A separate loader
 * reads picture files from disk within a size limit.
 */
#include "ui/nft/NftPicture.h"

#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "lib/FileType.h"
#include "ui/nft/NftFrames.h"
#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/Graphics.h"

namespace norvex::ui {

namespace {

// Indexed by the kGlyph constants, so the order must follow them: kGlyphVideo is 2 and gives
// "videofile".
constexpr const char* kGlyphNames[] = {"musicfile", "otherfile", "videofile", "imagefile"};

}  // namespace

int FileTypeGlyph(const std::string& FileName) {
  switch (GetFileType(FileName)) {
    case ftImage:
      return kGlyphPicture;
    case ftVideo:
      return kGlyphVideo;
    case ftMusic:
      return kGlyphMusic;
    default:
      return kGlyphOther;
  }
}

std::string NftImageName(int64_t NftID) {
  return "$NFT_" + std::to_string(NftID);
}

TNftPicture::TNftPicture(const char* Name, int Radius, QWidget* Parent)
    : QWidget(Parent), FRadius(Radius) {
  setObjectName(Name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  FIcon = new QLabel(this);
  FIcon->setObjectName("FileTypeIcon");
  FIcon->setAlignment(Qt::AlignCenter);
  FIcon->hide();
  FRing = new TNFTArcFrame(this);
  FRing->setObjectName("NFTArcFrame");
  FRing->hide();
}

void TNftPicture::SetGlyphSide(int Width, int Height) {
  FGlyphWidth = Width;
  FGlyphHeight = Height;
  // Setting the current glyph again reloads its pixmap at the new size; with kGlyphNone the label
  // just stays hidden.
  SetGlyph(FGlyph);
}

bool TNftPicture::ShowResource(const std::string& ImageName, const std::string& FileName) {
  QPixmap picture;
  if (TResourcesForm::Instance().TryGetBitmap("wallet_emblem_" + ImageName, picture)) {
    SetBitmap(picture.toImage());
    return true;
  }
  ClearBitmap();
  SetGlyph(FileTypeGlyph(FileName));
  return false;
}

void TNftPicture::SetBitmap(const QImage& Picture) {
  FBitmap = Picture;
  SetGlyph(kGlyphNone);
  update();
}

void TNftPicture::ClearBitmap() {
  FBitmap = QImage();
  update();
}

void TNftPicture::SetGlyph(int Index) {
  FGlyph = Index;
  // Any index outside 0 to 3, kGlyphNone included, hides the label, which also keeps the array
  // lookup below within bounds.
  if (Index < 0 || Index > kGlyphPicture) {
    FIcon->clear();
    FIcon->hide();
    return;
  }
  FIcon->setPixmap(TResourcesForm::Instance().GetBitmap(
      kGlyphNames[Index], QSize(FGlyphWidth, FGlyphHeight), devicePixelRatioF()));
  FIcon->resize(FGlyphWidth, FGlyphHeight);
  FIcon->show();
  PlaceChildren();
}

void TNftPicture::resizeEvent(QResizeEvent*) {
  PlaceChildren();
}

void TNftPicture::PlaceChildren() {
  // A 63 by 80 glyph in a 200 by 200 box lands at (68, 60); the integer division drops the half
  // pixel.
  FIcon->move((width() - FIcon->width()) / 2, (height() - FIcon->height()) / 2);
  FRing->move(kRingInset, kRingInset);
}

void TNftPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), FRadius, FRadius);
  if (!FBitmap.isNull()) {
    QImage cropped;
    CropBitmapToAspect(FBitmap, cropped, QRectF(rect()));
    painter.setClipPath(clip);
    painter.drawImage(QRectF(rect()), cropped);
    return;
  }
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, TokenColor(tok::color::text3));
  fill.setColorAt(1, TokenColor(tok::color::nftGreyEnd));
  painter.fillPath(clip, fill);
}

bool LoadPictureScaled(const std::string& FileName, int MaxSide, QImage& Picture) {
  QImageReader reader(QString::fromStdString(FileName));
  reader.setAutoTransform(true);
  // The size is asked for before decoding, so a file that declares none is refused here. With
  // MaxSide 1000, a declared 4000 by 3000 is read as 1000 by 750.
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.isEmpty()) return false;
  if (declared.width() > MaxSide || declared.height() > MaxSide)
    reader.setScaledSize(declared.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio));
  QImage read = reader.read();
  if (read.isNull()) return false;
  // The limit is checked again on the decoded image, because the declared size need not match it.
  // Picture is assigned only after this, so a failed read leaves the caller's image untouched.
  if (read.width() > MaxSide || read.height() > MaxSide)
    read = read.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  Picture = std::move(read);
  return true;
}

}  // namespace norvex::ui
