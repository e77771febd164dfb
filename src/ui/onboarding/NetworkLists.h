// The header of the status and start screens and its two lists: the caption's short press lists
// the networks, a long one the actions; both open in one picker inside the screen.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "ui/frames/PickerFrame.h"

namespace norvex::ui {
class IMonotonicClock;
class TListFrame;
}  // namespace norvex::ui

namespace norvex::ui::onboarding {

class TNetworkCaption;

// The screen's MainRectangle with the header at its top; Caption receives the network caption.
QWidget* MakeNetworkHeader(QWidget* Form, IMonotonicClock& Clock, QWidget** TopLayout,
                           TNetworkCaption** Caption);

class TNetworkLists {
 public:
  // The lists open inside Main; Actions are the action list's items.
  TNetworkLists(QWidget* Main, const std::vector<std::string>& Actions);
  ~TNetworkLists();
  TNetworkLists(const TNetworkLists&) = delete;
  TNetworkLists& operator=(const TNetworkLists&) = delete;

  // Marks Network (nothing when it is not listed) and opens the network list.
  void ShowNetworks(const std::string& Network);
  // Opens the action list with nothing marked.
  void ShowActions();
  // Closes the picker and answers the chosen network's name.
  std::string TakeNetwork();
  // Closes the picker and answers the chosen action's row.
  int TakeAction();

  TPickerFrame* Picker() const { return FPicker; }
  TListFrame* Networks() const { return FNetworks; }
  TListFrame* Actions() const { return FActions; }

  static constexpr int kNetworkListWidth = 250;
  static constexpr int kActionsListWidth = 300;

 private:
  QWidget* FMain;
  QPointer<TPickerFrame> FPicker;
  TListFrame* FNetworks;
  TListFrame* FActions;
};

}  // namespace norvex::ui::onboarding
