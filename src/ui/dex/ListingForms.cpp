/*
 * Walks the user through listing a token: agreement to the terms, a choice of suggested pairs, a
 * look at the chosen ones, payment and a closing note. Each screen hands its result to the next
 * through norvex::UI, first the token, then a TDexTokens list. In that list Token holds the whole
 * pair, such as AAA/BBB, and Counter the token's name, so the later screens split Token again. The
 * payment screen sends one listing request per pair and drops each pair once its request has gone
 * through. On being shown, each screen runs ShowConnection.
 */
#include "ui/dex/ListingForms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/widgets/TextFrame.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kListingDigits = 10;

QLabel* AddTitle(QWidget* Parent, QVBoxLayout* Column, const char* Name, int Text,
                 const char* Type) {
  auto* label = MakeLabel(Parent, Name);
  label->setText(Q(GetText(Text)));
  Style::set(label, "type", Type);
  Column->addWidget(label);
  return label;
}

TCaptionButton* AddContinue(QWidget* Parent, QVBoxLayout* Column, int Text) {
  auto* button = new TCaptionButton("ContinueRectangle", "ContinueText", Parent);
  button->SetCaption(GetText(Text));
  Style::set(button, "variant", "gradient");
  Column->addWidget(button);
  return button;
}

// The column the pair rows go into, between a screen's titles and its Continue button.
QVBoxLayout* AddPairsColumn(QWidget* Parent, QVBoxLayout* Column, QWidget*& Pairs) {
  Pairs = new QWidget(Parent);
  Pairs->setObjectName("PairsLayout");
  auto* rows = new QVBoxLayout(Pairs);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  Column->addWidget(Pairs);
  // The stretch takes the spare height, so a short list stays at the top and the button added next
  // sits at the foot.
  Column->addStretch(1);
  return rows;
}

QWidget* MakeListingLine(QWidget* Parent) {
  auto* line = new QWidget(Parent);
  line->setObjectName("Line");
  line->setAttribute(Qt::WA_StyledBackground);
  line->setFixedHeight(1);
  return line;
}

// Shared body of the wizard's SetStatusOnline: it requests no data, unlike the markets screen,
// which asks for its pairs once the exchange is ready.
void ConnectOnly() {
  WithCore([&](IAppCore& core) { core.DEXConnectAndLogin(); });
}

// Every wizard screen: online when the exchange is ready, else the notice where it may show.
template <class TForm>
void ShowConnection(TForm& Form) {
  // Form is called through its own type, so both status methods must be public there.
  // SetStatusOffline is empty in all five wizard screens, which leaves SetDEXReady as the call
  // that reports the missing connection.
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) {
      Form.SetStatusOnline();
    } else {
      Form.SetStatusOffline();
      core.SetDEXReady("Error");
    }
  });
}
}  // namespace

