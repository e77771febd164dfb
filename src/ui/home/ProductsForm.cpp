/*
 * Builds the product tiles from one table and shows a subset of them as a single joined list. The
 * node mode, read once in the constructor, fixes which tiles can appear and in what order; the
 * remaining ones stay in a hidden box. After that, the search text and the switch between the new
 * and the full view decide visibility, and both go through Filter. Filter then has the corners and
 * dividing lines redone for the tiles that are left. A tap on a tile opens its screen through the
 * global UI, if there is one at that moment.
 */
#include "ui/home/ProductsForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// The staking tile's description names this amount of the staking token.
constexpr long double kStakeFrom = 100000;

}  // namespace

TProductItemFrame::TProductItemFrame(QWidget* Parent) : TLayoutButton(Parent) {
  setFlat(true);
  auto* column = VBox(this);
  auto* background = NewBox(this, "Background", true);
  SetSurface(background, "card");
  // The box covers the button, so it must let the mouse through for the tile to be clicked.
  background->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblTitleAsset = NewLabel(background, "lblTitleAsset");
  Label1 = NewLabel(background, "Label1");
  Line = new QWidget(background);
  Line->setObjectName("Line");
  Line->setFixedHeight(1);
  SetSurface(Line, "line");
  background->layout()->addWidget(lblTitleAsset);
  background->layout()->addWidget(Label1);
  background->layout()->addWidget(Line);
  column->addWidget(background);
  AddPressRipple(this, tok::color::ripple, background, tok::color::rippleTileStart);
}

void TProductItemFrame::SetContent(const QString& Title, const QString& Description) {
  lblTitleAsset->setText(Title);
  Label1->setText(Description);
}

QString TProductItemFrame::GetContentText() const {
  return (lblTitleAsset->text() + " " + Label1->text()).toLower();
}

// The box is looked up by the object name given in the constructor; if that name changes, the
// corners silently stop following the list.
void TProductItemFrame::SetCorners(const char* Corners) {
  FCorners = Corners;
  if (QWidget* background = findChild<QWidget*>("Background"))
    Style::set(background, "corners", Corners);
}

// Asks for the line's own flag, which is meaningful even before the tile is on screen.
bool TProductItemFrame::LineVisible() const {
  return !Line->isHidden();
}

