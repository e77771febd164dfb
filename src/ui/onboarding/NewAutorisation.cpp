/*
 * Lets the user pick an existing account or go on to create or import one. SetAccounts swaps
 * between the empty notice and the account list and rebuilds the rows. A click on a row goes to
 * ClickAccount, which sets the account in the core and then opens the password screen. The create
 * and import buttons ask the core to show their screens, while Back goes to the start screen
 * through the shell.
 */
#include "ui/onboarding/NewAutorisation.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/base/GlideGuard.h"
#include "ui/onboarding/AccountItemFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {

constexpr const char* kNameRole = "TagString";

// A card-like button with a title and a description under it.
TCaptionButton* EntryButton(QWidget* Parent, const char* Name, const char* TitleName, int Title,
                            const char* DescrName, int Descr, const char* Variant) {
  auto* button = new TCaptionButton(Parent, Name, TitleName, Title, Variant);
  auto* descr = MakeLabel(button, DescrName, Descr, "label");
  descr->setAlignment(Qt::AlignCenter);
  // Presses on the description must reach the button beneath it.
  descr->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Turns the button's own row layout into a column, so the description added next lands under the
  // title. The cast relies on that layout being a box layout.
  static_cast<QBoxLayout*>(button->layout())->setDirection(QBoxLayout::TopToBottom);
  button->layout()->addWidget(descr);
  return button;
}

}  // namespace

TNewAutorisation::TNewAutorisation() {
  QWidget* page = nullptr;
  FScroll = MakeFormPage(this, "NewAutorisation", &page);
  AddBackButton(this, [] {
    if (auto ui = UI) ui->ShowStart();
  });

  auto* enter = MakeLabel(page, "EnterLabel", Text::LogIn78, "title");
  auto* select = MakeLabel(page, "SelectAccLabel", Text::SelectOneOfThe);
  select->setProperty("tone", "text2");
  auto* mainLayout = new QWidget(page);
  mainLayout->setObjectName("MainLayout");
  FNoAcc = new QWidget(mainLayout);
  FNoAcc->setObjectName("NoAccLayout");
  auto* noImage = new QLabel(FNoAcc);
  noImage->setObjectName("NoAccountsImage");
  auto* noLayout = new QVBoxLayout(FNoAcc);
  noLayout->addWidget(noImage);
  noLayout->addWidget(MakeLabel(FNoAcc, "NoAccountsLabel", Text::YouDontHaveAny, "subhead"));
  noLayout->addWidget(MakeLabel(FNoAcc, "ButYouMayLabel", Text::ButYouMay));
  FYesAcc = new QWidget(mainLayout);
  FYesAcc->setObjectName("YesAccLayout");
  auto* existing = MakeLabel(FYesAcc, "ExistingAccountsLabel", Text::ExistingAccounts, "subhead");
  auto* accounts = new QFrame(FYesAcc);
  accounts->setObjectName("AccountsRectangle");
  accounts->setProperty("surface", "card");
  accounts->setAttribute(Qt::WA_StyledBackground);
  FList = new QListWidget(accounts);
  FList->setObjectName("AccountsListBox");
  FList->setFrameShape(QFrame::NoFrame);
  // The page scrolls, not the list.
  FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A click acts at once, so no row stays highlighted.
  FList->setSelectionMode(QAbstractItemView::NoSelection);
  auto* accountsLayout = new QVBoxLayout(accounts);
  accountsLayout->setContentsMargins(0, 0, 0, 0);
  accountsLayout->addWidget(FList);
  auto* orLabel = MakeLabel(FYesAcc, "OrLabel", Text::Or33);
  orLabel->setAlignment(Qt::AlignCenter);
  auto* yesLayout = new QVBoxLayout(FYesAcc);
  yesLayout->setContentsMargins(0, 0, 0, 0);
  yesLayout->addWidget(existing);
  yesLayout->addWidget(accounts);
  yesLayout->addWidget(orLabel);
  auto* main = new QVBoxLayout(mainLayout);
  main->setContentsMargins(0, 0, 0, 0);
  main->addWidget(FNoAcc);
  main->addWidget(FYesAcc);

  auto* create = EntryButton(page, "CreateAccRectangle", "CreateAccLabel", Text::Create121,
                             "CreateAccDescrLabel", Text::CreateANewAccount, "primary");
  auto* import = EntryButton(page, "ImportAccRectangle", "ImportAccLabel", Text::Import,
                             "ImportAccDescrLabel", Text::PrivateKeyForTransfer, "secondary");
  connect(create, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.ShowRegistration(); }); });
  connect(import, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.ShowImportPrivateKey(); }); });
  connect(FList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { ClickAccount(FList->row(Item)); });

  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(enter);
  layout->addWidget(select);
  layout->addWidget(mainLayout);
  layout->addWidget(create);
  layout->addWidget(import);
  layout->addStretch();
  AddPressRipples(this, {"CreateAccRectangle", "ImportAccRectangle"});
  // Begins in the empty state until the real accounts are handed in.
  SetAccounts({});
}

// Replaces the whole list; call it again whenever the accounts change. Repainting is held back
// while the rows are rebuilt, so the half-filled list is not drawn.
void TNewAutorisation::SetAccounts(const std::vector<std::string>& Accounts) {
  FNoAcc->setVisible(Accounts.empty());
  FYesAcc->setVisible(!Accounts.empty());
  FList->setUpdatesEnabled(false);
  FList->clear();
  for (size_t i = 0; i < Accounts.size(); ++i) {
    // Naming the list as parent already appends the item, so no separate add call is needed.
    auto* item = new QListWidgetItem(FList);
    item->setFlags(Qt::ItemIsEnabled);
    // The item itself has no display text, as the row widget draws the name; ClickAccount reads
    // the name back from this role.
    item->setData(Qt::UserRole, QString::fromStdString(Accounts[i]));
    auto* row = new TAccItemFrame(FList);
    row->SetAccName(Accounts[i]);
    row->setFixedHeight(kAccountRowHeight);
    // Every row shows its separator except the last.
    row->MainRectangle()->setProperty("separator", i + 1 < Accounts.size());
    // The list takes a row's height from the item and not from the widget, so both are given the
    // same value.
    item->setSizeHint({0, kAccountRowHeight});
    // The list now owns the widget and removes it with the item, which is how clear() drops the
    // old rows.
    FList->setItemWidget(item, row);
  }
  FList->setUpdatesEnabled(true);
  // Must come after the rows are in, because the height is worked out from their count.
  FList->setFixedHeight(ListAreaHeight());
}

// Sizes the list to its rows so that the page does the scrolling. An empty list still gets one
// row's height, 3 accounts get 3 * kAccountRowHeight if the limit allows, and beyond kMaxSizedRows
// the height stops growing.
int TNewAutorisation::ListAreaHeight() const {
  const int rows = std::clamp(FList->count(), 1, kMaxSizedRows);
  return rows * kAccountRowHeight;
}

void TNewAutorisation::ClickAccount(int Row) {
  QListWidgetItem* item = FList->item(Row);
  // item() gives null for a row outside the list, for example -1.
  if (!item) return;
  // A tap that only stops the page's glide chooses nothing.
  if (IsScrolling(FScroll) || IsScrolling(FList)) return;
  const std::string name = item->data(Qt::UserRole).toString().toStdString();
  // The account has to be set before the password screen opens; if the core refuses it, the user
  // stays here.
  if (!WithCore([&](IAppCore& core) { core.SetAccount(name); })) return;
  if (auto ui = UI) ui->ShowEnterPassword();
}

}  // namespace norvex::ui::onboarding