// Terms and rules.
TDEXTermsAndRulesForm::TDEXTermsAndRulesForm(QWidget* Parent)
    : TDEXForm("DEXTermsAndRulesForm", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  AddTitle(FContent, FColumn, "TermsAndRulesLabel1", 803, "title");
  AddTitle(FContent, FColumn, "ConfirmAndStartText", 804, "subhead");
  auto* info = MakeCard(FContent, "InfoRectangle");
  auto* infoColumn = new QVBoxLayout(info);
  const QColor linkColor(QString::fromStdString(TokenValue(tok::color::link)));
  // The order fixes which box stands beside which text: index 0 is IAgreeBox1 with TextFrame1 and
  // the first id here.
  static constexpr int kAgreements[] = {789, 304, 305};
  for (int i = 0; i < 3; ++i) {
    auto* row = new QHBoxLayout;
    FBoxes[i] = new QCheckBox(info);
    FBoxes[i]->setObjectName(QStringLiteral("IAgreeBox%1").arg(i + 1));
    FBoxes[i]->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
    FTexts[i] = new TTextFrame(info);
    FTexts[i]->setObjectName(QStringLiteral("TextFrame%1").arg(i + 1));
    FTexts[i]->SetLinkText(GetText(kAgreements[i]), linkColor);
    // The desktop opens only web addresses.
    FTexts[i]->SetLinkProc([](const std::string& Link) { OpenURL(Link); });
    row->addWidget(FBoxes[i], 0, Qt::AlignTop);
    row->addWidget(FTexts[i], 1);
    infoColumn->addLayout(row);
    // The handler reads all three boxes while FBoxes is still being filled. That works because no
    // box is toggled before the loop ends; ticking one in code inside the loop would read pointers
    // not yet set.
    connect(FBoxes[i], &QCheckBox::toggled, [this] {
      FChecked = FBoxes[0]->isChecked() && FBoxes[1]->isChecked() && FBoxes[2]->isChecked();
    });
  }
  FColumn->addWidget(info);
  auto* how = MakeCard(FContent, "HowRectangle");
  auto* howColumn = new QVBoxLayout(how);
  AddTitle(how, howColumn, "HowLabel", 805, "subhead");
  AddTitle(how, howColumn, "BasicLabel", 806, "body");
  auto* read = new TCaptionButton("ReadRectangle", "ReadInfoLabel", how);
  read->SetCaption(GetText(Text::ReadInfo));
  Style::set(read, "variant", "secondary");
  howColumn->addWidget(read);
  FColumn->addWidget(how);
  FColumn->addStretch(1);
  auto* next = AddContinue(FContent, FColumn, Text::Continue);
  connect(read, &QPushButton::clicked, [] { OpenURL(GetTextSites().Site); });
  connect(next, &QPushButton::clicked, [this] { ContinueRectangleClick(); });
}

void TDEXTermsAndRulesForm::FormShow() {
  ShowConnection(*this);
}

void TDEXTermsAndRulesForm::SetStatusOnline() {
  ConnectOnly();
}

void TDEXTermsAndRulesForm::UnChecked() {
  for (QCheckBox* box : FBoxes) box->setChecked(false);
  FChecked = false;
}

// Does nothing until all three boxes are ticked. The token handed on is the one last given to
// SetIco.
void TDEXTermsAndRulesForm::ContinueRectangleClick() {
  if (FChecked) norvex::UI->ShowDEXCreatePairs(FIco);
}

// One suggested pair.
TDEXCreatePairItemFrame::TDEXCreatePairItemFrame(QWidget* Parent) : QWidget(Parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* background = new QWidget(this);
  background->setObjectName("PairItemRectangle");
  background->setAttribute(Qt::WA_StyledBackground);
  Style::set(background, "surface", "card");
  auto* row = new QHBoxLayout(background);
  auto* texts = new QVBoxLayout;
  FPair = MakeLabel(background, "PairlText", false);
  FRating = MakeLabel(background, "TokenRatingNameText", false);
  texts->addWidget(FPair);
  texts->addWidget(FRating);
  FBox = new QCheckBox(background);
  FBox->setObjectName("CheckBox");
  FBox->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  // Hidden until SetIcoStatus(0), so that nobody can tick a pair before it is known whether it has
  // been requested already.
  FBox->hide();
  row->addLayout(texts, 1);
  row->addWidget(FBox);
  FLine = MakeListingLine(this);
  FLine->hide();
  outer->addWidget(background);
  outer->addWidget(FLine);
  connect(FBox, &QCheckBox::toggled, [this](bool On) { FChecked = On; });
}

void TDEXCreatePairItemFrame::SetIcoAndCounter(const queries::TIco& AIco,
                                               const TDexCounter& ACounter) {
  FIco = AIco;
  FCounter = ACounter.Symbol;
  FPair->setText(Q(AIco.Symbol + "/" + ACounter.Symbol));
  SetCounterStatus(ACounter.Status);
}

void TDEXCreatePairItemFrame::SetCounterStatus(int32_t Status) {
  FStatus = Status;
  FRating->setText(Q(GetText(Status == Text::Yes ? Text::Popular : Text::Standart)));
  Style::set(FRating, "tone", Status == 1 ? "yellow" : "text3");
}

