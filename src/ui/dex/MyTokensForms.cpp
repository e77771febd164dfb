/*
 * Lists the tokens the account owns with the listing status of each, and lets the user pick pairs
 * of a listed token to take off trading. FormShow logs in and loads the tokens, BuildList turns
 * them into rows with status -1 and requests the listing entries, and SetTokensStatus later fills
 * in the rows by symbol. It also reads the stored counters, so those have to arrive first for the
 * free-counter result to be right. The pairs screen works in the same way: SetIco stores the token
 * and requests entries, and SetTokens builds the rows. Which pairs are to be removed is kept in
 * the rows themselves until ContinueRectangleClick sends the requests.
 */
#include "ui/dex/MyTokensForms.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr int kPictureSide = 40;

QWidget* MakeMyTokensLine(QWidget* Parent) {
  auto* line = new QWidget(Parent);
  line->setObjectName("Line");
  // Has Qt paint the style sheet's background on this plain widget, which has no other content to
  // draw.
  line->setAttribute(Qt::WA_StyledBackground);
  line->setFixedHeight(1);
  return line;
}

// Rows of a block: the first and last curve their outer corners, the last has no line.
template <class TRow>
void PlaceRows(const std::vector<TRow*>& Rows) {
  // A lone row is first and last at once. Three rows get (true, false), (false, false) and (false,
  // true); an empty list makes no call.
  for (size_t i = 0; i < Rows.size(); ++i) Rows[i]->SetPlace(i == 0, i + 1 == Rows.size());
}
}  // namespace

// Tone points at string literals, so the result can be copied and kept without owning anything.
TListingStatusLook ListingStatusLook(int32_t Status) {
  switch (Status) {
    case 0:
      return {790, "text3"};
    case 1:
      return {791, "yellow"};
    case 2:
      return {792, "danger"};
    case 3:
      return {793, "text3"};
    case 4:
      return {794, "danger"};
    case 5:
      return {778, "danger"};
    default:
      return {506, "text3"};
  }
}

// Folds one more entry into the status so far; a negative Current means no entry yet, so the first
// entry is taken as it is. After that the latest entry wins, except that 1 holds against
// everything but 0 and 5. The order matters: 3, 1, 2 goes 3, 1, 1 and ends at 1, while 1, 0, 2
// goes 1, 0, 2 and ends at 2.
int32_t MergeListingStatus(int32_t Current, int32_t Entry) {
  if (Current < 0) return Entry;
  if (Current >= 1 && Entry == 0) return 0;
  if (Current > 0 && Entry == 5) return 5;
  // Reached with 1, only 0 and 5 have been dealt with above, so a 2, 3 or 4 for another counter
  // does not hide that the token is listed.
  if (Current != 1) return Entry;
  return Current;
}

TDEXTokenItemFrame::TDEXTokenItemFrame(QWidget* Parent) : QWidget(Parent) {
  // Lets the row take focus by Tab as well as by click; without focus keyPressEvent would not see
  // the Enter key.
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FBackground = new QWidget(this);
  FBackground->setObjectName("TokenItemRectangle");
  FBackground->setAttribute(Qt::WA_StyledBackground);
  Style::set(FBackground, "surface", "card");
  auto* row = new QHBoxLayout(FBackground);
  FImage = MakeLabel(FBackground, "TokenImage", false);
  FImage->setFixedSize(kPictureSide, kPictureSide);
  auto* texts = new QVBoxLayout;
  FSymbol = MakeLabel(FBackground, "TokenSymboText", false);
  FName = new TElidedLabel("TokenNameText", FBackground);
  Style::set(FName, "tone", "text2");
  FStatusLabel = MakeLabel(FBackground, "TokenStatusLabel", true);
  // "Awaiting listing…" ends in an ellipsis of its own.
  FStatusLabel->setProperty("elides", true);
  texts->addWidget(FSymbol);
  texts->addWidget(FName);
  texts->addWidget(FStatusLabel);
  FMore = new TCaptionButton("MoreRectangle", "MoreText", FBackground);
  FMore->SetCaption(GetText(Text::More));
  FMore->Caption()->setWordWrap(false);
  FMore->FitToCaption(TCaptionButton::kMinHeight / 2);
  Style::set(FMore, "variant", "secondary");
  row->addWidget(FImage);
  // The stretch gives the texts all spare width, while the picture and the button keep their own.
  row->addLayout(texts, 1);
  row->addWidget(FMore);
  FLine = MakeMyTokensLine(this);
  FLine->hide();
  outer->addWidget(FBackground);
  outer->addWidget(FLine);
  // FMore is a child of this row and goes with it, so the captured pointer is not used after the
  // row is gone.
  connect(FMore, &QPushButton::clicked, [this] { MoreRectangleClick(); });
  // Gives the label its text and tone at once, through the default case of ListingStatusLook.
  SetStatus(-1);
}

