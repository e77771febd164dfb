#include "ui/onboarding/StartForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "lib/Types.h"
#include "text/TextTable.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/ListPopup.h"
#include "ui/onboarding/NetworkCaption.h"
#include "ui/onboarding/NewsPicture.h"
#include "ui/onboarding/Safely.h"
#include "ui/onboarding/UpdateVersionFrame.h"
#include "ui/style/Style.h"

namespace norvex::ui::onboarding {

QString UpdateOfferMessage(const std::string& Version);

namespace {

constexpr int kTextCreateDescr = 82;
constexpr int kTextCreate = 121;
constexpr int kTextLogIn = 78;
constexpr int kStartTextUpdate = 296;
constexpr int kTextAvailableVersion = 310;
constexpr int kTextMemorandum = 430;
constexpr int kTextWelcomeUser = 431;
constexpr int kTextOr = 432;
constexpr int kTextNetworks = 529;
constexpr int kTextActions = 530;
constexpr int kTextDeleteChain = 531;
constexpr int kTextStartWithWelcome = 532;
constexpr int kTextConfigureNetwork = 533;
constexpr int kTextCurrentNetwork = 592;
constexpr int kNetworkListWidth = 250;
constexpr int kActionsListWidth = 300;
constexpr int kCardHeight = 180;
constexpr const char* kHeadline = "Norvex app";
// The memorandum page below the network's website.
constexpr const char* kMemorandumPath = "/memorandum";
constexpr const char* kUserAction = "USER ACTION";

enum TAction { kDeleteChain = 0, kStartWithWelcome = 1, kConfigureNetwork = 2 };

}  // namespace

TNewsCard::TNewsCard(QWidget* Parent, int32_t ID, const QString& Title, const QString& Body,
                     std::string Address)
    : QFrame(Parent), FID(ID), FAddress(std::move(Address)) {
  setObjectName("rctnglBackNews1");
  setProperty("surface", "card");
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(kCardHeight);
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
  FImage->lower();
}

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
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  FImage->setPixmap(pixmap);
}

void TNewsCard::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  Refresh();
}

void TNewsCard::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
    OpenURL(FAddress);
}

void TNewsCard::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    OpenURL(FAddress);
    return;
  }
  QFrame::keyPressEvent(Event);
}

TStartForm::TStartForm(IMonotonicClock& Clock) {
  setObjectName("StartForm");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  setAttribute(Qt::WA_StyledBackground);
  auto* main = new QWidget(this);
  main->setObjectName("MainRectangle");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(main);

  FTopLayout = new QWidget(main);
  FTopLayout->setObjectName("TopLayout");
  FTopLayout->setProperty("surface", "bar");
  FTopLayout->setAttribute(Qt::WA_StyledBackground);
  auto* backNetwork = new QWidget(FTopLayout);
  backNetwork->setObjectName("rctnglBackNetwork");
  FNetworkCaption = new TNetworkCaption(backNetwork, Clock);
  FNetworkCaption->SetText(Tx(kTextCurrentNetwork));
  FNetworkCaption->OnShortPress = [this] { ShowNetworkSelect(); };
  FNetworkCaption->OnLongPress = [this] { FActionsPicker->Popup(-1); };
  auto* backLayout = new QHBoxLayout(backNetwork);
  backLayout->setContentsMargins(0, 0, 0, 0);
  backLayout->addWidget(FNetworkCaption, 0, Qt::AlignCenter);
  auto* topLayout = new QVBoxLayout(FTopLayout);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addStretch();
  topLayout->addWidget(backNetwork);

  QWidget* page = nullptr;
  auto* scroll = MakeScrollPage(main, "VertScrollBox1", &page);
  SetControlledScrollBox(scroll);
  auto* top = new QWidget(page);
  top->setObjectName("TopRectangle");
  // LOCAL SEAM until the shared slider frame lands: a horizontal strip of cards.
  FSlider = new QScrollArea(top);
  FSlider->setObjectName("Slider");
  FSlider->setWidgetResizable(true);
  FSlider->setFrameShape(QFrame::NoFrame);
  FSlider->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* strip = new QWidget(FSlider);
  FCards = new QHBoxLayout(strip);
  FCards->setContentsMargins(0, 0, 0, 0);
  FSlider->setWidget(strip);
  auto* topRect = new QVBoxLayout(top);
  topRect->setContentsMargins(0, 0, 0, 0);
  topRect->addWidget(FSlider);

  auto* headline = MakeLabel(page, "TextLabel1", 0, "title");
  headline->setText(kHeadline);
  auto* greeting = MakeLabel(page, "TextLabel2", kTextWelcomeUser);
  auto* logIn = new TCaptionButton(page, "StartWorkRectangle", "StartWorkLabel", kTextLogIn);
  auto* orLabel = MakeLabel(page, "TextLabel3", kTextOr);
  orLabel->setAlignment(Qt::AlignCenter);
  auto* create = new TCaptionButton(page, "Rectangle2", "LogInLabel1", kTextCreate, "secondary");
  auto* createDescr = MakeLabel(create, "LogInLabel2", kTextCreateDescr, "label");
  createDescr->setAttribute(Qt::WA_TransparentForMouseEvents);
  createDescr->setAlignment(Qt::AlignCenter);
  static_cast<QBoxLayout*>(create->layout())->setDirection(QBoxLayout::TopToBottom);
  create->layout()->addWidget(createDescr);
  FUpdate =
      new TCaptionButton(page, "Rectangle1", "ImportAccLabel1", kStartTextUpdate, "secondary");
  FUpdateVersionLabel = MakeLabel(FUpdate, "ImportAccLabel2", 0, "caption");
  FUpdateVersionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FUpdateVersionLabel->setAlignment(Qt::AlignCenter);
  if (auto core = AppCore)
    FUpdateVersionLabel->setText(QString::fromStdString(core->GetAppVersion()));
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
    Safely([] {
      if (auto core = AppCore) core->ShowRegistration();
    });
  });
  connect(FUpdate, &QPushButton::clicked, this, [] {
    Safely([] {
      if (auto core = AppCore) core->ShowUpdate();
    });
  });

  FNetworkPicker = new TListPopup(main, "NetworkPicker", kNetworkListWidth);
  QStringList networks;
  if (auto core = AppCore)
    for (const auto& name : core->GetNetworks()) networks << QString::fromStdString(name);
  FNetworkPicker->SetContent(Tx(kTextNetworks), networks);
  FNetworkPicker->OnChange = [this](int Row) { OnNetworkPickerChange(Row); };
  FActionsPicker = new TListPopup(main, "ActionsPicker", kActionsListWidth);
  FActionsPicker->SetContent(Tx(kTextActions), {Tx(kTextDeleteChain), Tx(kTextStartWithWelcome),
                                                Tx(kTextConfigureNetwork)});
  FActionsPicker->OnChange = [this](int Row) { OnActionsPickerChange(Row); };

  FUpdateVersion = new TUpdateVersionFrame(this);
  FUpdateVersion->OnBack = [this] { FUpdateVersion->Hide(); };
  FUpdateVersion->OnUpdate = [this] {
    FUpdateVersion->Hide();
    Safely([] {
      if (auto core = AppCore) core->ShowUpdate();
    });
  };

  // The memorandum card until the news arrive.
  auto* memorandum =
      new TNewsCard(strip, 0, Tx(kTextMemorandum), {}, GetTextSites().Site + kMemorandumPath);
  FCards->addWidget(memorandum);
  setTabOrder(FNetworkCaption, memorandum);
  setTabOrder(memorandum, logIn);
  setTabOrder(logIn, create);
  setTabOrder(create, FUpdate);
}

