// The small frames the NFT screens share: the picture ring, the bar, the drawer, the busy
// overlay, the message box and the delete confirmation.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/NftViewTypes.h"
#include "ui/frames/ExecuteFrame.h"
#include "ui/frames/OverlayFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/shell/RelayPorts.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {

class TBackButton;
class TToolButton;
class TCaptionButton;
class TNftPicture;

// Whether Form is the screen the application shows now.
bool IsShownScreen(const QWidget* Form);

// An address on one line: its head, "..." and its tail as the width allows, refitted on every
// resize; the whole address in its tooltip.
class TAddressLabel : public QLabel {
 public:
  TAddressLabel(const char* Name, int TailLess, QWidget* Parent);
  void SetAddress(const std::string& Address);
  const std::string& Address() const { return FAddress; }

  static constexpr int kHead = 5;
  static constexpr int kWidthLess = 20;
  static constexpr int kMinTail = 4;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  // A font from the stylesheet arrives after the first fit.
  void changeEvent(QEvent* Event) override;

 private:
  void Fit();
  std::string FAddress;
  int FTailLess;
};

// The ring over an NFT picture while it downloads.
class TNFTArcFrame : public TArcFrame {
 public:
  explicit TNFTArcFrame(QWidget* Parent = nullptr);

  // Shown or hidden with On, restarted at a short arc, spinning while on.
  void SetWaitingRing(bool On);
  // Position of Size done; a Size of 0 or less has no figure: the ring spins.
  void ShowProgress(int64_t Size, int64_t Position);

  static constexpr int kSide = 30;
  static constexpr double kRingWidth = 4;
  static constexpr double kMinAngle = 10;  // the arc a download starts with
};

// The arc of Position of Size: max(MinAngle, Position × 360 / Size); negative for no Size.
double ProgressAngle(int64_t Size, int64_t Position, double MinAngle);

class TNFTNavigationBarFrame : public QWidget {
 public:
  explicit TNFTNavigationBarFrame(QWidget* Parent = nullptr);
  TBackButton* BackButton() const { return FBack; }
  TToolButton* CloseButton() const { return FClose; }

  static constexpr int kHeight = 53;

 private:
  TBackButton* FBack;
  TToolButton* FClose;
};

// The bottom drawer: restores the screen's keys whatever closes it.
class TNFTPickerViewFrame : public TPickerViewFrame {
 public:
  explicit TNFTPickerViewFrame(QWidget* Owner = nullptr);
};

// The busy overlay of a forge: it cannot be cancelled, a try says so.
class TNftExecuteFrame : public TExecuteFrame {
 public:
  explicit TNftExecuteFrame(QWidget* Owner = nullptr);
};

class TNFTMessageFrame : public TOverlayFrame, public IMessageOverlay {
 public:
  explicit TNFTMessageFrame(QWidget* Owner = nullptr);
  void StartMessage(QWidget* Form, const std::string& AMessage) override;
  virtual void Hide();

  QWidget* Panel() const { return FPanel; }
  QLabel* MessageLabel() const { return FMessage; }

  static constexpr int kPanelWidth = 345;
  static constexpr int kPanelHeight = 342;

 protected:
  void BackKey() override { Hide(); }
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* FPanel;
  QLabel* FMessage;
  TCaptionButton* FReturn;
};

class TNFTConfirmDeleteFrame : public TOverlayFrame {
 public:
  explicit TNFTConfirmDeleteFrame(QWidget* Owner = nullptr);

  // Burning an item.
  void Confirm(QWidget* Form, const TNftItem& NftItem);
  // Removing the chosen file of the forging screen.
  void ConfirmDeleteFile(QWidget* Form, const std::string& AFileName);
  virtual void Hide();

  void BeginDownload(int64_t FileID);
  void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position);
  void EndDownload(int64_t FileID);

  // The owning screen's answer to the confirm button.
  std::function<void()> OnConfirm;

  QWidget* Panel() const { return FPanel; }
  QLabel* QuestionLabel() const { return FQuestion; }
  TNftPicture* Picture() const { return FPicture; }
  TCaptionButton* ConfirmButton() const { return FConfirm; }
  TCaptionButton* CancelButton() const { return FCancel; }

 protected:
  void BackKey() override { Hide(); }
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Place(QWidget* Form);

  QWidget* FPanel;
  TNftPicture* FPicture;
  QLabel* FQuestion;
  TCaptionButton* FConfirm;
  TCaptionButton* FCancel;
  int64_t FPreviewFileID = 0;
};

}  // namespace norvex::ui
