// The screen before sign-in: the network, news cards, "Log in", "Create" and "Update".
#pragma once

#include <QFrame>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "app/NewsTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/IShowFormHandler.h"
#include "ui/shell/ScreenPorts.h"

class QLabel;

namespace norvex::ui {
class IMonotonicClock;
class TListFrame;
class TPickerFrame;
class TSliderFrame;
}  // namespace norvex::ui

namespace norvex::ui::onboarding {

class TCaptionButton;
class TNetworkCaption;
class TNetworkLists;
class TUpdateVersionFrame;

// One news card: a tap (through the slider) or Enter opens its address.
class TNewsCard : public QFrame {
 public:
  TNewsCard(QWidget* Parent, int32_t ID, const QString& Title, const QString& Body,
            std::string Address);
  int32_t ID() const { return FID; }
  // The reference points into the card, so it must not outlive the card.
  const std::string& Address() const { return FAddress; }
  void SetPicture(const QImage& Picture);
  // A default-built QImage is null, so the card counts as having no picture until one with pixels
  // is stored.
  bool HasPicture() const { return !FPicture.isNull(); }
  void Open() const;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Refresh();

  int32_t FID;
  std::string FAddress;
  QImage FPicture;
  QLabel* FImage;
};

class TStartForm : public TBaseForm, public INetworkScreen, public IShowFormHandler {
 public:
  explicit TStartForm(IMonotonicClock& Clock);
  // Has to be defined where TNetworkLists is complete: FLists is a unique_ptr to a type that this
  // header merely declares, and its deleter does not compile without the full type. Defaulting the
  // destructor here would break files that include the header without that type.
  ~TStartForm() override;

  void SetNetwork(const std::string& NetworkName) override;
  void SetAvailableUpdate(const std::string& Version);
  void SetNewsList(const TNewsList& List);
  void SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream);
  void ShowNetworkSelect();
  // The memorandum card's address, a setting of the network.
  void SetMemorandumAddress(const std::string& Address);

  void SetHeaderArea(float Top, float Height) override;
  // The body is empty, so header colours passed to this screen change nothing.
  void SetHeaderColors(uint32_t, uint32_t) override {}
  bool UseCoreHeader() override { return false; }

  std::vector<TNewsCard*> Cards() const;
  TSliderFrame* Slider() const { return FSlider; }
  TPickerFrame* Picker() const;
  TListFrame* NetworkPicker() const;
  TListFrame* ActionsPicker() const;
  TUpdateVersionFrame* UpdateVersion() const { return FUpdateVersion; }
  TCaptionButton* UpdateButton() const { return FUpdate; }

 protected:
  // Qt calls this before the watched object sees the event; returning true keeps the event from
  // that object.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void OnNetworkPickerChange();
  void OnActionsPickerChange();
  void AddCard(TNewsCard* Card);
  void SizeCards();

  std::string FNetwork;
  bool FShown = false;
  QWidget* FTopLayout;
  TNetworkCaption* FNetworkCaption;
  TSliderFrame* FSlider;
  TCaptionButton* FUpdate;
  QLabel* FUpdateVersionLabel;
  // The one member freed through a smart pointer; the widget members are raw pointers, which the
  // form's destructor does not delete by itself.
  std::unique_ptr<TNetworkLists> FLists;
  TUpdateVersionFrame* FUpdateVersion;
};

}  // namespace norvex::ui::onboarding