TProductsForm::TProductsForm(QWidget* Parent) : TBaseForm(Parent) {
  setObjectName("ProductsForm");
  SetSurface(this, "page");
  auto* outer = VBox(this);
  auto* upper = NewBox(this, "UpperLayout", false);
  SetWalletFamily(upper);
  MenuLayout = new QPushButton(QStringLiteral("\u2630"), upper);
  MenuLayout->setObjectName("MenuLayout");
  MenuLayout->setFlat(true);
  lblTitle = NewLabel(upper, "lblTitle", Text(Text::Products));
  SetScreenSides(upper->layout());
  upper->layout()->addWidget(MenuLayout);
  upper->layout()->addWidget(lblTitle);
  outer->addWidget(upper);
  auto* search = NewBox(this, "SearchRow", false);
  SearchEdit = new QLineEdit(search);
  SearchEdit->setObjectName("SearchEdit");
  SearchEdit->setPlaceholderText(Text(Text::Search));
  ClearEditButton1 = new QPushButton(QStringLiteral("\u2715"), search);
  ClearEditButton1->setObjectName("ClearEditButton1");
  ClearEditButton1->setFlat(true);
  SetScreenSides(search->layout());
  search->layout()->addWidget(SearchEdit);
  search->layout()->addWidget(ClearEditButton1);
  outer->addWidget(search);

  VertScrollBox = NewScrollBox(this);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);
  auto* content = new QWidget;
  auto* column = VBox(content);
  SetScreenSides(column);
  auto* lytNew = NewBox(content, "lytNew", false);
  lblNew = NewLabel(lytNew, "lblNew", Text(Text::New));
  lblNewSeeAll = new QPushButton(Text(Text::SeeAll), lytNew);
  lblNewSeeAll->setObjectName("lblNewSeeAll");
  lblNewSeeAll->setFlat(true);
  lytNew->layout()->addWidget(lblNew);
  lytNew->layout()->addWidget(lblNewSeeAll);
  ScrollView = new QWidget(content);
  ScrollView->setObjectName("ScrollView");
  FContent = VBox(ScrollView);
  FContent->setSpacing(0);
  column->addWidget(lytNew);
  column->addWidget(ScrollView);
  column->addStretch();
  VertScrollBox->setWidget(content);
  auto* tabBar = new TMainTabBarFrame(this);
  outer->addWidget(tabBar);

  // The tiles' home: those not moved into the list stay here, hidden.
  auto* listBox = NewBox(this, "ListScrollBox", true);
  // Tiles that are not taken into the view below keep this box as their parent, so they are owned
  // and never drawn.
  listBox->hide();
  // Item points at the form's own member, so the loop below fills ImportItem and the others while
  // it creates the tiles. Open is a plain function pointer, which is why the lambdas in the table
  // can capture nothing.
  struct TTile {
    TProductItemFrame** Item;
    const char* Name;
    QString Title;
    QString Description;
    void (*Open)();
  };
  const auto fmt = [](int32_t Id, const std::string& Arg) { return Qs(GetTextFmt(Id, {Arg})); };
  // The amount is formatted once, before the table is built, because the staking tile's
  // description includes it.
  const std::string stakeFrom = CoreOr(std::string(), [](IAppCore& core) {
    return core.FormatAmount(core.GetStakingSymbol(), true, kStakeFrom);
  });
  // The order here only sets the order inside the hidden box; what the user sees follows FInView.
  // A new tile therefore needs a row here and a place in FInView.
  const TTile tiles[] = {
      {&ImportItem, "ImportItem", Text(Text::ImportKOB710), Text(Text::TimeToImportYour),
       [] {
         if (auto ui = UI) ui->ShowImportPWZ();
       }},
      {&wKOBItem, "wKOBItem", Text(Text::ExchangeKOB), Text(Text::ExchangeYourKOBFor),
       [] {
         if (auto ui = UI) ui->ShowCloudExchange("KOB");
       }},
      {&NodeItem, "NodeItem", Text(Text::NorvexNode), Text(Text::NodeInYourPocket),
       [] {
         if (auto ui = UI) ui->ShowNode();
       }},
      {&StakingItem, "StakingItem", Text(Text::Staking), fmt(615, stakeFrom),
       [] {
         if (auto ui = UI) ui->ShowStakingList();
       }},
      {&StorageItem, "StorageItem", Text(Text::RaDerirud712), Text(Text::SaveYourDataIn),
       [] {
         if (auto ui = UI) ui->ShowStorageStart();
       }},
      {&PaymentsItem, "PaymentsItem", Text(Text::DiRivezida), Text(Text::ManagePayAndControlAll),
       [] {
         if (auto ui = UI) ui->ShowPaymentStart();
       }},
      {&ContractsItem, "ContractsItem", Text(Text::DiRazeruzor),
       Text(Text::CreateYourPaymentContract),
       [] {
         if (auto ui = UI) ui->ShowContractStart();
       }},
      {&TokensItem, "TokensItem", Text(Text::ZaZudive), Text(Text::CreateYourAssetNow),
       [] {
         if (auto ui = UI) ui->ShowTokenStart();
       }},
      {&CoinGameItem, "CoinGameItem", Text(Text::HeadsAndTails716), Text(Text::TossACoinTo),
       [] {
         if (auto ui = UI) ui->ShowGameCoin();
       }},
      {&VeROVItem, "VeROVItem", Text(Text::VeROV), Text(Text::DecentralizedTradingSystem),
       [] {
         if (auto ui = UI) ui->ShowDEXStart();
       }},
      {&JOVSwapItem, "JOVSwapItem", QStringLiteral("ZaZavi"), fmt(825, "VORU"),
       [] {
         if (auto ui = UI) ui->ShowJOVSwapMain();
       }},
      {&NFTItem, "NFTItem", Text(Text::NFT), Text(Text::LetsCreateAnNFT),
       [] {
         if (auto ui = UI) ui->ShowNftStart();
       }},
  };
  for (const TTile& tile : tiles) {
    auto* item = new TProductItemFrame(listBox);
    item->setObjectName(tile.Name);
    item->SetContent(tile.Title, tile.Description);
    QObject::connect(item, &QPushButton::clicked, tile.Open);
    listBox->layout()->addWidget(item);
    *tile.Item = item;
  }
  // Filter lets a tile with Tag 0 through in both views; 1 ties this tile to the full view. It has
  // to be set before SetSeeAll runs the first filter.
  NodeItem->Tag = 1;

  // Read only here: a later change of mode does not alter the tiles of a form that already exists.
  // The light set has five tiles and the other twelve.
  const bool light = CoreOr(false, [](IAppCore& core) { return core.GetNodeMode(); });
  FInView = light ? std::vector<TProductItemFrame*>{NodeItem, PaymentsItem, StakingItem,
                                                    JOVSwapItem, CoinGameItem}
                  : std::vector<TProductItemFrame*>{ImportItem,    wKOBItem,    NodeItem,
                                                    StakingItem,   StorageItem, PaymentsItem,
                                                    ContractsItem, TokensItem,  CoinGameItem,
                                                    VeROVItem,     JOVSwapItem, NFTItem};
  // Moves the chosen tiles out of the hidden box in display order. Which of them are visible is
  // settled by the filter that SetSeeAll runs below.
  for (TProductItemFrame* item : FInView) {
    item->setParent(ScrollView);
    FContent->addWidget(item);
  }
  // The light view opens with everything shown, since otherwise its first tile, NodeItem, would be
  // filtered out. The full set opens with the shorter view.
  SetSeeAll(light);
  tabBar->SetActiveTab(2);
  EnsureWalletHitAreas(this);

  QObject::connect(SearchEdit, &QLineEdit::textChanged,
                   [this](const QString& Text_) { Filter(Text_); });
  // Clearing the field emits textChanged if there was text, and that runs Filter, so the list
  // needs no separate refresh.
  QObject::connect(ClearEditButton1, &QPushButton::clicked, [this] { SearchEdit->clear(); });
  QObject::connect(lblNewSeeAll, &QPushButton::clicked, [this] { SetSeeAll(!FSeeAll); });
  QObject::connect(MenuLayout, &QPushButton::clicked, [] {
    if (auto ui = UI) ui->ShowQuickAccess();
  });
}

