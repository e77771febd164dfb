/*
 * Lays out a top bar with the logo across the full width, the back button at the left and the
 * action button at the right, and turns a click on the action into IUI's Cancel.
 */
#include "ui/frames/NavigationBarFrame.h"

#include "app/AppRefs.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/ToolButton.h"

namespace norvex::ui {
namespace {

constexpr int kLogoMargin = 10;  // above and below the logo

}  // namespace

TNavigationBarFrame::TNavigationBarFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  resize(kWidth, kHeight);
  auto* logo = new TIconPanel(this);
  logo->SetImageName("headlogo");
  FLogo = logo;
  FLogo->setObjectName("Panel1");
  FBack = new TBackButton(this);
  FBack->setObjectName("BackButton");
  FAction = new TToolButton(this);
  FAction->setObjectName("ActionButton");
  FAction->SetImageName("closeimage");
  FAction->OnClick = [this] { ActionButtonClick(); };
}

void TNavigationBarFrame::resizeEvent(QResizeEvent*) {
  // At the bar's height of 60 the logo gets 40, and the action button, 50 high, starts at y 5.
  FLogo->setGeometry(0, kLogoMargin, width(), height() - 2 * kLogoMargin);
  FBack->move(kPadding, 0);
  FAction->setGeometry(width() - kPadding - kActionWidth, (height() - kActionHeight) / 2,
                       kActionWidth, kActionHeight);
}

void TNavigationBarFrame::ActionButtonClick() {
  // The focused control gets its focus-out before Cancel runs, not during it.
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  if (norvex::UI) norvex::UI->Cancel();
}

}  // namespace norvex::ui
