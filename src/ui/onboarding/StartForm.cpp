/*
 * Shows the start page: a slider of news cards above the log in, create and update buttons, under
 * a header that names the network. Data comes in through the setters: a news list replaces the
 * cards, and a picture that follows is matched to them by ID, so a list has to come before its
 * pictures. Log in and create need a network name and open the network list without one. Choices
 * in the two lists return through OnNetworkPickerChange and OnActionsPickerChange, which pass them
 * to the core.
 */
#include "ui/onboarding/StartForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "lib/Types.h"
#include "text/TextIds.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/frames/ListFrame.h"
#include "ui/frames/PickerFrame.h"
#include "ui/frames/SliderFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/NetworkCaption.h"
#include "ui/onboarding/NetworkLists.h"
#include "ui/onboarding/NewsPicture.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"

namespace norvex::ui::onboarding {

QString UpdateOfferMessage(const std::string& Version);

namespace {

// The slider's fixed height is this plus its dots; SizeCards gets the card height back by taking
// the dots off again.
constexpr int kCardHeight = 180;
// A card's margin on each side inside the slider.
constexpr int kCardMargin = 10;
// The headline is no entry of the text table: the program's name in each of its four languages,
// by language index.
constexpr const char* kHeadlines[] = {"Norvex app", "Приложение Norvex", "Aplicación Norvex",
                                      "Norvex uygulaması"};
// The memorandum page below the network's website.
constexpr const char* kMemorandumPath = "/memorandum";
constexpr const char* kUserAction = "USER ACTION";

// The values are row numbers in the actions list, so they must keep the order in which the
// constructor passes the captions to TNetworkLists.
enum TAction { kDeleteChain = 0, kStartWithWelcome = 1, kConfigureNetwork = 2 };

}  // namespace

// An ID of 0 is how SetMemorandumAddress recognises a memorandum card; cards made from the news
// list carry the ID of their news.
TNewsCard::TNewsCard(QWidget* Parent, int32_t ID, const QString& Title, const QString& Body,
                     std::string Address)
    : QFrame(Parent), FID(ID), FAddress(std::move(Address)) {
  setObjectName("rctnglBackNews1");
  setProperty("surface", "card");
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // SizeCards takes the same margin off both sides of the slider's width, so the two have to
  // change together.
  setProperty("cardMargins", QVariant::fromValue(QMargins(kCardMargin, 0, kCardMargin, 0)));
  resize(width(), kCardHeight);
  FImage = new QLabel(this);
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* title = MakeLabel(this, "lblTitle1", 0, "subhead");
  title->setText(Title);
  auto* body = MakeLabel(this, "lblDate1", 0, "caption");
  body->setText(Body);
  body->setProperty("tone", "text2");
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(title);
  layout->addWidget(body);
  // The picture label is outside the layout and covers the whole card, so it must lie below the
  // title and the body.
  FImage->lower();
}

// The full picture is kept, so that each resize scales from it and not from an already scaled
// copy.
void TNewsCard::SetPicture(const QImage& Picture) {
  FPicture = Picture;
  Refresh();
}

void TNewsCard::Refresh() {
  FImage->setGeometry(rect());
  if (FPicture.isNull() || width() <= 0) return;
  // Drawn once at the card's width with the picture's proportions.
  QPixmap pixmap = QPixmap::fromImage(
      FPicture.scaledToWidth(qRound(width() * devicePixelRatioF()), Qt::SmoothTransformation));
  // A card 300 wide on a screen with ratio 2 gets a pixmap 600 pixels wide; the ratio set here
  // makes it take up 300 again while keeping the sharper detail.
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  FImage->setPixmap(pixmap);
}

void TNewsCard::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  Refresh();
}

// Reached by a tap, through the slider's OnCardClick, and by Return or Enter on a focused card.
void TNewsCard::Open() const {
  OpenURL(FAddress);
}

void TNewsCard::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    Open();
    return;
  }
  QFrame::keyPressEvent(Event);
}

