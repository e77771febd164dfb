/*
 * Builds the header with the network caption and keeps two lists, networks and actions, in one
 * shared picker. A Show method marks a row and opens the picker; once a row is chosen, the
 * matching Take method closes it and returns the choice. The network names are read from the core
 * once, at construction.
 */
#include "ui/onboarding/NetworkLists.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ListFrame.h"
#include "ui/frames/PickerFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/NetworkCaption.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {

TListFrame* MakeList(QWidget* Owner, const char* Name, int Width, int Title,
                     const std::vector<std::string>& Items) {
  auto* list = new TListFrame(Owner);
  list->setObjectName(Name);
  list->setFixedWidth(Width);
  list->SetContent(GetText(Title), Items);
  list->hide();
  return list;
}

}  // namespace

// Gives Form its layout and returns the main area inside it. The header is a child of that area
// but is put in no layout here, so the caller places it through TopLayout.
QWidget* MakeNetworkHeader(QWidget* Form, IMonotonicClock& Clock, QWidget** TopLayout,
                           TNetworkCaption** Caption) {
  Form->setProperty("family", "onboarding");
  Form->setProperty("surface", "page");
  Form->setAttribute(Qt::WA_StyledBackground);
  auto* main = new QWidget(Form);
  main->setObjectName("MainRectangle");
  auto* outer = new QVBoxLayout(Form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);

  auto* top = new QWidget(main);
  top->setObjectName("TopLayout");
  top->setProperty("surface", "bar");
  top->setAttribute(Qt::WA_StyledBackground);
  auto* backNetwork = new QWidget(top);
  backNetwork->setObjectName("rctnglBackNetwork");
  auto* caption = new TNetworkCaption(backNetwork, Clock);
  caption->SetText(Tx(Text::CurrentNetwork));
  auto* backLayout = new QHBoxLayout(backNetwork);
  backLayout->setContentsMargins(0, 0, 0, 0);
  backLayout->addWidget(caption, 0, Qt::AlignCenter);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch takes the spare height and pushes the caption to the header's bottom edge.
  topLayout->addStretch();
  topLayout->addWidget(backNetwork);
  *TopLayout = top;
  *Caption = caption;
  return main;
}

TNetworkLists::TNetworkLists(QWidget* Main, const std::vector<std::string>& Actions)
    : FMain(Main), FPicker(new TPickerFrame(Main)) {
  FPicker->setObjectName("Picker");
  std::vector<std::string> networks;
  // If the core call fails, the names stay empty and the list opens without rows.
  WithCore([&](IAppCore& core) { networks = core.GetNetworks(); });
  FNetworks =
      MakeList(FPicker, "NetworkPicker", kNetworkListWidth, Text::AvailableNetworks, networks);
  FActions = MakeList(FPicker, "ActionsPicker", kActionsListWidth, Text::AvailableActions, Actions);
}

TNetworkLists::~TNetworkLists() {
  // While open the picker sits on the window, outside the screen that owns it.
  if (FPicker && FPicker->parent() != FMain) delete FPicker.data();
}

void TNetworkLists::ShowNetworks(const std::string& Network) {
  const QString current = QString::fromStdString(Network);
  // Stays -1 when the name is not listed, which leaves nothing marked; if a name occurred twice,
  // the last row would win.
  int row = -1;
  for (int i = 0; i < FNetworks->ListBox1()->count(); ++i)
    if (FNetworks->ListBox1()->item(i)->text() == current) row = i;
  FNetworks->SetItemIndex(row);
  FPicker->Popup(FNetworks, FMain, TPickerFrame::TTargetPosition::Inside);
}

void TNetworkLists::ShowActions() {
  FActions->SetItemIndex(-1);
  FPicker->Popup(FActions, FMain, TPickerFrame::TTargetPosition::Inside);
}

std::string TNetworkLists::TakeNetwork() {
  FPicker->Hide();
  // With no row chosen the index is -1, item() gives null and the answer is an empty string.
  const QListWidgetItem* item = FNetworks->ListBox1()->item(FNetworks->ItemIndex());
  return item ? item->text().toStdString() : std::string();
}

int TNetworkLists::TakeAction() {
  FPicker->Hide();
  return FActions->ItemIndex();
}

}  // namespace norvex::ui::onboarding
