/*
 * Leads the user through creating an NFT in three tabs, for the file, the details and the payment,
 * and then shows a congratulations screen. DoSelectFile keeps the file's path, type and preview
 * image; NextRectangleClick writes the preview to a private folder, checks the details and asks
 * the core to forge. ShowForgeConfirmation brings the fees and opens the payment tab, where
 * CreatButtonRectangleClick confirms and puts up the wait frame. FPreviewFileName tracks the
 * temporary preview file, which is dropped on a new try, a reset, destruction or after ForgeSent.
 */
#include "ui/nft/NftCreateForm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/Folder.h"
#include "lib/NumberFormat.h"
#include "text/SizeText.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftPicture.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"
#include "ui/util/FieldGuard.h"
#include "ui/util/Graphics.h"
#include "ui/util/PrivateFiles.h"

namespace norvex::ui {

namespace {

constexpr int kCreatePictureHeight = 340;
constexpr int kCreateButtonHeight = 53;
// The delete button's width beyond its caption: the caption's side pads and the button's own.
constexpr int kDeleteCaptionRoom = 40;
// The largest author royalty, in percent, as the royalty text states.
constexpr long double kMaxRoyaltyPercent = 10;
constexpr int kMemoHeight = 150;
constexpr int kCreateAddressTailLess = 20;
constexpr int kPayForMintingTailLess = 25;
// Drives the loops over pages, step marks and scroll boxes. The constructor chooses the page
// builder by index, so another step also needs a builder there.
constexpr int kStepCount = 3;
// The limit of the royalty in percent, as the caption under the field states it.
constexpr long double kMaxRoyalty = 10;

// Shares its name with the scope of the text ids: Text(x) reads a field, while Text::X is an id.
// The two coexist because name lookup before :: ignores functions.
std::string Text(const QLineEdit* Edit) {
  return Edit->text().toStdString();
}

// A null Type leaves the label without a type style.
QLabel* Caption(QWidget* Parent, const char* Name, int TextID, const char* Type = nullptr) {
  QLabel* label = MakeLabel(Parent, Name);
  label->setText(Q(GetText(TextID)));
  if (Type) Style::set(label, "type", Type);
  return label;
}

QLineEdit* Edit(QWidget* Parent, const char* Name, const std::string& Prompt) {
  QLineEdit* edit = MakeEdit(Parent, Name);
  edit->setPlaceholderText(Q(Prompt));
  return edit;
}

// The height is only a minimum, so a caller can lower it afterwards, as MakeStep1 does for the
// delete button. The button is not yet in a layout when it is returned.
TCaptionButton* CreateButton(QWidget* Parent, const char* Name, const char* CaptionName, int TextID,
                             const char* Variant) {
  auto* button = new TCaptionButton(Name, CaptionName, Parent);
  button->SetCaption(GetText(TextID));
  button->setMinimumHeight(kCreateButtonHeight);
  Style::set(button, "variant", Variant);
  return button;
}

// The step marks: the current one a pill, the others dots.
QWidget* MakeIndicator(QWidget* Parent, int Step) {
  // One complete set of marks is made for each step, and ShowTab shows just the matching one. For
  // step 1 the widths are 8, 31 and 8; with two gaps of 4 each set is 55 wide, so changing the
  // step does not shift the row.
  auto* layout = new QWidget(Parent);
  layout->setObjectName(QString("TabItemsLayout%1").arg(Step));
  auto* row = new QHBoxLayout(layout);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (int i = 0; i < kStepCount; ++i) {
    auto* mark = new QWidget(layout);
    mark->setAttribute(Qt::WA_StyledBackground);
    Style::set(mark, "nftStep", i == Step ? "current" : "other");
    mark->setFixedSize(i == Step ? 31 : 8, 8);
    row->addWidget(mark);
  }
  return layout;
}

}  // namespace

// Either reason is enough to keep the picture whole: both sides below kPreviewSide, or a file
// below kSmallFileBytes. A picture with one long side is therefore cropped only if its file is
// large enough too. FileBytes is the size of the file on disk, not of the scaled picture passed
// in.
QImage MakeNftPreview(const QImage& Picture, int64_t FileBytes) {
  if ((Picture.width() < TNFTCreateForm::kPreviewSide &&
       Picture.height() < TNFTCreateForm::kPreviewSide) ||
      FileBytes < TNFTCreateForm::kSmallFileBytes)
    return Picture.copy();
  return CreateCroppedBitmap(Picture, TNFTCreateForm::kPreviewSide, TNFTCreateForm::kPreviewSide);
}

TNFTCreateForm::TNFTCreateForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "NFTCreateForm");
  setProperty("family", "nft");
  FBar = new TNFTNavigationBarFrame(this);
  FBar->BackButton()->OnClick = [this] { BackClick(); };
  layout->addWidget(FBar);
  auto* head = new QWidget(this);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(20, 0, 20, 0);
  headRow->addWidget(Caption(head, "CreatNFTLabel", 905, "display"), 1);
  auto* indicator = new QWidget(head);
  indicator->setObjectName("TabLayout");
  auto* indicatorRow = new QHBoxLayout(indicator);
  indicatorRow->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kStepCount; ++i) {
    FIndicators[i] = MakeIndicator(indicator, i);
    indicatorRow->addWidget(FIndicators[i]);
  }
  headRow->addWidget(indicator);
  layout->addWidget(head);
  FTabs = new QStackedWidget(this);
  FTabs->setObjectName("TabControl");
  layout->addWidget(FTabs, 1);
  for (int i = 0; i < kStepCount; ++i) {
    // Made without a parent: addWidget below hands the page to the stack, which then owns it.
    auto* page = new QWidget;
    page->setObjectName(QString("TabItem%1").arg(i));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    const TScreenBody body =
        MakeScreenBody(page, pageLayout, QString("ScrollContent%1").arg(i).toUtf8().constData());
    FScrolls[i] = body.Box;
    FTabs->addWidget(page);
    if (i == 0) MakeStep1(body.Content);
    if (i == 1) MakeStep2(body.Content);
    if (i == 2) MakeStep3(body.Content);
  }
  SetControlledScrollBox(FScrolls[0]);

  // The two overlay frames are created after the pages as children of the form and stay out of its
  // layout.
  FDeleteFrame = new TNFTConfirmDeleteFrame(this);
  // Confirming clears the whole form, so the name, description and other details go together with
  // the file.
  FDeleteFrame->OnConfirm = [this] {
    FDeleteFrame->Hide();
    Reset();
  };
  FExecuteFrame = new TNftExecuteFrame(this);
  FExecuteFrame->hide();
  // Has to come last: it touches widgets of the first two steps, the tabs and, through HideBusy,
  // the wait frame.
  Reset();
}