TStartForm::TStartForm(IMonotonicClock& Clock) {
  setObjectName("StartForm");
  QWidget* main = MakeNetworkHeader(this, Clock, &FTopLayout, &FNetworkCaption);
  // FLists is created further down. Both handlers look it up only when a press comes, which is
  // after the constructor has ended.
  FNetworkCaption->OnShortPress = [this] { ShowNetworkSelect(); };
  FNetworkCaption->OnLongPress = [this] { FLists->ShowActions(); };

  QWidget* page = nullptr;
  auto* scroll = MakeScrollPage(main, "VertScrollBox1", &page);
  SetControlledScrollBox(scroll);
  auto* top = new QWidget(page);
  top->setObjectName("TopRectangle");
  FSlider = new TSliderFrame(top);
  FSlider->setObjectName("Slider");
  FSlider->setFixedHeight(kCardHeight + TSliderFrame::kDotsHeight);
  // The form has to hear of the slider's resizes, since the cards take their size from it.
  FSlider->installEventFilter(this);
  FSlider->OnCardClick = [](QWidget* Card) {
    if (auto* news = dynamic_cast<TNewsCard*>(Card)) news->Open();
  };
  // A page that glides locks the slider so that a tap stops the page and opens nothing.
  if (QScroller* scroller = QScroller::scroller(scroll->viewport()))
    connect(scroller, &QScroller::stateChanged, this,
            [this](QScroller::State State) { FSlider->Lock(State == QScroller::Scrolling); });
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { FSlider->Leave(); });
  auto* topRect = new QVBoxLayout(top);
  topRect->setContentsMargins(0, 0, 0, 0);
  topRect->addWidget(FSlider);

  auto* headline = MakeLabel(page, "TextLabel1", 0, "title");
  // An index outside the table falls back to the first headline: -1 or 4 gives entry 0.
  const int language = GetLanguage();
  headline->setText(QString::fromUtf8(
      kHeadlines[language >= 0 && language < static_cast<int>(std::size(kHeadlines)) ? language
                                                                                     : 0]));
  auto* greeting = MakeLabel(page, "TextLabel2", Text::WelcomeDearUser);
  auto* logIn = new TCaptionButton(page, "StartWorkRectangle", "StartWorkLabel", Text::LogIn78);
  AddPressRipple(logIn);
  auto* orLabel = MakeLabel(page, "TextLabel3", Text::Or);
  orLabel->setAlignment(Qt::AlignCenter);
  auto* create =
      new TCaptionButton(page, "Rectangle2", "LogInLabel1", Text::Create121, "secondary");
  AddPressRipple(create);
  auto* createDescr = MakeLabel(create, "LogInLabel2", Text::CreateANewAccount, "label");
  createDescr->setAttribute(Qt::WA_TransparentForMouseEvents);
  createDescr->setAlignment(Qt::AlignCenter);
  static_cast<QBoxLayout*>(create->layout())->setDirection(QBoxLayout::TopToBottom);
  create->layout()->addWidget(createDescr);
  FUpdate = new TCaptionButton(page, "Rectangle1", "ImportAccLabel1", Text::Update, "secondary");
  AddPressRipple(FUpdate);
  FUpdateVersionLabel = MakeLabel(FUpdate, "ImportAccLabel2", 0, "caption");
  // Both captions lie on the button, so the version label has to let presses through to it.
  FUpdateVersionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FUpdateVersionLabel->setAlignment(Qt::AlignCenter);
  WithCore([&](IAppCore& core) {
    FUpdateVersionLabel->setText(QString::fromStdString(core.GetAppVersion()));
  });
  static_cast<QBoxLayout*>(FUpdate->layout())->setDirection(QBoxLayout::TopToBottom);
  FUpdate->layout()->addWidget(FUpdateVersionLabel);

  auto* column = static_cast<QVBoxLayout*>(page->layout());
  column->addWidget(top);
  column->addWidget(headline);
  column->addWidget(greeting);
  column->addWidget(logIn);
  column->addWidget(orLabel);
  column->addWidget(create);
  column->addWidget(FUpdate);
  column->addStretch();

  auto* layout = new QVBoxLayout(main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTopLayout);
  layout->addWidget(scroll, 1);

  connect(logIn, &QPushButton::clicked, this, [this] {
    // The name is empty until SetNetwork brings one. The press then only opens the list; a choice
    // made there leads to the blockchain status screen, not on to the accounts.
    if (FNetwork.empty()) {
      ShowNetworkSelect();
      return;
    }
    if (auto ui = UI) ui->ShowSelectAccount();
  });
  connect(create, &QPushButton::clicked, this, [this] {
    if (FNetwork.empty()) {
      ShowNetworkSelect();
      return;
    }
    WithCore([&](IAppCore& core) { core.ShowRegistration(); });
  });
  connect(FUpdate, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.ShowUpdate(); }); });

  FLists = std::make_unique<TNetworkLists>(
      main,
      std::vector<std::string>{GetText(Text::DeleteBlockchain), GetText(Text::StartWithWelcome),
                               GetText(Text::ConfigureNetwork)});
  // Both handlers are set once the lists exist; each takes its choice out of FLists when called.
  FLists->Networks()->SetOnChange([this](TListFrame*) { OnNetworkPickerChange(); });
  FLists->Actions()->SetOnChange([this](TListFrame*) { OnActionsPickerChange(); });

  FUpdateVersion = new TUpdateVersionFrame(this);
  FUpdateVersion->OnBack = [this] { FUpdateVersion->Hide(); };
  FUpdateVersion->OnUpdate = [this] {
    // Hidden before the core call, so the offer is gone even if that call fails. FShown stays set
    // and the offer does not come up again.
    FUpdateVersion->Hide();
    WithCore([&](IAppCore& core) { core.ShowUpdate(); });
  };

  // The memorandum card until the news arrive.
  auto* memorandum = new TNewsCard(nullptr, 0, Tx(Text::NorvexLaunchMemorandum), {},
                                   GetTextSites().Site + kMemorandumPath);
  // The card has no parent until the slider takes it in here.
  AddCard(memorandum);
  setTabOrder(FNetworkCaption, FSlider);
  setTabOrder(FSlider, logIn);
  setTabOrder(logIn, create);
  setTabOrder(create, FUpdate);
}

