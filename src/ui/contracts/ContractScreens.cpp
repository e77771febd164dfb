/*
 * Builds the list of owned contracts and the form that registers a new one. The list asks the core
 * for the contracts, keeps them in FContracts and makes one row widget per entry; its button opens
 * the form. The form gathers three texts and passes them to the core when its button is clicked.
 * Both screens turn Enter into a click on their main button, so keyboard and mouse take the same
 * path.
 */
#include "ui/contracts/ContractScreens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

TContractItemFrame::TContractItemFrame(QWidget* Parent) : QWidget(Parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FBackground = MakeCard(this, "Background");
  auto* row = new QHBoxLayout(FBackground);
  auto* picture = MakeLabel(FBackground, "imgSymbol", false);
  picture->setFixedSize(kPictureSide, kPictureSide);
  picture->setPixmap(
      TResourcesForm::Instance().GetBitmap("acc_logo_0", QSize(kPictureSide, kPictureSide)));
  auto* texts = new QVBoxLayout;
  FName = MakeLabel(FBackground, "lblTitleAsset", false);
  FName->setProperty("elides", true);
  // The name's own length must not decide the row's width: Ignored lets the layout give it
  // whatever room there is, where a long name would otherwise push the row wider.
  FName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FURI = MakeLabel(FBackground, "Label1");
  FURI->setWordWrap(true);
  Style::set(FURI, "tone", "text2");
  texts->addWidget(FName);
  texts->addWidget(FURI);
  row->addWidget(picture);
  // The stretch gives the texts all the width that the fixed picture leaves.
  row->addLayout(texts, 1);
  FLine = new QWidget(this);
  FLine->setObjectName("Line");
  // Lets the stylesheet paint this bare widget, which has no content of its own and serves as a
  // one pixel separator.
  FLine->setAttribute(Qt::WA_StyledBackground);
  FLine->setFixedHeight(1);
  outer->addWidget(FBackground);
  outer->addWidget(FLine);
}

void TContractItemFrame::SetContract(const queries::TContract& Contract) {
  FContract = Contract;
  FName->setText(Q(Contract.Name));
  FURI->setText(Q(Contract.URI));
  // The URI wraps, so a new text can need another height.
  adjustSize();
}

// A lone row is both first and last, so the two flags can be true together.
void TContractItemFrame::SetPlace(bool First, bool Last) {
  SetRowPlace(FBackground, FLine, First, Last);
}

TContractListForm::TContractListForm(QWidget* Parent) : TBaseForm(Parent) {
  const TListScreen screen =
      MakeListScreen(this, "ContractListForm", "NavigationBar", 979, 980, 981);
  FScrollView = screen.ScrollView;
  FStart = screen.Start;
  connect(FStart, &QPushButton::clicked, [] { norvex::UI->ShowContractCreate(); });
  UpdateContracts();
}

// Rebuilds all rows instead of matching old ones to new. The fallback is an empty list, so
// contracts from an earlier load do not stay in FContracts when the core gives no result.
void TContractListForm::UpdateContracts() {
  FContracts =
      CoreOr(queries::TContracts{}, [](IAppCore& core) { return core.GetOwnedContracts(); });
  TStackViewFrame* stack = FScrollView->Content();
  // Painting is held back while rows come and go; without the matching call at the end the stack
  // would stay frozen on screen.
  stack->setUpdatesEnabled(false);
  stack->Clear();
  for (size_t i = 0; i < FContracts.size(); ++i) {
    auto* row = new TContractItemFrame(stack);
    row->SetContract(FContracts[i]);
    // Of three contracts, row 0 gets (true, false), row 1 (false, false) and row 2 (false, true).
    row->SetPlace(i == 0, i + 1 == FContracts.size());
    // Qt keeps a child hidden when it is added to a parent that is already visible, as on a
    // refresh of the open screen.
    row->show();
  }
  stack->DoRealign();
  stack->setUpdatesEnabled(true);
}

void TContractListForm::keyPressEvent(QKeyEvent* Event) {
  // A click through the button emits the same signal as the mouse and does nothing while the
  // button is disabled. Enter ends here; other keys go on to the base form.
  if (IsEnter(Event)) return FStart->click();
  TBaseForm::keyPressEvent(Event);
}

namespace {

// Stacks caption, edit and note in that order and returns only the edit, since the two labels are
// not touched again. Content is the parent of all three and deletes them.
QLineEdit* AddField(QWidget* Content, QVBoxLayout* Column, const char* CaptionName, int Caption,
                    const char* EditName, int Prompt, const char* NoteName, int Note) {
  auto* label = MakeLabel(Content, CaptionName);
  label->setText(Q(GetText(Caption)));
  auto* edit = MakeEdit(Content, EditName);
  edit->setPlaceholderText(Q(GetText(Prompt)));
  auto* note = MakeLabel(Content, NoteName);
  note->setText(Q(GetText(Note)));
  Style::set(note, "tone", "text2");
  Column->addWidget(label);
  Column->addWidget(edit);
  Column->addWidget(note);
  return edit;
}

}  // namespace

TContractCreateForm::TContractCreateForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "ContractCreateForm");
  MakeBar(this, layout, "NavigationBar", true);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  auto* title = MakeLabel(body.Content, "lblApplications");
  title->setText(Q(GetText(Text::CreatePaymentContract)));
  Style::set(title, "type", "title");
  body.Column->addWidget(title);
  // The text numbers go in as caption, prompt, note, so they are not in ascending order.
  FContractName = AddField(body.Content, body.Column, "Label1", 982, "Edit1", 984, "Label3", 983);
  FVendorName = AddField(body.Content, body.Column, "Label2", 985, "Edit2", 987, "Label4", 986);
  FAgent = AddField(body.Content, body.Column, "Label5", 988, "Edit3", 990, "Label6", 989);
  auto* back = new QWidget(body.Content);
  back->setObjectName("StartBackgroundRectangle");
  auto* backColumn = new QVBoxLayout(back);
  backColumn->setContentsMargins(0, 0, 0, 0);
  FCreate = new TCaptionButton("StartHPayRectangle", "StartHPayLabel", back);
  FCreate->SetCaption(GetText(Text::CreateContract));
  FCreate->setFocusPolicy(Qt::StrongFocus);
  Style::set(FCreate, "variant", "primary");
  backColumn->addWidget(FCreate);
  body.Column->addWidget(back);
  auto* bottom = new QWidget(body.Content);
  bottom->setObjectName("BottomLayout");
  body.Column->addWidget(bottom);
  // Takes the spare height, so the fields stay together at the top of a tall window.
  body.Column->addStretch();
  FContractName->clear();
  FVendorName->clear();
  connect(FCreate, &QPushButton::clicked, [this] { StartHPayRectangleClick(); });
}

void TContractCreateForm::StartHPayRectangleClick() {
  // The core checks the names; what was typed stays for a correction.
  WithCore([&](IAppCore& core) {
    // The vendor goes before the contract name here, unlike on the screen. All three values come
    // from the same helper, so a swap would still compile.
    core.DoAddPaymentContract(EditText(FVendorName), EditText(FContractName), EditText(FAgent));
  });
}

void TContractCreateForm::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FCreate->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
