/*
 * Builds a two-page start screen and guards the way from it into the program. "Next" switches the
 * page stack from the greeting to the agreements; the start button runs StartWork, which checks
 * the three boxes and then either has the shell show a message or asks the core to show the
 * blockchain status. Enter clicks the button of the current page, so keys and mouse take the same
 * route. The stack's current index is the single state behind this: it picks both the button for
 * Enter and the scroll area reported to the base form.
 */
#include "ui/onboarding/Welcome.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/LinkText.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui::onboarding {
namespace {

// These are positions in FPages, set by the order of the addWidget calls in the constructor;
// adding the pages in another order would swap their meaning.
enum TPage { kGreetingPage = 0, kAgreementsPage = 1 };

// Builds one row and appends it to Column. Text is taken over from its former parent, and the
// caller gets the box back to read its state later.
QCheckBox* Agreement(QWidget* Parent, QVBoxLayout* Column, const char* LayoutName,
                     const char* BoxName, QLabel* Text) {
  auto* layout = new QWidget(Parent);
  layout->setObjectName(LayoutName);
  auto* box = new QCheckBox(layout);
  box->setObjectName(BoxName);
  box->setMinimumSize(kHitMin, kHitMin);
  Text->setParent(layout);
  auto* row = new QHBoxLayout(layout);
  row->setContentsMargins(0, 0, 0, 0);
  // Top alignment keeps the box beside the first line when the text runs over several; the stretch
  // of 1 gives the text the spare width.
  row->addWidget(box, 0, Qt::AlignTop);
  row->addWidget(Text, 1);
  Column->addWidget(layout);
  return box;
}

}  // namespace

TWelcome::TWelcome() {
  setObjectName("Welcome");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  setAttribute(Qt::WA_StyledBackground);
  FPages = new QStackedWidget(this);
  FPages->setObjectName("TabControl");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(FPages);

  QWidget* page = nullptr;
  FBox0 = MakeScrollPage(FPages, "VertScrollBox0", &page);
  FBox0->setProperty("page", "TabItem0");
  FPages->addWidget(FBox0);
  // The cast is unchecked, so MakeScrollPage must give the page a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(page->layout());
  column->addStretch();
  column->addWidget(MakeLabel(page, "WelcomeHeaderLabel", Text::Welcome, "display"));
  column->addWidget(MakeLabel(page, "WelcomeLabel0", Text::ToNorvexBlockchainPlatform, "subhead"));
  auto* nextRect = new QWidget(page);
  nextRect->setObjectName("NextRectangle0");
  FNext = new TCaptionButton(nextRect, "NextLayout0", "NextText0", Text::Next);
  auto* nextLayout = new QVBoxLayout(nextRect);
  nextLayout->setContentsMargins(0, 0, 0, 0);
  nextLayout->addWidget(FNext);
  column->addWidget(nextRect);
  // With the stretch added first, this one centres the greeting vertically. The second page has a
  // trailing stretch alone, so its content stays at the top.
  column->addStretch();

  FBox4 = MakeScrollPage(FPages, "VertScrollBox4", &page);
  FBox4->setProperty("page", "TabItem4");
  FPages->addWidget(FBox4);
  column = static_cast<QVBoxLayout*>(page->layout());
  column->addWidget(MakeLabel(page, "WelcomeLabel4", Text::ConfirmAndStart, "title"));
  column->addWidget(MakeLabel(page, "WelcomeLabel5", Text::AllDataInNorvex));
  auto* info = new QFrame(page);
  info->setObjectName("InfoRectangle5");
  info->setProperty("surface", "card");
  info->setAttribute(Qt::WA_StyledBackground);
  auto* infoColumn = new QVBoxLayout(info);
  infoColumn->addWidget(MakeLabel(info, "InfoLabel12", Text::TermsAndRules, "subhead"));
  FBoxes[0] = Agreement(info, infoColumn, "IAgreeLayout3", "IAgreeBox1",
                        MakeLabel(info, "IAgreeLabel1", Text::IUnderstandThatMy));
  FBoxes[1] = Agreement(info, infoColumn, "IAgreeLayout1", "IAgreeBox2",
                        MakeLinkText(info, "TextFrame1", Text::IHaveReadAndAgreeTo));
  FBoxes[2] = Agreement(info, infoColumn, "IAgreeLayout2", "IAgreeBox3",
                        MakeLinkText(info, "TextFrame2", Text::IHaveReadAndAgreeToThe));
  column->addWidget(info);
  FStart = new TCaptionButton(page, "StartWorkRectangle", "StartWorkLabel", Text::StartWork);
  column->addWidget(FStart);
  column->addStretch();

  // The only place that changes the page; the class has no way back to the greeting.
  connect(FNext, &QPushButton::clicked, this, [this] { FPages->setCurrentIndex(kAgreementsPage); });
  connect(FStart, &QPushButton::clicked, this, [this] { StartWork(); });
  setTabOrder(FBoxes[0], FBoxes[1]);
  setTabOrder(FBoxes[1], FBoxes[2]);
  setTabOrder(FBoxes[2], FStart);
  AddPressRipples(this, {"NextRectangle0", "StartWorkRectangle"});
}

QAbstractScrollArea* TWelcome::GetControlledScrollBox() const {
  switch (FPages->currentIndex()) {
    case kGreetingPage:
      return FBox0;
    case kAgreementsPage:
      return FBox4;
    // Reached when the index is neither page, such as the -1 of an empty stack.
    default:
      return TBaseForm::GetControlledScrollBox();
  }
}

int TWelcome::Page() const {
  return FPages->currentIndex();
}

void TWelcome::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    (Page() == kGreetingPage ? FNext : FStart)->click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

void TWelcome::StartWork() {
  const bool agreed =
      std::all_of(FBoxes.begin(), FBoxes.end(), [](QCheckBox* Box) { return Box->isChecked(); });
  if (!agreed) {
    // A missing shell costs just the message: the return below still refuses the start.
    if (auto ui = UI) ui->ShowMessage(Tx(Text::ConfirmYourAgreementTo).toStdString());
    return;
  }
  WithCore([&](IAppCore& core) { core.ShowBlockchainStatus(); });
}

void TWelcome::SetHeaderArea(float Top, float) {
  // The top margin is replaced, not added to, so repeated calls do not pile up. The fraction is
  // cut off: a Top of 24.7 gives 24.
  const QMargins margins = contentsMargins();
  setContentsMargins(margins.left(), static_cast<int>(Top), margins.right(), margins.bottom());
}

}  // namespace norvex::ui::onboarding
