/*
 * Builds the token start, list and single-token screens, and the row widget the list is made of.
 * Token data comes from the core through UpdateICO and SetIco, which copy it into FIcos or FIco
 * and then fill the labels from the copy. Buttons don't open screens themselves: their handlers
 * call norvex::UI, passing the id or symbol held in FIco at the moment of the click. Pictures
 * follow a separate path, as UpdateSymbolImage redraws just the images whose symbol matches and
 * leaves the texts alone. The constructor of the single-token screen leaves its token texts blank,
 * so SetIco has to run before that screen is shown.
 */
#include "ui/tokens/TokenScreens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// The More and Edit buttons are their captions' width plus this.
constexpr int kButtonExtraWidth = 30;
}  // namespace

// The invitation.
TTokenStartForm::TTokenStartForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "TokenStartForm");
  MakeBar(this, layout, "NavigationBarFrame", false);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  auto* picture = MakeLabel(body.Content, "Image1", false);
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(TResourcesForm::Instance().GetBitmapDefault("token_start", kDefaultEmblem));
  body.Column->addWidget(picture);
  auto* card = new QWidget(body.Content);
  card->setObjectName("Rectangle1");
  // A plain widget used as a card needs this attribute so that its background is drawn through the
  // style; the surface property set next belongs to that styling.
  card->setAttribute(Qt::WA_StyledBackground);
  Style::set(card, "surface", "card");
  auto* cardColumn = new QVBoxLayout(card);
  auto* head = MakeLabel(card, "HPayLabel1");
  head->setText(Q(GetText(Text::CreateYourToken)));
  Style::set(head, "type", "title");
  auto* info = MakeLabel(card, "HPayLabel2");
  info->setText(Q(GetText(Text::GetATasteOf)));
  FStart = new TCaptionButton("StartHPayRectangle", "StartHPayLabel", card);
  FStart->SetCaption(GetText(Text::StartVuZoverApp));
  Style::set(FStart, "variant", "primary");
  cardColumn->addWidget(head);
  cardColumn->addWidget(info);
  cardColumn->addWidget(FStart);
  body.Column->addWidget(card);
  // The stretch comes last and takes the spare height, which keeps the picture and the card
  // together at the top.
  body.Column->addStretch();
  connect(FStart, &QPushButton::clicked, [] { norvex::UI->ShowTokenList(); });
}

void TTokenStartForm::keyPressEvent(QKeyEvent* Event) {
  // Enter goes through the button's own click, so keyboard and mouse share one handler. The early
  // return keeps the key from reaching the base form as well.
  if (IsEnter(Event)) return FStart->click();
  TBaseForm::keyPressEvent(Event);
}

// One row of the list.
TTokenItemFrame::TTokenItemFrame(QWidget* Parent) : QWidget(Parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FBackground = new QWidget(this);
  FBackground->setObjectName("Background");
  FBackground->setAttribute(Qt::WA_StyledBackground);
  Style::set(FBackground, "surface", "card");
  auto* row = new QHBoxLayout(FBackground);
  FImage = MakeLabel(FBackground, "imgSymbol", false);
  FImage->setFixedSize(kPictureSide, kPictureSide);
  auto* texts = new QVBoxLayout;
  FSymbol = MakeLabel(FBackground, "lblTitleAsset", false);
  // A long name takes a second line rather than being cut.
  FName = MakeLabel(FBackground, "Label1", true);
  // With an Ignored width policy a long symbol doesn't widen the row; the label takes whatever
  // width the layout has left for it.
  FSymbol->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FSymbol->setProperty("elides", true);
  Style::set(FName, "tone", "text2");
  texts->addWidget(FSymbol);
  texts->addWidget(FName);
  FMore = new TCaptionButton("MoreRectangle", "txtPay", FBackground);
  FMore->SetCaption(GetText(Text::More));
  FMore->Caption()->setWordWrap(false);
  // The width is measured from the caption, so the text must be set and wrapping switched off
  // before this call.
  FMore->FitToCaption(kButtonExtraWidth);
  Style::set(FMore, "variant", "secondary");
  row->addWidget(FImage);
  // Stretch 1 gives the texts the spare width, while the picture and the button keep their own.
  row->addLayout(texts, 1);
  row->addWidget(FMore);
  FLine = new QWidget(this);
  FLine->setObjectName("Line");
  FLine->setAttribute(Qt::WA_StyledBackground);
  FLine->setFixedHeight(1);
  outer->addWidget(FBackground);
  outer->addWidget(FLine);
  // The id is read when the button is clicked, not when it is connected, so connecting here is
  // right although FIco is filled later by SetDetailIco.
  connect(FMore, &QPushButton::clicked, [this] { norvex::UI->ShowToken(FIco.ID); });
  adjustSize();
}