void TDEXCreatePairItemFrame::SetIcoStatus(int32_t Status) {
  FBox->setVisible(Status == 0);
}

TDEXCreatePairsForm::TDEXCreatePairsForm(QWidget* Parent)
    : TDEXForm("DEXCreatePairsForm", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  AddTitle(FContent, FColumn, "CreatePairsLabel", 816, "title");
  AddTitle(FContent, FColumn, "SuggestedText", 821, "subhead");
  FPairsColumn = AddPairsColumn(FContent, FColumn, FPairs);
  auto* next = AddContinue(FContent, FColumn, Text::Continue);
  connect(next, &QPushButton::clicked, [this] { ContinueRectangleClick(); });
}

void TDEXCreatePairsForm::FormShow() {
  ShowConnection(*this);
}

void TDEXCreatePairsForm::SetStatusOnline() {
  ConnectOnly();
}

void TDEXCreatePairsForm::SetIcoAndCounters(const queries::TIco& AIco,
                                            const TDexCounters& Counters) {
  FIco = AIco;
  FCounters = Counters;
  UpdatePairs();
}

std::vector<TDEXCreatePairItemFrame*> TDEXCreatePairsForm::Rows() const {
  std::vector<TDEXCreatePairItemFrame*> rows;
  for (auto* row : FPairs->findChildren<TDEXCreatePairItemFrame*>(Qt::FindDirectChildrenOnly))
    rows.push_back(row);
  return rows;
}

// Rebuilds all the rows, so earlier ticks are lost, then asks for the state of the listings. The
// new rows show no box until SetTokensStatus gives them one.
void TDEXCreatePairsForm::UpdatePairs() {
  // Deleted at once and not with deleteLater: Rows() searches the children of FPairs and would
  // still find the old rows.
  for (TDEXCreatePairItemFrame* row : Rows()) delete row;
  for (size_t i = 0; i < FCounters.size(); ++i) {
    auto* row = new TDEXCreatePairItemFrame(FPairs);
    row->setObjectName(Q("IcoPairItemFrame" + FCounters[i].Symbol + std::to_string(FIco.ID)));
    row->SetIcoAndCounter(FIco, FCounters[i]);
    // The line divides rows, so the last has none: with three counters, rows 0 and 1 show it and
    // row 2 doesn't.
    row->Line()->setVisible(i + 1 < FCounters.size());
    FPairsColumn->addWidget(row);
  }
  WithCore([&](IAppCore& core) { core.DEXRequestViewListing(); });
}

// Matches entries to rows by base and counter symbol. A pair without an entry gets 0 and shows its
// box; one entry with status 1 gives 1 and hides it; one with status 2 gives 0 again.
void TDEXCreatePairsForm::SetTokensStatus(const TDexTokens& DexTokens) {
  for (TDEXCreatePairItemFrame* row : Rows()) {
    bool requested = false;
    bool open = false;
    for (const TDexToken& entry : DexTokens) {
      if (entry.Token != row->Ico().Symbol || entry.Counter != row->Counter()) continue;
      requested = true;
      // Removed, unlisted, rejected or closing: the pair may be requested again.
      if (entry.Status > 1) open = true;
    }
    row->SetIcoStatus(!requested || open ? 0 : 1);
  }
}

void TDEXCreatePairsForm::ContinueRectangleClick() {
  TDexTokens chosen;
  // A tick stays in the row when a later status hides its box, so both are checked. isHidden asks
  // about the box's own state; isVisible would also be false whenever the screen around it isn't
  // shown.
  for (TDEXCreatePairItemFrame* row : Rows())
    if (row->Checked() && !row->CheckBox()->isHidden()) {
      TDexToken entry;
      // The entry is filled for the next screens and not in the form SetTokensStatus reads: for
      // AAA against BBB, Token becomes AAA/BBB and Counter the name of AAA.
      entry.Token = row->Ico().Symbol + "/" + row->Counter();
      entry.Counter = row->Ico().Name;
      chosen.push_back(entry);
    }
  if (!chosen.empty()) norvex::UI->ShowDEXSelectedPairs(chosen);
}