std::vector<TNewsCard*> TStartForm::Cards() const {
  std::vector<TNewsCard*> out;
  for (int i = 0; i < FCards->count(); ++i)
    if (auto* card = dynamic_cast<TNewsCard*>(FCards->itemAt(i)->widget())) out.push_back(card);
  return out;
}

void TStartForm::SetMemorandumAddress(const std::string& Address) {
  for (TNewsCard* card : Cards())
    if (card->ID() == 0 && card->Address() != Address) {
      auto* copy = new TNewsCard(card->parentWidget(), 0, Tx(kTextMemorandum), {}, Address);
      FCards->replaceWidget(card, copy);
      delete card;
    }
}

void TStartForm::SetNetwork(const std::string& NetworkName) {
  FNetwork = NetworkName;
  FNetworkCaption->SetText(Tx(kTextCurrentNetwork) + " " + QString::fromStdString(NetworkName));
  Style::set(FTopLayout, "network", NetworkName.c_str());
}

void TStartForm::ShowNetworkSelect() {
  const QString current = QString::fromStdString(FNetwork);
  int row = -1;
  for (int i = 0; i < FNetworkPicker->List()->count(); ++i)
    if (FNetworkPicker->List()->item(i)->text() == current) row = i;
  FNetworkPicker->Popup(row);
}

void TStartForm::SetAvailableUpdate(const std::string& Version) {
  Style::set(FUpdate, "variant", "highlight");
  FUpdateVersionLabel->setText(Tx(kTextAvailableVersion) + " " + QString::fromStdString(Version));
  if (FShown) return;
  FShown = true;
  FUpdateVersion->DoUpdate(this, UpdateOfferMessage(Version));
}

void TStartForm::SetNewsList(const TNewsList& List) {
  while (QLayoutItem* item = FCards->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const auto& news : List)
    FCards->addWidget(new TNewsCard(FSlider->widget(), news.ID, QString::fromStdString(news.Title),
                                    QString::fromStdString(news.Body), news.ContentURL));
}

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

void TStartForm::OnNetworkPickerChange(int Row) {
  if (Row < 0) return;
  const std::string name = FNetworkPicker->List()->item(Row)->text().toStdString();
  if (name == FNetwork) return;
  if (!Safely([&] {
        if (auto core = AppCore) core->DoSwitchNetwork(name);
      }))
    return;
  if (auto ui = UI) ui->ShowBlockchainStatus();
}

void TStartForm::OnActionsPickerChange(int Row) {
  // Runs after the list has closed and its handler returned.
  QTimer::singleShot(0, this, [Row] {
    Safely([Row] {
      switch (Row) {
        case kDeleteChain:
          // The core's handling of a broken chain asks, deletes the chain on OK and ends.
          PanicIf(true, kUserAction);
          break;
        case kStartWithWelcome:
          if (auto core = AppCore) core->DoSwitchNetwork("");
          break;
        default:
          break;
      }
    });
  });
}

void TStartForm::SetHeaderArea(float Top, float Height) {
  FTopLayout->setFixedHeight(static_cast<int>(Top + Height));
}

}  // namespace norvex::ui::onboarding