// Two sets of widgets share this page: the placeholder with Upload before a file is chosen, and
// the picture with file data, Delete and Next afterwards. Reset and DoSelectFile switch between
// them.
void TNFTCreateForm::MakeStep1(QWidget* Page) {
  // The unchecked cast relies on MakeScreenBody giving its content a QVBoxLayout; the other two
  // steps depend on the same thing.
  auto* column = static_cast<QVBoxLayout*>(Page->layout());
  column->addWidget(Caption(Page, "Step1Label", 906, "headline"));
  auto* preview = new QWidget(Page);
  preview->setObjectName("PreviewLayout");
  auto* previewColumn = new QVBoxLayout(preview);
  previewColumn->setContentsMargins(0, 0, 0, 0);
  FUploadPlaceholder = MakeCard(preview, "UploadRectangle");
  FUploadPlaceholder->setMinimumHeight(kCreatePictureHeight);
  auto* placeholder = new QVBoxLayout(FUploadPlaceholder);
  placeholder->addStretch();
  for (QLabel* label : {Caption(FUploadPlaceholder, "FileTypesText", 949),
                        Caption(FUploadPlaceholder, "FileSizeText", 940)}) {
    label->setAlignment(Qt::AlignCenter);
    Style::set(label, "tone", "text2");
    placeholder->addWidget(label);
  }
  placeholder->addStretch();
  previewColumn->addWidget(FUploadPlaceholder);
  FNftLayout = new QWidget(preview);
  FNftLayout->setObjectName("NFTLayout");
  auto* chosen = new QVBoxLayout(FNftLayout);
  chosen->setContentsMargins(0, 0, 0, 0);
  FPicture = new TNftPicture("NFTPictureRectangle", 20, FNftLayout);
  FPicture->setFixedHeight(kCreatePictureHeight);
  chosen->addWidget(FPicture);
  auto* loading = new QWidget(FNftLayout);
  loading->setObjectName("ImageLoadingLayout");
  auto* loadingRow = new QHBoxLayout(loading);
  loadingRow->setContentsMargins(0, 0, 0, 0);
  FDelete = CreateButton(loading, "DeleteButtonRectangle", "DeleteButtonText", 904, "secondary");
  FDelete->setMinimumHeight(TCaptionButton::kMinHeight);
  // Its caption whole in every language: beside the stretching file data it got no room.
  FDelete->FitToCaption(kDeleteCaptionRoom);
  auto* data = new QWidget(loading);
  data->setObjectName("FileDataLayout");
  auto* dataColumn = new QVBoxLayout(data);
  dataColumn->setContentsMargins(0, 0, 0, 0);
  FFileSize = MakeLabel(data, "FileSizeLabel");
  Style::set(FFileSize, "tone", "text2");
  FFileNameLabel = MakeLabel(data, "FileNameLabel");
  FFileNameLabel->setWordWrap(true);
  dataColumn->addWidget(FFileSize);
  dataColumn->addWidget(FFileNameLabel);
  loadingRow->addWidget(FDelete);
  loadingRow->addWidget(data, 1);
  chosen->addWidget(loading);
  previewColumn->addWidget(FNftLayout);
  column->addWidget(preview);
  auto* buttons = new QWidget(Page);
  buttons->setObjectName("ButtonsLayout");
  auto* buttonsColumn = new QVBoxLayout(buttons);
  buttonsColumn->setContentsMargins(0, 0, 0, 0);
  FUpload = CreateButton(buttons, "UploadButtonRectangle", "UploadText", 909, "primary");
  SetMediumFontWeight(FUpload->Caption());
  FNext0 = CreateButton(buttons, "NextRectangle0", "NextText0", 7, "primary");
  buttonsColumn->addWidget(FUpload);
  buttonsColumn->addWidget(FNext0);
  column->addWidget(buttons);
  column->addStretch();
  // This only opens the file choice; the page changes when DoSelectFile is called with a file.
  connect(FUpload, &QPushButton::clicked, this, [] {
    if (norvex::UI) norvex::UI->ShowOpenFile(queries::TFileCategory{}, 0);
  });
  connect(FDelete, &QPushButton::clicked, this,
          [this] { FDeleteFrame->ConfirmDeleteFile(this, FDataFileName); });
  // From this tab NextRectangleClick only moves on to the details and checks nothing.
  connect(FNext0, &QPushButton::clicked, this, [this] { NextRectangleClick(); });
}