// The token is kept whole: the click handlers pass it to the next screen, and SetTokensStatus
// matches entries by its Symbol.
void TDEXTokenItemFrame::SetIco(const queries::TIco& AIco) {
  FIco = AIco;
  FSymbol->setText(Q(AIco.Symbol));
  FName->SetFullText(Q(AIco.ShortName));
  FImage->setPixmap(SymbolPicture(AIco.Symbol, kPictureSide));
}

// The stored number does more than colour the label: MoreRectangleClick and FrameClick choose
// their action by it.
void TDEXTokenItemFrame::SetStatus(int32_t Status) {
  FStatus = Status;
  const TListingStatusLook look = ListingStatusLook(Status);
  FStatusLabel->setText(Q(GetText(look.Text)));
  Style::set(FStatusLabel, "tone", look.Tone);
}

void TDEXTokenItemFrame::SetPlace(bool First, bool Last) {
  SetRowPlace(FBackground, FLine, First, Last);
}

// Statuses 0 and 5 ignore the button, 1 opens editing, and the rest, -1 included, lead to the
// terms, from where a listing starts.
void TDEXTokenItemFrame::MoreRectangleClick() {
  if (FStatus == 0 || FStatus == 5) return;
  if (FStatus == 1)
    norvex::UI->ShowDEXEditTokens(FIco);
  else
    norvex::UI->ShowDEXTermsAndRules(FIco);
}

// Any status but 1 makes this a no-op, even with a free counter; those rows are opened by the More
// button instead.
void TDEXTokenItemFrame::FrameClick() {
  // A listed token with a counter still free can be listed against it.
  if (FStatus == 1 && FreeCounter) norvex::UI->ShowDEXTermsAndRules(FIco);
}

void TDEXTokenItemFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // A press that is dragged off the row and released outside does not count as a click.
  if (rect().contains(Event->position().toPoint())) FrameClick();
}

void TDEXTokenItemFrame::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FrameClick();
  // Other keys go to the base class, which leaves them unaccepted so that the parent can handle
  // them.
  QWidget::keyPressEvent(Event);
}

TDEXMyTokensForm::TDEXMyTokensForm(QWidget* Parent)
    : TDEXForm("DEXMyTokensForm", true, TDEXTabBarFrame::TTab::Tokens, Parent) {
  FSearch = MakeEdit(FContent, "SearchEdit");
  FSearch->setPlaceholderText(Q(GetText(Text::Search)));
  FColumn->addWidget(FSearch);
  auto* title = MakeLabel(FContent, "TitleText");
  title->setText(Q(GetText(Text::MyTokens)));
  Style::set(title, "type", "title");
  FColumn->addWidget(title);
  FTokens = new QWidget(FContent);
  FTokens->setObjectName("TokensLayout");
  FTokensColumn = new QVBoxLayout(FTokens);
  FTokensColumn->setContentsMargins(0, 0, 0, 0);
  FTokensColumn->setSpacing(0);
  FColumn->addWidget(FTokens);
  FNoTokens = MakeCard(FContent, "NoTokensLayout");
  auto* empty = new QVBoxLayout(FNoTokens);
  auto* dont = MakeLabel(FNoTokens, "DontHaveTokensText");
  dont->setText(Q(GetText(Text::YouDontHaveTokens)));
  dont->setAlignment(Qt::AlignCenter);
  auto* create = MakeLabel(FNoTokens, "CreateTokenText");
  create->setText(Q(GetText(Text::CreateVuZover)));
  create->setAlignment(Qt::AlignCenter);
  Style::set(create, "tone", "text2");
  auto* button =
      new TCaptionButton("CreateTokenLayoutRectangle", "CreateTokenLayoutText", FNoTokens);
  button->SetCaption(GetText(Text::CreateTokenNow));
  Style::set(button, "variant", "gradient");
  empty->addWidget(dont);
  empty->addWidget(create);
  empty->addWidget(button);
  FNoTokens->hide();
  FColumn->addWidget(FNoTokens);
  FColumn->addStretch(1);
  connect(button, &QPushButton::clicked, [] { norvex::UI->ShowSafeTokenStart(); });
  connect(FSearch, &QLineEdit::textChanged, [this](const QString& Text) {
    const std::string text = Text.toStdString();
    // Each change filters FIcos anew instead of the rows on show, so shortening the text brings
    // tokens back and clearing it restores the full list.
    if (text.empty()) return BuildList(FIcos);
    queries::TIcos found;
    for (const queries::TIco& ico : FIcos)
      if (StartsWithTicker(ico.Symbol, text)) found.push_back(ico);
    BuildList(found);
  });
}

