/*
 * Builds the form for creating a token and the one for changing it on a common base that holds the
 * fields, the avatar chooser and the send button. FIco carries the token being edited, and its
 * ImageID is the avatar that will be sent; FEditSymbol names the symbol whose picture is on show.
 * InitIco or SetIco fills FIco before ResetAvatar, which reads it. Choosing an avatar starts a
 * download and dims the picture until UpdateSymbolImage is called for the symbol on show.
 * EnterRectangleClick, written separately for each form, checks the input and passes it to the
 * core.
 */
#include "ui/tokens/TokenEditForms.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {

namespace {

constexpr int kUSDollars = 1;
constexpr uint8_t kPriceEditDigits = 10;

// Turns the exception that ParseFloat throws into nullopt, so a bad price is handled like any
// other field that fails its check.
std::optional<long double> ReadPrice(const QLineEdit* Edit) {
  try {
    return ParseFloat(EditText(Edit));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TDateTime LocalNow() {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  // Milliseconds since the epoch divided by those in a day: 36 hours give 1.5, the form that
  // FormatDateTimeLocal reads.
  return static_cast<double>(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// A caption over its edit.
QLineEdit* AddField(QWidget* Content, QVBoxLayout* Column, const char* CaptionName, int Caption,
                    const char* EditName, int Prompt) {
  auto* label = MakeLabel(Content, CaptionName);
  label->setText(Q(GetText(Caption)));
  Style::set(label, "tone", "text2");
  auto* edit = MakeEdit(Content, EditName);
  edit->setPlaceholderText(Q(GetText(Prompt)));
  Column->addWidget(label);
  Column->addWidget(edit);
  return edit;
}

}  // namespace

// Create selects only the object name, the title and the send button's caption; further
// differences are made by the derived constructors once this one has built the common widgets.
TTokenEditForm::TTokenEditForm(bool Create, QWidget* Parent) : TBaseForm(Parent) {
  setObjectName(Create ? "TokenCreateForm" : "TokenChangeForm");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new TNavigationBarFrame(this);
  bar->setObjectName("NavigationBarFrame");
  layout->addWidget(bar);
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  FContent = body.Content;
  FColumn = body.Column;
  SetControlledScrollBox(FBox);

  auto* title = MakeLabel(FContent, "Label3");
  title->setText(Q(GetText(Create ? Text::CreateToken : Text::EditToken)));
  Style::set(title, "type", "title");
  FColumn->addWidget(title);

  // The avatar: the picture, the button that opens the chooser and the spinner over the picture.
  FAvatarCard = new QWidget(FContent);
  FAvatarCard->setObjectName("Rectangle3");
  FAvatarCard->setAttribute(Qt::WA_StyledBackground);
  Style::set(FAvatarCard, "surface", "card");
  auto* avatarColumn = new QVBoxLayout(FAvatarCard);
  auto* avatarCaption = MakeLabel(FAvatarCard, "Label4");
  avatarCaption->setText(Q(GetText(Text::Avatar)));
  avatarColumn->addWidget(avatarCaption);
  auto* imageLayout = new QWidget(FAvatarCard);
  imageLayout->setObjectName("ImageLayout");
  auto* imageRow = new QHBoxLayout(imageLayout);
  imageRow->setContentsMargins(0, 0, 0, 0);
  FImage = MakeLabel(imageLayout, "Image2", false);
  FImage->setFixedSize(kPictureSide, kPictureSide);
  // The label owns the effect. It starts disabled and is switched on by SetWaiting, which relies
  // on this exact effect type being installed.
  FImage->setGraphicsEffect(new QGraphicsOpacityEffect(FImage));
  FImage->graphicsEffect()->setEnabled(false);
  FSpinner = new TArcFrame(FImage);
  FSpinner->setObjectName("Circle");
  // The spinner is a child of the picture outside any layout, so it is centred by hand, with half
  // of the leftover side before it.
  FSpinner->setGeometry((kPictureSide - kSpinnerSide) / 2, (kPictureSide - kSpinnerSide) / 2,
                        kSpinnerSide, kSpinnerSide);
  FSpinner->hide();
  auto* avatarButton = new TCaptionButton("Circle1", "Image3", imageLayout);
  avatarButton->SetCaption("+");
  avatarButton->layout()->setContentsMargins(0, 0, 0, 0);
  avatarButton->setMinimumSize(kAvatarButtonSide, kAvatarButtonSide);
  // A click, not just Tab, gives the button the focus. With the list open, the focus then goes to
  // a widget that eventFilter accepts, and the click itself closes the list.
  avatarButton->setFocusPolicy(Qt::StrongFocus);
  // Both the button and the list are watched, since the focus can leave the chooser from either
  // one.
  avatarButton->installEventFilter(this);
  FAvatarButton = avatarButton;
  imageRow->addWidget(FImage);
  imageRow->addWidget(avatarButton);
  imageRow->addStretch();
  avatarColumn->addWidget(imageLayout);
  FListPicker = new QListWidget(FAvatarCard);
  FListPicker->setObjectName("ListPicker");
  FListPicker->hide();
  FListPicker->installEventFilter(this);
  avatarColumn->addWidget(FListPicker);
  FColumn->addWidget(FAvatarCard);
  connect(avatarButton, &QPushButton::clicked, [this] { ToggleAvatarList(); });
  connect(FListPicker, &QListWidget::itemClicked, [this](QListWidgetItem* Item) {
    // The row doubles as the index into FFiles, because FillAvatarList fills both in the same
    // order.
    const int index = FListPicker->row(Item);
    HideAvatarList();
    ChooseAvatar(index);
  });
  // Covers choosing by keyboard. Where a mouse click raises both signals, the second does no harm:
  // ChooseAvatar returns at once when the image is already the chosen one.
  connect(FListPicker, &QListWidget::itemActivated, [this](QListWidgetItem* Item) {
    const int index = FListPicker->row(Item);
    HideAvatarList();
    ChooseAvatar(index);
  });

  // In each of these calls the first number is the text id of the caption and the second that of
  // the prompt inside the empty edit.
  FNameEdit = AddField(FContent, FColumn, "Label2", 559, "NameEdit", 647);
  FSymbolEdit = AddField(FContent, FColumn, "Label7", 560, "SymbolEdit", 648);
  FPriceEdit = AddField(FContent, FColumn, "Label1", 567, "PriceEdit", 649);
  // The caption of the price names its currency.
  FContent->findChild<QLabel*>("Label1")->setText(Q(GetTextFmt(Text::PriceFor, {"$"})));

  auto* sendBack = new QWidget(FContent);
  sendBack->setObjectName("StartBackgroundRectangle");
  auto* sendColumn = new QVBoxLayout(sendBack);
  sendColumn->setContentsMargins(0, 0, 0, 0);
  FSend = new TCaptionButton("StartHPayRectangle", "StartHPayLabel", sendBack);
  FSend->SetCaption(GetText(Create ? Text::CreateVuZover : Text::SaveChanges));
  Style::set(FSend, "variant", "primary");
  sendColumn->addWidget(FSend);
  FColumn->addWidget(sendBack);
  auto* bottom = new QWidget(FContent);
  bottom->setObjectName("BottomLayout");
  FColumn->addWidget(bottom);
  FColumn->addStretch();
  connect(FSend, &QPushButton::clicked, [this] { EnterRectangleClick(); });
}

// Enter in a field works as a press of the send button. While the chooser is open the key is
// swallowed instead, so that picking an avatar can't submit the form.
void TTokenEditForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    if (!FListPicker->isVisible()) FSend->click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

bool TTokenEditForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListPicker && Event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
      HideAvatarList();
      FAvatarButton->setFocus(Qt::OtherFocusReason);
      // Escape is used up here; passed on, it would also reach the key handling of the list and
      // the form.
      return true;
    }
  }
  if (Event->type() == QEvent::FocusOut && FListPicker->isVisible()) {
    // The chooser closes when the focus leaves both the button and the list.
    QWidget* next = QApplication::focusWidget();
    // By the time FocusOut arrives, focusWidget() already names the new holder. Opening the list
    // moves the focus from the button to it, and this test keeps that from closing it again. A
    // null holder, as when the window loses the focus, does close it.
    if (next != FListPicker && next != FAvatarButton) HideAvatarList();
  }
  return TBaseForm::eventFilter(Watched, Event);
}

void TTokenEditForm::ToggleAvatarList() {
  if (FListPicker->isVisible()) return HideAvatarList();
  // With no match this stays -1, which leaves the list without a current row.
  int selected = -1;
  for (size_t i = 0; i < FFiles.size(); ++i)
    if (FFiles[i].FileID == FIco.ImageID) selected = static_cast<int>(i);
  FListPicker->setCurrentRow(selected);
  const int rows = std::min<int>(kPickerVisibleItems, FListPicker->count());
  // The list is as tall as its rows, up to kPickerVisibleItems, plus the frame's top and bottom
  // edges; further rows are reached by scrolling.
  FListPicker->setFixedHeight(rows * kPickerItemHeight + 2 * FListPicker->frameWidth());
  FListPicker->show();
  FListPicker->setFocus(Qt::OtherFocusReason);
}

void TTokenEditForm::HideAvatarList() {
  FListPicker->hide();
}

void TTokenEditForm::ChooseAvatar(int Index) {
  if (Index < 0 || Index >= static_cast<int>(FFiles.size())) return;
  const int32_t id = FFiles[Index].FileID;
  if (id == FIco.ImageID) return;
  // Waiting starts before the request, so an update that came during the call would still end it.
  SetWaiting(true);
  FIco.ImageID = id;
  // From here on the picture is that of kEditSymbol, the name the download is made under;
  // UpdateSymbolImage would ignore the update if FEditSymbol kept its former value.
  FEditSymbol = kEditSymbol;
  WithCore([&](IAppCore& core) { core.DownloadSymbolImage(kEditSymbol, id); });
}

// Updates for symbols other than the one on show are dropped, so they neither change the picture
// nor end the wait.
void TTokenEditForm::UpdateSymbolImage(const std::string& Symbol) {
  if (Symbol == FEditSymbol) RefreshPicture();
}

// Every refresh ends the wait, whether it comes from a finished download or from ResetAvatar.
void TTokenEditForm::RefreshPicture() {
  FImage->setPixmap(SymbolPicture(FEditSymbol, kPictureSide));
  SetWaiting(false);
}

void TTokenEditForm::SetWaiting(bool Value) {
  FWaiting = Value;
  auto* dim = static_cast<QGraphicsOpacityEffect*>(FImage->graphicsEffect());
  dim->setOpacity(Value ? kWaitingOpacity : 1.0);
  // Only a dimmed picture goes through the effect: rendered whole into a picture, the effect drew
  // the picture away from its place, over the fields below.
  dim->setEnabled(Value);
  FSpinner->setVisible(Value);
  FSpinner->SetWaiting(Value);
}

void TTokenEditForm::FillAvatarList() {
  FFiles.clear();
  queries::TFileItem byDefault;
  // The default entry has id 0 and is always row 0, so the list is never empty and the user can go
  // back to no file of their own.
  byDefault.FileID = 0;
  byDefault.FileName = GetText(Text::Default);
  FFiles.push_back(byDefault);
  for (const auto& file :
       CoreOr(std::vector<queries::TFileItem>(), [](IAppCore& core) { return core.GetFiles(); }))
    if (file.FileSize <= kMaxAvatarSize) FFiles.push_back(file);
  FListPicker->clear();
  for (const auto& file : FFiles) {
    // Passing the list as parent appends the item to it. The fixed height must match the one
    // ToggleAvatarList multiplies by.
    auto* item = new QListWidgetItem(Q(file.FileName), FListPicker);
    item->setSizeHint(QSize(0, kPickerItemHeight));
  }
}

// FIco must already be set, as its ImageID is requested here. The request goes out under
// kEditSymbol, yet the picture shown is that of Symbol until ChooseAvatar switches over.
void TTokenEditForm::ResetAvatar(const std::string& Symbol) {
  FBox->verticalScrollBar()->setValue(0);
  HideAvatarList();
  WithCore([&](IAppCore& core) { core.DownloadSymbolImage(kEditSymbol, FIco.ImageID); });
  FEditSymbol = Symbol;
  RefreshPicture();
  FillAvatarList();
}

// Create.
TTokenCreateForm::TTokenCreateForm(QWidget* Parent) : TTokenEditForm(true, Parent) {
  // Decimals and supply come between the symbol and the price.
  const int at = FColumn->indexOf(FContent->findChild<QLabel*>("Label1"));
  auto* fields = new QWidget(FContent);
  auto* fieldColumn = new QVBoxLayout(fields);
  fieldColumn->setContentsMargins(0, 0, 0, 0);
  FDecimalEdit = AddField(fields, fieldColumn, "Label5", 565, "DecimalEdit", 651);
  FAmountEdit = AddField(fields, fieldColumn, "Label6", 564, "AmountEdit", 650);
  // The column holds the title, the avatar card and then a caption and an edit per field, so the
  // price caption is at 6. The new block takes that place and pushes the price down.
  FColumn->insertWidget(at, fields);
  // Tab follows the order of creation by default, which would put these two fields after the send
  // button.
  setTabOrder(FSymbolEdit, FDecimalEdit);
  setTabOrder(FDecimalEdit, FAmountEdit);
  setTabOrder(FAmountEdit, FPriceEdit);
}

void TTokenCreateForm::InitIco() {
  // Cleared before ResetAvatar, which would otherwise request the avatar of the previous token.
  FIco = queries::TIco{};
  FNameEdit->clear();
  FSymbolEdit->clear();
  FDecimalEdit->clear();
  FAmountEdit->clear();
  FPriceEdit->clear();
  ResetAvatar("");
}

// Checks run from the top field down and stop at the first failure, which gets the focus; nothing
// is sent until all have passed.
void TTokenCreateForm::EnterRectangleClick() {
  const std::string name = EditText(FNameEdit);
  if (name.empty()) return ShowNotValid(FNameEdit);
  const std::string symbol = EditText(FSymbolEdit);
  if (symbol.empty()) return ShowNotValid(FSymbolEdit);
  const auto decimals = ParseWhole(EditText(FDecimalEdit));
  // ParseWhole yields 64 bits and the core takes 32. Without this check the cast below would turn
  // 4294967298 into 2.
  if (!decimals || *decimals < INT32_MIN || *decimals > INT32_MAX)
    return ShowNotValid(FDecimalEdit);
  const auto supply = ParseWhole(EditText(FAmountEdit));
  if (!supply) return ShowNotValid(FAmountEdit);
  const auto price = ReadPrice(FPriceEdit);
  if (!price) return ShowNotValid(FPriceEdit);
  // Read once, so that both dates passed to the core are the same instant.
  const TDateTime now = LocalNow();
  WithCore([&](IAppCore& core) {
    core.DoCrowdsale(name, name, symbol, static_cast<int32_t>(*decimals), *supply, 0, now, now,
                     *price, kUSDollars, FIco.ImageID);
  });
}

// Change.
TTokenChangeForm::TTokenChangeForm(QWidget* Parent) : TTokenEditForm(false, Parent) {
  // Only the price and the avatar are sent: name and symbol are shown for reference.
  FNameEdit->setReadOnly(true);
  FSymbolEdit->setReadOnly(true);
  // Without focus the two fields also drop out of the Tab order, leaving the controls that can
  // change something.
  FNameEdit->setFocusPolicy(Qt::NoFocus);
  FSymbolEdit->setFocusPolicy(Qt::NoFocus);
}

void TTokenChangeForm::SetIco(int64_t IcoID) {
  // If the core can't be reached, the form keeps the token and texts it had.
  if (!WithCore([&](IAppCore& core) { FIco = core.GetIco(static_cast<int32_t>(IcoID)); })) return;
  ResetAvatar(FIco.Symbol);
  FPriceEdit->setText(Q(FloatToStrDigitsLocal(FIco.FiatPrice, kPriceEditDigits)));
  FNameEdit->setText(Q(FIco.Name));
  FSymbolEdit->setText(Q(FIco.Symbol));
}

void TTokenChangeForm::EnterRectangleClick() {
  const auto price = ReadPrice(FPriceEdit);
  if (!price) return ShowNotValid(FPriceEdit);
  // The symbol comes from FIco and not from its edit. The avatar id goes along even when only the
  // price was changed.
  if (!WithCore(
          [&](IAppCore& core) { core.DoIcoDetail(FIco.Symbol, *price, kUSDollars, FIco.ImageID); }))
    return;
  // Reached only when the core call went through; otherwise the form stays open with what the user
  // typed.
  norvex::UI->Backward();
}

}  // namespace norvex::ui