void TNFTCreateForm::MakeStep2(QWidget* Page) {
  auto* column = static_cast<QVBoxLayout*>(Page->layout());
  column->addWidget(Caption(Page, "Step2Label", 907, "headline"));
  column->addWidget(Caption(Page, "PayWithLabel", 910));
  auto* pay = MakeCard(Page, "PayRectangle");
  auto* payRow = new QHBoxLayout(pay);
  auto* payTexts = new QVBoxLayout;
  FPayHash = new TAddressLabel("PayHashText", kCreateAddressTailLess, pay);
  SetMediumFontWeight(FPayHash);
  auto* wallet = MakeLabel(pay, "PayWalletLabel");
  wallet->setText(Q("KOB " + GetText(Text::Wallet)));
  Style::set(wallet, "tone", "text2");
  payTexts->addWidget(FPayHash);
  payTexts->addWidget(wallet);
  auto* goPay = new TToolButton(pay);
  goPay->setObjectName("GoPayButton");
  goPay->SetImageName("wallet_emblem_HVN");
  payRow->addLayout(payTexts, 1);
  payRow->addWidget(goPay);
  goPay->OnClick = [] {
    if (norvex::UI) norvex::UI->ShowWallet("KOB");
  };
  column->addWidget(pay);
  column->addWidget(Caption(Page, "NameLabel", 916));
  FName = Edit(Page, "NameEdit", GetText(Text::Example) + ": " + GetText(Text::TheBestOnNorvex));
  column->addWidget(FName);
  auto* memoHead = new QHBoxLayout;
  memoHead->addWidget(Caption(Page, "AddDescriptionLabel", 911), 1);
  FMemoCounter = MakeLabel(Page, "SymbolsMemoText", false);
  Style::set(FMemoCounter, "tone", "text2");
  memoHead->addWidget(FMemoCounter);
  column->addLayout(memoHead);
  FMemo = new QPlainTextEdit(Page);
  FMemo->setObjectName("DescriptionMemo");
  FMemo->setFixedHeight(kMemoHeight);
  // Tab moves the focus instead of typing a tab character; without this the tab order set below
  // would end in the memo.
  FMemo->setTabChangesFocus(true);
  column->addWidget(FMemo);
  auto* lazy = new QWidget(Page);
  lazy->setObjectName("LazyLayout");
  auto* lazyRow = new QHBoxLayout(lazy);
  lazyRow->addWidget(Caption(lazy, "LazyMintingText", 914), 1);
  FLazySwitch = new TStyledSwitchFrame(lazy);
  FLazySwitch->setObjectName("LazySwitchFrame");
  FLazySwitch->setFixedSize(TStyledSwitchFrame::kWidth, TSwitchFrame::kDefaultHeight);
  lazyRow->addWidget(FLazySwitch);
  // The row is hidden but its switch is still in use: Reset checks it and SwitchChanged reads it.
  lazy->hide();
  column->addWidget(lazy);
  auto* mint = new QWidget(Page);
  mint->setObjectName("MintLayout");
  auto* mintRow = new QHBoxLayout(mint);
  mintRow->setContentsMargins(0, 0, 0, 0);
  mintRow->addWidget(Caption(mint, "MintText", 915), 1);
  FMintSwitch = new TStyledSwitchFrame(mint);
  FMintSwitch->setObjectName("MintSwitchFrame");
  FMintSwitch->setFixedSize(TStyledSwitchFrame::kWidth, TSwitchFrame::kDefaultHeight);
  mintRow->addWidget(FMintSwitch);
  column->addWidget(mint);
  auto* switches = new QWidget(Page);
  switches->setObjectName("SwitchesDataLayout");
  auto* switchesColumn = new QVBoxLayout(switches);
  switchesColumn->setContentsMargins(0, 0, 0, 0);
  auto* royalty = new QWidget(switches);
  royalty->setObjectName("RoyaltyLayout");
  auto* royaltyColumn = new QVBoxLayout(royalty);
  royaltyColumn->setContentsMargins(0, 0, 0, 0);
  royaltyColumn->addWidget(Caption(royalty, "RoyaltyLabel", 919));
  FRoyalty = Edit(royalty, "RoyaltyEdit", GetText(Text::Example) + ": 5");
  // Limits the characters only, so that both 2.5 and 2,5 can be typed. Something like 1.2.3 passes
  // here too, and the value itself is judged in NextRectangleClick.
  FRoyalty->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), FRoyalty));
  royaltyColumn->addWidget(FRoyalty);
  // The caption under it states the limit: at most 10 %.
  auto* royaltyGuard = new TFieldGuard(nullptr, FRoyalty);
  // The rules come from a function, not a fixed value, and set only the upper bound; a missing or
  // zero royalty is refused in NextRectangleClick.
  royaltyGuard->Watch(FRoyalty, TFieldKind::Royalty, [] {
    TFieldRules rules;
    rules.Most = kMaxRoyalty;
    return rules;
  });
  auto* royaltyText = Caption(royalty, "RoyaltyText", 920);
  Style::set(royaltyText, "tone", "text2");
  royaltyColumn->addWidget(royaltyText);
  switchesColumn->addWidget(royalty);
  FNumberLayout = new QWidget(switches);
  FNumberLayout->setObjectName("NumberLayout");
  auto* numberColumn = new QVBoxLayout(FNumberLayout);
  numberColumn->setContentsMargins(0, 0, 0, 0);
  numberColumn->addWidget(Caption(FNumberLayout, "TokenNumberLabel", 918));
  FTokenNumber = Edit(FNumberLayout, "TokenNumberEdit", GetText(Text::Example) + ": 12");
  // Digits only, so no sign or fraction can be typed. A zero still can, and NextRectangleClick
  // refuses it.
  FTokenNumber->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), FTokenNumber));
  numberColumn->addWidget(FTokenNumber);
  (new TFieldGuard(nullptr, FTokenNumber))->Watch(FTokenNumber, TFieldKind::Integer);
  switchesColumn->addWidget(FNumberLayout);
  column->addWidget(switches);
  FNext1 = CreateButton(Page, "NextRectangle1", "NextText1", 7, "primary");
  column->addWidget(FNext1);
  column->addStretch();
  connect(FNext1, &QPushButton::clicked, this, [this] { NextRectangleClick(); });
  // The handlers use the counter, the number row and the royalty field, so they are connected once
  // all of these exist.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { DescriptionChanged(); });
  connect(FName, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  FMintSwitch->OnChange = [this](TSwitchFrame*) { SwitchChanged(); };
  FLazySwitch->OnChange = [this](TSwitchFrame*) { SwitchChanged(); };
  // Tab order: name, description, royalty, count, Next.
  setTabOrder(FName, FMemo);
  // Each call places its second widget right after its first, so the pairs have to be given in
  // chain order.
  setTabOrder(FMemo, FRoyalty);
  setTabOrder(FRoyalty, FTokenNumber);
  setTabOrder(FTokenNumber, FNext1);
  setTabOrder(FNext1, FMintSwitch);
}