// The same name again is ignored. A new one refreshes the captions and the filter but keeps the
// user's view and search text, and does not choose the tiles again.
void TProductsForm::SetNetwork(const std::string& Network) {
  if (Network == FNetwork) return;
  FNetwork = Network;
  SetSeeAll(FSeeAll);
}

// The heading names the view in use and the button the one it leads to. Filtering with the present
// search text means that switching views does not lose the search.
void TProductsForm::SetSeeAll(bool Value) {
  FSeeAll = Value;
  lblNew->setText(Text(Value ? Text::All514 : Text::New));
  lblNewSeeAll->setText(Text(Value ? Text::SeeNew : Text::SeeAll));
  Filter(SearchEdit ? SearchEdit->text() : QString());
}

// Painting of the list is held back until visibility, corners and lines agree, so half-changed
// states are not drawn. It must be turned on again on each way out, including any early return
// added later.
void TProductsForm::Filter(const QString& Text_) {
  // Caseless match without changing case (Turkish dotted and dotless i stay themselves).
  ScrollView->setUpdatesEnabled(false);
  for (TProductItemFrame* item : FInView) {
    // The legacy-token import is never offered here.
    const bool visible =
        item != ImportItem && (item->Tag == 0 || FSeeAll) &&
        (Text_.isEmpty() || (item->lblTitleAsset->text() + " " + item->Label1->text())
                                .contains(Text_, Qt::CaseInsensitive));
    // Title and description are joined by a space before the search, so a query may run from the
    // end of one into the start of the other. With an empty search only the import rule and the
    // view count: NodeItem is hidden in the short view and appears in the full one.
    item->setVisible(visible);
  }
  // Must follow the loop, because the first and last tiles are found among those visible now.
  ApplyCorners();
  ScrollView->setUpdatesEnabled(true);
}

// Tests each tile's own flag, so the result is already right in the constructor, before the form
// is shown. The order is that of FInView.
std::vector<TProductItemFrame*> TProductsForm::VisibleTiles() const {
  std::vector<TProductItemFrame*> tiles;
  for (TProductItemFrame* item : FInView)
    if (!item->isHidden()) tiles.push_back(item);
  return tiles;
}

void TProductsForm::ApplyCorners() {
  const auto tiles = VisibleTiles();
  // Three visible tiles get top, none and bottom, two get top and bottom, and a single one gets
  // all. The line is a divider, so the last tile has none; with no match the loop does nothing.
  for (size_t i = 0; i < tiles.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == tiles.size();
    tiles[i]->SetCorners(first && last ? "all" : first ? "top" : last ? "bottom" : "none");
    tiles[i]->Line->setVisible(!last);
  }
}

void TProductsForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  // Takes the focus from whichever child holds it, so the page does not open with the cursor in
  // the search field.
  if (QWidget* focus = focusWidget()) focus->clearFocus();
}

}  // namespace norvex::ui
