/*
 * Lays out a bottom bar of five cells, four tabs with an icon and label and a logo in the middle,
 * and opens a screen through the global UI object. Tabs are numbered 0 to 3 and cells 0 to 4, with
 * kTabCell leading from one to the other. The constructor creates the children without final
 * positions; resizeEvent places the cells, then what is in them, and fits the labels. Mouse and
 * key events of the cells come through eventFilter to TabPressed, which takes a cell number.
 * Pressing a tab does not mark it active: that is left to SetActiveTab.
 */
#include "ui/frames/MainTabBarFrame.h"

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/IconPanel.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/Controls.h"

namespace norvex::ui {
namespace {

constexpr int kIconSize = 24;
constexpr int kIconTop = 8;
// The icon ends at 8 + 24 = 32, which leaves 4 pixels above the label.
constexpr int kLabelTop = 36;
constexpr int kLabelHeight = 18;
constexpr int kLogoCell = 2;
// The cell of each tab, in tab order (the logo sits between the second and third).
constexpr std::array<int, 4> kTabCell{0, 1, 3, 4};
// This table is indexed by cell, whereas the label and path names below are indexed by tab.
const char* const kCellNames[5] = {"FirstBottomLayout", "SecondBottomLayout", "BottomLogo",
                                   "ThirdBottomLayout", "FourthBottomLayout"};
const char* const kLabelNames[4] = {"HomeLabel", "WalletsLabel", "ProductsLabel", "SettingsLabel"};
const char* const kPathNames[4] = {"Path1", "Path2", "Path5", "Path6"};

}  // namespace

TMainTabBarFrame::TMainTabBarFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  resize(kWidth, kHeight);
  Style::set(this, "frame", "tabbar");
  FBottom = new QWidget(this);
  FBottom->setObjectName("BottomLayout");
  FBottom->setAttribute(Qt::WA_StyledBackground);
  FPages = new QWidget(this);
  FPages->setObjectName("PagesLayout");
  FPages->setContentsMargins(kPadding, 0, kPadding, 0);
  const int texts[4] = {Text::Home, Text::Wallets107, Text::Products, Text::Settings};
  for (int cell = 0; cell < 5; ++cell) {
    FCells[cell] = new QWidget(FPages);
    FCells[cell]->setObjectName(kCellNames[cell]);
    FCells[cell]->resize(kPagesHeight, kPagesHeight);
    // The cells take the focus by the Tab key and not by a click; without it the key branch of
    // eventFilter would get no presses.
    FCells[cell]->setFocusPolicy(Qt::TabFocus);
    FCells[cell]->setCursor(Qt::PointingHandCursor);
    FCells[cell]->installEventFilter(this);
  }
  auto* logo = new TIconPanel(FCells[kLogoCell]);
  logo->setObjectName("Panel1");
  logo->SetImageName("footerlogo");
  logo->SetTinted(false);
  FLogo = logo;
  for (int tab = 0; tab < 4; ++tab) {
    // Tab 2 lands in cell 3, because cell 2 holds the logo.
    QWidget* cell = FCells[static_cast<size_t>(kTabCell[static_cast<size_t>(tab)])];
    FPaths[tab] = new TIconPanel(cell);
    FPaths[tab]->setObjectName(kPathNames[tab]);
    FPaths[tab]->SetImageName(kPathNames[tab]);
    FLabels[tab] = new QLabel(cell);
    FLabels[tab]->setObjectName(kLabelNames[tab]);
    FLabels[tab]->setAlignment(Qt::AlignCenter);
    // The label lets the mouse through, so a press on the text still arrives at the cell that is
    // being filtered.
    FLabels[tab]->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabels[tab]->setText(QString::fromStdString(GetText(texts[tab])));
  }
}

std::array<QWidget*, 4> TMainTabBarFrame::TabPaths() const {
  return {FPaths[0], FPaths[1], FPaths[2], FPaths[3]};
}

bool TMainTabBarFrame::IsTabActive(int TabIndex) const {
  return TabIndex >= 0 && TabIndex < 4 && FActive[static_cast<size_t>(TabIndex)];
}

// An index outside 0 to 3 is ignored. The other tabs keep their state.
void TMainTabBarFrame::SetActiveTab(int TabIndex) {
  if (TabIndex < 0 || TabIndex >= 4) return;
  const auto tab = static_cast<size_t>(TabIndex);
  FActive[tab] = true;
  Style::set(FLabels[tab], "active", "true");
  FPaths[tab]->SetIconColor(TokenColor(tok::color::text));
  // The fit starts from the label's font, so it follows the style change.
  FitLabel(FLabels[tab]);
}