// Keeps its own copy of the token and sets the two texts. The picture is left to UpdatePicture,
// which reads the symbol from this copy and so has to be called afterwards.
void TTokenItemFrame::SetDetailIco(const queries::TIco& Ico) {
  FIco = Ico;
  FSymbol->setText(Q(Ico.Symbol));
  FName->setText(Q(Ico.Name));
}

void TTokenItemFrame::UpdatePicture() {
  FImage->setPixmap(SymbolPicture(FIco.Symbol, kPictureSide));
}

void TTokenItemFrame::SetPlace(bool First, bool Last) {
  SetRowPlace(FBackground, FLine, First, Last);
}

// The owner's tokens.
TTokenListForm::TTokenListForm(QWidget* Parent) : TBaseForm(Parent) {
  const TListScreen screen =
      MakeListScreen(this, "TokenListForm", "NavigationBarFrame", 640, 643, 644);
  FScrollView = screen.ScrollView;
  FStart = screen.Start;
  connect(FStart, &QPushButton::clicked, [] { norvex::UI->ShowTokenCreate(); });
  // The first fill needs FScrollView, so it comes after the fields are taken from the list screen.
  UpdateICO();
}

// Rebuilds the whole list instead of comparing old and new tokens, so row widgets must not be kept
// across a call. An empty list is handed to CoreOr as the fallback; with no tokens the loop adds
// no rows and the stack stays cleared.
void TTokenListForm::UpdateICO() {
  FIcos = CoreOr(queries::TIcos{}, [](IAppCore& core) { return core.GetOwnedIco(); });
  TStackViewFrame* stack = FScrollView->Content();
  // Painting is off while rows are removed and added, so the half-built list is not seen. It must
  // be switched on again at the end, or the stack would stay unpainted.
  stack->setUpdatesEnabled(false);
  stack->Clear();
  for (size_t i = 0; i < FIcos.size(); ++i) {
    auto* row = new TTokenItemFrame(stack);
    row->SetDetailIco(FIcos[i]);
    row->UpdatePicture();
    // With three tokens, index 0 is first and index 2 is last, since 2 + 1 equals the size. A
    // single token is both first and last.
    row->SetPlace(i == 0, i + 1 == FIcos.size());
    // A child added to a parent that is already visible stays hidden until it is shown, which is
    // the case on each refresh of an open list.
    row->show();
  }
  // Positions are worked out once, after the last row is in, not for each row.
  stack->DoRealign();
  stack->setUpdatesEnabled(true);
}

// Walks the rows instead of FIcos because the picture lives in the row widget. Rows of another
// type are passed over by the cast, and the loop doesn't stop at a match, so several rows with the
// same symbol are all redrawn.
void TTokenListForm::UpdateSymbolImage(const std::string& Symbol) {
  for (QWidget* widget : FScrollView->Content()->Rows())
    if (auto* row = dynamic_cast<TTokenItemFrame*>(widget); row && row->GetSymbol() == Symbol)
      row->UpdatePicture();
}

void TTokenListForm::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FStart->click();
  TBaseForm::keyPressEvent(Event);
}