// When the exchange is not ready the token list is not reloaded, and the rows from an earlier
// visit stay.
void TDEXMyTokensForm::FormShow() {
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) {
      SetStatusOnline();
      UpdateTokens();
    } else {
      SetStatusOffline();
      core.SetDEXReady("Error");
    }
  });
}

void TDEXMyTokensForm::SetStatusOnline() {
  WithCore([&](IAppCore& core) { core.DEXConnectAndLogin(); });
}

void TDEXMyTokensForm::UpdateTokens() {
  // The empty list is the fallback value, so without an answer from the core the form shows the
  // card for having no tokens.
  FIcos = CoreOr(queries::TIcos{}, [](IAppCore& core) { return core.GetOwnedIco(); });
  BuildList(FIcos);
}

// Returns the rows in the order they were created, which PlaceRows needs to find the first and
// last. The row class declares no Q_OBJECT, so the search goes by QWidget's meta object and
// matches any direct child widget. FTokens must therefore hold nothing but rows; its layout is no
// widget and is passed over.
std::vector<TDEXTokenItemFrame*> TDEXMyTokensForm::Rows() const {
  std::vector<TDEXTokenItemFrame*> rows;
  for (auto* row : FTokens->findChildren<TDEXTokenItemFrame*>(Qt::FindDirectChildrenOnly))
    rows.push_back(row);
  return rows;
}

void TDEXMyTokensForm::BuildList(const queries::TIcos& Icos) {
  // Rows returns its own vector, so deleting while looping does not disturb it. The rows must be
  // gone at once, not through deleteLater, or the Rows call below would still count them when
  // placing the new ones.
  for (TDEXTokenItemFrame* row : Rows()) delete row;
  if (Icos.empty()) {
    FTokens->hide();
    FNoTokens->show();
  } else {
    for (const queries::TIco& ico : Icos) {
      auto* row = new TDEXTokenItemFrame(FTokens);
      row->setObjectName(QStringLiteral("IcoFrame%1").arg(ico.ID));
      row->SetIco(ico);
      row->SetStatus(-1);
      FTokensColumn->addWidget(row);
    }
    // Has to follow the loop, since the last row is not known until all are added.
    PlaceRows(Rows());
    FTokens->show();
    FNoTokens->hide();
  }
  // The new rows have lost the statuses of the old ones, so every rebuild, one caused by typing in
  // the search included, asks for the entries again.
  WithCore([&](IAppCore& core) { core.DEXRequestViewListing(); });
}

// Works out two things for each row: the merged status, and whether some counter is still open to
// it. With three counters and status 1 entries for two of them, the status is 1, requested is 2,
// and 2 < 3 sets free. A third entry of status 1 makes requested 3 and leaves free false; a third
// of status 2 sets free through the first loop, while the merged status stays 1.
void TDEXMyTokensForm::SetTokensStatus(const TDexTokens& DexTokens) {
  for (TDEXTokenItemFrame* row : Rows()) {
    const std::string& symbol = row->Ico().Symbol;
    // A token without entries keeps -1 and so shows as new.
    int32_t status = -1;
    bool free = false;
    for (const TDexToken& entry : DexTokens) {
      if (entry.Token != symbol) continue;
      status = MergeListingStatus(status, entry.Status);
      // An entry above 1 does not occupy its counter, so the token may be listed against it again.
      if (entry.Status > 1) free = true;
    }
    size_t requested = 0;
    for (const TDexCounter& counter : FCounters)
      for (const TDexToken& entry : DexTokens)
        if (entry.Token == symbol && entry.Counter == counter.Symbol) ++requested;
    // With no counters stored this is 0 < 0 and adds nothing, leaving the result to the entry
    // statuses alone.
    if (requested < FCounters.size()) free = true;
    row->SetStatus(status);
    row->SetFreeCounter(free);
  }
}

void TDEXMyTokensForm::PairsStatus() {
  auto* shell = dynamic_cast<TUICore*>(norvex::UI.get());
  // A form that is not on show skips the request; FormShow leads to the same one through BuildList
  // when it is opened with the exchange ready.
  if (!shell || shell->CurrentForm() != this) return;
  WithCore([&](IAppCore& core) { core.DEXRequestViewListing(); });
}