// Lays out the payment page with its amounts still blank: SetWallet fills in the available balance
// and ShowForgeConfirmation the fees and the total.
void TNFTCreateForm::MakeStep3(QWidget* Page) {
  auto* column = static_cast<QVBoxLayout*>(Page->layout());
  column->addWidget(Caption(Page, "Step3Label", 908, "headline"));
  auto* minting = MakeCard(Page, "PayForMintingRectangle");
  auto* mintingColumn = new QVBoxLayout(minting);
  mintingColumn->addWidget(Caption(minting, "PayForMintingText", 921));
  FPayForMintingHash = new TAddressLabel("PayForMintingHashText", kPayForMintingTailLess, minting);
  SetMediumFontWeight(FPayForMintingHash);
  FPayForMintingAmount = MakeLabel(minting, "PayForMintingAmountLabel");
  Style::set(FPayForMintingAmount, "type", "amountL");
  mintingColumn->addWidget(FPayForMintingHash);
  mintingColumn->addWidget(FPayForMintingAmount);
  column->addWidget(minting);
  auto* with = MakeCard(Page, "PayWithRectangle");
  auto* withColumn = new QVBoxLayout(with);
  withColumn->addWidget(Caption(with, "PayWithText", 910));
  FPayWithHash = new TAddressLabel("PayWithHashText", kCreateAddressTailLess, with);
  SetMediumFontWeight(FPayWithHash);
  FPayWithWallet = MakeLabel(with, "PayWithWalletLabel");
  FPayWithWallet->setText(Q("KOB " + GetText(Text::Wallet)));
  Style::set(FPayWithWallet, "tone", "text2");
  withColumn->addWidget(FPayWithHash);
  withColumn->addWidget(FPayWithWallet);
  // Target is the address of a label member, so the loop below can create each label and store it
  // in the form in one go.
  struct TRow {
    const char* Button;
    const char* Text;
    const char* Amount;
    int TextID;
    int HelpID;
    QLabel** Target;
  };
  const TRow rows[] = {
      {"AvailableButton", "AvailableText", "AvailableAmountText", 922, 975, &FAvailableAmount},
      {"MintingFeeButton", "MintingFeeText", "MintingFeeAmountText", 923, 976, &FMintingFeeAmount},
      {"PayPerFileSizeButton", "PayPerFileSizeText", "PayPerFileSizeAmountText", 924, 977,
       &FFileFeeAmount},
  };
  for (const TRow& r : rows) {
    auto* line = new QHBoxLayout;
    auto* info = new TToolButton(with);
    info->setObjectName(r.Button);
    info->SetImageName("icon_warn");
    // Copied out because the handler outlives both the loop and the local rows array; a captured
    // reference to r would dangle.
    const int help = r.HelpID;
    info->OnClick = [help] {
      if (norvex::UI) norvex::UI->ShowJOVSwapHelpMessage(GetText(help));
    };
    line->addWidget(info);
    line->addWidget(Caption(with, r.Text, r.TextID), 1);
    *r.Target = MakeLabel(with, r.Amount, false);
    (*r.Target)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(*r.Target);
    withColumn->addLayout(line);
  }
  column->addWidget(with);
  auto* buyAdd = new QWidget(Page);
  buyAdd->setObjectName("BuyAndAddLayout");
  auto* buyRow = new QVBoxLayout(buyAdd);
  buyRow->setContentsMargins(0, 0, 0, 0);
  auto* buy = CreateButton(buyAdd, "BuyRectangle", "BuyText", 925, "secondary");
  auto* add = CreateButton(buyAdd, "AddRectangle", "AddText", 926, "secondary");
  SetMediumFontWeight(buy->Caption());
  SetMediumFontWeight(add->Caption());
  buyRow->addWidget(buy);
  buyRow->addWidget(add);
  column->addWidget(buyAdd);
  auto* total = new QHBoxLayout;
  total->addWidget(Caption(Page, "TotalPaymentLabel", 927), 1);
  FTotalAmount = MakeLabel(Page, "TotalAmountLabel", false);
  Style::set(FTotalAmount, "type", "subhead");
  total->addWidget(FTotalAmount);
  column->addLayout(total);
  FCreate = CreateButton(Page, "CreatButtonRectangle", "CreatButtonText", 905, "primary");
  SetMediumFontWeight(FCreate->Caption());
  column->addWidget(FCreate);
  column->addStretch();
  connect(buy, &QPushButton::clicked, this, [] {
    if (norvex::UI) norvex::UI->ShowSafeDEXStart("");
  });
  // Unlike Buy, this one opens the exchange with a pair already named.
  connect(add, &QPushButton::clicked, this, [] {
    if (norvex::UI) norvex::UI->ShowSafeDEXStart("KOB/VORU");
  });
  connect(FCreate, &QPushButton::clicked, this, [this] { CreatButtonRectangleClick(); });
}

