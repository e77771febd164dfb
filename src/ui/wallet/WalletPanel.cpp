/*
 * Stacks the closed bar over the scroll box and prepares the body's column, inside the screen side
 * margins, for a derived panel to fill.
 */
#include "ui/wallet/WalletPanel.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {

TWalletPanel::TWalletPanel(QWidget* Parent) : TBaseFrame(Parent) {
  auto* outer = VBox(this);
  ClosedBar = new TClosedBarFrame(this);
  ClosedBar->setObjectName("ClosedBar");
  SetWalletFamily(ClosedBar);
  BackButton = ClosedBar->BackButton();
  BackButton->OnClick = [this] {
    // OnClose is looked up at click time, so it can be set after construction.
    if (OnClose) OnClose();
  };
  outer->addWidget(ClosedBar);
  VertScrollBox = NewScrollBox(this);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);
  Main = new QWidget;
  Main->setObjectName("MainRectangle");
  Column = VBox(Main);
  SetScreenSides(Column);
}

}  // namespace norvex::ui