// One listed pair of the editing screen.
TDEXVoPairItemFrame::TDEXVoPairItemFrame(QWidget* Parent) : QWidget(Parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FBackground = new QWidget(this);
  FBackground->setObjectName("PairItemRectangle");
  FBackground->setAttribute(Qt::WA_StyledBackground);
  Style::set(FBackground, "surface", "card");
  auto* row = new QHBoxLayout(FBackground);
  auto* texts = new QVBoxLayout;
  FPairText = MakeLabel(FBackground, "PairText", false);
  FName = new TElidedLabel("TokenNameText", FBackground);
  Style::set(FName, "tone", "text2");
  texts->addWidget(FPairText);
  texts->addWidget(FName);
  FRemove = new TCaptionButton("MoreRectangle", "ButtonText", FBackground);
  FRemove->SetCaption(GetText(Text::Remove));
  FRemove->FitToCaption(TCaptionButton::kMinHeight / 2);
  Style::set(FRemove, "variant", "secondary");
  // Outside editing a row shows neither the button nor the removal mark.
  FRemove->hide();
  FMarked = MakeLabel(FBackground, "RemoveText", true);
  FMarked->setObjectName("RemoveRectangle");
  FMarked->setText(Q(GetText(Text::RemoveFromTrade)));
  Style::set(FMarked, "tone", "danger");
  FMarked->hide();
  row->addLayout(texts, 1);
  row->addWidget(FRemove);
  row->addWidget(FMarked);
  FLine = MakeMyTokensLine(this);
  outer->addWidget(FBackground);
  outer->addWidget(FLine);
  connect(FRemove, &QPushButton::clicked, [this] { MoreRectangleClick(); });
}

void TDEXVoPairItemFrame::SetPairAndIcoName(const std::string& APair, const std::string& AIcoName) {
  FPair = APair;
  FPairText->setText(Q(APair));
  FName->SetFullText(Q(AIcoName));
}

// Also drops an earlier mark, because the mark is nothing but the visibility of FMarked.
void TDEXVoPairItemFrame::SetEditing() {
  FRemove->show();
  FMarked->hide();
}

// Only marks the pair; no request goes out until ContinueRectangleClick.
void TDEXVoPairItemFrame::MoreRectangleClick() {
  FMarked->show();
  FRemove->hide();
}

bool TDEXVoPairItemFrame::Marked() const {
  // isHidden reports the label's own state. isVisible would also be false while the form or
  // another parent is hidden, and a marked row would then read as unmarked.
  return !FMarked->isHidden();
}

void TDEXVoPairItemFrame::SetPlace(bool First, bool Last) {
  SetRowPlace(FBackground, FLine, First, Last);
}

TDEXYourZaZudiveForm::TDEXYourZaZudiveForm(QWidget* Parent)
    : TDEXForm("DEXYourZaZudiveForm", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  auto* title = MakeLabel(FContent, "TitleText");
  title->setText(Q(GetText(Text::YourZaZudive)));
  Style::set(title, "type", "title");
  FColumn->addWidget(title);
  auto* header = MakeCard(FContent, "TokenHeader");
  auto* headerRow = new QHBoxLayout(header);
  FImage = MakeLabel(header, "TokenImage", false);
  FImage->setFixedSize(kPictureSide, kPictureSide);
  auto* texts = new QVBoxLayout;
  FSymbol = MakeLabel(header, "TokenSymbolLabel", false);
  FName = new TElidedLabel("NameLabel", header);
  Style::set(FName, "tone", "text2");
  auto* status = MakeLabel(header, "TokenStatusText");
  status->setText(Q(GetText(Text::SuccesfullyListed)));
  Style::set(status, "tone", "yellow");
  texts->addWidget(FSymbol);
  texts->addWidget(FName);
  texts->addWidget(status);
  FEdit = new TCaptionButton("EditRectangle", "EditText", header);
  FEdit->SetCaption(GetText(Text::Edit));
  FEdit->FitToCaption(TCaptionButton::kMinHeight / 2);
  Style::set(FEdit, "variant", "secondary");
  headerRow->addWidget(FImage);
  headerRow->addLayout(texts, 1);
  headerRow->addWidget(FEdit);
  FColumn->addWidget(header);
  auto* pairsTitle = MakeLabel(FContent, "TradingPairsText");
  pairsTitle->setText(Q(GetText(Text::TradingPairs)));
  Style::set(pairsTitle, "type", "subhead");
  FColumn->addWidget(pairsTitle);
  FPairs = new QWidget(FContent);
  FPairs->setObjectName("PairsLayout");
  FPairsColumn = new QVBoxLayout(FPairs);
  FPairsColumn->setContentsMargins(0, 0, 0, 0);
  FPairsColumn->setSpacing(0);
  FColumn->addWidget(FPairs);
  FColumn->addStretch(1);
  auto* continueLayout = new QWidget(FContent);
  continueLayout->setObjectName("ContinueLayout");
  auto* continueRow = new QVBoxLayout(continueLayout);
  continueRow->setContentsMargins(0, 0, 0, 0);
  FSave = new TCaptionButton("ContinueRectangle", "ContinueText", continueLayout);
  FSave->SetCaption(GetText(Text::SaveChanges));
  Style::set(FSave, "variant", "gradient");
  continueRow->addWidget(FSave);
  FColumn->addWidget(continueLayout);
  connect(FEdit, &QPushButton::clicked, [this] { EditRectangleClick(); });
  connect(FSave, &QPushButton::clicked, [this] { ContinueRectangleClick(); });
  ShowEditButton();
}