// Moves the tab number, the page, the step marks and the controlled scroll box together, so steps
// should be changed through here. Tab indexes FScrolls directly and has to be 0, 1 or 2.
void TNFTCreateForm::ShowTab(uint8_t Tab) {
  FTab = Tab;
  FTabs->setCurrentIndex(Tab);
  for (int i = 0; i < kStepCount; ++i) FIndicators[i]->setVisible(i == Tab);
  SetControlledScrollBox(FScrolls[Tab]);
}

// Covers the tabs that are not showing as well, so each one opens at its top later.
void TNFTCreateForm::ScrollAllToTop() {
  for (QScrollArea* box : FScrolls) box->verticalScrollBar()->setValue(0);
}

// An abandoned forge leaves nothing in the private folder.
TNFTCreateForm::~TNFTCreateForm() {
  DropPreviewFile();
}

// The name is cleared after the removal so that a later call from Reset, the next try or the
// destructor does not aim at the same path again.
void TNFTCreateForm::DropPreviewFile() {
  RemovePreviewFile(FPreviewFileName);
  FPreviewFileName.clear();
}

// The file name is captured by value, as it was when the forge was sent. With this form as the
// context object, Qt discards the queued call if the form is destroyed first.
void TNFTCreateForm::ForgeSent() {
  // Queued: the core copies the files for upload right after it says the forge is under way.
  QMetaObject::invokeMethod(
      this,
      [this, sent = FPreviewFileName] {
        // If a new try has put another file in FPreviewFileName meanwhile, the names differ and
        // the new file is left alone.
        if (FPreviewFileName == sent) DropPreviewFile();
      },
      Qt::QueuedConnection);
}

// Returns the form to the state before a file was chosen. It runs at the end of the constructor
// and again when the user confirms deleting the file.
void TNFTCreateForm::Reset() {
  // Set before wallets are requested further down, because SetWallet ignores any symbol other than
  // this one.
  FSymbol = "KOB";
  ShowTab(0);
  FUploadPlaceholder->show();
  FNftLayout->hide();
  FNext0->hide();
  FUpload->show();
  FDataFileName.clear();
  // Removes the file on disk, while the line after it frees the image in memory; the two are kept
  // separately.
  DropPreviewFile();
  FPreview = QImage();
  FPicture->ClearBitmap();
  ScrollAllToTop();
  WithCore([&](IAppCore& core) { core.DoUpdateWallets(); });
  FName->clear();
  FNameText.clear();
  FMemo->clear();
  FMemoText.clear();
  FLazySwitch->SetIsChecked(true);
  FMintSwitch->SetIsChecked(false);
  FRoyalty->clear();
  FTokenNumber->clear();
  // Hidden explicitly, so the result does not depend on whether the switch reports a change made
  // by code.
  FNumberLayout->hide();
  FMemoCounter->setText(Q("0/" + std::to_string(kMaxDescription)));
  FPicture->SetGlyph(kGlyphPicture);
  HideBusy();
}

// Several ends of the wait meet here, such as an error, a refusal or closing the form, so a call
// with no frame up does nothing.
void TNFTCreateForm::HideBusy() {
  if (FExecuteFrame->IsOnForm()) FExecuteFrame->Hide();
}