// The chosen pairs.
TDEXSelectedPairs::TDEXSelectedPairs(QWidget* Parent)
    : TDEXForm("DEXSelectedPairs", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  AddTitle(FContent, FColumn, "SelectedPairsLabel", 817, "title");
  AddTitle(FContent, FColumn, "CheckBeforeLabel", 818, "body");
  FPairsColumn = AddPairsColumn(FContent, FColumn, FPairs);
  auto* next = AddContinue(FContent, FColumn, Text::Continue);
  connect(next, &QPushButton::clicked, [this] { ContinueRectangleClick(); });
}

void TDEXSelectedPairs::FormShow() {
  ShowConnection(*this);
}

void TDEXSelectedPairs::SetStatusOnline() {
  ConnectOnly();
}

// Counts direct child widgets. The layout is a child too but no QWidget, and each row's background
// and line lie one level deeper.
int TDEXSelectedPairs::RowCount() const {
  return static_cast<int>(FPairs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
}

void TDEXSelectedPairs::SetNewPairs(const TDexTokens& DexTokens) {
  FDexTokens = DexTokens;
  // The old rows go first, so a second visit doesn't show the earlier choice as well.
  for (QWidget* row : FPairs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete row;
  for (size_t i = 0; i < DexTokens.size(); ++i) {
    std::string base, counter;
    SplitPair(DexTokens[i].Token, base, counter);
    auto* row = new QWidget(FPairs);
    row->setObjectName(Q("IcoSelectedPairFrame" + base + counter));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* background = new QWidget(row);
    background->setObjectName("PairItemRectangle");
    background->setAttribute(Qt::WA_StyledBackground);
    Style::set(background, "surface", "card");
    auto* texts = new QVBoxLayout(background);
    auto* pair = MakeLabel(background, "PairText", false);
    pair->setText(Q(DexTokens[i].Token));
    auto* name = new TElidedLabel("TokenNameText", background);
    // Counter carries the token's name here, as the pair screen filled it.
    name->SetFullText(Q(DexTokens[i].Counter));
    Style::set(name, "tone", "text2");
    texts->addWidget(pair);
    texts->addWidget(name);
    QWidget* line = MakeListingLine(row);
    column->addWidget(background);
    column->addWidget(line);
    SetRowPlace(background, line, i == 0, i + 1 == DexTokens.size());
    FPairsColumn->addWidget(row);
  }
}

void TDEXSelectedPairs::ContinueRectangleClick() {
  norvex::UI->ShowDEXPayment(FDexTokens);
}

// The payment.
TDEXConfirmPaymentForm::TDEXConfirmPaymentForm(QWidget* Parent)
    : TDEXForm("DEXConfirmPaymentForm", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  AddTitle(FContent, FColumn, "ConfirmPaymentText", 798, "title");
  auto* card = MakeCard(FContent, "PaymentRectangle");
  auto* cardColumn = new QVBoxLayout(card);
  auto* toPay = AddTitle(card, cardColumn, "ToPayLabel", 799, "body");
  toPay->setAlignment(Qt::AlignCenter);
  FAmount = MakeLabel(card, "KOBLabel");
  FAmount->setAlignment(Qt::AlignCenter);
  FAmount->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Style::set(FAmount, "type", "display");
  cardColumn->addWidget(FAmount);
  FColumn->addWidget(card);
  FColumn->addStretch(1);
  auto* confirm = AddContinue(FContent, FColumn, 175);
  auto* back = new TCaptionButton("BackRectangle", "BackText", FContent);
  back->SetCaption(GetText(Text::Back));
  Style::set(back, "variant", "secondary");
  FColumn->addWidget(back);
  connect(confirm, &QPushButton::clicked, [this] { ContinueRectangleClick(); });
  connect(back, &QPushButton::clicked, [] { norvex::UI->Backward(); });
}

void TDEXConfirmPaymentForm::FormShow() {
  ShowConnection(*this);
}

void TDEXConfirmPaymentForm::SetStatusOnline() {
  ConnectOnly();
}

// Keeps its own copy of the list, since the payment shortens it pair by pair.
void TDEXConfirmPaymentForm::ShowPayment(const TDexTokens& DexTokens, const TDexConfig& DexConfig) {
  FDexTokens = DexTokens;
  FDexConfig = DexConfig;
  ShowAmount();
}

std::string TDEXConfirmPaymentForm::AmountText() const {
  return FAmount->text().toStdString();
}

// Each pair costs the listing price plus one unit of the main token. If the price is in that token
// too, the two are summed: price 5 and 3 pairs give (5 + 1) * 3 = 18. In another currency they
// stand apart: 15 of that currency and 3 of the main token.
void TDEXConfirmPaymentForm::ShowAmount() {
  const auto n = static_cast<long double>(FDexTokens.size());
  const std::string& currency = FDexConfig.ListingCurrency;
  if (currency == kListingMainSymbol)
    FAmount->setText(Q(FloatToStrDigitsLocal((FDexConfig.ListingPrice + 1) * n, kListingDigits) +
                       " " + currency));
  else
    FAmount->setText(Q(FloatToStrDigitsLocal(FDexConfig.ListingPrice * n, kListingDigits) + " " +
                       currency + "\r + " + std::to_string(FDexTokens.size()) + " " +
                       kListingMainSymbol));
}

// Checks the balance for all the remaining pairs before the first request, then sends them one at
// a time. The sums must stay the same as in ShowAmount, or the user would be shown one price and
// checked against another.
void TDEXConfirmPaymentForm::ContinueRectangleClick() {
  WithCore([&](IAppCore& core) {
    const auto n = static_cast<long double>(FDexTokens.size());
    const std::string& currency = FDexConfig.ListingCurrency;
    const long double balance = core.GetBalance(currency, true);
    const long double main = core.GetBalance(kListingMainSymbol, true);
    // An exact balance is enough. With another currency both balances have to cover their part;
    // plenty of one doesn't make up for the other.
    const bool enough = currency == kListingMainSymbol
                            ? balance >= (FDexConfig.ListingPrice + 1) * n
                            : balance >= FDexConfig.ListingPrice * n && main >= n;
    if (!enough) {
      norvex::UI->ShowDEXAlertMessage(GetText(Text::InsufficientFunds));
      return;
    }
    // A pair paid and requested leaves the list at once: after a failure further down, Confirm
    // again pays only for the pairs not yet requested.
    while (!FDexTokens.empty()) {
      std::string token, counter;
      SplitPair(FDexTokens.front().Token, token, counter);
      try {
        core.DEXRequestAddListing(token, counter, FDexConfig);
      } catch (...) {
        // The pairs requested so far have left the list, so the shown sum falls to what is still
        // due before the error travels on.
        ShowAmount();
        throw;
      }
      // Erased only after the request has returned, so a pair whose request threw stays in front
      // and is the next one tried.
      FDexTokens.erase(FDexTokens.begin());
    }
    ShowAmount();
    norvex::UI->ShowDEXCongratulations();
  });
}

// The closing note.
TDEXCongratulationsForm::TDEXCongratulationsForm(QWidget* Parent)
    : TDEXForm("DEXCongratulationsForm", false, TDEXTabBarFrame::TTab::Tokens, Parent) {
  AddTitle(FContent, FColumn, "CongratulationsText", 800, "title");
  AddTitle(FContent, FColumn, "TokenPairCreatedText", 801, "subhead");
  AddTitle(FContent, FColumn, "YouHaveText", 802, "body");
  FColumn->addStretch(1);
  auto* next = AddContinue(FContent, FColumn, Text::Continue);
  // The pairs have been requested by now, so the bar offers no step back to the payment; Continue
  // leads on to the user's tokens.
  NavigationBar()->BackButton()->hide();
  connect(next, &QPushButton::clicked, [] { norvex::UI->ShowDEXMyTokens(); });
}

void TDEXCongratulationsForm::FormShow() {
  ShowConnection(*this);
}

void TDEXCongratulationsForm::SetStatusOnline() {
  ConnectOnly();
}

}  // namespace norvex::ui
