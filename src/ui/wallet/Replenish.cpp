/*
 * Shows a deposit address as selectable text and as a QR code, with an emblem in the code's place
 * when there is none. The constructor builds the column in its no-address state; ShowAddress and
 * ShowLoading then switch text, picture and copy button together. The panel doesn't copy anything
 * itself: a click is passed on to OnCopy.
 */
#include "ui/wallet/Replenish.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/frames/ClosedBarFrame.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/QRCode.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {

TQRView::TQRView(QWidget* Parent) : QWidget(Parent) {
  setObjectName("QRcodeImageRectangle");
  setFixedSize(kQRSize, kQRSize);
}

// update() only schedules a repaint; the image is drawn later by paintEvent.
void TQRView::SetImage(const QImage& Image) {
  FImage = Image;
  update();
}

QSize TQRView::sizeHint() const {
  return {kQRSize, kQRSize};
}

// Before the first SetImage the image is null and nothing is drawn.
void TQRView::paintEvent(QPaintEvent*) {
  if (FImage.isNull()) return;
  QPainter p(this);
  // Modules stay sharp: no smoothing when the device scales.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(rect(), FImage);
}

TWalletsReplenish::TWalletsReplenish(QWidget* Parent) : TWalletPanel(Parent) {
  QWidget* main = Main;
  QVBoxLayout* column = Column;
  EmblemImage = new TSymbolPicture(main, "EmblemImage", tok::size::emblem);
  QRcodeImageLayout = NewBox(main, "QRcodeImageLayout", false);
  QRcodeImageRectangle = new TQRView(QRcodeImageLayout);
  QRcodeImageLayout->layout()->addWidget(QRcodeImageRectangle);
  QRcodeImageLayout->layout()->setAlignment(QRcodeImageRectangle, Qt::AlignHCenter);
  WalletAddressLabel = NewLabel(main, "WalletAddressLabel");
  AddressValueLabel = NewLabel(main, "AddressValueLabel");
  // Users select and copy parts of the address themselves.
  AddressValueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
  AddressValueLabel->setWordWrap(true);
  CopyAddressRectangle =
      NewButton(main, "CopyAddressRectangle", "CopyAddressLabel", {}, &CopyAddressLabel);
  Style::set(CopyAddressRectangle, "variant", "primary");
  AttentionRectangle = NewBox(main, "AttentionRectangle", true);
  SetSurface(AttentionRectangle, "card");
  SetCardPadding(AttentionRectangle->layout());
  AttentionLabel = NewLabel(AttentionRectangle, "AttentionLabel");
  AttentionDescriptionLabel = NewLabel(AttentionRectangle, "AttentionDescriptionLabel");
  AttentionRectangle->layout()->addWidget(AttentionLabel);
  AttentionRectangle->layout()->addWidget(AttentionDescriptionLabel);
  // The order of this list is the order from top to bottom. The emblem and the code are
  // neighbours, so either one fills the same place when the other is hidden.
  for (QWidget* w :
       {static_cast<QWidget*>(EmblemImage), QRcodeImageLayout,
        static_cast<QWidget*>(WalletAddressLabel), static_cast<QWidget*>(AddressValueLabel),
        static_cast<QWidget*>(CopyAddressRectangle), AttentionRectangle})
    column->addWidget(w);
  column->addStretch();
  VertScrollBox->setWidget(main);

  // The starting state: the code is hidden and copying is off until ShowAddress gets an address.
  QRcodeImageLayout->hide();
  CopyAddressRectangle->setEnabled(false);
  // OnCopy is looked up at the click, so it may be set after construction and may be left empty.
  QObject::connect(CopyAddressRectangle, &QPushButton::clicked, [this] {
    if (FHasAddress && OnCopy) OnCopy();
  });
}

// A null image is ignored and the previous picture stays, so hiding an outdated code is up to the
// caller.
void TWalletsReplenish::SetBitmap(const QImage& QRBitmap) {
  if (!QRBitmap.isNull()) QRcodeImageRectangle->SetImage(QRBitmap);
}

// An empty Address shows NoAddressText, turns copying off and leaves code null, which brings the
// emblem back. An address that can't be encoded also gets the emblem, but its text and copying
// remain available.
void TWalletsReplenish::ShowAddress(const std::string& Address, const std::string& NoAddressText) {
  FHasAddress = !Address.empty();
  AddressValueLabel->setText(Qs(FHasAddress ? Address : NoAddressText));
  CopyAddressRectangle->setEnabled(FHasAddress);
  QImage code;
  if (FHasAddress) code = GenerateQRCode(Address);
  // An address too long for a code keeps the emblem.
  const bool showCode = !code.isNull();
  if (showCode) SetBitmap(code);
  // The two visibilities are opposites, so exactly one of the pictures is switched on.
  QRcodeImageLayout->setVisible(showCode);
  EmblemImage->setVisible(!showCode);
}

// Changes only what is displayed: FHasAddress keeps its value until the next ShowAddress, and the
// disabled button is what stops clicks meanwhile.
void TWalletsReplenish::ShowLoading(const std::string& Text_) {
  AddressValueLabel->setText(Qs(Text_));
  CopyAddressRectangle->setEnabled(false);
  QRcodeImageLayout->hide();
  EmblemImage->show();
}

}  // namespace norvex::ui