// Defaulted here and not in the header, so that deleting what FLists owns is compiled where
// TNetworkLists is a complete type.
TStartForm::~TStartForm() = default;

TPickerFrame* TStartForm::Picker() const {
  return FLists->Picker();
}

TListFrame* TStartForm::NetworkPicker() const {
  return FLists->Networks();
}

TListFrame* TStartForm::ActionsPicker() const {
  return FLists->Actions();
}

// Returns a separate list in slider order, so callers can delete cards or add them again while
// walking through it. Widgets that are not news cards are left out.
std::vector<TNewsCard*> TStartForm::Cards() const {
  std::vector<TNewsCard*> out;
  for (QWidget* widget : FSlider->Cards())
    if (auto* card = dynamic_cast<TNewsCard*>(widget)) out.push_back(card);
  return out;
}

void TStartForm::AddCard(TNewsCard* Card) {
  FSlider->AddControl(Card);
  SizeCards();
}

// A slider 400 wide gives cards of 400 - 2 * 10 = 380. The lower bound of 1 keeps the size
// positive while the slider is still narrower than its margins. The realign comes last, when the
// cards have their new sizes.
void TStartForm::SizeCards() {
  // Each card fills the slider but for its margins, at the slider's card height.
  const int width = std::max(1, FSlider->width() - 2 * kCardMargin);
  const int height = std::max(1, FSlider->height() - TSliderFrame::kDotsHeight);
  for (QWidget* card : FSlider->Cards()) card->resize(width, height);
  FSlider->DoRealign();
}

// Only listens: the base form's answer is returned, so the slider still gets its resize event.
bool TStartForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FSlider && Event->type() == QEvent::Resize) SizeCards();
  return TBaseForm::eventFilter(Watched, Event);
}

