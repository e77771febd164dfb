/*
 * Builds a scrolling column of buttons, each tied to one core operation: creating a token, mining
 * or burning an amount, adding a contract or storing a note. The constructor first makes small
 * factories that turn fixed values into actions, and add joins an action to a new button at the
 * end of the column. These operations wait for a click, when the action goes through WithCore. The
 * buttons appear in the order of the add calls, whatever the numbers in their object names say.
 */
#include "ui/bootstrap/NetworkInitForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

// The panel registers built-in contracts: no source hash.
const std::string kNoSourceHash;
constexpr const char* kNoteHashtags = "#system";

// The values are passed to DoCrowdsale as they stand. Actions copy the struct but not the text, so
// the pointers have to refer to strings that outlive the form, as literals do.
struct TTokenSpec {
  const char* Name;
  const char* Symbol;
  int32_t Decimals;
  long double FiatPrice;
};
constexpr TTokenSpec kMainToken{"Norvex token", "KOB", 4, 0.01L};
constexpr TTokenSpec kSwapToken{"Norvex Stable Token", "VORU", 6, 1.0L};
constexpr int32_t kFiatCurrencyUSD = 1;

// Button becomes the object name that the Button method looks up, Caption the visible text; Name
// and URI go to DoAddContract.
struct TContractSpec {
  const char* Button;
  const char* Caption;
  const char* Name;
  const char* URI;
};

}  // namespace

TNetworkInitForm::TNetworkInitForm(std::function<TDateTime()> Now, QWidget* Parent)
    : TBaseForm(Parent), FNow(std::move(Now)) {
  setObjectName("TNetworkInitForm");
  setWindowTitle("Network Init");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* back = new QPushButton(this);
  back->setObjectName("Rectangle8");
  back->setFlat(true);
  auto* backLayout = new QHBoxLayout(back);
  // The caption takes the whole button: the default margins left it narrower than "Back".
  backLayout->setContentsMargins(0, 0, 0, 0);
  auto* backLabel = new QLabel("Back", back);
  backLabel->setObjectName("BackLabel");
  backLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  backLayout->addWidget(backLabel);
  // The button has no text of its own, so its size hint would not count the label; the inner
  // layout supplies the minimum.
  back->setMinimumSize(backLayout->sizeHint());
  QObject::connect(back, &QPushButton::clicked, [this] {
    if (auto ui = UI) ui->Backward();
    close();
  });
  auto* title = new QLabel("Network Init", this);
  title->setObjectName("lblRepl");
  bar->addWidget(back);
  bar->addWidget(title, 1);
  outer->addLayout(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("VertScrollBox");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Registered with the base form so that a press on the gliding list stops it without triggering
  // one of the operations.
  SetControlledScrollBox(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  // The references to content and column are good only while the constructor runs; the action
  // itself is moved into the connection.
  const auto add = [&](const char* Name, const char* Caption, std::function<void()> Action) {
    auto* button = new QPushButton(Caption, content);
    button->setObjectName(Name);
    QObject::connect(button, &QPushButton::clicked, [Action = std::move(Action)] { Action(); });
    column->addWidget(button);
  };
  const auto crowdsale = [this](const TTokenSpec& Token) {
    return [this, Token] {
      WithCore([&](IAppCore& core) {
        // Read at the click rather than when the panel is built, and only once, so both time
        // arguments are equal. FNow has to hold a callable by then.
        const TDateTime now = FNow();
        core.DoCrowdsale(Token.Name, Token.Name, Token.Symbol, Token.Decimals, 0, 0, now, now,
                         Token.FiatPrice, kFiatCurrencyUSD, 0);
      });
    };
  };
  const auto mine = [](const char* Symbol, long double Amount) {
    return [Symbol, Amount] { WithCore([&](IAppCore& core) { core.DoMineCoin(Symbol, Amount); }); };
  };
  const auto burn = [](const char* Symbol, long double Amount) {
    return
        [Symbol, Amount] { WithCore([&](IAppCore& core) { core.DoBurnToken(Symbol, Amount); }); };
  };
  const auto contract = [](const TContractSpec& Spec) {
    return [Spec] {
      WithCore([&](IAppCore& core) { core.DoAddContract(Spec.Name, Spec.URI, kNoSourceHash); });
    };
  };
  static constexpr TContractSpec kFirstContracts[] = {
      {"Button4", "Create payments contract", "payments", "system://payments"},
      {"Button9", "Create treasury contract", "Treasury", "system://treasury"},
      {"Button8", "Create referral contract", "referral", "system://magic.referral"},
      {"Button2", "Create lotto649 contract", "Lotto 6/49", "system://magic.lotto649"},
      {"Button5", "Create freetessaro contract", "Free Tessaro", "system://magic.freetessaro"},
      {"Button6", "Create tessaro contract", "Tessaro", "system://magic.tessaro"},
      {"Button7", "Create dorvita contract", "Dorvita", "system://magic.dorvita"},
      {"Button11", "Create coin game contract", "coin", "system://coin.games"},
      {"Button14", "Create coin tev game contract", "CoinTev", "system://coin.tev"},
      {"Button15", "Create coin tev commission contract", "CoinCommissionTev",
       "system://coin.commission.tev"},
      {"Button12", "Create payments/rizuzidirev contract", "RizuziDirev",
       "system://payments/rizuzidirev"},
      {"Button13", "Create payments/devpayment contract", "DevPayment",
       "system://payments/devpayment"}};

  add("Button1", "Create token KOB", crowdsale(kMainToken));
  add("Button10", "Mine 2718281828 KOB", mine("KOB", 2718281828.0L));
  for (const TContractSpec& spec : kFirstContracts) add(spec.Button, spec.Caption, contract(spec));
  // Created before its button but placed in the column after it, so the field shows below the
  // button; the text is read at the click.
  FMemo1 = new QPlainTextEdit(content);
  FMemo1->setObjectName("Memo1");
  add("Button3", "Store text message", [this] {
    WithCore([&](IAppCore& core) {
      core.DoAddNote(FMemo1->toPlainText().toStdString(), kNoteHashtags, 0);
    });
  });
  column->addWidget(FMemo1);
  add("Button16", "burn 109616978 KOB", burn("KOB", 109616978.0L));
  add("Button17", "Create VORU", crowdsale(kSwapToken));
  add("Button18", "Mine 50000 VORU", mine("VORU", 50000.0L));
  add("Button19", "Burn 1000 VORU", burn("VORU", 1000.0L));
  column->addStretch();
  // The content's layout has to be in place before setWidget. The stretch at its end keeps the
  // rows at the top of a tall window.
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
}

// Searches the whole child tree and returns null if no push button has that name.
QPushButton* TNetworkInitForm::Button(const char* Name) const {
  return findChild<QPushButton*>(Name);
}

}  // namespace norvex::ui