// Only the end of a wait is acted on; CreatButtonRectangleClick puts up the frame itself.
void TNFTCreateForm::ShowWait(bool Busy) {
  if (!Busy) HideBusy();
}

void TNFTCreateForm::SetWallet(const std::string& Address, long double Amount,
                               const std::string& Symbol) {
  // Balances that arrive while another screen is shown, or for another token, are dropped and the
  // old values stay.
  if (!IsShownScreen(this) || Symbol != FSymbol) return;
  FWalletAdress = Address;
  // CreatButtonRectangleClick later compares this amount with the fee.
  FAmount = Amount;
  WithCore([&](IAppCore& core) {
    FAvailableAmount->setText(Q(core.FormatAmount("KOB", true, FAmount)));
  });
  SetAddressTexts();
}

void TNFTCreateForm::SetAddressTexts() {
  FPayHash->SetAddress(FWalletAdress);
  FPayWithHash->SetAddress(FWalletAdress);
  FPayForMintingHash->SetAddress(FWalletAdress);
}

// Nothing is stored until the size has been read and accepted, so a file that fails either step
// leaves the earlier choice as it was.
void TNFTCreateForm::DoSelectFile(const std::string& FileName, int32_t) {
  if (!IsShownScreen(this)) return;
  int64_t sizeKb = 0;
  int64_t bytes = 0;
  // Guarded returns false when reading the size fails, and the selection ends there.
  if (!Guarded([&] {
        bytes = FileGetSize(FileName);
        sizeKb = FileGetSizeKb(FileName);
      }))
    return;
  // The limit is inclusive: a file of exactly kMaxFileKb is accepted.
  if (sizeKb > kMaxFileKb) {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::FileSizeShouldBe));
    return;
  }
  FDataFileName = FileName;
  FFileType = GetFileType(FileName);
  // suffix() takes what follows the last dot: scan.v2.png gives png, shown as PNG. A name without
  // a dot gives an empty extension.
  const QFileInfo info(Q(FileName));
  // The name as the file has it: on a case-sensitive disk another case names another file. The
  // extension is a type mark, upper-cased by the locale-free rule (Turkish keeps its letters).
  std::string ext = info.suffix().toStdString();
  // Only the bytes a to z change, so the bytes of a multi-byte UTF-8 letter pass through intact.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char C) {
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
  });
  FFileNameLabel->setText(info.fileName());
  FFileSize->setText(Q(FormatSizeKB(sizeKb) + " - " + ext));
  FUploadPlaceholder->hide();
  FNftLayout->show();
  FNext0->show();
  FUpload->hide();
  // Drops what the previous file left; otherwise a video chosen after an image would be forged
  // with that image's preview.
  FPreview = QImage();
  FPicture->ClearBitmap();
  switch (FFileType) {
    case ftImage: {
      FPicture->SetGlyph(kGlyphPicture);
      QImage picture;
      // The picture is loaded scaled to kMaxViewSide. If that fails, the file stays chosen with
      // its glyph on show and no preview, and the forge can still go ahead without one.
      if (LoadPictureScaled(FileName, kMaxViewSide, picture)) {
        FPicture->SetBitmap(picture);
        // Passes the size of the original file, since the picture here may already have been
        // scaled down.
        FPreview = MakeNftPreview(picture, bytes);
      } else if (norvex::UI) {
        norvex::UI->ShowNftMessage(GetText(Text::ImageLoadingError));
      }
      break;
    }
    // This kind and the ones below get only a glyph; FPreview stays null, so no preview file is
    // written for them.
    case ftVideo:
      FPicture->SetGlyph(kGlyphVideo);
      break;
    case ftMusic:
      FPicture->SetGlyph(kGlyphMusic);
      break;
    default:
      FPicture->SetGlyph(kGlyphOther);
      break;
  }
}

// On the details tab it runs the forge request; from any other tab it only goes to the details.
void TNFTCreateForm::NextRectangleClick() {
  if (FTab != 1) {
    ShowTab(1);
    return;
  }
  // An empty field becomes 0, which the check below refuses, so a royalty always has to be
  // entered. Exactly 10 passes; 10.5 does not.
  const long double royalty = ParseOptionalFloat(Text(FRoyalty), 0);
  // Without the mint switch one token is made. With it, 12 in the field gives 12, while an empty,
  // zero or unreadable count gives 0, which is the mark for the refusal below.
  uint64_t supply = 1;
  if (FMintSwitch->IsChecked()) {
    const auto count = ParseWhole(Text(FTokenNumber));
    supply = count && *count > 0 ? static_cast<uint64_t>(*count) : 0;
  }
  // A new try writes its own preview: the one of the try before was abandoned.
  DropPreviewFile();
  // With no preview image nothing is written, and DoNftForge gets the empty name that
  // DropPreviewFile left.
  if (!FPreview.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    FPreview.save(&buffer, "PNG");
    // Taken only after the save: writing grows the array and may move its data, so an earlier
    // pointer could be stale. It is valid while png lives, which covers the write below.
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.constData());
    // A folder of our own: the name comes from the user's title.
    // A preview that cannot be written stops the forge; the message says why.
    if (!Guarded([&] {
          FPreviewFileName = WritePrivateFile(PreviewFolder(),
                                              TFolder::GetValidFileName(Text(FName)) + ".promo.png",
                                              {bytes, static_cast<std::size_t>(png.size())});
        }))
      return;
  }
  const auto message = [](int32_t ID) {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(ID));
  };
  // The checks run in the order title, royalty, supply, and only the first failure is reported.
  // The preview is already on disk by now; after a refusal it stays until the next try, Reset or
  // the destructor drops it.
  if (FName->text().isEmpty()) return message(Text::TitleMustBeNot);
  // The screen states the most a creator may take; above it the forge is refused here.
  if (royalty == 0 || royalty > kMaxRoyaltyPercent) return message(Text::WrongRoyalty);
  if (supply == 0) return message(Text::WrongSupply);
  // The payment tab is not opened here; ShowForgeConfirmation does that when it brings the fees.
  WithCore([&](IAppCore& core) {
    core.DoNftForge(Text(FName), FMemo->toPlainText().toStdString(), "", "", false, false, false,
                    royalty, {}, supply, "{}", 0, FDataFileName, 0, FPreviewFileName, 0, "");
  });
}

