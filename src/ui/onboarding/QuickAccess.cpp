/*
 * Builds a scrolling menu whose buttons hand their work on: key export goes to the shell, update
 * and log out go to the core through WithCore. The form keeps no state of its own, and the version
 * text is read once, during construction.
 */
#include "ui/onboarding/QuickAccess.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/frames/BackButton.h"
#include "ui/onboarding/Controls.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {}  // namespace

TFormQuickAccess::TFormQuickAccess() {
  setObjectName("FormQuickAccess");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  // Lets the style sheet paint the background that the surface property selects.
  setAttribute(Qt::WA_StyledBackground);
  QWidget* page = nullptr;
  auto* scroll = MakeScrollPage(this, "VertScrollBox1", &page);
  SetControlledScrollBox(scroll);
  auto* back = new TBackButton(this);
  back->setObjectName("BackButton");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(back, 0, Qt::AlignLeft);
  outer->addWidget(scroll);

  auto* exportKey =
      new TCaptionButton(page, "Rectangle1", "Label6", Text::ExportPrivateKey, "secondary");
  connect(exportKey, &QPushButton::clicked, this, [] {
    if (auto ui = UI) ui->ShowExportPrivateKey();
  });
  auto* update = new TCaptionButton(page, "Rectangle2", "Label2", Text::Update, "secondary");
  auto* version = MakeLabel(update, "lblVersion", 0, "caption");
  // The label lies on top of the button; without this a press on the version text would not reach
  // the button.
  version->setAttribute(Qt::WA_TransparentForMouseEvents);
  version->setAlignment(Qt::AlignCenter);
  // If the core call fails, the label keeps the text it was made with and the menu is still built.
  WithCore([&](IAppCore& core) { version->setText(QString::fromStdString(core.GetAppVersion())); });
  // Turned to vertical so that the version added next stands under the caption, not beside it.
  static_cast<QBoxLayout*>(update->layout())->setDirection(QBoxLayout::TopToBottom);
  update->layout()->addWidget(version);
  connect(update, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.ShowUpdate(); }); });
  auto* logoutBackground = new QWidget(page);
  logoutBackground->setObjectName("LogoutBackgroundRectangle");
  auto* logout =
      new TCaptionButton(logoutBackground, "Rectangle3", "Label3", Text::LogOut, "destructive");
  AddPressRipple(logout);
  auto* logoutLayout = new QVBoxLayout(logoutBackground);
  logoutLayout->setContentsMargins(0, 0, 0, 0);
  logoutLayout->addWidget(logout);
  connect(logout, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.DoLogout(); }); });

  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  layout->addWidget(MakeLabel(page, "lblQuickAccess", Text::QuickAccess, "title"));
  layout->addWidget(exportKey);
  layout->addWidget(update);
  layout->addWidget(logoutBackground);
  layout->addStretch();
  // Links the controls from top to bottom; a new button needs its own link in this chain.
  setTabOrder(back, exportKey);
  setTabOrder(exportKey, update);
  setTabOrder(update, logout);
}

void TFormQuickAccess::keyPressEvent(QKeyEvent* Event) {
  // The back key ends here even without a shell and does not reach the base form.
  if (Event->key() == kKeyBack) {
    if (auto ui = UI) ui->Backward();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui::onboarding
