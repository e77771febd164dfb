/*
 * Builds the page for one transaction and fills it from plain strings. The constructor creates the
 * widgets once, and setInfoTransactions rewrites them for each transaction, so the form can be
 * reused. That method also stores the raw address and hash and derives the explorer and share
 * links. The click handlers work from these stored strings, not from the label texts, and the
 * links decide which buttons are enabled.
 */
#include "ui/wallet/TransactionDetailsForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextIds.h"
#include "ui/frames/BackButton.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/WalletLogic.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// Makes a caption above a row with a selectable value and, when Copy is given, a copy button. The
// new widgets are handed back through Caption, Value and Copy. With Copy null there is no button
// and CopyName isn't read, so it may be null too.
QWidget* InfoBlock(QWidget* Parent, const char* Name, QLabel** Caption, const char* CaptionName,
                   QLabel** Value, const char* ValueName, QPushButton** Copy, const char* CopyName,
                   const QString& CaptionText) {
  auto* block = NewBox(Parent, Name, true);
  *Caption = NewLabel(block, CaptionName, CaptionText);
  // The joined name is a temporary that lives until the end of this statement, long enough for the
  // call.
  auto* row = NewBox(block, (std::string(Name) + "Info").c_str(), false);
  // Takes the name off again, so neither findChild nor a style rule by object name matches this
  // row.
  row->setObjectName(QString());
  *Value = NewLabel(row, ValueName);
  (*Value)->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  CopyWithoutBreaks(*Value);
  row->layout()->addWidget(*Value);
  if (Copy) {
    *Copy = new QPushButton(row);
    (*Copy)->setObjectName(CopyName);
    (*Copy)->setFlat(true);
    (*Copy)->setText(QStringLiteral("\u2398"));
    row->layout()->addWidget(*Copy);
  }
  block->layout()->addWidget(*Caption);
  block->layout()->addWidget(row);
  return block;
}

}  // namespace

// Member pointers have no value until they are assigned here, so widgets must be created before
// the connections and the closing setInfoTransactions call use them.
TWalletsTransactionDeposit::TWalletsTransactionDeposit(QWidget* Parent) : TBaseForm(Parent) {
  setObjectName("WalletsTransactionDeposit");
  SetSurface(this, "page");
  auto* outer = VBox(this);
  auto* upper = NewBox(this, "UpperLayout", false);
  SetWalletFamily(upper);
  BackButton = new TBackButton(upper);
  BackButton->setObjectName("BackButton");
  TransactionLabel = NewLabel(upper, "TransactionLabel", Text(Text::Transaction));
  ExportLayout = new QPushButton(upper);
  ExportLayout->setObjectName("ExportLayout");
  ExportLayout->setFlat(true);
  ExportLayout->setText(QStringLiteral("\u21EA"));
  upper->layout()->addWidget(BackButton);
  upper->layout()->addWidget(TransactionLabel);
  upper->layout()->addWidget(ExportLayout);
  outer->addWidget(upper);

  VertScrollBox = NewScrollBox(this);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);
  // Has no parent until VertScrollBox->setWidget takes ownership of it at the end of the layout.
  auto* content = new QWidget;
  auto* column = VBox(content);
  SetScreenSides(column);

  auto* enrolled = NewBox(content, "EnrolledLayout", false);
  glyph2 = NewLabel(enrolled, "glyph2");
  auto* info = NewBox(enrolled, "InfoLayout", true);
  lblEnrolled = NewLabel(info, "lblEnrolled", Text(Text::Enrolled));
  lblAmount = NewLabel(info, "lblAmount");
  lblAmount->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Only a local pointer, hidden at once: the form keeps no member for it and doesn't show it
  // again.
  auto* lblConvert = NewLabel(info, "lblConvert");
  lblConvert->hide();
  info->layout()->addWidget(lblEnrolled);
  info->layout()->addWidget(lblAmount);
  info->layout()->addWidget(lblConvert);
  enrolled->layout()->addWidget(glyph2);
  enrolled->layout()->addWidget(info);

  // The date block passes null for Copy and so has no copy button.
  QWidget* dateBlock =
      InfoBlock(content, "DateTimeLayout", &DateTimeLabel, "DateTimeLabel", &DateTimeValueLabel,
                "DateTimeValueLabel", nullptr, nullptr, Text(Text::Date));
  SenderAddressLayout =
      InfoBlock(content, "SenderAddressLayout", &SenderAddressLabel, "SenderAddressLabel",
                &SenderAddressValueText, "SenderAddressValueText", &CopySenderAddressLayout,
                "CopySenderAddressLayout", Text(Text::SenderAddress));
  QWidget* hashBlock =
      InfoBlock(content, "TransactionHashLayout", &TransactionHashLabel, "TransactionHashLabel",
                &TransactionHashValueText, "TransactionHashValueText", &CopyTransactionHashLayout,
                "CopyTransactionHashLayout", Text(Text::TransactionHash));
  ConfirmationsLayout = NewBox(content, "ConfirmationsLayout", true);
  ConfirmationsLayout->layout()->addWidget(
      NewLabel(ConfirmationsLayout, "ConfirmationsLabel", Text(Text::Confirmations)));
  ConfirmationsLayout->layout()->addWidget(
      NewLabel(ConfirmationsLayout, "ConfirmationsValueLabel"));
  ConfirmationsLayout->hide();
  OpenExplorerRectangle =
      NewButton(content, "OpenExplorerRectangle", "OpenExplorerText", Text(Text::GoToExplorer));
  Style::set(OpenExplorerRectangle, "variant", "secondary");
  // Order from top to bottom. Hidden blocks take no room in the layout, so the blocks below move
  // up.
  for (QWidget* w : {enrolled, dateBlock, SenderAddressLayout, hashBlock, ConfirmationsLayout,
                     static_cast<QWidget*>(OpenExplorerRectangle)})
    column->addWidget(w);
  column->addStretch();
  VertScrollBox->setWidget(content);

  QObject::connect(OpenExplorerRectangle, &QPushButton::clicked,
                   [this] { OpenExplorerRectangleClick(); });
  QObject::connect(ExportLayout, &QPushButton::clicked, [this] { ExportPathClick(); });
  QObject::connect(CopySenderAddressLayout, &QPushButton::clicked,
                   [this] { CopySenderAddressLayoutClick(); });
  QObject::connect(CopyTransactionHashLayout, &QPushButton::clicked,
                   [this] { CopyTransactionHashLayoutClick(); });
  EnsureWalletHitAreas(this);
  // Six empty strings put the form in its empty state: the address block is hidden, and the
  // explorer, share and hash copy buttons are disabled.
  setInfoTransactions({}, {}, {}, {}, {}, {});
}