void TMainTabBarFrame::resizeEvent(QResizeEvent*) {
  FBottom->setGeometry(rect());
  FPages->setGeometry(0, 0, width(), kPagesHeight);
  PagesLayoutResized();
}

void TMainTabBarFrame::PagesLayoutResized() {
  // Equal shares for the five cells. This has to run first, as the logo, icons and labels below
  // take their sizes from the cells.
  DistributeHorizontally({FCells.begin(), FCells.end()},
                         std::vector<double>(FCells.size(), kCellShare), FPages);
  for (QWidget* cell : FCells) cell->move(cell->x(), 0);
  FLogo->setGeometry(FCells[kLogoCell]->rect());
  for (size_t tab = 0; tab < 4; ++tab) {
    QWidget* cell = FPaths[tab]->parentWidget();
    // In a cell 70 wide the icon starts at (70 - 24) / 2 = 23.
    FPaths[tab]->setGeometry((cell->width() - kIconSize) / 2, kIconTop, kIconSize, kIconSize);
    FLabels[tab]->setGeometry(0, kLabelTop, cell->width(), kLabelHeight);
    FitLabel(FLabels[tab]);
  }
}

// Label must be one of FLabels, because its place there selects the text.
void TMainTabBarFrame::FitLabel(QLabel* Label) {
  // A label wider than its cell goes down a pixel at a time to the smallest size, then elides.
  const int tab =
      static_cast<int>(std::find(FLabels.begin(), FLabels.end(), Label) - FLabels.begin());
  // The order must match the list in the constructor, or a label would change its text at the
  // first resize.
  const int texts[4] = {Text::Home, Text::Wallets107, Text::Products, Text::Settings};
  // The full text is read from the table again, since the label itself may hold a shortened one
  // from a narrower layout.
  const QString full = QString::fromStdString(GetText(texts[tab]));
  const int room = Label->width();
  int size = kLabelFontPx;
  QFont font = Label->font();
  // The first size that fits ends the loop. If none does, size arrives at kLabelMinFontPx without
  // being measured, and the eliding below deals with the width.
  for (; size > kLabelMinFontPx; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance(full) <= room) break;
  }
  font.setPixelSize(size);
  // The size goes to the label as a style property; the local font serves just for measuring.
  Style::set(Label, "fit", std::to_string(size).c_str());
  const QString shown = QFontMetrics(font).elidedText(full, Qt::ElideRight, room);
  Label->setText(shown);
  // The tooltip gives the full text when it was shortened, and is emptied again once the label has
  // room.
  Label->setToolTip(shown == full ? QString() : full);
}

// Cell is the position in the bar, not the tab index: Products is tab 2 but cell 3. The logo's
// cell 2 goes to the default branch. Without a UI object a press does nothing.
void TMainTabBarFrame::TabPressed(int Cell) {
  if (!norvex::UI) return;
  switch (Cell) {
    case 0:
      norvex::UI->ShowMenu();
      break;
    case 1:
      norvex::UI->ShowListWallet();
      break;
    case 3:
      norvex::UI->ShowProducts();
      break;
    case 4:
      // The settings tab opens the node screen.
      norvex::UI->ShowNode();
      break;
    default:
      norvex::UI->ShowStakingStatistic();
      break;
  }
}

bool TMainTabBarFrame::eventFilter(QObject* Watched, QEvent* Event) {
  const auto at = std::find(FCells.begin(), FCells.end(), Watched);
  // Events of anything but the five cells go to the base class.
  if (at == FCells.end()) return QWidget::eventFilter(Watched, Event);
  const int cell = static_cast<int>(at - FCells.begin());
  auto* widget = static_cast<QWidget*>(Watched);
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
      // Tabs go on the press; the logo waits for a click.
      if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton && cell != kLogoCell)
        TabPressed(cell);
      // Presses of other buttons, and the logo's press, are consumed too without opening anything.
      return true;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      // Qt sends the release to the widget that took the press, even when the pointer has left it.
      // The rectangle test therefore lets the user slide off the logo to call the click off.
      if (mouse->button() == Qt::LeftButton && cell == kLogoCell &&
          widget->rect().contains(mouse->position().toPoint()))
        TabPressed(cell);
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        TabPressed(cell);
        return true;
      }
      // Other keys are passed on, so Tab can still move the focus to the next cell.
      return false;
    }
    default:
      return false;
  }
}

}  // namespace norvex::ui