// Edit and Save take turns: this shows Edit, and EditRectangleClick swaps them.
void TDEXYourZaZudiveForm::ShowEditButton() {
  FEdit->show();
  FSave->hide();
}

void TDEXYourZaZudiveForm::FormShow() {
  if (CheckReady()) SetStatusOnline();
  ShowEditButton();
}

void TDEXYourZaZudiveForm::SetStatusOnline() {
  WithCore([&](IAppCore& core) { core.DEXConnectAndLogin(); });
}

// Must run before SetTokens, which filters by the symbol stored here. The request comes after the
// assignment so that its answer is matched against the new token.
void TDEXYourZaZudiveForm::SetIco(const queries::TIco& AIco) {
  FIco = AIco;
  FSymbol->setText(Q(AIco.Symbol));
  FName->SetFullText(Q(AIco.ShortName));
  FImage->setPixmap(SymbolPicture(AIco.Symbol, kPictureSide));
  WithCore([&](IAppCore& core) { core.DEXRequestViewListing(); });
}

// As with the token list, FPairs may hold only rows as direct child widgets, since the search
// matches any QWidget; creation order is the order on screen.
std::vector<TDEXVoPairItemFrame*> TDEXYourZaZudiveForm::Rows() const {
  std::vector<TDEXVoPairItemFrame*> rows;
  for (auto* row : FPairs->findChildren<TDEXVoPairItemFrame*>(Qt::FindDirectChildrenOnly))
    rows.push_back(row);
  return rows;
}

void TDEXYourZaZudiveForm::SetTokens(const TDexTokens& ADexTokens) {
  TDexTokens listed;
  // Entries of other tokens, and those of this token that are not at status 1, are left out.
  for (const TDexToken& entry : ADexTokens)
    if (entry.Status == 1 && entry.Token == FIco.Symbol) listed.push_back(entry);
  if (!listed.empty()) {
    // The new rows start without marks, so an answer that arrives during editing discards the
    // choices made so far.
    for (TDEXVoPairItemFrame* row : Rows()) delete row;
    for (const TDexToken& entry : listed) {
      auto* row = new TDEXVoPairItemFrame(FPairs);
      row->setObjectName(Q("YourVuZoverFrame" + entry.Token + entry.Counter));
      // ContinueRectangleClick splits this text again to get token and counter, so both places
      // have to agree on the slash.
      row->SetPairAndIcoName(entry.Token + "/" + entry.Counter, FIco.Name);
      FPairsColumn->addWidget(row);
    }
    PlaceRows(Rows());
  }
  ShowEditButton();
}

void TDEXYourZaZudiveForm::EditRectangleClick() {
  for (TDEXVoPairItemFrame* row : Rows()) row->SetEditing();
  FEdit->hide();
  FSave->show();
}

// Sends one unlisting request for each marked row and passes over a pair that does not split. With
// nothing marked it sends no request and still returns to the token list.
void TDEXYourZaZudiveForm::ContinueRectangleClick() {
  const bool sent = WithCore([&](IAppCore& core) {
    for (TDEXVoPairItemFrame* row : Rows()) {
      std::string token, counter;
      if (row->Marked() && SplitPair(row->Pair(), token, counter))
        core.DEXRequestUnListing(token, counter);
    }
  });
  // If WithCore reports false, the form stays open with its marks and the Save button, so the user
  // can press it again.
  if (!sent) return;
  norvex::UI->ShowDEXMyTokens();
}

}  // namespace norvex::ui
