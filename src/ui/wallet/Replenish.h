// The deposit panel: the account's address as text and QR code, with a copy button.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/base/BaseFrame.h"
#include "ui/wallet/WalletPanel.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace norvex::ui {

class TSymbolPicture;

// Draws the QR image pixel for pixel, scaled without smoothing at any pixel ratio.
class TQRView : public QWidget {
 public:
  explicit TQRView(QWidget* Parent = nullptr);
  void SetImage(const QImage& Image);
  const QImage& Image() const { return FImage; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QImage FImage;
};

class TWalletsReplenish : public TWalletPanel {
 public:
  explicit TWalletsReplenish(QWidget* Parent = nullptr);
  void SetBitmap(const QImage& QRBitmap);
  // The address, or a text saying there is none; copying only with an address.
  void ShowAddress(const std::string& Address, const std::string& NoAddressText);
  void ShowLoading(const std::string& Text);
  bool HasAddress() const { return FHasAddress; }

  std::function<void()> OnCopy;

  TSymbolPicture* EmblemImage;
  QLabel* WalletAddressLabel;
  QLabel* AddressValueLabel;
  QWidget* AttentionRectangle;
  QLabel* AttentionLabel;
  QLabel* AttentionDescriptionLabel;
  QPushButton* CopyAddressRectangle;
  QLabel* CopyAddressLabel;
  QWidget* QRcodeImageLayout;
  TQRView* QRcodeImageRectangle;

 private:
  bool FHasAddress = false;
};

}  // namespace norvex::ui