void TNFTCreateForm::ShowForgeConfirmation(const std::string& CommissionSymbol,
                                           long double CommissionCreate,
                                           long double CommissionDataFile, int32_t) {
  FPaySymbol = CommissionSymbol;
  // Fees of 3 for creating and 0.5 for the file give 3.5, shown both as the minting amount and as
  // the total, while the parts get their own lines. The sum is also what the balance is checked
  // against.
  FCommission = CommissionCreate + CommissionDataFile;
  WithCore([&](IAppCore& core) {
    FPayForMintingAmount->setText(Q(core.FormatAmount(FPaySymbol, true, FCommission)));
    FTotalAmount->setText(FPayForMintingAmount->text());
    FMintingFeeAmount->setText(Q(core.FormatAmount(FPaySymbol, true, CommissionCreate)));
    FFileFeeAmount->setText(Q(core.FormatAmount(FPaySymbol, true, CommissionDataFile)));
  });
  FPayWithWallet->setText(Q(FPaySymbol + " " + GetText(Text::Wallet)));
  // The tab opens even if the core could not be reached to format the amounts; the labels then
  // keep their earlier text.
  ShowTab(2);
}

void TNFTCreateForm::ShowGetAssetConfirmation(const std::string&, long double, int32_t TargetID) {
  // The target is stored in either case, but the message appears only while a confirmed forge is
  // waiting.
  FConfirmationGetAssetTargetID = TargetID;
  // The balance no longer covers the fee: the forge is not going on, the wait ends.
  if (FExecuteFrame->IsOnForm()) {
    HideBusy();
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::InsufficientFunds));
  }
}

void TNFTCreateForm::CreatButtonRectangleClick() {
  // A balance equal to the fee is enough: 3.5 against 3.5 goes on. The balance is the one from the
  // last SetWallet that was accepted.
  if (FCommission > FAmount) {
    if (norvex::UI) norvex::UI->ShowNftMessage(GetText(Text::InsufficientFunds));
    return;
  }
  // The frame goes up before the request, so an answer that arrives during the call finds it there
  // to hide. If the request is refused, it is taken down again at once.
  FExecuteFrame->Show(this);
  FExecuteFrame->DoProcess(0, 0);
  if (!WithCore([](IAppCore& core) { core.DoConfirmation(true, kForgeAction); })) HideBusy();
}

// Goes one tab back, from 2 to 1 to 0, and keeps what was entered; only from the first tab does it
// leave the form.
void TNFTCreateForm::BackClick() {
  if (FTab == 0) {
    if (norvex::UI) norvex::UI->Backward();
    return;
  }
  ShowTab(FTab - 1);
}

void TNFTCreateForm::DescriptionChanged() {
  const QString text = FMemo->toPlainText();
  // Text over the limit is refused whole, not cut: a paste that is too long brings back the last
  // accepted text. The length counts UTF-16 units, so most emoji count as two.
  if (text.size() > kMaxDescription) {
    // Restoring the text would emit textChanged and enter this method again.
    const QSignalBlocker block(FMemo);
    FMemo->setPlainText(FMemoText);
    // setPlainText puts the cursor at the start, where the user's next typing would otherwise go.
    FMemo->moveCursor(QTextCursor::End);
  } else {
    FMemoText = text;
  }
  // Counts the accepted text, which at this point equals what the memo shows on both paths.
  FMemoCounter->setText(
      Q(std::to_string(FMemoText.size()) + "/" + std::to_string(kMaxDescription)));
}

// Works as for the description, except that the cursor needs no help: QLineEdit::setText leaves it
// at the end.
void TNFTCreateForm::NameChanged() {
  const QString text = FName->text();
  if (text.size() > kMaxName) {
    const QSignalBlocker block(FName);
    FName->setText(FNameText);
  } else {
    FNameText = text;
  }
}

void TNFTCreateForm::SwitchChanged() {
  // Turning minting on shows the count and clears the royalty, which then has to be typed again.
  // Turning it off clears the count, so an old number does not come back later, and clears the
  // royalty only if the lazy switch is on.
  if (FMintSwitch->IsChecked()) {
    FNumberLayout->show();
    FRoyalty->clear();
  } else {
    FNumberLayout->hide();
    FTokenNumber->clear();
    if (FLazySwitch->IsChecked()) FRoyalty->clear();
  }
}

void TNFTCreateForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  ScrollAllToTop();
  // The labels are filled again from the stored address each time the form is shown, without
  // waiting for new wallet data.
  SetAddressTexts();
}

void TNFTCreateForm::closeEvent(QCloseEvent* Event) {
  if (focusWidget()) focusWidget()->clearFocus();
  // Left for another screen (the congratulations after the forge): its wait has ended.
  HideBusy();
  FPreview = QImage();
  TBaseForm::closeEvent(Event);
}

void TNFTCreateForm::keyPressEvent(QKeyEvent* Event) {
  // Enter submits only on the details tab. Inside the description it starts a new line, since the
  // memo handles the key itself and it never gets here.
  if (IsEnter(Event) && FTab == 1) return NextRectangleClick();
  if (Event->key() == kKeyBack) return BackClick();
  TBaseForm::keyPressEvent(Event);
}

// Congratulations.

TNFTCongratulationsForm::TNFTCongratulationsForm(QWidget* Parent) : TBaseForm(Parent) {
  auto* layout = MakeFormLayout(this, "NFTCongratulationsForm");
  setProperty("family", "nft");
  layout->addWidget(new TNFTNavigationBarFrame(this));
  const TScreenBody body = MakeScreenBody(this, layout, "VertScrollBox");
  SetControlledScrollBox(body.Box);
  auto* title = Caption(body.Content, "CongratulationsLabel", 800, "display");
  title->setAlignment(Qt::AlignCenter);
  body.Column->addWidget(title);
  FPicture = new TNftPicture("NFTPictureRectangle", 10, body.Content);
  FPicture->setFixedHeight(kCreatePictureHeight);
  body.Column->addWidget(FPicture);
  auto* created = Caption(body.Content, "CreatedLabel", 930, "headline");
  SetMediumFontWeight(created);
  body.Column->addWidget(created);
  body.Column->addWidget(Caption(body.Content, "AboutCreatedOneLabel", 931));
  body.Column->addWidget(Caption(body.Content, "AboutCreatedTwoLabel", 932));
  FContinue =
      CreateButton(body.Content, "ContinueButtonRectangle", "ContinueButtonText", 225, "primary");
  SetMediumFontWeight(FContinue->Caption());
  body.Column->addWidget(FContinue);
  body.Column->addStretch();
  connect(FContinue, &QPushButton::clicked, this, [] {
    if (norvex::UI) norvex::UI->ShowNftMain();
  });
}

// Everything that identifies the NFT is set before UpdateImage uses it. Clearing FAsked allows one
// download for the new NFT, and the ring is stopped because reports about the previous file no
// longer match.
void TNFTCongratulationsForm::SetNft(const TNftCreated& Nft) {
  FImageName = NftImageName(Nft.NftID);
  FFileName = Nft.DataFileName;
  FPreviewFileID = Nft.ImageFileID;
  FAsked = false;
  FPicture->Ring()->SetWaitingRing(false);
  UpdateImage();
}

void TNFTCongratulationsForm::UpdateImage() {
  // If the picture is already at hand it is shown and no download is needed.
  if (FPicture->ShowResource(FImageName, FFileName)) return;
  // An id of zero or below means there is no file to ask for.
  if (FPreviewFileID <= 0) return;
  // Asked once per NFT shown: a picture that does not arrive is not fetched again and again.
  if (FAsked) return;
  FAsked = true;
  WithCore([&](IAppCore& core) { core.DownloadSymbolImage(FImageName, FPreviewFileID); });
}

// Called for any symbol's image. For this NFT it tries the picture again; if that still fails,
// FAsked keeps it from starting a second download.
void TNFTCongratulationsForm::UpdateSymbolImage(const std::string& Symbol) {
  if (IsShownScreen(this) && Symbol == FImageName) UpdateImage();
}

// Download reports can concern other files, so this and the next two methods act only on the
// preview's id: the ring starts here, follows the progress and stops in EndDownload.
void TNFTCongratulationsForm::BeginDownload(int64_t FileID) {
  if (FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(true);
}

void TNFTCongratulationsForm::DoProcessDownloadFile(int64_t FileID, int64_t Size,
                                                    int64_t Position) {
  if (FileID == FPreviewFileID) FPicture->Ring()->ShowProgress(Size, Position);
}

void TNFTCongratulationsForm::EndDownload(const queries::TFileItem& FileItem) {
  if (FileItem.FileID == FPreviewFileID) FPicture->Ring()->SetWaitingRing(false);
}

void TNFTCongratulationsForm::closeEvent(QCloseEvent* Event) {
  if (focusWidget()) focusWidget()->clearFocus();
  // Stopped here as well, since the screen may close before EndDownload comes.
  FPicture->Ring()->SetWaitingRing(false);
  TBaseForm::closeEvent(Event);
}

void TNFTCongratulationsForm::keyPressEvent(QKeyEvent* Event) {
  // Goes through the button, so Enter takes the same path as a click on Continue.
  if (IsEnter(Event)) return FContinue->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