// Does nothing when no memorandum card is there, as after a news list without ID 0, or when the
// address is already right, so repeated calls do not rebuild the slider.
void TStartForm::SetMemorandumAddress(const std::string& Address) {
  const std::vector<TNewsCard*> cards = Cards();
  const bool stale = std::any_of(cards.begin(), cards.end(), [&](TNewsCard* Card) {
    return Card->ID() == 0 && Card->Address() != Address;
  });
  if (!stale) return;
  // Rebuilt in order with the memorandum cards carrying the new address.
  std::vector<TNewsCard*> rebuilt;
  // Cards are added at the end, so replacing just one would move it: with IDs 0 and 7, a new 0
  // would land behind 7. Therefore the kept cards are taken out as well and all go back in their
  // old order.
  for (TNewsCard* card : cards) {
    if (card->ID() == 0 && card->Address() != Address) {
      rebuilt.push_back(new TNewsCard(nullptr, 0, Tx(Text::NorvexLaunchMemorandum), {}, Address));
      delete card;
    } else {
      // Taken out of the slider without being deleted; a kept card goes back with its picture.
      card->setParent(nullptr);
      rebuilt.push_back(card);
    }
  }
  for (TNewsCard* card : rebuilt) FSlider->AddControl(card);
  SizeCards();
}

// The stored name is also what the log in and create buttons test, and what the network list is
// opened with.
void TStartForm::SetNetwork(const std::string& NetworkName) {
  FNetwork = NetworkName;
  FNetworkCaption->SetText(Tx(Text::CurrentNetwork) + " " + QString::fromStdString(NetworkName));
  Style::set(FTopLayout, "network", NetworkName.c_str());
}

void TStartForm::ShowNetworkSelect() {
  FLists->ShowNetworks(FNetwork);
}

void TStartForm::SetAvailableUpdate(const std::string& Version) {
  Style::set(FUpdate, "variant", "highlight");
  FUpdateVersionLabel->setText(Tx(Text::AvailableVersion) + " " + QString::fromStdString(Version));
  // The offer comes up once in the form's life; later calls just refresh the button and its
  // version text.
  if (FShown) return;
  FShown = true;
  FUpdateVersion->DoUpdate(this, UpdateOfferMessage(Version));
}

void TStartForm::SetNewsList(const TNewsList& List) {
  // The memorandum goes too: the list is all the news there is.
  for (QWidget* card : FSlider->Cards()) delete card;
  for (const auto& news : List)
    FSlider->AddControl(new TNewsCard(nullptr, news.ID, QString::fromStdString(news.Title),
                                      QString::fromStdString(news.Body), news.ContentURL));
  // The new cards are sized together after the last one is in. An empty list leaves the slider
  // without cards.
  SizeCards();
}

// Decoding waits for the first matching card, so a picture for news that is no longer shown costs
// nothing, and cards with the same ID share one result. Data that cannot be decoded leaves the
// cards as they were.
void TStartForm::SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) {
  QImage picture;
  bool decoded = false;
  for (TNewsCard* card : Cards()) {
    if (card->ID() != NewsID) continue;
    if (!decoded) {
      picture = DecodeNewsPicture(Stream);
      decoded = true;
    }
    if (!picture.isNull()) card->SetPicture(picture);
  }
}

// An empty or unchanged name needs no switch, and a failed switch does not open the status screen.
// FNetwork is not touched here; SetNetwork changes it.
void TStartForm::OnNetworkPickerChange() {
  const std::string name = FLists->TakeNetwork();
  if (name.empty() || name == FNetwork) return;
  if (!WithCore([&](IAppCore& core) { core.DoSwitchNetwork(name); })) return;
  if (auto ui = UI) ui->ShowBlockchainStatus();
}

void TStartForm::OnActionsPickerChange() {
  // Taken now and captured by value, so the delayed handler does not depend on the list's state.
  // With the form as the timer's context, the call is dropped if the form is destroyed first.
  const int Row = FLists->TakeAction();
  // Runs after the list has closed and its handler returned.
  QTimer::singleShot(0, this, [Row] {
    // Covers the whole choice, as Qt does not support exceptions passing through its event loop.
    Guarded([Row] {
      switch (Row) {
        case kDeleteChain:
          // The core's handling of a broken chain asks, deletes the chain on OK and ends.
          PanicIf(true, kUserAction);
          break;
        case kStartWithWelcome:
          WithCore([&](IAppCore& core) { core.DoSwitchNetwork(""); });
          break;
        default:
          break;
      }
    });
  });
}

// The header reaches from the top edge down to the end of the area, with the fraction cut off:
// 24.5 + 48.7 gives 73.
void TStartForm::SetHeaderArea(float Top, float Height) {
  FTopLayout->setFixedHeight(static_cast<int>(Top + Height));
}

}  // namespace norvex::ui::onboarding