// Replaces everything from the previous transaction, so no argument may be left out to keep an old
// value. The texts are shown as given; amount and date must arrive already formatted.
void TWalletsTransactionDeposit::setInfoTransactions(
    const std::string& kind, const std::string& token, const std::string& amount,
    const std::string& date, const std::string& address, const std::string& hash) {
  // The raw values are kept because the labels below get the result of Breakable, while the copy
  // handlers need the plain strings.
  FToken = token;
  FAddress = address;
  FHash = hash;
  DateTimeValueLabel->setText(Qs(date));
  SenderAddressValueText->setText(Breakable(address));
  // Hides the whole block, its caption and copy button included, so an empty address can't be
  // copied by a click.
  SenderAddressLayout->setVisible(!address.empty());
  TransactionHashValueText->setText(Breakable(hash));
  lblEnrolled->setText(Qs(kind));
  // Only the exact string "Out" counts as outgoing. Any other kind, the empty one included, gets
  // the down arrow, the sender caption and the "in" tone. The same string is shown in lblEnrolled,
  // so a translated or differently cased kind would change the direction as well.
  const bool out = kind == "Out";
  SenderAddressLabel->setText(Text(out ? Text::RecipientAddress : Text::SenderAddress));
  glyph2->setText(out ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
  lblAmount->setText(Qs(amount));
  Style::set(lblAmount, "tone", out ? "out" : "in");
  // Addresses come only from sound hashes and web hosts; otherwise the buttons stay off.
  FExplorer = hash.empty() ? std::string() : norvex::ui::ExplorerAddress(token, hash);
  // The two links are independent: FExplorer depends on token and hash, FShare on the hash alone,
  // so one button can be on while the other is off. The free function is called as
  // norvex::ui::ExplorerAddress above because the member of that name would otherwise hide it.
  FShare = hash.empty() ? std::string() : NetworkExplorerAddress(hash);
  OpenExplorerRectangle->setEnabled(!FExplorer.empty());
  ExportLayout->setEnabled(!FShare.empty());
  // Copying needs just a hash, even one for which no link could be made.
  CopyTransactionHashLayout->setEnabled(!hash.empty());
}

// Checks the link again because the method is public and can be called without the button.
void TWalletsTransactionDeposit::OpenExplorerRectangleClick() {
  if (!FExplorer.empty()) OpenURL(FExplorer);
}

// Hands over the share link, not the explorer page that OpenExplorerRectangleClick opens. Without
// a UI nothing happens.
void TWalletsTransactionDeposit::ExportPathClick() {
  if (FShare.empty()) return;
  if (auto ui = UI) ui->ShowShareText(FShare);
}

// Copies the stored address, so the text is the same whatever the label does to wrap it.
void TWalletsTransactionDeposit::CopySenderAddressLayoutClick() {
  if (auto ui = UI) ui->Copy(FAddress);
}

// Takes the full hash from FHash, even when the user has selected only part of the label.
void TWalletsTransactionDeposit::CopyTransactionHashLayoutClick() {
  if (auto ui = UI) ui->Copy(FHash);
}

}  // namespace norvex::ui