// One token.
TTokenForm::TTokenForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "TokenForm");
  MakeBar(this, layout, "NavigationBarFrame", true);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  auto* title = MakeLabel(body.Content, "lblApplications");
  title->setText(Q(GetText(Text::YourZaZudive)));
  Style::set(title, "type", "title");
  body.Column->addWidget(title);

  auto* card = new QWidget(body.Content);
  card->setObjectName("Rectangle1");
  card->setAttribute(Qt::WA_StyledBackground);
  Style::set(card, "surface", "card");
  auto* cardRow = new QHBoxLayout(card);
  FImage = MakeLabel(card, "Image1", false);
  FImage->setFixedSize(kPictureSide, kPictureSide);
  auto* names = new QVBoxLayout;
  FSymbol = MakeLabel(card, "Label1");
  FName = MakeLabel(card, "Label2");
  Style::set(FName, "tone", "text2");
  names->addWidget(FSymbol);
  names->addWidget(FName);
  FEdit = new TCaptionButton("Rectangle2", "txtPay", card);
  FEdit->SetCaption(GetText(Text::Edit));
  FEdit->Caption()->setWordWrap(false);
  FEdit->FitToCaption(kButtonExtraWidth);
  Style::set(FEdit, "variant", "secondary");
  cardRow->addWidget(FImage);
  cardRow->addLayout(names, 1);
  cardRow->addWidget(FEdit);
  body.Column->addWidget(card);

  auto* price = new QWidget(body.Content);
  price->setObjectName("Rectangle3");
  price->setAttribute(Qt::WA_StyledBackground);
  Style::set(price, "surface", "card");
  auto* priceColumn = new QVBoxLayout(price);
  // This caption gets its text in SetIco because it contains the token's name and symbol; the
  // supply caption below is the same for each token and is set here.
  FPriceCaption = MakeLabel(price, "Label3");
  Style::set(FPriceCaption, "tone", "text2");
  FPrice = MakeLabel(price, "Label4");
  Style::set(FPrice, "type", "amountL");
  priceColumn->addWidget(FPriceCaption);
  priceColumn->addWidget(FPrice);
  body.Column->addWidget(price);

  auto* supply = new QWidget(body.Content);
  supply->setObjectName("Rectangle4");
  supply->setAttribute(Qt::WA_StyledBackground);
  Style::set(supply, "surface", "card");
  auto* supplyColumn = new QVBoxLayout(supply);
  auto* supplyCaption = MakeLabel(supply, "Label5");
  supplyCaption->setText(Q(GetText(Text::TotalSupply)));
  Style::set(supplyCaption, "tone", "text2");
  FSupply = MakeLabel(supply, "Label6");
  supplyColumn->addWidget(supplyCaption);
  supplyColumn->addWidget(FSupply);
  body.Column->addWidget(supply);

  FWallet = new TCaptionButton("CancelRectangle", "CancelLabel", body.Content);
  Style::set(FWallet, "variant", "secondary");
  body.Column->addWidget(FWallet);
  body.Column->addStretch();

  // Both handlers capture the form and read FIco on the click, so they follow the token when the
  // same form is reused for another one.
  connect(FEdit, &QPushButton::clicked, [this] { norvex::UI->ShowTokenChange(FIco.ID); });
  connect(FWallet, &QPushButton::clicked, [this] { norvex::UI->ShowWallet(FIco.Symbol); });
}

// Fills the screen for one token and can be called again on the same form. FIco is replaced first,
// and each text and the picture are then derived from it.
void TTokenForm::SetIco(int64_t IcoID) {
  // When WithCore gives false, the method leaves before any label changes, so the texts on screen
  // still agree with each other.
  if (!WithCore([&](IAppCore& core) { FIco = core.GetIco(static_cast<int32_t>(IcoID)); })) return;
  FSymbol->setText(Q(FIco.Symbol));
  FName->setText(Q(FIco.Name));
  FPriceCaption->setText(Q(GetTextFmt(Text::Price652, {FIco.Name, FIco.Symbol})));
  FPrice->setText(Q(FormatPrice(FIco.FiatPrice)));
  // The symbol follows the formatted amount after a space, so a token with symbol ABC reads as the
  // amount and then ABC.
  FSupply->setText(Q(FormatSupply(FIco.TotalSupply) + " " + FIco.Symbol));
  FWallet->SetCaption(GetTextFmt(Text::GoToTheWallet, {FIco.Symbol}));
  FImage->setPixmap(SymbolPicture(FIco.Symbol, kPictureSide));
}

// Reads the shown token again by its id, which refreshes the price, supply and names after a
// change.
void TTokenForm::UpdateIco() {
  SetIco(FIco.ID);
}

// Images of other symbols are ignored; no query to the core is needed, as the symbol is already in
// FIco.
void TTokenForm::UpdateSymbolImage(const std::string& Symbol) {
  if (Symbol == FIco.Symbol) FImage->setPixmap(SymbolPicture(FIco.Symbol, kPictureSide));
}

}  // namespace norvex::ui
